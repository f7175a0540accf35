/*
 * Makes the Stamp tool's chord audible before it is written and, on request, writes it. The chord
 * stands on the clicked root note or, without one, at the ghost under the pointer, and
 * buildStampGhostNotes supplies it for both. It sounds either as a transport preview or, when that
 * is refused, as held notes sent as MIDI; StampAuditionState records which of them runs. Timer
 * steps pick up a new root, replay a changed chord and stop a sound whose key or button was let
 * go. Code that ends or replaces a sound has to keep that state in step.
 */
#include "pianoroll/stamps/StampAudition.h"

#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollReleaseRouter.h"
#include "pianoroll/gestures/PointerInput.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/keys/PreviewAuditions.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/sessions/DeferredRollCalls.h"
#include "pianoroll/stamps/CustomChordEditor.h"
#include "pianoroll/stamps/StampChordModel.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/stamps/StampStroke.h"
#include "pianoroll/stamps/StampTuning.h"
#include "processor/LocalPlayback.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace glimmerkey::pianoroll
{
namespace
{
// Passed when starting, stopping and querying a preview, so that this code acts on the roll's
// preview and not on one started elsewhere.
constexpr int previewOwner = 1;

StampAuditionState& auditionOf (const RollContext& context)
{
    return context.registries.folderStates.get<StampAuditionState>();
}

/** Whether a mouse button holds the preview, as the window's events left the buttons: the
    framework's realtime answer asks the display server mid-gesture, and on X the next pointer
    event then takes its buttons from the server instead of from itself. */
bool mouseButtonHeld (const RollContext& context)
{
    return context.host.currentModifiers().isAnyMouseButtonDown();
}

/** The processor's own playback of the song; a preview of the roll or the editor does not count. */
bool stampAuditionOwnPlaybackRuns (processor::WindowFacingProcessor& p)
{
    return processor::transportFacet (p).localPlaying() && ! processor::transportFacet (p).previewActive();
}

/** The song plays: a chord preview would sound over it. A preview that still sounds is replaced. */
bool songPlays (processor::WindowFacingProcessor& p)
{
    return processor::transportFacet (p).hostPlaying() || stampAuditionOwnPlaybackRuns (p);
}

/** The root note a chord is built on, when the Stamp tool has one. */
const model::NoteData* stampRoot (const RollContext& context)
{
    const auto& state = context.state;
    const auto& stamp = stampStateOf (context);
    // Needs the chord tab (0), no stroke in progress, the chord editor closed and at least two
    // intervals, since a single one makes no chord to build.
    if (state.tool.tool != toolStamp || stamp.panelTab != 0 || stamp.rootNoteId < 0
        || context.registries.folderStates.get<StampStrokeState>().active || stampChordIntervals (stamp).size() < 2
        || context.registries.folderStates.get<CustomChordEditorState>().open)
        return nullptr;
    const auto& selection = state.selection;
    // The chord is built on the note last clicked: Deselect All (or clicking elsewhere) lets it go.
    if (selection.primaryId != stamp.rootNoteId)
        return nullptr;
    // An empty selection is accepted as long as the primary id still names the root; otherwise the
    // root must be the one selected note.
    if (selection.notes.size() > 1 || (selection.notes.size() == 1 && ! selection.notes.contains (stamp.rootNoteId)))
        return nullptr;
    // Points into the model's notes and is null once the note is deleted. Copy the note before
    // editing the sequence.
    return context.model.notes().findById (stamp.rootNoteId);
}

// Changes with the chord settings or with the row under the ghost, which tells a held key that its
// chord is out of date. The product may wrap, which is well defined for unsigned values.
std::uint64_t auditionHashOf (const RollContext& context)
{
    const auto& stamp = stampStateOf (context);
    const int row = context.surface.geometry().yToNoteNumber (stamp.ghostY);
    return stampSettingsHash (stamp) * 0x100000001B3ull + (std::uint64_t) (row + 1);
}

void startTimer (const RollContext& context)
{
    // A timer that already runs is left alone, so its interval is not replaced. 33 ms gives about
    // 30 ticks a second.
    if (! context.host.isRollTimerRunning())
        context.host.startRollTimer (33);
}

/** The piano keys light the chord's pitches that sound at `beat` (all of them when no beat). */
void setShownPitches (const RollContext& context, const std::vector<model::NoteData>& notes,
                      double beat = std::numeric_limits<double>::quiet_NaN())
{
    auto& pitches = context.state.audition.stampChordPitches;
    pitches.clear();
    // A note counts from its start up to, but not including, its end: one at beat 4 lasting 1 is
    // lit at 4.0 and dark at 5.0. A pitch used by several notes is listed once.
    for (const auto& n : notes)
        if ((! std::isfinite (beat) || (n.startBeat <= beat && beat < n.startBeat + n.lengthBeats))
            && std::find (pitches.begin(), pitches.end(), n.noteNumber) == pitches.end())
            pitches.push_back (n.noteNumber);
}

/** Whether the processor still plays the roll's own preview. */
bool previewPlaying (processor::WindowFacingProcessor& p)
{
    return processor::transportFacet (p).previewActiveFor (previewOwner);
}

/** While a preview plays, the piano keys light the chord's notes that sound at its position. */
void showSoundingKeys (const RollContext& context, const StampAuditionState& a)
{
    auto* processor = context.services.processor;
    if (! a.previewActive || processor == nullptr)
        return;
    const double position = processor::transportFacet (processor)->localPosition();
    std::vector<int> keys;
    for (const auto& n : a.notes)
        if (n.startBeat <= position && position < n.startBeat + n.lengthBeats
            && std::find (keys.begin(), keys.end(), n.noteNumber) == keys.end())
            keys.push_back (n.noteNumber);
    auto& shown = context.state.audition.stampChordPitches;
    // Both lists keep the order of the chord's notes, so they differ when the sounding pitches do,
    // and the roll is not repainted on every tick.
    if (keys != shown)
    {
        shown = std::move (keys);
        context.host.repaintRoll();
    }
}

// Ends a chord sent as plain MIDI notes, which has no transport to stop it. A newer audition
// raises the generation, so a delayed call left from an older one returns without cutting the new
// chord off.
void releaseLater (later::RollRef roll, int generation, int delayMs)
{
    juce::Timer::callAfterDelay (delayMs, [roll, generation] {
        const auto* context = roll.get();
        if (context == nullptr || auditionOf (*context).generation != generation)
            return;
        // While a button is down the release is put off by 100 ms at a time: a chord due to end
        // after 450 ms is looked at again at about 550, 650 and so on.
        if (mouseButtonHeld (*context))
            return releaseLater (roll, generation, 100);
        sendHeldNoteOffs (*context);
        auto& a = auditionOf (*context);
        a.soundingRow = -1;
        // A preview or key-held chord may be running by now, and then the flag still belongs to
        // it.
        if (! a.previewActive && ! a.localHeld)
            context->state.audition.chordAuditionActive = false;
    });
}

/** The height the ghost chord is built at: the ghost's; above the grid the pointer's own, and
    the grid's middle when that too lies outside the grid's rows. */
float stampAuditionGhostChordY (const RollContext& context)
{
    const auto grid = context.surface.layout().grid;
    const float y = stampStateOf (context).ghostY;
    // With a grid from 40 to 640, a ghost at 100 is used as it is. A ghost at 20 gives way to a
    // pointer at 300, and if the pointer is at 20 as well the middle, 340, is taken.
    if (y >= grid.getY() && y >= 0.0f)
        return y;
    const float pointer = context.state.hover.mouse.y;
    if (pointer >= grid.getY() && pointer < grid.getBottom())
        return pointer;
    return grid.getCentreY();
}

/** The row the ghost chord is built at. */
int ghostRow (const RollContext& context)
{
    return juce::jlimit (0, 127, context.surface.geometry().yToNoteNumber (stampAuditionGhostChordY (context)));
}
} // namespace

// Gives out the root under the same conditions the audition uses. The pointer is valid as long as
// the note list is not changed.
const model::NoteData* stampRootNote (const RollContext& context)
{
    return stampRoot (context);
}

std::vector<model::NoteData> chordWithRoot (const RollContext& context, const model::NoteData& root)
{
    // What a commit would add, tuned as the commit tunes it: what is heard is what lands.
    const auto inputs = stampTuningInputs (context);
    auto out = tuneSnapStampNotes (stampTuningCache (context), inputs,
                                   stampChordForNote (context, root), &root);
    // When the chord keeps its root, a copy is added, tuned against the finished chord, which is
    // why it comes last. The id of -1 and group 0 keep the copy from passing for the stored note.
    if (! stampReplacesRoot (stampStateOf (context)))
    {
        auto copy = tuneSnapChordRoot (inputs, root, out);
        copy.id = -1;
        copy.groupId = 0;
        out.push_back (copy);
    }
    return out;
}

// Fills in the chord and the span it covers; notes at 4 to 5 and 4.5 to 6 give start 4 and length
// 2. False means there is nothing to play. For a chord of no length the list is still filled, so a
// caller that goes on must clear it.
bool buildStampGhostNotes (const RollContext& context, std::vector<model::NoteData>& out, double& start, double& length)
{
    out.clear();
    const auto& state = context.state;
    const auto g = context.surface.geometry();
    if (const auto* root = stampRoot (context))
        out = chordWithRoot (context, *root);
    else
    {
        // The ghost may lie left of the song's beginning, so its beat is held at 0.
        const double beat = std::max (0.0, snapBeat (context, g.xToBeat (stampStateOf (context).ghostX), false));
        const double len = context.registries.folderStates.get<StampStrokeState>().rememberedLength;
        // Tuned as a placement would tune them, so the audition sounds what a press would write.
        out = tuneSnapStampNotes (stampTuningCache (context), stampTuningInputs (context),
                                  makeStampChordNotes (state, stampStateOf (context), g.yToNoteNumber (stampAuditionGhostChordY (context)), beat, len),
                                  nullptr);
    }
    if (out.empty())
        return false;
    start = out.front().startBeat;
    double end = start;
    for (const auto& n : out)
    {
        start = std::min (start, n.startBeat);
        end = std::max (end, n.startBeat + n.lengthBeats);
    }
    length = end - start;
    return length > 0.0;
}

// Sounds the first eight distinct pitches, each on a channel of its own from 2 to 9, so that each
// can bend separately. It adds to the held notes without releasing earlier ones; what should stop
// must be released before the call.
void sendChordNoteOns (const RollContext& context, const std::vector<model::NoteData>& notes)
{
    auto* processor = context.services.processor;
    if (processor == nullptr)
        return;
    const int range = juce::jlimit (1, 96, processor::transportFacet (processor)->pitchBendRange());
    const auto& expression = context.registries.folderStates.get<NotesState>().sendAuditionExpression;
    std::vector<int> sounded;
    for (const auto& n : notes)
    {
        if (sounded.size() >= 8)
            break;
        if (std::find (sounded.begin(), sounded.end(), n.noteNumber) != sounded.end())
            continue;
        const int channel = (int) sounded.size() + 2;
        sounded.push_back (n.noteNumber);
        const double offset = model::evaluatePitchCurve (n.pitchPoints, 0.0) + n.microPitch;
        // 8192 is no bend. With a range of 2 semitones, a note that starts half a semitone sharp
        // gets 8192 / 2 * 0.5 + 8192 = 10240; a full bend up would give 16384 and is held to
        // 16383.
        const int bend = juce::jlimit (0, 16383, (int) std::lround (8192.0 / range * offset) + 8192);
        // The bend and the expression go out before the note-on, so the note begins at its own
        // pitch and colour instead of jumping to them.
        processor::midiFacet (processor)->postEditorMidi (juce::MidiMessage::pitchWheel (channel, bend));
        if (expression)
            expression (context, n, channel);
        processor::midiFacet (processor)->postEditorMidi (juce::MidiMessage::noteOn (channel, juce::jlimit (0, 127, n.noteNumber), (juce::uint8) 80));
        // Remembered so that sendHeldNoteOffs can release the note on the channel it was started
        // on.
        context.state.audition.heldNotes.push_back ({ n.noteNumber, channel, bend });
    }
}

// Plays the chord through the transport and reports whether it took it. `byKey` means a key holds
// the chord, otherwise the mouse button does if it is down; `force` lets it start although the
// song plays.
bool startChordPreview (const RollContext& context, bool byKey, bool force)
{
    auto* processor = context.services.processor;
    if (processor == nullptr || (songPlays (*processor) && ! force))
        return false;
    std::vector<model::NoteData> notes;
    double start = 0.0, length = 0.0;
    if (! buildStampGhostNotes (context, notes, start, length))
        return false;
    // Notes sent earlier are silenced before the preview is requested, so they stay silent even if
    // the transport refuses it.
    sendHeldNoteOffs (context);
    auto& a = auditionOf (context);
    a.localHeld = false;
    const bool mouseDown = ! byKey && mouseButtonHeld (context);
    a.mouseHeld = mouseDown;
    model::NoteSequence::NoteList list (notes.begin(), notes.end());
    // Very short chords get at least a quarter beat; one of 0.125 beats is asked for as 0.25.
    if (! processor::transportFacet (processor)->startPreview (list, start, std::max (length, 0.25), byKey || mouseDown, previewOwner))
        return false;
    a.previewActive = true;
    a.keyHeld = byKey;
    a.startMs = context.nowMs();
    // The hash matters for a chord held by key, where updateChordAudition compares it; a mouse
    // preview has none.
    a.hash = byKey ? auditionHashOf (context) : 0;
    a.notes = notes;
    a.soundingRow = ghostRow (context);
    context.state.audition.chordAuditionActive = true;
    setShownPitches (context, notes, start);
    startTimer (context);
    return true;
}

// Ends both kinds of sound and clears their state. rechordHash is kept, so stopping does not make
// the chord on the root look new to checkStampRechord.
void stopChordAudition (const RollContext& context)
{
    auto& a = auditionOf (context);
    if (auto* processor = context.services.processor)
        processor::transportFacet (processor)->stopPreview (previewOwner);
    // Notes that releaseLater is due to end are not marked localHeld, and this leaves them to it.
    if (a.localHeld)
        sendHeldNoteOffs (context);
    a.previewActive = a.localHeld = a.keyHeld = a.mouseHeld = false;
    a.hash = 0;
    a.soundingRow = -1;
    a.notes.clear();
    auto& audition = context.state.audition;
    audition.chordAuditionActive = false;
    if (! audition.stampChordPitches.empty())
    {
        audition.stampChordPitches.clear();
        context.host.repaintRoll();
    }
}

// Plays the chord for as long as a key holds it: through the transport if possible, else as held
// notes. updateChordAudition watches the key and ends either of them.
void auditionStampChord (const RollContext& context, bool force)
{
    if (startChordPreview (context, true, force))
        return;
    auto* processor = context.services.processor;
    // This call toggles, so it is made when the processor's own playback runs, where it can only
    // switch it off.
    if (force && processor != nullptr && stampAuditionOwnPlaybackRuns (*processor))
        processor::transportFacet (processor)->toggleLocalPlayback (0.0);
    stopChordAudition (context);
    // With auditions kept quiet while the song plays, the held key sounds nothing over it.
    if (processor == nullptr || ! canAuditionLocally (context))
        return;
    std::vector<model::NoteData> notes;
    double start = 0.0, length = 0.0;
    if (! buildStampGhostNotes (context, notes, start, length))
        return;
    auto& a = auditionOf (context);
    // Cancels a release still pending from an earlier chord, which would otherwise cut this one
    // short.
    ++a.generation;
    sendChordNoteOns (context, notes);
    a.localHeld = a.keyHeld = true;
    a.hash = auditionHashOf (context);
    a.soundingRow = ghostRow (context);
    context.state.audition.chordAuditionActive = true;
    // Without a transport position to follow, the whole chord lights at once.
    setShownPitches (context, notes);
    startTimer (context);
}

namespace
{
/** A preview the mouse holds takes the changed chord where it plays, without starting over. */
bool revoicePreviewInPlace (const RollContext& context)
{
    auto& a = auditionOf (context);
    auto* processor = context.services.processor;
    // The preview must still be playing and the button still down; otherwise the caller starts a
    // new sound.
    if (! a.previewActive || ! a.mouseHeld || processor == nullptr || ! previewPlaying (*processor)
        || ! mouseButtonHeld (context))
        return false;
    std::vector<model::NoteData> notes;
    double start = 0.0, length = 0.0;
    if (! buildStampGhostNotes (context, notes, start, length))
        return false;
    const double from = processor::transportFacet (processor)->previewStartBeat();
    model::NoteSequence::NoteList list;
    for (auto& n : notes)
    {
        // Shifts the chord onto the running preview: if that began at beat 8 and the new chord
        // starts at 12, the notes move by -4. The transport's position then runs through the new
        // notes as well.
        n.startBeat += from - start;
        auto copy = n;
        copy.groupId = 0;
        copy.solo = true;
        copy.ghosted = copy.hasCustomColours = false;
        list.push_back (copy);
    }
    processor::sketchFacet (processor)->setPreviewNotes (list);
    processor::transportFacet (processor)->setPreviewEnd (from + std::max (length, 0.25));
    // Keeps the shifted notes, because showSoundingKeys compares them with the transport's
    // position.
    a.notes = std::move (notes);
    return true;
}
} // namespace

// Plays the chord again after a change, choosing the least disruptive way open: a key-held chord
// is restarted, a mouse-held preview is altered in place, else a new preview starts, and at last
// the notes are sent for about 450 ms. With the chord preview switched off, a chord held by key is
// the one case that still sounds.
void reauditionStampChord (const RollContext& context)
{
    auto& a = auditionOf (context);
    if (a.keyHeld)
        return auditionStampChord (context, false);
    if (! stampStateOf (context).chordPreviewOn)
        return;
    if (revoicePreviewInPlace (context))
        return;
    if (startChordPreview (context, false, false))
        return;
    if (context.services.processor == nullptr || ! canAuditionLocally (context))
        return;
    std::vector<model::NoteData> notes;
    double start = 0.0, length = 0.0;
    if (! buildStampGhostNotes (context, notes, start, length))
        return;
    // The chord the roll's own preview still plays ends first: the new one takes its place
    // instead of sounding on top of it.
    if (a.previewActive)
    {
        processor::transportFacet (context.services.processor)->stopPreview (previewOwner);
        a.previewActive = a.mouseHeld = false;
    }
    sendHeldNoteOffs (context);
    sendChordNoteOns (context, notes);
    // localHeld stays false here: releaseLater ends these notes, and updateChordAudition would
    // otherwise manage them too.
    a.notes = notes;
    a.soundingRow = ghostRow (context);
    context.state.audition.chordAuditionActive = true;
    ++a.generation;
    releaseLater (later::RollRef (context), a.generation, 450);
}

// Replays the ghost chord when it reaches another row while one sounds. Movement within a row
// changes nothing, and a chord on a root note does not depend on the pointer.
void followPointerRow (const RollContext& context)
{
    const auto& a = auditionOf (context);
    if (a.soundingRow < 0 || ! stampStateOf (context).chordPreviewOn || context.services.processor == nullptr
        || stampRoot (context) != nullptr || ghostRow (context) == a.soundingRow)
        return;
    reauditionStampChord (context);
    context.host.repaintRoll();
}

// Runs on the timer while a preview or held chord is active. It first clears up after a preview
// that ended by itself and after a change of tool, then treats the key's hold and the mouse's hold
// separately.
void updateChordAudition (const RollContext& context)
{
    auto& a = auditionOf (context);
    if (! a.previewActive && ! a.localHeld)
        return;
    auto* processor = context.services.processor;
    if (a.previewActive && (processor == nullptr || ! previewPlaying (*processor)))
        return stopChordAudition (context);
    if (context.state.tool.tool != toolStamp)
        return stopChordAudition (context);
    if (a.keyHeld)
    {
        if (! juce::KeyPress::isKeyCurrentlyDown (context.state.audition.previewKeyCode))
            return stopChordAudition (context);
        // Covers a ghost whose row or settings changed under a held key. A chord on a root is left
        // to checkStampRechord, so it is not restarted twice.
        if (stampRoot (context) == nullptr && auditionHashOf (context) != a.hash)
            return auditionStampChord (context, false);
        showSoundingKeys (context, a);
        return;
    }
    if (a.mouseHeld && ! mouseButtonHeld (context))
        a.mouseHeld = false;
    // A clicked chord sounds for at least 600 ms: let go after 200 ms, it goes on to 600. After a
    // press of two seconds it stops at the first tick that finds the button up.
    if (! a.mouseHeld && context.nowMs() - a.startMs >= 600u)
        return stopChordAudition (context);
    showSoundingKeys (context, a);
}

// Writes the chord shown on the root into the sequence and selects it. With no root or an empty
// chord it changes nothing.
void applyStampRechord (const RollContext& context)
{
    const auto* found = stampRoot (context);
    if (found == nullptr)
        return;
    auto& state = context.state;
    // A copy, because the edit below may remove or move the note the pointer refers to.
    const auto root = *found;
    const auto built = stampChordForNote (context, root);
    if (built.empty())
        return;
    // The chord lands where the build overlay showed it: snapped with the root as its tuning root,
    // and a flat root that stays snapped among them.
    const auto inputs = stampTuningInputs (context);
    const auto chord = tuneSnapStampNotes (stampTuningCache (context), inputs, built, &root);
    // The selection is cleared after the chord is built, since stampRoot depends on it.
    auto& selection = state.selection;
    selection.clear();
    const bool replaces = stampReplacesRoot (stampStateOf (context));
    const auto tunedRoot = replaces ? root : tuneSnapChordRoot (inputs, root, chord);
    std::vector<int> made;
    // Removing the root, adding the chord and retuning the root form one undo step.
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        model::NoteSequence::BatchScope batch (sequence);
        if (replaces)
            sequence.removeNote (root.id);
        for (const auto& n : chord)
        {
            const int id = sequence.addNote (n);
            // A note the sequence did not take has no id, so it gets no colour and is not
            // selected.
            if (id < 0)
                continue;
            noteDesign::applyRowColour (context, sequence, id, n.noteNumber);
            made.push_back (id);
        }
        if (! replaces && tunedRoot.pitchPoints != root.pitchPoints)
            sequence.setPitchPoints (root.id, tunedRoot.pitchPoints);
        return true;
    });
    for (int id : made)
        selection.notes.insert (id);
    if (! replaces)
        selection.notes.insert (root.id);
    // A kept root stays primary; a replaced one hands that over to the first note made, or to none
    // (-1) if no note was added.
    selection.primaryId = replaces ? (made.empty() ? -1 : made.front()) : root.id;
    // Ends the build. With several notes now selected, updateStampRootCandidate will not take the
    // root up again.
    stampStateOf (context).rootNoteId = -1;
    context.host.repaintRoll();
}

