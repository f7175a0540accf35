#pragma once

#include "platform/MtsEspClient.h"
#include "pianoroll/tuning/PitchDivisionDialog.h"
#include "pianoroll/tuning/SnapNeighbourhood.h"
#include "theory/TuningDefinition.h"
#include "pianoroll/tuning/ScaleHighlightDialog.h"
#include "uikit/ConfirmDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <set>
#include <vector>

namespace glimmerkey::pianoroll
{
/** What the tuning folder keeps between calls: the chosen entry of the tuning list, the count of
    notes left on an earlier tuning, the MTS-ESP client and the open scale-highlight panel. The
    on/off switch, the resolved tuning, the reference A and the pitch division live in the roll's
    grid state, which painters read. */
struct TuningSnapState
{
    /** The list choice that follows an MTS-ESP master instead of a listed tuning. */
    static constexpr int mtsEspTuningIndex = 900000;

    int tuningIndex = 0;
    /** The tuning list as the modal shows it: the built-ins, and the custom tunings read from the
        tunings folder when the modal opened (or after an import), so a pointer move or a paint
        reads no file. Empty until first asked for. */
    std::vector<theory::TuningDefinition> shownBuiltIns, shownCustoms;
    bool shownListRead = false;
    int notesOnEarlierTuning = 0;
    bool followCountTaken = false;
    double mtsFingerprint = 0.0;
    int mtsTicks = 0;
    bool hookBound = false;

    /** The edited sketch's notes by time, kept from one snap after an edit to the next so that
        each step of a drag snaps without a pass over the sketch. */
    tuningsnap::SnapNeighbourhood neighbourhood;

    /** Made on first use; it registers with the MTS-ESP library for as long as the roll lives. */
    std::unique_ptr<platform::MtsEspClient> mts;
    platform::MtsEspClient& mtsClient()
    {
        if (mts == nullptr)
            mts = std::make_unique<platform::MtsEspClient>();
        return *mts;
    }

    /** The reference-frequency entry field while it is open. */
    std::unique_ptr<juce::TextEditor> referenceEditor;
    std::shared_ptr<bool> referenceEntryFinished;

    /** The roll component fields and prompts are laid on; null until the window attaches it. */
    juce::Component::SafePointer<juce::Component> roll;
    /** The conform prompt while it is open. */
    std::unique_ptr<uikit::ConfirmDialog> prompt;

    /** The custom division dialog while it is open. It deletes itself once answered; one still
        open when the roll goes is deleted with this state. */
    struct OpenDivisionDialog
    {
        juce::Component::SafePointer<PitchDivisionDialog> dialog;
        OpenDivisionDialog() = default;
        OpenDivisionDialog (const OpenDivisionDialog&) = delete;
        OpenDivisionDialog& operator= (const OpenDivisionDialog&) = delete;
        ~OpenDivisionDialog()
        {
            // An answered dialog has already posted its own deletion.
            if (auto* open = dialog.getComponent(); open != nullptr && ! open->isFinished())
                delete open;
        }
    } divisionDialog;

    /** The scale-highlight panel while it is open, and the key root when it opened. */
    std::unique_ptr<ScaleHighlightDialog> scaleDialog;
    int scaleRootAtOpen = 0;
};
} // namespace glimmerkey::pianoroll
