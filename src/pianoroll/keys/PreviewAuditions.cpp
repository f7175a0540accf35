/*
 * Turns a beat or a chord into live notes on channels 2 to 15 while the roll is scrubbed or the
 * Stamp tool offers a chord. The scrub takes channels from 2 upwards and the stamp voices from 15
 * downwards, and each checks the other's voices in the shared PreviewAuditionState before claiming
 * one. The scrub and the play-along compare what sounds with what should sound at the new beat,
 * stop the difference, then strike what is missing. A voice starts with its bend, then its
 * expression, then the note on. Voices outlive the call that struck them, so a caller that stops
 * updating has to release them.
 */
#include "pianoroll/keys/PreviewAuditions.h"

#include "pianoroll/core/OutputPitch.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/keys/PlayKeys.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/stamps/StampState.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingTransport.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll::previews
{
namespace
{
constexpr int lowestChannel = 2, highestChannel = 15;
constexpr int maxScrubNotes = 12;

PreviewAuditionState& previewState (const RollContext& context)
{
    return context.registries.folderStates.get<PreviewAuditionState>();
}

// Without a MIDI facet the message is dropped, so callers need no check of their own.
void post (const RollContext& context, const juce::MidiMessage& message)
{
    if (auto* processor = processor::midiFacet (context.services.processor))
        processor->postEditorMidi (message);
}

// The wheel returns to its centre, 8192, after the note off, so the channel is left unbent for
// whatever uses it next. The key is clamped just as playAlongAtBeat clamps its note on, so both
// name the same key.
void silence (const RollContext& context, int channel, int key)
{
    post (context, juce::MidiMessage::noteOff (channel, juce::jlimit (0, 127, key), (juce::uint8) 0));
    post (context, juce::MidiMessage::pitchWheel (channel, 8192));
}

// The sender is an optional hook in the notes state; while it is empty, notes sound without
// expression.
void sendExpression (const RollContext& context, const model::NoteData& note, int channel)
{
    const auto& expression = context.registries.folderStates.get<NotesState>().sendAuditionExpression;
    if (expression)
        expression (context, note, channel);
}

// The end is exclusive: a note at beat 4 with length 1 sounds at 4.0 and 4.99 but not at 5.0,
// where a note that follows directly takes over. A note of zero length never sounds.
bool sounds (const model::NoteData& n, double beat) noexcept
{
    return n.startBeat <= beat && beat < n.startBeat + n.lengthBeats;
}
} // namespace

void auditionAtBeat (const RollContext& context, double beat)
{
    // A missing transport or a beat that is not finite leaves the current scrub voices as they
    // are.
    auto* processor = processor::transportFacet (context.services.processor);
    if (processor == nullptr || ! std::isfinite (beat))
        return;
    // The selection audition also uses channels from 2 up, so it ends before the scrub claims any.
    playkeys::releaseSelectionAudition (context);
    auto& preview = previewState (context);
    const int range = processor->pitchBendRange();

    struct Wanted
    {
        // Points into the model's notes, so it holds only while that list stays unchanged during
        // this call.
        const model::NoteData* note;
        int bend;
    };
    std::vector<Wanted> wanted;
    for (const auto& n : context.model.notes())
    {
        if ((int) wanted.size() >= maxScrubNotes)
            break;
        // The bend is read at the fraction of the note already passed: start 4, length 2 and beat
        // 5 give 0.5. The tiny minimum keeps the division away from zero.
        if (sounds (n, beat))
            wanted.push_back ({ &n, pitchBendValueAt (n, (beat - n.startBeat) / std::max (n.lengthBeats, 1.0e-9), range) });
    }

    std::vector<PreviewAuditionState::ScrubNote> kept;
    std::vector<Wanted> fresh;
    for (const auto& w : wanted)
    {
        // The key must match as well as the id: a note moved to another key during the scrub
        // counts as fresh, and its old voice is silenced below.
        const auto it = std::find_if (preview.scrub.begin(), preview.scrub.end(), [&w] (const auto& s) {
            return s.noteId == w.note->id && s.key == w.note->noteNumber;
        });
        if (it == preview.scrub.end())
        {
            fresh.push_back (w);
            continue;
        }
        auto keep = *it;
        if (keep.bend != w.bend)
        {
            post (context, juce::MidiMessage::pitchWheel (keep.channel, w.bend));
            keep.bend = w.bend;
        }
        kept.push_back (keep);
    }
    // Dropped voices end before fresh ones start, because their channels are free again at once. A
    // later note off and wheel reset could hit the new note on the same channel.
    for (const auto& s : preview.scrub)
        if (std::none_of (kept.begin(), kept.end(), [&s] (const auto& k) { return k.noteId == s.noteId && k.channel == s.channel; }))
            silence (context, s.channel, s.key);

    // Sees kept by reference, so each voice added below blocks its channel for the next one. With
    // 2 and 4 kept, two fresh notes get 3 and 5.
    const auto taken = [&] (int channel) {
        return std::any_of (kept.begin(), kept.end(), [channel] (const auto& k) { return k.channel == channel; })
               || std::any_of (preview.stampHover.begin(), preview.stampHover.end(), [channel] (const auto& h) { return h.channel == channel; });
    };
    for (const auto& w : fresh)
    {
        int channel = lowestChannel;
        while (channel <= highestChannel && taken (channel))
            ++channel;
        if (channel > highestChannel)
            break; // every channel sounds already: the rest stay silent
        post (context, juce::MidiMessage::pitchWheel (channel, w.bend));
        sendExpression (context, *w.note, channel);
        post (context, juce::MidiMessage::noteOn (channel, w.note->noteNumber, (juce::uint8) 90));
        kept.push_back ({ w.note->id, channel, w.note->noteNumber, w.bend });
    }
    // kept is moved from here, so the marks below are read from preview.scrub.
    preview.scrub = std::move (kept);
    preview.lastScrubBeat = beat;
    // What the grid and the keys mark while scrubbing: the beat and the notes heard there.
    auto& shown = context.state.audition;
    shown.scrubBeat = beat;
    shown.scrubNoteIds.clear();
    for (const auto& s : preview.scrub)
        shown.scrubNoteIds.push_back (s.noteId);
}

void releaseStampHoverNotes (const RollContext& context)
{
    auto& preview = previewState (context);
    for (const auto& h : preview.stampHover)
        silence (context, h.channel, h.key);
    preview.stampHover.clear();
    // Both hashes are cleared along with the voices, so a caller that strikes a new chord must
    // store its hash after this call.
    preview.stampHoverHash = 0;
    preview.playAlongHash = 0;
}

// Covers the scrub and the stamp voices; the selection audition is not ended here. A scrub beat of
// -1 stands for no scrub.
void stopPreview (const RollContext& context)
{
    releaseStampHoverNotes (context);
    auto& preview = previewState (context);
    preview.lastScrubBeat = -1.0;
    for (const auto& s : preview.scrub)
        silence (context, s.channel, s.key);
    preview.scrub.clear();
    context.state.audition.scrubBeat = -1.0;
    context.state.audition.scrubNoteIds.clear();
}

void updateStampAudition (const RollContext& context, const std::vector<model::NoteData>& ghostNotes)
{
    auto* processor = processor::transportFacet (context.services.processor);
    const auto& state = context.state;
    // With another tool or panel tab this returns before the empty-chord case, so voices already
    // sounding are not ended here.
    if (state.tool.tool != toolStamp || stampStateOf (context).panelTab != 0 || processor == nullptr)
        return;
    if (ghostNotes.empty())
    {
        releaseStampHoverNotes (context);
        return;
    }
    const int range = processor->pitchBendRange();
    struct Entry
    {
        const model::NoteData* note;
        int bend;
    };
    // One voice per key: when two ghost notes share a key, the first one supplies the bend and
    // expression.
    std::vector<Entry> chord;
    for (const auto& n : ghostNotes)
        if (std::none_of (chord.begin(), chord.end(), [&n] (const Entry& e) { return e.note->noteNumber == n.noteNumber; }))
            chord.push_back ({ &n, pitchBendValueAt (n, 0.0, range) });

    // Folds key and starting bend of each chord note, in order, into one number, so a change of
    // either normally strikes the chord anew.
    std::uint64_t h = 14695981039346656037ull;
    for (const auto& e : chord)
        h = (h ^ (std::uint64_t) ((std::int64_t) (e.note->noteNumber + 1) * 131 + e.bend)) * 1099511628211ull;

    auto& preview = previewState (context);
    // The same chord still sounding is left alone; otherwise each small pointer move would strike
    // it again.
    if (h == preview.stampHoverHash && ! preview.stampHover.empty())
        return;
    releaseStampHoverNotes (context);
    preview.stampHoverHash = h;
    const auto scrubbing = [&preview] (int channel) {
        return std::any_of (preview.scrub.begin(), preview.scrub.end(), [channel] (const auto& s) { return s.channel == channel; });
    };
    // Starts one above the highest channel because the loop steps down first. If the scrub holds
    // 14, three notes get 15, 13 and 12.
    int channel = highestChannel + 1;
    for (const auto& e : chord)
    {
        --channel;
        while (channel >= lowestChannel && scrubbing (channel))
            --channel;
        if (channel < lowestChannel)
            break;
        post (context, juce::MidiMessage::pitchWheel (channel, e.bend));
        sendExpression (context, *e.note, channel);
        post (context, juce::MidiMessage::noteOn (channel, e.note->noteNumber, (juce::uint8) 80));
        // chordIndex stays at its default -1, by which playAlongAtBeat recognises a hover voice
        // and starts over.
        preview.stampHover.push_back ({ e.note->noteNumber, channel, e.bend });
    }
}

void playAlongAtBeat (const RollContext& context, const std::vector<model::NoteData>& chord, double beat)
{
    auto* settings = processor::settingsFacet (context.services.processor);
    auto* transport = processor::transportFacet (context.services.processor);
    const auto& state = context.state;
    if (state.tool.tool != toolStamp || stampStateOf (context).panelTab != 0 || settings == nullptr || ! std::isfinite (beat))
        return;
    auto& preview = previewState (context);
    preview.stampHoverHash = 0; // the hover's own chord must sound anew after the play-along
    const bool mpe = settings->processorSettings().midiOutputMode.load() == 0;
    const int range = transport->pitchBendRange();
    // Output mode 0 follows the note's curve; other modes hold the wheel at centre.
    const auto bendOf = [&] (const model::NoteData& n) {
        return mpe ? pitchBendValueAt (n, (beat - n.startBeat) / std::max (n.lengthBeats, 1.0e-9), range) : 8192;
    };

    // A chord that changed (or voices the hover struck) starts over: its notes are struck anew
    // rather than some of the old ones sounding on under the new chord.
    constexpr std::uint64_t prime = 0x100000001B3ull;
    // Rounds to steps of 1/4096, so 0.5 becomes 2048 and tinier differences do not restart the
    // chord. Velocity is not part of the hash: changing it alone leaves sounding voices as they
    // are.
    const auto quantised = [] (double v) { return (std::uint64_t) (std::int64_t) std::llround (v * 4096.0); };
    std::uint64_t h = 0x14650FB0739D0383ull;
    for (const auto& n : chord)
    {
        h = (h ^ quantised (n.noteNumber)) * prime;
        h = (h ^ quantised (n.startBeat)) * prime;
        h = (h ^ quantised (n.lengthBeats)) * prime;
        h = (h ^ quantised (n.microPitch)) * prime;
    }
    auto& voices = preview.stampHover;
    if (h != preview.playAlongHash
        || std::any_of (voices.begin(), voices.end(), [] (const auto& v) { return v.chordIndex < 0; }))
    {
        releaseStampHoverNotes (context);
        preview.playAlongHash = h;
    }

    // Runs backwards so that erasing a voice does not shift those still to be visited. The test
    // comes before the decrement, so the unsigned index ends cleanly at zero.
    for (auto v = voices.size(); v-- > 0;)
    {
        const int index = voices[v].chordIndex;
        if (index < 0 || index >= (int) chord.size() || ! sounds (chord[(size_t) index], beat))
        {
            silence (context, voices[v].channel, voices[v].key);
            voices.erase (voices.begin() + (std::ptrdiff_t) v);
            continue;
        }
        const int bend = bendOf (chord[(size_t) index]);
        if (bend != voices[v].bend)
        {
            post (context, juce::MidiMessage::pitchWheel (voices[v].channel, bend));
            voices[v].bend = bend;
        }
    }
    // Channels the scrub holds stay its own: two notes on one channel would share one bend.
    const auto taken = [&] (int channel) {
        return std::any_of (voices.begin(), voices.end(), [channel] (const auto& h) { return h.channel == channel; })
               || std::any_of (preview.scrub.begin(), preview.scrub.end(), [channel] (const auto& s) { return s.channel == channel; });
    };
    for (int index = 0; index < (int) chord.size(); ++index)
    {
        const auto& n = chord[(size_t) index];
        // Voices are matched by chord index, not by key, so two chord notes on one key each get a
        // channel.
        if (! sounds (n, beat) || std::any_of (voices.begin(), voices.end(), [index] (const auto& v) { return v.chordIndex == index; }))
            continue;
        int channel = highestChannel;
        while (channel >= lowestChannel && taken (channel))
            --channel;
        if (channel < lowestChannel)
            break; // every channel sounds: the rest wait for a voice to end
        const int bend = bendOf (n);
        post (context, juce::MidiMessage::pitchWheel (channel, bend));
        sendExpression (context, n, channel);
        // Velocity is at least 1, since a note on with velocity 0 counts as a note off in MIDI.
        post (context, juce::MidiMessage::noteOn (channel, juce::jlimit (0, 127, n.noteNumber), (juce::uint8) juce::jlimit (1, 127, n.velocity)));
        voices.push_back ({ n.noteNumber, channel, bend, index });
    }
}

} // namespace glimmerkey::pianoroll::previews
