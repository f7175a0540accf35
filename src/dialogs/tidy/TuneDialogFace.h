#pragma once

#include "model/NoteData.h"
#include "theory/TuningDefinition.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::dialogs
{
/** What the roll's tune session needs of a tune dialog: it gives the dialog the notes to show,
    installs Apply and Cancel, and after Apply reads the chosen tuning (an index into the dialog's
    list of built-in then custom tunings), the root (a pitch class, C = 0) or the automatic root,
    and the reference frequency. The dialog itself never changes the notes. */
class TuneDialogFace : public juce::Component
{
public:
    std::function<void()> onApply;
    std::function<void()> onCancel;

    /** The notes whose change the dialog shows; the lowest one's pitch class becomes the root.
        Taken by value: a caller that needs them no more moves them in. */
    virtual void setNotes (std::vector<model::NoteData> notes) = 0;
    virtual const std::vector<theory::TuningDefinition>& tunings() const = 0;
    virtual int chosenTuning() const = 0;
    virtual int chosenRoot() const = 0;
    virtual bool automaticRoot() const = 0;
    virtual double referenceHz() const = 0;
};
} // namespace glimmerkey::dialogs
