/*
 * Runs the piano roll's equation dialog, from opening it with starting settings to placing the
 * notes its formula makes. A settings change recomputes the notes, which go to the roll's overlay,
 * the dialog and the transport as pending notes; placing recomputes them once more, adds them to
 * the sequence as one undo step and closes the dialog. The functions share one State kept in the
 * context's registries, which outlasts a dialog and so carries the last settings into the next
 * one. registerEquationSession() must run first, because opening fails until the State knows its
 * roll.
 */
#include "pianoroll/sessions/EquationSession.h"
#include "pianoroll/pitchtext/PitchText.h"

#include "engines/equation/EquationCompile.h"
#include "dialogs/equation/EquationDialog.h"
#include "model/NoteSequence.h"
#include "model/TimeSignature.h"
#include "pianoroll/core/DialogOwnership.h"
#include "pianoroll/core/GuardedRollCall.h"
#include "pianoroll/core/OpenStamps.h"
#include "pianoroll/core/KeySpellingCache.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/PitchNaming.h"
#include "pianoroll/core/NoteCountLimit.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/TimeSignatures.h"
#include "pianoroll/keys/KeyEdits.h"
#include "platform/CheckedNumbers.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingTransport.h"

#include <cmath>

namespace glimmerkey::pianoroll::equationSession
{
namespace
{
State& stateOf (const RollContext& context)
{
    return context.registries.folderStates.get<State>();
}

double barLength (const RollContext& context)
{
    return model::beatsPerBar (context.state.time.numerator, context.state.time.denominator);
}

bool rollIsPlaying (const RollContext& context)
{
    if (context.state.transport.playing.load())
        return true;
    auto* p = context.services.processor;
    return p != nullptr && processor::transportFacet (p)->hostPlaying();
}

// Needs the dialog still in place, so it runs before the dismissal. Once it has run,
// defaultEquationSettings() keeps the used length and centre pitch instead of working out
// first-time ones.
void remember (State& st)
{
    if (st.dialog == nullptr)
        return;
    st.remembered = st.dialog->settings;
    st.settingsRemembered = true;
}
} // namespace

// A destructor gets no RollContext, so the processor pointer kept at opening is what reaches the
// transport here.
State::~State()
{
    // The roll closes with the dialog open: the preview must not keep sounding.
    if (dialog != nullptr && processor != nullptr)
        processor::transportFacet (processor)->clearPendingNotes();
}

// Reads a letter, any sharps or flats and a required octave, and returns -1 for anything else.
// "c#5" gives 0 + 1 + 5 * 12 = 61.
double pitchFromNoteName (const juce::String& typed)
{
    const auto text = typed.trim().toUpperCase();
    if (text.isEmpty())
        return -1.0;
    static const int letterPitch[] = { 9, 11, 0, 2, 4, 5, 7 }; // A..G
    const auto letter = text[0];
    if (letter < 'A' || letter > 'G')
        return -1.0;
    // Not wrapped to 0..11, so an accidental can cross the octave: "Cb5" is 60 - 1 = 59.
    int pitchClass = letterPitch[letter - 'A'];
    int at = 1;
    for (; at < text.length(); ++at)
    {
        // The text is in capitals by now, so a flat reads as 'B': in "Bb4" the first B is the
        // letter and the second lowers it, giving 10 + 48 = 58.
        if (text[at] == '#')
            ++pitchClass;
        else if (text[at] == 'B' && at + 1 < text.length())
            --pitchClass;
        else
            break;
    }
    const auto octaveText = text.substring (at);
    if (octaveText.isEmpty() || ! octaveText.trimCharactersAtStart ("-").containsOnly ("0123456789") || octaveText == "-")
        return -1.0;
    // The roll names MIDI 60 C5.
    // In doubles: a typed octave of any size must not overflow the sum.
    const double pitch = (double) platform::CheckedNumbers::leadingInt (octaveText) * 12.0 + pitchClass;
    // "G10" is 127 and passes; "G#10" would be 128 and is refused rather than clamped.
    return (pitch >= 0.0 && pitch <= 127.0) ? pitch : -1.0;
}

// Tries the readings from the most specific to the loosest and returns the first that succeeds, or
// -1 when none does.
double pitchFromTypedText (const RollContext& context, const juce::String& text)
{
    // On a division the field shows the division's step names: they read back first.
    const PitchGrid grid (context.state.grid, context.state.scale);
    if (grid.usesEdoGrid())
        if (const double step = pitchText::parseEdoPitchText (text, grid.divisions()); step >= 0.0)
            return step;
    if (const double named = pitchFromNoteName (text); named >= 0.0)
        return named;
    // A name with cents ("C4 +40") or without an octave.
    const double typed = pitchText::parsePitchText (text);
    return typed >= 0.0 && typed <= 127.0 ? typed : -1.0;
}

// Moves a computed pitch to one the roll's grid offers: a step of the division, a semitone, or a
// note of the highlighted scale.
double snapEquationPitch (const RollContext& context, double p)
{
    const PitchGrid grid (context.state.grid, context.state.scale);
    if (grid.usesEdoGrid())
    {
        const double step = 12.0 / grid.divisions();
        // Steps are counted from pitch 60, so 60 itself is a step in any division. With 24
        // divisions a step is 0.5, and 61.3 becomes round(2.6) = 3 steps, or 61.5.
        return juce::jlimit (0.0, 127.0, std::round ((p - 60.0) / step) * step + 60.0);
    }
    const int b = juce::jlimit (0, 127, (int) std::round (p));
    if (! context.state.scale.highlight || grid.isInScale (b))
        return b;
    // Searches outwards one semitone at a time, trying first the side the unrounded pitch lies on.
    // In C major both 61.2 and 60.8 round to 61, but the first goes to 62 and the second to 60;
    // exactly 61 goes down to 60.
    for (int i = 1; i <= 11; ++i)
    {
        const int first = p > b ? b + i : b - i;
        const int second = p > b ? b - i : b + i;
        for (int candidate : { first, second })
            if (candidate >= 0 && candidate <= 127 && grid.isInScale (candidate))
                return candidate;
    }
    return b;
}

// Starts from the remembered settings and replaces what depends on the roll now. A time selection
// sets both start and length, even over a remembered length; otherwise the start is the snapped
// edit cursor.
engines::EquationGen::Settings defaultEquationSettings (const RollContext& context)
{
    auto& st = stateOf (context);
    auto settings = st.remembered;
    const auto& marks = context.state.marks;
    if (marks.selectionActive && marks.selectionEnd - marks.selectionStart > 0.000001)
    {
        settings.startBeat = marks.selectionStart;
        settings.lengthBeats = marks.selectionEnd - marks.selectionStart;
    }
    else
    {
        settings.startBeat = juce::jmax (0.0, snapBeat (context, marks.editCursorBeat, false));
        // First use only: four bars, which is 16 beats in 4/4.
        if (! st.settingsRemembered)
            settings.lengthBeats = 4.0 * barLength (context);
    }
    if (! st.settingsRemembered)
    {
        const auto grid = context.surface.geometry().noteGridArea();
        const auto row = context.surface.geometry().yToNoteNumber (grid.getY() + grid.getHeight() / 2);
        // The row at the middle of the visible grid, kept an octave away from both ends of 0..127.
        settings.centrePitch = juce::jlimit (12, 115, row);
    }
    return settings;
}

// The one place where the formula becomes notes. Does nothing without a dialog.
void refreshEquationPreview (const RollContext& context)
{
    auto& st = stateOf (context);
    if (st.dialog == nullptr)
        return;
    auto result = engines::equationToNotes (st.dialog->settings, [&context] (double p) { return snapEquationPitch (context, p); });
    // Copied before the move into the dialog below, which empties result.notes; the transport is
    // then given this copy.
    context.state.overlays.equationPreview = result.notes;
    st.status = result.message;
    st.dialog->previewNotes = std::move (result.notes);
    st.dialog->message = result.message;
    st.dialog->repaint();
    if (auto* p = context.services.processor)
        processor::transportFacet (p)->setPendingNotes (context.state.overlays.equationPreview);
    context.host.repaintRoll();
}

void layoutEquationDialog (const RollContext& context)
{
    auto& st = stateOf (context);
    if (st.dialog == nullptr || st.roll == nullptr)
        return;
    // The dialog's text follows the preferences' UI scale: its size and place do too.
    const float s = st.dialog->uiScale();
    const int w = (int) (460.0f * s);
    const int h = st.dialog->preferredHeight();
    int x = st.dialog->getX(), y = st.dialog->getY();
    // A dialog without a size has not been laid out yet and goes near the grid's top right corner.
    // Later layouts keep its position and only bring it back inside the roll.
    if (st.dialog->getWidth() <= 0 || st.dialog->getHeight() <= 0)
    {
        const auto grid = context.surface.geometry().noteGridArea();
        x = (int) (grid.getRight() - (float) w - 70.0f * s);
        y = (int) (grid.getY() + 20.0f * s);
    }
    const int rollW = st.roll->getWidth(), rollH = st.roll->getHeight();
    // The inner jmax keeps the upper limit from going below 0 when the roll is smaller than the
    // dialog: a roll 400 wide with a dialog 460 wide gives x = 0 and width 400.
    st.dialog->setBounds (juce::jlimit (0, juce::jmax (0, rollW - w), x), juce::jlimit (0, juce::jmax (0, rollH - h), y),
                          juce::jmin (rollW, w), juce::jmin (rollH, h));
}

bool isEquationDialogOpen (const RollContext& context)
{
    return stateOf (context).dialog != nullptr;
}

// Returns whether a dialog is open afterwards. One already open is brought to the front with its
// settings untouched.
bool openEquationDialog (const RollContext& context)
{
    auto& st = stateOf (context);
    if (st.roll == nullptr)
        return false;
    if (st.dialog != nullptr)
    {
        st.dialog->toFront (true);
        return true;
    }
    const auto settings = defaultEquationSettings (context);
    st.dialog = std::make_unique<dialogs::EquationDialog> (settings);
    st.processor = context.services.processor;
    auto& d = *st.dialog;
    d.barLengthBeats = barLength (context);
    // The callbacks run after this call has returned, so they hold the context registered with the
    // roll in preference to the caller's.
    const auto* ctx = st.context != nullptr ? st.context : &context;
    const std::weak_ptr<int> alive = st.alive;
    // Every callback finds the roll through `alive` (after the roll has gone it does nothing), and
    // one that runs out of memory (a formula's preview over a big sketch) is refused.
    const auto guarded = [alive, ctx] (auto act) { return guardedRollCall (alive, ctx, std::move (act)); };
    d.pitchToText = guarded ([] (const RollContext& c, double pitch) {
        const PitchGrid grid (c.state.grid, c.state.scale);
        if (grid.usesEdoGrid())
            return edoStepName (pitch, grid.divisions());
        return spellNoteName (c.spelling.refresh (c.state.scale), juce::jlimit (0, 127, (int) std::round (pitch)), 0);
    });
    d.pitchFromText = guarded ([] (const RollContext& c, const juce::String& text) { return pitchFromTypedText (c, text); });
    d.onSettingsChanged = guarded ([] (const RollContext& c, const engines::EquationGen::Settings&) { refreshEquationPreview (c); });
    d.onPlace = guarded ([] (const RollContext& c) { placeEquationNotes (c); });
    d.onClose = guarded ([] (const RollContext& c) { closeEquationDialog (c); });
    // Sent through the roll's own commands as a space key press, so the dialog's play button and
    // space key do what space does in the roll.
    const auto space = guarded ([] (const RollContext& c) { c.registries.commands.dispatch (c, juce::KeyPress (juce::KeyPress::spaceKey)); });
    d.onPlay = space;
    d.onSpaceKey = space;
    d.onSizeChanged = guarded ([] (const RollContext& c) { layoutEquationDialog (c); });
    d.onReturnFocus = guarded ([] (const RollContext& c) { c.host.grabRollFocus(); });
    d.isPlaying = guarded ([] (const RollContext& c) { return rollIsPlaying (c); });
    d.settings = settings;
    d.pushSettingsToControls();
    d.repaint();
    markRollDialog (d);
    st.roll->addAndMakeVisible (d);
    layoutEquationDialog (context);
    refreshEquationPreview (context);
    context.host.grabRollFocus();
    return true;
}

void closeEquationDialog (const RollContext& context)
{
    auto& st = stateOf (context);
    if (st.dialog == nullptr)
        return;
    if (auto* p = context.services.processor)
        processor::transportFacet (p)->clearPendingNotes();
    // Has to come before dismissDialog(), while the settings can still be read from the dialog.
    remember (st);
    // Deleted from a posted message: the dialog's own button may be what asked for the closing.
    // Until then it polls nothing.
    st.dialog->stopTimer();
    dismissDialog (st.dialog, *st.roll);
    context.state.overlays.equationPreview.clear();
    st.status.clear();
    context.host.grabRollFocus();
    context.host.repaintRoll();
}

// Returns the new notes' ids in preview order, or an empty list when nothing was placed; in that
// case the dialog stays open.
std::vector<int> placeEquationNotes (const RollContext& context)
{
    auto& st = stateOf (context);
    std::vector<int> ids;
    if (st.dialog == nullptr)
        return ids;
    // Computed again so that the placed notes follow the grid, scale and settings as they are now.
    refreshEquationPreview (context);
    const auto notes = st.dialog->previewNotes;
    if (notes.empty())
    {
        context.showToast (st.status.empty() ? juce::String ("Nothing to place") : juce::String::fromUTF8 (st.status.c_str()), 3000);
        return ids;
    }
    // Checked before the sequence is touched, so a refusal leaves it and the preview as they were.
    if (! noteLimit::allows (context, noteLimit::notesAfter (context, 0, notes.size())))
        return ids;
    if (auto* p = context.services.processor)
        processor::transportFacet (p)->clearPendingNotes();
    // Copied out now because the closing toast shows it after the dialog has been dismissed.
    const auto formula = juce::String::fromUTF8 (st.dialog->settings.text.c_str());
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        // The one transaction publishes once and is the placement's one undo step.
        for (const auto& n : notes)
            ids.push_back (sequence.addNote (n));
        return ! ids.empty();
    });
    remember (st);
    auto& selection = context.state.selection;
    // The placed notes replace the previous selection, with the first of them as primary.
    selection.clear();
    for (int id : ids)
        selection.notes.insert (id);
    selection.primaryId = ids.empty() ? -1 : ids.front();
    closeEquationDialog (context);
    context.model.syncNotes();
    context.showToast ("Placed " + juce::String ((int) ids.size()) + (ids.size() == 1 ? " note" : " notes") + " from y = " + formula, 2500);
    return ids;
}

// Keeps pointers to both arguments, not copies, so the roll and the context must outlive their use
// by the session.
void registerEquationSession (const RollContext& context, juce::Component& roll)
{
    stateOf (context).roll = &roll;
    stateOf (context).context = &context;
    auto& commands = context.registries.commands;
    commands.addAction ("equation", [] (const RollContext& c, const juce::KeyPress&) {
        if (isEquationDialogOpen (c))
            closeEquationDialog (c);
        else
            openEquationDialog (c);
        return true;
    });
    // Returns true for Escape only while the dialog is open; any other key, or Escape without a
    // dialog, gives false.
    commands.bindKeyRow ("equationEscape", [] (const RollContext& c, const juce::KeyPress& key) {
        if (key != juce::KeyPress (juce::KeyPress::escapeKey) || ! isEquationDialogOpen (c))
            return false;
        closeEquationDialog (c);
        return true;
    });
}
} // namespace glimmerkey::pianoroll::equationSession