// Makes the last clicked note the root of the chord being built. It stays out of the way while a
// stroke or gesture runs or the chord editor is open, as the selection may still be changing then.
void updateStampRootCandidate (const RollContext& context)
{
    const auto& state = context.state;
    auto& stamp = stampStateOf (context);
    auto& stroke = context.registries.folderStates.get<StampStrokeState>();
    if (state.tool.tool != toolStamp || stamp.panelTab != 0 || stroke.active || context.gestures.isActive()
        || context.registries.folderStates.get<CustomChordEditorState>().open)
        return;
    const auto& selection = state.selection;
    const int anchor = selection.primaryId;
    auto& handled = stroke.chordRootId;
    // With no primary note, or a selection of several, there is no candidate. The turned-down note
    // is forgotten too, so clicking it again offers the chord anew.
    if (anchor < 0 || (! selection.notes.empty() && (selection.notes.size() > 1 || ! selection.notes.contains (anchor))))
    {
        handled = -1;
        return;
    }
    if (anchor == stamp.rootNoteId)
        return;
    // A chord just placed, or a chord build turned down (Escape), stays away from its note until
    // a setting changes.
    if (anchor == handled && stroke.chordHash == stampSettingsHash (stamp))
        return;
    const bool hadRoot = stampRoot (context) != nullptr;
    stamp.rootNoteId = anchor;
    handled = -1;
    if (! hadRoot && stampRoot (context) != nullptr)
        context.host.repaintRoll();
}

