/*
 * Turns the notes around the playhead into MIDI, one block at a time. The passes collect events in
 * the shared blockMidi list, and finishWrites() moves them into the caller's buffer. In MPE output
 * a sounding note owns a voice, and voice v plays on zero-based channel v + 1, channel 0 being the
 * manager. An MPE block sends pending ranges, chases after a jump, then handles note-offs,
 * note-ons, curves and ends inside the block; the order matters because later passes read voice
 * fields set by earlier ones. Setters store values and flags that the next block acts on.
 */
#include "processor/engine/PlaybackEngine.h"

#include "platform/Clock.h"
#include "processor/engine/EngineTraceLog.h"
#include "processor/engine/ExpressionControllers.h"
#include "processor/engine/MidiOut.h"
#include "processor/engine/TraceLine.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::processor
{
namespace
{

// Holds the ranges the setters store within 1..96 semitones: 0 becomes 1 and 200 becomes 96.
double clampRange (int semitones) noexcept
{
    return (double) std::clamp (semitones, 1, 96);
}

/** Notes that sound at a beat (start at or before it, end after it). */
bool soundsAt (const PlaybackNote& n, double beat) noexcept
{
    return n.start <= beat && beat < n.end();
}
} // namespace

// Without a log of its own the engine writes to the shared instance, so `trace` is never null and
// is used unchecked below.
PlaybackEngine::PlaybackEngine (EngineTraceLog* traceLog)
    : trace (traceLog != nullptr ? traceLog : &EngineTraceLog::instance())
{
}

//==============================================================================
// Settings

void PlaybackEngine::setMpeBendRange (int semitones) noexcept
{
    // Only a real change clears rangesSent, so setting the same range again and again does not
    // repeat the range messages.
    const double value = clampRange (semitones);
    if (value != memberBendRange.load (std::memory_order_relaxed))
        rangesSent = false;
    memberBendRange.store (value);
}

void PlaybackEngine::setManagerBendRange (int semitones) noexcept
{
    const double value = clampRange (semitones);
    if (value != managerBendRange)
        rangesSent = false;
    managerBendRange = value;
}

void PlaybackEngine::setMonoBendRange (int semitones) noexcept
{
    const double value = clampRange (semitones);
    if (value != monoBendRange)
        rangesSent = false;
    monoBendRange = value;
}

// The switch takes effect through the manager channel's bend range, which is sent as 0 while the
// wheel is off, so the ranges have to go out again.
void PlaybackEngine::setWheelEnabled (bool enabled) noexcept
{
    if (enabled != wheelEnabled)
    {
        wheelEnabled = enabled;
        rangesSent = false;
    }
}

// There is no MIDI buffer here to release notes into, so the change is only flagged and
// renderInto() does the releases. Going to another mode and back before the next block still
// leaves the flag set.
void PlaybackEngine::setOutputMode (int mode) noexcept
{
    if (mode != outputMode)
        outputModeChanged = true;
    outputMode = mode;
}

void PlaybackEngine::resetModulation() noexcept
{
    globalMod.reset();
    for (auto& block : laneMods)
        block.reset();
}

//==============================================================================
// Releases and resets

void PlaybackEngine::releaseVoices (BlockMidiList& midi) noexcept
{
    // Unlike silenceVoices(), this also clears every voice record and restarts the rotation at
    // voice 0.
    for (int v = 0; v < numVoices; ++v)
        if (voices[(std::size_t) v].active)
            MidiOut::noteOff (midi, 0, v + 1, voices[(std::size_t) v].noteNumber, 0);
    resetVoices();
}

// Ends the sounding voices but leaves nextVoice alone, so the next note goes on with the rotation
// instead of returning to the channel that was used first.
void PlaybackEngine::silenceVoices (BlockMidiList& midi) noexcept
{
    for (int v = 0; v < numVoices; ++v)
        if (voices[(std::size_t) v].active)
        {
            MidiOut::noteOff (midi, 0, v + 1, voices[(std::size_t) v].noteNumber, 0);
            freeVoice (v);
        }
    activeVoices.store (0);
}

void PlaybackEngine::resetVoices() noexcept
{
    voices.fill (Voice {});
    nextVoice = 0;
    activeVoices.store (0);
}

void PlaybackEngine::releaseHeldNotes (BlockMidiList& midi) noexcept
{
    for (auto& held : heldNotes)
        if (held.active)
        {
            MidiOut::noteOff (midi, 0, 0, held.noteNumber, 0);
            held.active = false;
            held.noteId = PlaybackId::none;
        }
    // Controller 123 (all notes off) goes out even when no held note was active.
    MidiOut::controller (midi, 0, 0, 123, 0);
    // The remembered values are forgotten with the notes: the bend is taken as centred, and -1
    // equals no controller value, so the next pressure, slide or pan counts as a change.
    monoLastBend = 8192;
    monoLastPressure = monoLastSlide = monoLastPan = -1;
    activeVoices.store (0);
}

// Clearing wasPlaying makes the next MPE block count as a jump, which chases the notes under the
// playhead. Clearing memberRangesSent makes that block repeat the bend ranges, without the zone
// configuration unless rangesSent is cleared too.
void PlaybackEngine::stop (juce::MidiBuffer& midi) noexcept
{
    if (outputMode == 1)
        releaseHeldNotes (blockMidi);
    else
        releaseVoices (blockMidi);
    memberRangesSent = false;
    lastBlockEndBeat = -1.0;
    wasPlaying = false;
    finishWrites (midi);
}

void PlaybackEngine::releaseVoices (juce::MidiBuffer& midi) noexcept
{
    releaseVoices (blockMidi);
    finishWrites (midi);
}

void PlaybackEngine::silenceVoices (juce::MidiBuffer& midi) noexcept
{
    silenceVoices (blockMidi);
    finishWrites (midi);
}

void PlaybackEngine::releaseHeldNotes (juce::MidiBuffer& midi) noexcept
{
    releaseHeldNotes (blockMidi);
    finishWrites (midi);
}

void PlaybackEngine::releaseLaneVoices (juce::MidiBuffer& midi, int sample, int lane) noexcept
{
    releaseLaneVoices (blockMidi, sample, lane);
    finishWrites (midi);
}

void PlaybackEngine::finishWrites (juce::MidiBuffer& midi) noexcept
{
    // The list's drop count runs on from block to block, so the difference is taken to trace only
    // what this write dropped.
    const auto droppedBefore = blockMidi.droppedEvents();
    blockMidi.writeInto (midi, { midiRoomBytes, midiKeptFreeBytes });
    if (const auto dropped = blockMidi.droppedEvents() - droppedBefore; dropped > 0 && trace->isEnabled())
    {
        TraceLine line;
        line << "ENG midi-full dropped=" << dropped;
        trace->write (line);
    }
}

// Ends the voices of one lane at `sample`. The lane number wraps to 0..7, so 9 addresses lane 1.
// Voices of other lanes and the rotation stay as they are.
void PlaybackEngine::releaseLaneVoices (BlockMidiList& midi, int sample, int lane) noexcept
{
    int released = 0;
    for (int v = 0; v < numVoices; ++v)
    {
        auto& voice = voices[(std::size_t) v];
        if (voice.active && PlaybackId::lane (voice.noteId) == (lane & 7))
        {
            MidiOut::noteOff (midi, sample, v + 1, voice.noteNumber, 0);
            freeVoice (v);
            ++released;
        }
    }
    activeVoices.store (std::max (0, activeVoices.load() - released));
}

// Holds for one block longer than the drag itself: drag states true, true, false, false give true,
// true, true, false. Each call moves this memory on, so it must be called once per block and not
// once per voice.
bool PlaybackEngine::holdsForDrag() noexcept
{
    const bool dragging = holdDuringDrag.load (std::memory_order_relaxed);
    const bool hold = dragging || heldForDragLastBlock;
    heldForDragLastBlock = dragging;
    return hold;
}

void PlaybackEngine::prepare()
{
    resetVoices();
    heldForDragLastBlock = false;
    rangesSent = false;
    lastBlockEndBeat = -1.0;
}

// Takes a 1-based channel: 2..15 are voices 0..13. Channel 1 is the manager and 16 is outside the
// zone, so both give noNote, as does a silent voice.
std::int64_t PlaybackEngine::noteIdOnChannel (int channel) const noexcept
{
    if (channel < 2 || channel > 15)
        return noNote;
    const auto& voice = voices[(std::size_t) (channel - 2)];
    return voice.active ? voice.noteId : noNote;
}

// The -1 values matter as much as the active flag: a leftover endSample would end the voice's next
// note, and a leftover event index would point at an event of another note.
void PlaybackEngine::freeVoice (int v) noexcept
{
    auto& voice = voices[(std::size_t) v];
    voice.active = false;
    voice.noteId = PlaybackId::none;
    voice.endSample = -1;
    voice.noteOnEvent = -1;
    voice.expressionEvent = -1;
}

// Sends the note-offs that mpeNoteOffPass() only marked. It runs after the curve pass, which still
// needs these voices active to shape them up to their end sample. A marked voice that
// allocateVoice() has already reused is no longer marked, so it gets no second note-off.
void PlaybackEngine::endVoicesInBlock (BlockMidiList& midi) noexcept
{
    bool ended = false;
    for (int v = 0; v < numVoices; ++v)
        if (auto& voice = voices[(std::size_t) v]; voice.active && voice.endSample >= 0)
        {
            MidiOut::noteOff (midi, voice.endSample, v + 1, voice.noteNumber, voice.endVelocity);
            freeVoice (v);
            ended = true;
        }
    if (ended)
        activeVoices.store (countActiveVoices());
}

int PlaybackEngine::countActiveVoices() const noexcept
{
    int count = 0;
    for (const auto& voice : voices)
        count += voice.active ? 1 : 0;
    return count;
}

//==============================================================================
// Shared rules

int PlaybackEngine::writeNoteOn (BlockMidiList& midi, int sample, int channel, int noteNumber, int velocity) noexcept
{
    // The returned index lets allocateVoice() withdraw this very event later in the block. If the
    // list did not grow, the note-on was not stored and -1 says there is nothing to withdraw.
    const int index = midi.size();
    MidiOut::noteOn (midi, sample, channel, noteNumber, velocity);
    return midi.size() > index ? index : -1;
}

// Once any solo is counted, only solo notes play. A ghosted note stays silent even when it is
// solo.
bool PlaybackEngine::isPlayable (const PlaybackNote& n) const noexcept
{
    return ! n.note->ghosted && (soloCount.load (std::memory_order_relaxed) <= 0 || n.note->solo);
}

const ModulationBlock& PlaybackEngine::laneBlockFor (std::int64_t playbackId) const noexcept
{
    return lanesEnabled ? laneMods[(std::size_t) PlaybackId::lane (playbackId)] : neutralMod;
}

// Takes one modulation block, the lane's or the global one, and never adds the two as the curve
// pass does. Fractions are cut towards zero: velocity 100 with offset 40.9 gives 140, clamped to
// 127. The lower limit is 1 because a MIDI note-on with velocity 0 means note-off.
int PlaybackEngine::velocityFor (const PlaybackNote& n) const noexcept
{
    const auto& block = lanesEnabled ? laneMods[(std::size_t) PlaybackId::lane (n.id)] : globalMod;
    const int velocity = block.velocityOverride ? (int) std::trunc (block.velocityOverrideValue)
                                                : (int) std::trunc (block.velocityOffset) + n.note->velocity;
    return std::clamp (velocity, 1, 127);
}

// Writes at most one path line a second. Both output paths share the timer, so a change of path
// within that second is not traced at once.
void PlaybackEngine::tracePath (const char* line) noexcept
{
    if (! trace->isEnabled())
        return;
    const auto now = platform::Clock::nowMs();
    if (pathTraced && platform::Clock::elapsedMs (lastPathTraceMs, now) < 1000)
        return;
    pathTraced = true;
    lastPathTraceMs = now;
    trace->write (line);
}

// Aims at one curve point per 32 samples, with 16 at most. 100 samples give 4 points 25 apart, 512
// give 16 points 32 apart, and 2048 still give 16, now 128 apart. An empty block returns one point
// with step 1, which the caller's own sample check then skips.
int PlaybackEngine::curvePointCount (int numSamples, int& step) noexcept
{
    const int chunks = (numSamples + 31) / 32;
    if (chunks >= 1)
    {
        const int points = std::min (chunks, 16);
        step = std::max (numSamples / points, 1);
        return points;
    }
    step = std::max (numSamples, 1);
    return 1;
}

// Maps a beat to a sample of the block. In a block from beat 1.0 to 1.25 with 512 samples, beat
// 1.125 lands on sample 256. Beats outside the block are clamped to its first or last sample, and
// a span too short to divide by gives 0.
int PlaybackEngine::sampleOffset (double start, double startBeat, double endBeat, int numSamples) noexcept
{
    const double span = endBeat - startBeat;
    if (! (span > 0.0001))
        return 0;
    const double offset = std::trunc ((start - startBeat) / span * numSamples);
    return (int) std::clamp (offset, 0.0, (double) std::max (numSamples - 1, 0));
}

//==============================================================================
// render

void PlaybackEngine::render (juce::MidiBuffer& midi, const PlaybackNoteSet& notes, double startBeat,
                             double endBeat, int numSamples, bool playing) noexcept
{
    renderInto (blockMidi, notes, startBeat, endBeat, numSamples, playing);
    finishWrites (midi);
}

void PlaybackEngine::renderInto (BlockMidiList& midi, const PlaybackNoteSet& notes, double startBeat,
                                 double endBeat, int numSamples, bool playing) noexcept
{
    // outputMode already holds the new mode, so both kinds of note are released without asking
    // which one was in use. The cleared state then makes the next MPE block send its ranges and
    // chase.
    if (outputModeChanged)
    {
        outputModeChanged = false;
        releaseHeldNotes (midi);
        releaseVoices (midi);
        wasPlaying = false;
        rangesSent = false;
        lastBlockEndBeat = -1.0;
    }

    if (! playing)
    {
        // Only the first stopped block releases notes; the ones after it find wasPlaying false and
        // add nothing.
        if (wasPlaying)
        {
            if (outputMode == 1)
                releaseHeldNotes (midi);
            else
                silenceVoices (midi);
        }
        wasPlaying = false;
        lastBlockEndBeat = -1.0;
        return;
    }

    if (outputMode == 1)
    {
        tracePath ("ENG path=MonoBend");
        renderMonoBend (midi, notes, startBeat, endBeat, numSamples);
        return;
    }

    tracePath ("ENG path=MPE");
    renderMpe (midi, notes, startBeat, endBeat, numSamples);
}

void PlaybackEngine::render (juce::MidiBuffer& midi, const model::PublishedNotes& snapshot,
                             double startBeat, double endBeat, int numSamples, bool playing) noexcept
{
    const SnapshotNoteSet notes (snapshot.notes());
    render (midi, notes, startBeat, endBeat, numSamples, playing);
}

void PlaybackEngine::renderMpe (BlockMidiList& midi, const PlaybackNoteSet& notes, double startBeat,
                                double endBeat, int numSamples) noexcept
{
    // The exchange comes first so that a pending request is used up even when playback is just
    // starting; otherwise the next block would chase again.
    bool jump = resyncRequested.exchange (false) || ! wasPlaying;
    if (lastBlockEndBeat >= 0.0)
    {
        const double step = startBeat - lastBlockEndBeat;
        // Small differences between blocks are tolerated. For blocks of 0.02 beats the playhead
        // may slip back by 0.01 and run ahead by 0.1; a loop back to an earlier bar exceeds this
        // and counts as a jump. A negative lastBlockEndBeat means there is no block to compare
        // with.
        if (step < -std::max (0.5 * (endBeat - startBeat), 0.001) || std::fabs (step) > 0.1)
            jump = true;
    }
    lastBlockEndBeat = endBeat;
    wasPlaying = true;

    // Ranges go ahead of the chase because a receiver scales every bend by the range it knows at
    // that moment.
    if (! rangesSent)
        sendRangeMessages (midi);
    else if (! memberRangesSent)
    {
        sendBendRangeMessages (midi);
        memberRangesSent = true;
    }

    if (jump)
        chaseMpeVoices (midi, notes, startBeat);

    // Note-offs come first: they free voices and mark the ones ending in this block, and both
    // kinds can then be given to new notes instead of stealing a sounding one.
    mpeNoteOffPass (midi, notes, startBeat, endBeat, numSamples);
    mpeNoteOnPass (midi, notes, startBeat, endBeat, numSamples);
    if (endBeat - startBeat >= 0.0001)
        mpeCurvePass (midi, notes, startBeat, endBeat, numSamples);
    endVoicesInBlock (midi);

    // These fields describe the block just finished. Event indices mean nothing in the next
    // block's list, and startSample -1 lets the curve pass shape the voice from sample 0 on.
    for (auto& voice : voices)
    {
        voice.startSample = -1;
        voice.noteOnEvent = -1;
        voice.expressionEvent = -1;
    }
}

void PlaybackEngine::sendRangeMessages (BlockMidiList& midi) noexcept
{
    // MPE configuration: a lower zone of 14 member channels.
    MidiOut::controller (midi, 0, 0, 101, 0);
    MidiOut::controller (midi, 0, 0, 100, 6);
    MidiOut::controller (midi, 0, 0, 6, 14);
    MidiOut::controller (midi, 0, 0, 38, 0);
    // The bend ranges follow the zone configuration because an MPE receiver may reset them when it
    // gets that message.
    sendBendRangeMessages (midi);
    MidiOut::bend (midi, 0, 0, 8192);
    rangesSent = true;
    memberRangesSent = true;
}

// Each range is followed by a null RPN, so that a later data entry message on the channel cannot
// alter the range by accident.
void PlaybackEngine::sendBendRangeMessages (BlockMidiList& midi) noexcept
{
    MidiOut::bendRange (midi, 0, 0, wheelEnabled ? (int) managerBendRange : 0);
    MidiOut::nullRpn (midi, 0, 0);
    for (int channel = 1; channel <= 14; ++channel)
    {
        MidiOut::bendRange (midi, 0, channel, (int) mpeBendRange());
        MidiOut::nullRpn (midi, 0, channel);
    }
}

// Returns an inactive voice that the caller must fill at once. The search starts after the voice
// given out last, so a channel just released rests for as long as possible before it is used
// again. When nothing is free a sounding voice is stolen at `sample`.
int PlaybackEngine::allocateVoice (BlockMidiList& midi, int sample) noexcept
{
    // A voice whose note ends inside this block by `sample` is free from there: its note-off goes
    // out at its own sample, before anything the new note sends.
    const auto freeBy = [sample] (const Voice& voice) { return ! voice.active || (voice.endSample >= 0 && voice.endSample <= sample); };
    for (int i = 0; i < numVoices; ++i)
    {
        const int v = (nextVoice + i) % numVoices;
        if (auto& voice = voices[(std::size_t) v]; freeBy (voice))
        {
            if (voice.active)
            {
                MidiOut::noteOff (midi, voice.endSample, v + 1, voice.noteNumber, voice.endVelocity);
                freeVoice (v);
            }
            nextVoice = (v + 1) % numVoices;
            return v;
        }
    }

    // Every voice sounds: one whose note ends later in this block goes first (it is ending
    // anyway), else the one whose note started earliest.
    int oldest = 0;
    for (int v = 1; v < numVoices; ++v)
    {
        const auto& candidate = voices[(std::size_t) v];
        const auto& chosen = voices[(std::size_t) oldest];
        const bool candidateEnds = candidate.endSample >= 0, chosenEnds = chosen.endSample >= 0;
        // A voice that started at beat 3 but ends in this block is taken before one that started
        // at beat 1 and goes on. If both end here, or neither does, the earlier start decides.
        if (candidateEnds != chosenEnds ? candidateEnds : candidate.startBeat < chosen.startBeat)
            oldest = v;
    }

    auto& stolen = voices[(std::size_t) oldest];
    MidiOut::bend (midi, sample, oldest + 1, 8192);
    // A note whose note-on goes out at or after the stealing sample (notes stacked on one start,
    // every note of a chase at sample 1) is taken before it has sounded: its note-on is taken
    // back instead of answered. A note-off here would reach the synth ahead of that note-on and
    // leave the note hanging; one moved after it would still sound a note of no length on the
    // new note's channel, after the new note's expression.
    if (stolen.startSample >= 0 && stolen.startSample >= sample)
    {
        // The expression events and the note-on were written directly one after the other, so they
        // form one run: expression from index 10 and note-on at 14 withdraws 10 to 14. This holds
        // only while nothing else is written between them. A note-on that was not stored has index
        // -1, and the loop does nothing.
        const int from = stolen.expressionEvent >= 0 && stolen.expressionEvent <= stolen.noteOnEvent ? stolen.expressionEvent
                                                                                                    : stolen.noteOnEvent;
        for (int event = from; event >= 0 && event <= stolen.noteOnEvent; ++event)
            midi.withdraw (event);
    }
    else
        MidiOut::noteOff (midi, sample, oldest + 1, stolen.noteNumber, 0);
    freeVoice (oldest);
    nextVoice = (oldest + 1) % numVoices;
    return oldest;
}

// Sets up a voice for a note that began before the playhead, with its expression read at `beat`
// rather than at the note's start. The caller writes the note-on directly afterwards and fills in
// noteOnEvent and startSample. The last values are kept so that the curve pass sends only changes.
void PlaybackEngine::startChasedVoice (BlockMidiList& midi, int v, const PlaybackNote& n, double beat) noexcept
{
    auto& voice = voices[(std::size_t) v];
    const int channel = v + 1;
    voice.active = true;
    voice.noteId = n.id;
    voice.noteNumber = n.note->noteNumber;
    voice.startBeat = n.start;
    voice.endBeat = n.end();

    voice.lastBend = MidiOut::bendValue (n.pitchAt (beat) + n.note->microPitch, mpeBendRange());
    voice.lastPressure = MidiOut::controllerValue (n.expressionAt (0, beat));
    voice.lastSlide = MidiOut::controllerValue (n.expressionAt (1, beat));
    voice.lastPan = MidiOut::controllerValue (n.expressionAt (2, beat));
    voice.expressionEvent = midi.size();
    MidiOut::bend (midi, 0, channel, voice.lastBend);
    MidiOut::pressure (midi, 0, channel, voice.lastPressure);
    MidiOut::controller (midi, 0, channel, ccSlide, voice.lastSlide);
    MidiOut::controller (midi, 0, channel, ccPan, voice.lastPan);
}

// Brings the voices in line with the notes sounding at `beat` after a jump. If voices may be kept,
// those with a fitting note number are handed to the new notes first; then the rest are released,
// and only then are the remaining notes started, so that they find free voices.
void PlaybackEngine::chaseMpeVoices (BlockMidiList& midi, const PlaybackNoteSet& notes, double beat) noexcept
{
    const int count = notes.size();
    const int matchable = std::min (count, chaseMatchLimit);
    // Which of the first notes were matched to a kept voice (bit per note).
    std::array<bool, chaseMatchLimit> matched {};
    std::array<bool, numVoices> voiceMatched {};

    if (keepVoicesOnResync.load())
    {
        for (int i = 0; i < matchable; ++i)
        {
            const auto n = notes.at (i);
            if (! isPlayable (n) || ! soundsAt (n, beat))
                continue;
            for (int v = 0; v < numVoices; ++v)
            {
                auto& voice = voices[(std::size_t) v];
                // Matching goes by note number, not id, so a voice sounding 60 carries on without
                // a new note-on for whichever note 60 sounds here. voiceMatched keeps two notes
                // from sharing a voice: of two notes 60 over one voice, the second is started
                // afresh.
                if (! voice.active || voiceMatched[(std::size_t) v] || voice.noteNumber != n.note->noteNumber)
                    continue;

                voiceMatched[(std::size_t) v] = true;
                matched[(std::size_t) i] = true;
                voice.noteId = n.id;
                voice.startBeat = n.start;
                voice.endBeat = n.end();

                const int channel = v + 1;
                const int bend = MidiOut::bendValue (n.pitchAt (beat) + n.note->microPitch, mpeBendRange());
                const int pressure = MidiOut::controllerValue (n.expressionAt (0, beat));
                const int slide = MidiOut::controllerValue (n.expressionAt (1, beat));
                const int pan = MidiOut::controllerValue (n.expressionAt (2, beat));
                if (bend != voice.lastBend)
                    MidiOut::bend (midi, 0, channel, voice.lastBend = bend);
                if (pressure != voice.lastPressure)
                    MidiOut::pressure (midi, 0, channel, voice.lastPressure = pressure);
                if (slide != voice.lastSlide)
                    MidiOut::controller (midi, 0, channel, ccSlide, voice.lastSlide = slide);
                if (pan != voice.lastPan)
                    MidiOut::controller (midi, 0, channel, ccPan, voice.lastPan = pan);
                break;
            }
        }
    }

    for (int v = 0; v < numVoices; ++v)
        if (voices[(std::size_t) v].active && ! voiceMatched[(std::size_t) v])
        {
            MidiOut::noteOff (midi, 0, v + 1, voices[(std::size_t) v].noteNumber, 0);
            freeVoice (v);
        }

    // Expression goes out at sample 0 and the note-on one sample later, so the channel is set
    // before the note sounds. If 15 notes are chased onto 14 free voices, the last one withdraws
    // the note-on of the earliest instead of answering it with a note-off.
    const int noteOnSample = 1;
    for (int i = 0; i < count; ++i)
    {
        if (i < matchable && matched[(std::size_t) i])
            continue;
        const auto n = notes.at (i);
        if (! isPlayable (n) || ! soundsAt (n, beat))
            continue;

        const int v = allocateVoice (midi, 0);
        startChasedVoice (midi, v, n, beat);
        voices[(std::size_t) v].noteOnEvent = writeNoteOn (midi, noteOnSample, v + 1, n.note->noteNumber, velocityFor (n));
        voices[(std::size_t) v].startSample = noteOnSample;
    }
    activeVoices.store (countActiveVoices());
}

// Decides for each active voice whether it is kept, ends at this block's start or ends inside it.
// offVelocity stays at -1 for a voice that is kept. A note no longer in the set ends at once with
// velocity 0.
void PlaybackEngine::mpeNoteOffPass (BlockMidiList& midi, const PlaybackNoteSet& notes, double startBeat, double endBeat,
                                     int numSamples) noexcept
{
    const bool hold = holdsForDrag();
    for (int v = 0; v < numVoices; ++v)
    {
        auto& voice = voices[(std::size_t) v];
        if (! voice.active)
            continue;

        const int index = notes.indexOf (voice.noteId);
        int offVelocity = -1;
        if (index < 0)
            offVelocity = 0;
        else
        {
            const auto n = notes.at (index);
            const double end = n.end();
            if (n.start == voice.startBeat && end == voice.endBeat)
            {
                // A note ending at beat 2.0 is not ended by a block that stops at 2.0; the next
                // block starts there and releases it at sample 0. In a block from 1.75 to 2.25 it
                // is only marked, halfway through, and stays active for the curve pass.
                if (startBeat >= end)
                    offVelocity = n.note->releaseVelocity;
                else if (end < endBeat && endBeat - startBeat > 0.0001)
                {
                    // It ends inside this block: at its own sample, not at the next block's start.
                    voice.endSample = sampleOffset (end, startBeat, endBeat, numSamples);
                    voice.endVelocity = n.note->releaseVelocity;
                }
            }
            else if ((n.start <= startBeat && startBeat < end) || hold)
            {
                voice.startBeat = n.start;
                voice.endBeat = end;
            }
            else
                offVelocity = n.note->releaseVelocity;
        }

        if (offVelocity >= 0)
        {
            MidiOut::noteOff (midi, 0, v + 1, voice.noteNumber, offVelocity);
            freeVoice (v);
            activeVoices.store (countActiveVoices());
        }
    }
}

// Starts the notes that begin inside this block, at most maxStartsPerBlock of them. The note-off
// pass must have run, since allocateVoice() relies on the end samples it marked.
void PlaybackEngine::mpeNoteOnPass (BlockMidiList& midi, const PlaybackNoteSet& notes, double startBeat,
                                    double endBeat, int numSamples) noexcept
{
    const int starts = notes.notesStartingIn (startBeat, endBeat, startScratch.data(), maxStartsPerBlock);
    for (int k = 0; k < starts; ++k)
    {
        const auto n = notes.at (startScratch[(std::size_t) k]);
        if (! isPlayable (n))
            continue;

        // A chase at beat 4.0 has already started a note that begins at 4.0; without this check
        // the same note would get a second voice.
        bool alreadyActive = false;
        for (const auto& voice : voices)
            alreadyActive = alreadyActive || (voice.active && voice.noteId == n.id);
        if (alreadyActive)
        {
            if (trace->isEnabled())
            {
                TraceLine line;
                line << "ENG skip-active id=" << n.id << " note=" << n.note->noteNumber << " startBeat=";
                line.fixed (n.start, 4);
                trace->write (line);
            }
            continue;
        }

        const int offset = sampleOffset (n.start, startBeat, endBeat, numSamples);
        // Offset 200 puts the expression at 199 and the note-on at 200. Offset 0 has no earlier
        // sample, so the note-on moves to 1. In a block of one sample both fall on 0 and only the
        // order of writing keeps the expression first.
        const int noteOnSample = offset > 0 ? offset : std::min (1, numSamples - 1);
        const int expressionSample = offset > 0 ? offset - 1 : 0;
        // A stolen voice is reset and released before the new note's expression, which goes out
        // one sample ahead of its note-on on the same channel; releasing it at the note-on sample
        // would put the centred bend after the new note's bend.
        const int v = allocateVoice (midi, expressionSample);
        const int channel = v + 1;
        if (trace->isEnabled())
        {
            TraceLine line;
            line << "ENG note-on id=" << n.id << " note=" << n.note->noteNumber << " ch=" << (v + 2)
                 << " smp=" << offset << " startBeat=";
            line.fixed (n.start, 4) << " block=[";
            line.fixed (startBeat, 4) << ",";
            line.fixed (endBeat, 4) << ")";
            trace->write (line);
        }

        auto& voice = voices[(std::size_t) v];
        voice.active = true;
        voice.noteId = n.id;
        voice.noteNumber = n.note->noteNumber;
        voice.startBeat = n.start;
        voice.endBeat = n.end();
        voice.startSample = noteOnSample;

        // Values are read at the note's own start, not the block's. Global and lane modulation is
        // not included; it joins at the first curve point after the note-on.
        voice.lastBend = MidiOut::bendValue (n.pitchAt (n.start) + n.note->microPitch, mpeBendRange());
        voice.lastPressure = MidiOut::controllerValue (n.expressionAt (0, n.start));
        voice.lastSlide = MidiOut::controllerValue (n.expressionAt (1, n.start));
        voice.lastPan = MidiOut::controllerValue (n.expressionAt (2, n.start));
        voice.expressionEvent = midi.size();
        MidiOut::bend (midi, expressionSample, channel, voice.lastBend);
        MidiOut::pressure (midi, expressionSample, channel, voice.lastPressure);
        MidiOut::controller (midi, expressionSample, channel, ccSlide, voice.lastSlide);
        MidiOut::controller (midi, expressionSample, channel, ccPan, voice.lastPan);

        voice.noteOnEvent = writeNoteOn (midi, std::max (noteOnSample, 0), channel, n.note->noteNumber, velocityFor (n));
        activeVoices.store (countActiveVoices());
    }
}

// Sends bend, pressure, slide and pan along each sounding voice at the points curvePointCount()
// gives, and only where the rounded value differs from the last one sent.
void PlaybackEngine::mpeCurvePass (BlockMidiList& midi, const PlaybackNoteSet& notes, double startBeat,
                                   double endBeat, int numSamples) noexcept
{
    // Each voice's note is looked up once per block; the snapshot does not change within it.
    std::array<int, numVoices> noteIndex {};
    for (int v = 0; v < numVoices; ++v)
        noteIndex[(std::size_t) v] = voices[(std::size_t) v].active ? notes.indexOf (voices[(std::size_t) v].noteId) : -1;

    const auto& global = globalMod;
    int step = 1;
    const int points = curvePointCount (numSamples, step);
    for (int k = 0; k < points && k * step < numSamples; ++k)
    {
        const int s = k * step;
        const double b = startBeat + (double) s / numSamples * (endBeat - startBeat);
        for (int v = 0; v < numVoices; ++v)
        {
            auto& voice = voices[(std::size_t) v];
            const int index = noteIndex[(std::size_t) v];
            // A point at or before the note-on would replace the starting expression with values
            // from before the note began; a point at or after the end sample would fall on a note
            // already released.
            if (! voice.active || voice.startSample >= s || index < 0 || (voice.endSample >= 0 && s >= voice.endSample))
                continue;

            const auto n = notes.at (index);
            const auto& lane = laneBlockFor (n.id);
            const int channel = v + 1;
            const bool hasLfos = ! n.note->expressionLfos.empty();

            // The note's pitch, its fine pitch and both modulation offsets are summed before
            // clamping, so opposite offsets cancel out even if one alone would leave the bend
            // range.
            const double pitch = std::clamp (n.pitchAt (b) + n.note->microPitch + global.pitchOffset + lane.pitchOffset,
                                             -mpeBendRange(), mpeBendRange());
            const int bend = MidiOut::bendValue (pitch, mpeBendRange());
            if (bend != voice.lastBend)
                MidiOut::bend (midi, s, channel, voice.lastBend = bend);

            // Without edits, LFOs or modulation the pressure keeps its starting value and needs no
            // messages.
            if (n.note->pressureEdited || hasLfos || global.touchesPressure() || lane.touchesPressure())
            {
                // The lane's override wins over the global one, and either replaces the scaled
                // curve; both offsets are still added. A curve value of 0.6 is 76.2, a global
                // scale of 0.5 makes it 38.1, and a lane offset of 10 gives 48.1, sent as 48.
                const double value = lane.pressureOverride ? (double) lane.pressureOverrideValue
                                   : global.pressureOverride ? (double) global.pressureOverrideValue
                                   : (double) global.pressureScale * (n.expressionAt (0, b) * 127.0) * (double) lane.pressureScale;
                const int out = (int) std::clamp (std::nearbyint ((double) global.pressureOffset + value + (double) lane.pressureOffset), 0.0, 127.0);
                if (out != voice.lastPressure)
                    MidiOut::pressure (midi, s, channel, voice.lastPressure = out);
            }

            // Slide follows the same order of overrides, scales and offsets as pressure, but goes
            // out as a controller.
            if (n.note->slideEdited || hasLfos || global.touchesSlide() || lane.touchesSlide())
            {
                const double value = lane.slideOverride ? (double) lane.slideOverrideValue
                                   : global.slideOverride ? (double) global.slideOverrideValue
                                   : (double) global.slideScale * (n.expressionAt (1, b) * 127.0) * (double) lane.slideScale;
                const int out = (int) std::clamp (std::nearbyint ((double) global.slideOffset + value + (double) lane.slideOffset), 0.0, 127.0);
                if (out != voice.lastSlide)
                    MidiOut::controller (midi, s, channel, ccSlide, voice.lastSlide = out);
            }

            // Global and lane modulation do not touch pan. A note without a pan curve sends 63
            // here, even when it has LFOs.
            if (n.note->panEdited || hasLfos)
            {
                const int out = n.expressionIsEmpty (2) ? 63 : MidiOut::controllerValue (n.expressionAt (2, b));
                if (out != voice.lastPan)
                    MidiOut::controller (midi, s, channel, ccPan, voice.lastPan = out);
            }
        }
    }
}
} // namespace glimmerkey::processor
