/*
 * Asks for a pitch in a small alert window and puts all selected notes on it. open shows the
 * window with a suggested text and copies the selected ids; when it is dismissed, the modal
 * callback passes the result and the typed text to answer. There the text goes through the same
 * parser and the same moveNotesToPitch as the panel's, in a transaction of its own.
 */
#include "pianoroll/pitchtext/SetPitchPrompt.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/pitchtext/PitchText.h"
#include "pianoroll/pitchtext/SetPitchPanel.h"
#include "pianoroll/sessions/DeferredRollCalls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::pianoroll::setPitchPrompt
{
juce::String message (const RollContext& context, int count)
{
    const PitchGrid grid (context.state.grid, context.state.scale);
    juce::String example ("(e.g. G#5, C4 +40, Eb3 -20)");
    if (grid.usesEdoGrid())
        example = "(this grid's names, e.g. " + pitchText::formatPitchName (grid.snapToDivision (64.0) - grid.step(), grid.divisions())
                  + ", or C4 +40)";
    return "Enter target pitch for all points in " + juce::String (count) + " notes:\n" + example;
}

juce::String initialText (const RollContext& context)
{
    // The suggestion comes from the first selected note in the order of the model's notes, not of
    // the selection. With no match it is "C5".
    const auto& selected = context.state.selection.notes;
    for (const auto& note : context.model.notes())
        if (selected.contains (note.id))
            return pitchText::formatPitchName (note.noteNumber + note.microPitch + (note.pitchPoints.empty() ? 0.0 : note.pitchPoints.front().pitch),
                                               context.state.grid.edo);
    return "C5";
}

void open (const RollContext& context)
{
    const auto& selected = context.state.selection.notes;
    // A copy that the callback keeps, so the answer applies to the notes counted in the message
    // even if the selection changes meanwhile.
    const std::set<int> notes (selected.begin(), selected.end());
    auto* window = new juce::AlertWindow ("Set Pitch", message (context, (int) notes.size()), juce::MessageBoxIconType::NoIcon,
                                          context.hooks.rollComponent());
    window->addTextEditor ("pitch", initialText (context), "Note + Cents");
    window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    juce::Component::SafePointer<juce::AlertWindow> prompt (window);
    // The modal manager frees the window once it is dismissed; the answer is read before that.
    window->enterModalState (true, later::modalCallback (later::RollRef (context), [prompt, notes] (int result, const RollContext& c) {
                                 if (prompt != nullptr)
                                     answer (c, result, prompt->getTextEditorContents ("pitch"), notes);
                             }),
                             true);
    // The window does not focus its field by itself: typing goes straight into it, over the
    // selected pitch.
    if (auto* field = window->getTextEditor ("pitch"); field != nullptr && field->isShowing())
        field->grabKeyboardFocus();
}

void answer (const RollContext& context, int result, const juce::String& text, const std::set<int>& notes)
{
    auto* sequence = context.model.model();
    // 1 is the OK button's result; Cancel gives 0 and ends here without a change.
    if (result != 1 || sequence == nullptr)
        return;
    const double target = pitchText::parseTypedPitch (text.trim(), context.state.grid.edo);
    // Text that neither parser reads leaves the notes as they are, before a transaction is opened.
    if (target < 0.0)
        return;
    model::EditTransaction edit (*sequence);
    setPitchPanel::moveNotesToPitch (*sequence, notes, target);
    edit.commit();
    // Follows the commit, so that the roll's copy of the notes holds the new pitches when it
    // repaints.
    context.model.syncNotes();
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::setPitchPrompt
