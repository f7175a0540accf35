/*
 * Turns the selected notes' timing into a MIDI file through a chain of prompts that do not block.
 * The onsets are collected first and copied into each callback, so a selection changed while a
 * prompt is open does not alter what is saved. The name prompt's answer either writes the file or,
 * when it exists already, leads to the replace prompt, whose answer writes it. Both prompts live
 * in the roll's ChopGeneratorState, and their callbacks check that the sessions still exist before
 * touching anything.
 */
#include "pianoroll/chopgen/ChopRhythmSave.h"

#include "dialogs/chop/ChopDialog.h"
#include "dialogs/chop/ChopRhythms.h"
#include "model/NoteSequence.h"
#include "pianoroll/chopgen/ChopGeneratorState.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/DialogOwnership.h"
#include "pianoroll/core/OpenStamps.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/RollSessions.h"
#include "platform/AppFolders.h"

#include <cmath>

namespace glimmerkey::pianoroll::chopRhythmSave
{
namespace
{
using Onsets = std::vector<std::pair<double, double>>;

ChopGeneratorState& stateOf (const RollContext& context)
{
    return context.registries.folderStates.get<ChopGeneratorState>();
}

// Any text input must be added to the prompt before this call, which focuses it and selects its
// text so that typing replaces the default. Focus comes after the prompt is made visible, and only
// while the roll is showing, as JUCE expects of a component taking focus.
void showPrompt (juce::Component& roll, uikit::ConfirmDialog& prompt)
{
    prompt.setBounds (roll.getLocalBounds());
    markRollDialog (prompt);
    roll.addAndMakeVisible (prompt);
    prompt.toFront (true);
    if (auto* field = prompt.getTextInput(); field != nullptr && roll.isShowing())
    {
        field->grabKeyboardFocus();
        field->selectAll();
    }
}

void askToReplace (RollSessions& sessions, const RollContext& context, const juce::File& file, const juce::String& name, Onsets onsets)
{
    auto& st = stateOf (context);
    auto& roll = sessions.rollComponent();
    dismissDialog (st.rhythmReplacePrompt, roll);
    st.rhythmReplacePrompt = std::make_unique<uikit::ConfirmDialog> (*context.services.preferences, *context.services.themes,
        "Replace Rhythm?", "A rhythm called \"" + name + "\" already exists. Replace it?", "Replace", 1, "Cancel");
    auto alive = sessions.lifetime();
    auto* all = &sessions;
    const auto* c = &context;
    // The sessions and context are held as raw pointers, so the lifetime check has to come before
    // either is used.
    st.rhythmReplacePrompt->onResult = [alive, all, c, file, onsets] (bool ok) {
        if (alive.expired())
            return;
        dismissDialog (stateOf (*c).rhythmReplacePrompt, all->rollComponent());
        if (ok)
            writeChopRhythm (*all, file, onsets);
    };
    showPrompt (roll, *st.rhythmReplacePrompt);
}
} // namespace

juce::File rhythmsFolder()
{
    return platform::AppFolders::userData().getChildFile ("Rhythms");
}

Onsets onsetsOfSelection (const RollContext& context)
{
    Onsets onsets;
    const auto& selection = context.state.selection;
    auto* sequence = context.model.model();
    // An empty list is the answer for "nothing to save", and the caller then shows no prompt.
    if (sequence == nullptr || selection.notes.empty())
        return onsets;
    for (const auto& n : sequence->copyNotes())
        if (selection.notes.contains (n.id) && n.lengthBeats > 0.0)
            onsets.emplace_back (n.startBeat, n.startBeat + n.lengthBeats);
    if (onsets.empty())
        return onsets;
    // The notes come in the sequence's order, which is not relied on to be by start, so the whole
    // list is searched.
    double earliest = onsets.front().first;
    for (const auto& o : onsets)
        earliest = std::min (earliest, o.first);
    // A start a hair below a whole beat counts as that beat.
    const double base = std::floor (earliest + 1e-6);
    // Counting from the whole beat keeps an offbeat start: notes at 5.5 to 6 and 7 to 7.25 have
    // base 5 and become 0.5 to 1 and 2 to 2.25. With the tolerance, a first start of 3.9999995 has
    // base 4 and ends up slightly below zero.
    for (auto& [s, e] : onsets)
    {
        s -= base;
        e -= base;
    }
    return onsets;
}

juce::File rhythmFileFor (const juce::File& folder, const juce::String& typed)
{
    const auto name = juce::File::createLegalFileName (typed.trim());
    if (name.isEmpty())
        return {};
    return folder.getChildFile (name + ".mid");
}

void saveSelectionAsChopRhythm (RollSessions& sessions, const RollContext& context)
{
    auto onsets = onsetsOfSelection (context);
    if (onsets.empty())
        return;
    auto& st = stateOf (context);
    auto& roll = sessions.rollComponent();
    dismissDialog (st.rhythmNamePrompt, roll);
    st.rhythmNamePrompt = std::make_unique<uikit::ConfirmDialog> (*context.services.preferences, *context.services.themes,
        "Save as Chop Rhythm",
        "Saves the selected notes' timing as a rhythm in the Chop dialog's Rhythm list. The loop length rounds up to the next bar.",
        "Save", 0, "Cancel");
    st.rhythmNamePrompt->addTextInput ("Name", "My Rhythm");
    auto alive = sessions.lifetime();
    auto* all = &sessions;
    const auto* c = &context;
    st.rhythmNamePrompt->onResult = [alive, all, c, onsets] (bool ok) {
        if (alive.expired())
            return;
        auto& state = stateOf (*c);
        // The text is read before the prompt is dismissed, as it belongs to the prompt.
        const auto typed = state.rhythmNamePrompt != nullptr ? state.rhythmNamePrompt->getInputText() : juce::String();
        dismissDialog (state.rhythmNamePrompt, all->rollComponent());
        if (! ok)
            return;
        const auto file = rhythmFileFor (rhythmsFolder(), typed);
        if (file == juce::File())
            return;
        // The test and the replace question both use the cleaned name, so typing "Swing?" asks
        // about an existing "Swing".
        if (! file.existsAsFile())
            writeChopRhythm (*all, file, onsets);
        else
            askToReplace (*all, *c, file, file.getFileNameWithoutExtension(), onsets);
    };
    showPrompt (roll, *st.rhythmNamePrompt);
}

// Returns true once the file is written, whether or not a chop dialog is open to reload its list.
bool writeChopRhythm (RollSessions& sessions, const juce::File& file, const Onsets& onsets)
{
    if (dialogs::writeRhythmMidiFile (file, onsets))
    {
        if (auto* dialog = chopSession::openDialog (sessions))
            dialog->reloadUserRhythms();
        return true;
    }
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Save as Chop Rhythm",
                                            "Could not write " + file.getFullPathName());
    return false;
}
} // namespace glimmerkey::pianoroll::chopRhythmSave
