#pragma once

#include "pianoroll/notedesign/NoteDesignLayout.h"

#include <functional>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct NoteDesignPanelState;

/** What the Note Design panel does to its state and to the notes; its presses and drags call these. */
namespace notedesign
{
NoteDesignPicker& pickerOf (const RollContext& context);
NoteDesignPanelState& panelOf (const RollContext& context);
/** The panel's inputs for the layout (the designed note read from the roll's note copy). */
NoteDesignInputs inputsOf (const RollContext& context);
/** The layout for the state as it is now; also keeps the wheel's scroll area in line with it. */
NoteDesignBoxes boxesOf (const RollContext& context);

/** Opens the panel for a note and the selection (from "Change Design..."). A note without colours
    of its own starts from the accent, or with `fromNoteColour` from the theme's note colour; its
    second colour is the first darkened (each channel / 1.3). */
void openForNote (const RollContext& context, int noteId, bool fromNoteColour = false);
/** Opens the panel to pick the Brush's colour. */
void openForBrush (const RollContext& context);
/** Closes it; after brush mode the default-design flag and the tab it replaced come back. */
void close (const RollContext& context);

/** The picker takes the hue, saturation and brightness of a colour. */
void setPickerFrom (NoteDesignPicker& picker, std::uint32_t colour);
/** The colour being edited: B while the bottom is edited, else A. */
std::uint32_t editedColour (const NoteDesignPicker& picker) noexcept;
/** The picker's colour goes to its target: the selected gradient stop on the Expression tab,
    else colour B or A. */
void applyPickerColour (const RollContext& context);

/** Runs `edit` on the designed note, then on every other selected note in id order, as one undo
    step (`undoable`) or as a plain publish (a drag's later steps); then the roll's copy is synced. */
void editNotes (const RollContext& context, bool undoable, const std::function<void (model::NoteSequence&, int)>& edit);
/** The notes leave the default design: the flag clears and so do their design-default flags. */
void leaveDefaultDesign (const RollContext& context);
/** "Use Default": the notes take the default design, or leave it when they already use it. */
void useDefault (const RollContext& context);
/** "Set as Default": the design new notes take becomes the designed note's with the panel's colours. */
void setAsDefault (const RollContext& context);
/** The default design's two colours (the theme's note colour and its shade until one is set). */
std::pair<std::uint32_t, std::uint32_t> defaultDesignColours (const RollContext& context);
/** "Apply": the Brush's colour in brush mode, else the working colours onto the notes; closes. */
void applyAndClose (const RollContext& context);

/** Saves the working colours (or the working stops) under the typed or numbered name. */
void commitDesignName (const RollContext& context);
void commitGradientName (const RollContext& context);
/** The saved lists go back to the sketch's saved state. */
void storeLists (const RollContext& context);
} // namespace notedesign
} // namespace glimmerkey::pianoroll
