#pragma once

#include "engines/equation/EquationGen.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::dialogs
{
class EquationDialog;
}

namespace glimmerkey::processor
{
class WindowFacingProcessor;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
class RollCommandTable;

/** The roll's side of the equation dialog: opening it with settings that suit the roll, a live
    preview of the formula's notes (drawn on the grid and sounded by the processor, never written
    to the sketch), placing them as one undo step, and closing. */
namespace equationSession
{
/** What the roll keeps of the equation dialog, as a folder state. */
struct State
{
    State() = default;
    State (const State&) = delete;
    State& operator= (const State&) = delete;
    /** Closing with the roll: the processor stops sounding the preview. */
    ~State();

    std::unique_ptr<dialogs::EquationDialog> dialog;
    juce::Component* roll = nullptr;
    /** The roll's own context, which the dialog's callbacks keep. */
    const RollContext* context = nullptr;
    processor::WindowFacingProcessor* processor = nullptr;
    std::string status;
    /** Lives as long as the roll: a closed dialog waiting for its posted deletion may outlive the
        roll, so its callbacks hold this weakly and do nothing once it has gone. */
    std::shared_ptr<int> alive = std::make_shared<int> (0);
    engines::EquationGen::Settings remembered;
    bool settingsRemembered = false;
};

/** Gives the roll's equation dialog its parent and binds the "equation" command (open, or close
    when open) and Escape while it is open. */
void registerEquationSession (const RollContext& context, juce::Component& roll);

/** Opens the dialog, or brings the open one to the front; true when it is open after. */
bool openEquationDialog (const RollContext& context);
void closeEquationDialog (const RollContext& context);
bool isEquationDialogOpen (const RollContext& context);

/** Settings for a new dialog: the remembered ones placed at the time range or the snapped cursor,
    four bars around the grid's middle row the first time. */
engines::EquationGen::Settings defaultEquationSettings (const RollContext& context);
/** Samples the dialog's settings into the preview. */
void refreshEquationPreview (const RollContext& context);
/** Sizes the dialog for its formula and keeps it inside the roll. */
void layoutEquationDialog (const RollContext& context);
/** Adds the preview notes as one undo step, selects them and closes; the new ids. */
std::vector<int> placeEquationNotes (const RollContext& context);
/** The roll's pitch snap for sampling: the equal-division grid, else semitones on the scale. */
double snapEquationPitch (const RollContext& context, double pitch);
/** Reads a note name the way the Centre field shows it ("C5" is 60); -1 when it is none. */
double pitchFromNoteName (const juce::String& text);
/** What the dialog's centre field reads: on a division its step names, then the roll's note
    names (multi-digit octaves too), then a name with cents; -1 when none reads it or the pitch
    lies outside 0..127. */
double pitchFromTypedText (const RollContext& context, const juce::String& text);
} // namespace equationSession
} // namespace glimmerkey::pianoroll