// Replays the chord on the root when it has changed since the last tick. A root just taken up is
// only recorded: the stored hash was 0, so it stays silent unless a setting changed as well.
void checkStampRechord (const RollContext& context)
{
    auto& a = auditionOf (context);
    auto& stamp = stampStateOf (context);
    const auto* root = stampRoot (context);
    if (root == nullptr)
    {
        a.rechordHash = 0;
        stamp.settingsChanged = false;
        return;
    }
    constexpr std::uint64_t P = 0x100000001B3ull;
    const auto bits = [] (double d) {
        // The bytes are copied because the hash needs the exact bit pattern; a cast would drop the
        // fraction.
        std::uint64_t b = 0;
        std::memcpy (&b, &d, sizeof (b));
        return b;
    };
    std::uint64_t h = 0x14650FB0739D0383ull;
    for (const auto& n : stampChordForNote (context, *root))
    {
        h = (h ^ (std::uint64_t) (n.noteNumber + 1)) * P;
        // Starts are taken relative to the root, so moving it from beat 4 to 8 leaves the hash
        // alone and plays nothing, while a new pitch or length does sound.
        h = (h ^ bits (n.startBeat - root->startBeat)) * P;
        h = (h ^ bits (n.lengthBeats)) * P;
    }
    // A replaced root is not heard, so its own pitch counts only when it stays in the chord.
    if (! stampReplacesRoot (stamp))
        h = (h ^ (std::uint64_t) (root->noteNumber + 1)) * P;
    h = (h ^ bits (root->lengthBeats)) * P;
    if (h == a.rechordHash && ! stamp.settingsChanged)
        return;
    const bool sound = a.rechordHash != 0 || stamp.settingsChanged;
    a.rechordHash = h;
    stamp.settingsChanged = false;
    if (sound)
        reauditionStampChord (context);
}

void registerStampAudition (RollRegistries& r)
{
    // The candidate is settled first, so the check in the same tick already sees the new root.
    r.timerSteps.bind ("stampAuditionAtRoot", [] (const RollContext& context) {
        updateStampRootCandidate (context);
        checkStampRechord (context);
        return TickResult {};
    });
    // Space held past 300 ms turns the play-along into a held audition of the chord.
    r.timerSteps.bind ("spaceHeldStamp", [] (const RollContext& context) {
        auto& audition = context.state.audition;
        if (context.state.tool.tool != toolStamp || ! audition.spaceHeld)
            return TickResult {};
        if (! juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey))
        {
            // A tap: the play-along goes on until the next Space.
            audition.spaceHeld = false;
            // Play-along needs the ticks to go on, so the result follows that flag.
            return TickResult { audition.mouseAudition };
        }
        if (context.nowMs() - audition.spaceHeldStampMs < 300u)
            return TickResult { true };
        audition.spaceHeld = audition.mouseAudition = false;
        previews::releaseStampHoverNotes (context);
        // Names Space as the key that holds the chord, which is what updateChordAudition watches.
        // This must be set before the audition starts, and the play-along notes are released
        // beforehand so they do not ring on beneath it.
        audition.previewKeyCode = juce::KeyPress::spaceKey;
        audition.keyPreview = true;
        auditionStampChord (context, true);
        return TickResult { true };
    });
    r.timerSteps.bind ("stampChordAudition", [] (const RollContext& context) {
        updateChordAudition (context);
        const auto& a = auditionOf (context);
        return TickResult { a.previewActive || a.localHeld };
    });
    // The Space play-along: as the song crosses the chord (the one built on the root note, else
    // the ghost at the pointer), its notes sound; while the song stands still nothing does.
    r.timerSteps.bind ("stampAuditionAtHover", [] (const RollContext& context) {
        const auto& state = context.state;
        auto* processor = context.services.processor;
        if (state.tool.tool != toolStamp || ! state.audition.mouseAudition || ! stampStateOf (context).chordPreviewOn || processor == nullptr)
            return TickResult {};
        // A preview also counts as local playing and must not drive the play-along, or the chord
        // would sound along with itself.
        const bool ownPlayback = processor::transportFacet (processor)->localPlaying() && ! processor::transportFacet (processor)->previewActive();
        if (! processor::transportFacet (processor)->hostPlaying() && ! ownPlayback)
        {
            previews::releaseStampHoverNotes (context);
            return TickResult { true };
        }
        // The processor's own playback has its own position; under the host the playhead kept in
        // the roll's state is used.
        const double beat = ownPlayback ? processor::transportFacet (processor)->localPosition() : state.transport.playheadBeat.load();
        std::vector<model::NoteData> notes;
        // Takes just the notes the chord would add. The root is already a note of the sequence, so
        // it is not doubled here.
        if (const auto* root = stampRoot (context))
            notes = tuneSnapStampNotes (stampTuningCache (context), stampTuningInputs (context), stampChordForNote (context, *root), root);
        else
        {
            double start = 0.0, length = 0.0;
            if (! buildStampGhostNotes (context, notes, start, length))
                notes.clear();
        }
        previews::playAlongAtBeat (context, notes, beat);
        return TickResult { true };
    });
}
} // namespace glimmerkey::pianoroll
