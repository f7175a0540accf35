/*
 * Turns the host's MIDI into finished notes on a beat timeline. recordBlock first settles the
 * block as a whole (arming, start, wrap, stop), then passes messages one by one to handleMessage,
 * which opens and closes notes. With expression on, a note lives in a Voice that owns a set of
 * curves; otherwise it lives in the plain slot of its key. Both kinds leave through the handoff,
 * and watched controllers leave through the rings. The block steps depend on wasArmed,
 * wasRecording and lastRecordBeat from the previous block, so their order must stay.
 */
#include "processor/recording/MidiRecorder.h"
#include "processor/ShortMidiEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace glimmerkey::processor
{
namespace
{
// Note lengths in beats. Notes cut at a wrap may be longer than the 256 beats allowed elsewhere,
// up to 4096.
constexpr double minimumLength = 0.0625;
constexpr double maximumLength = 256.0;
constexpr double maximumWrapLength = 4096.0;

double clampLength (double length, double maximum = maximumLength)
{
    return std::clamp (length, minimumLength, maximum);
}
} // namespace

MidiRecorder::MidiRecorder (processor::ProcessorRings& r) : rings (r)
{
    // 8192 is the wheel's centre, so a channel that has sent no wheel message yet counts as
    // unbent: (8192 - 8192) / 8192 gives 0.
    lastChannelWheel.fill (8192);
}

void MidiRecorder::setRecording (bool shouldRecord)
{
    if (shouldRecord)
        handoff.reservePool(); // before the audio thread can need it
    recording.store (shouldRecord);
}

// finishVoice reads these flags when a note ends, not when it starts. The curves are filled
// whatever the flags say, so a change during a held note applies to that whole note.
void MidiRecorder::setRecordedCurves (RecordedCurveFlags flags) noexcept
{
    recordPitch.store (flags.pitch);
    recordPressure.store (flags.pressure);
    recordSlide.store (flags.slide);
    recordPan.store (flags.pan);
}

void MidiRecorder::setWatchList (const std::vector<WatchEntry>& entries)
{
    std::lock_guard<std::mutex> lock (watchMutex);
    // Cut to maxWatchEntries because copyWatchList copies into a fixed array of that size: of 1500
    // entries the first 1024 count. Any allocation happens here, on the setter's thread.
    pendingWatchList.assign (entries.begin(), entries.begin() + (std::ptrdiff_t) std::min<size_t> (entries.size(), maxWatchEntries));
}

void MidiRecorder::copyWatchList() noexcept
{
    // When the editor is changing the list, the previous copy serves this block.
    std::unique_lock<std::mutex> lock (watchMutex, std::try_to_lock);
    if (! lock.owns_lock())
        return;
    numWatched = (int) pendingWatchList.size();
    std::copy (pendingWatchList.begin(), pendingWatchList.end(), watchList.begin());
}

int MidiRecorder::getActiveVoiceCount() const noexcept
{
    return (int) std::count_if (voices.begin(), voices.end(), [] (const Voice& v) { return v.active; });
}

void MidiRecorder::traceLine (const char* format, ...) noexcept
{
    if (trace == nullptr || ! trace->isOn())
        return;
    // Longer lines are cut to 239 characters plus the terminator.
    char line[240];
    va_list args;
    va_start (args, format);
    std::vsnprintf (line, sizeof (line), format, args);
    va_end (args);
    trace->write (line);
}

void MidiRecorder::traceRawInput (const juce::MidiBuffer& hostMidi) noexcept
{
    // traceLine makes the same test, but asking here spares the walk through the buffer when
    // tracing is off.
    if (trace == nullptr || ! trace->isOn())
        return;
    for (const auto metadata : hostMidi)
    {
        if (! isShortMidiEntry (metadata))
            continue;
        const auto m = metadata.getMessage();
        if (m.isNoteOnOrOff())
            traceLine ("RAW %s ch=%d note=%d vel=%d", m.isNoteOn() ? "ON " : "OFF", m.getChannel(), m.getNoteNumber(), (int) m.getVelocity());
        else if (m.isPitchWheel())
            traceLine ("RAW BEND ch=%d val=%d", m.getChannel(), m.getPitchWheelValue());
        else if (m.isChannelPressure())
            traceLine ("RAW PRESS ch=%d val=%d", m.getChannel(), m.getChannelPressureValue());
        else if (m.isController() && m.getControllerNumber() == 74)
            traceLine ("RAW SLIDE ch=%d val=%d", m.getChannel(), m.getControllerValue());
    }
}

//==============================================================================
void MidiRecorder::resetVoice (Voice& v) noexcept
{
    // The curves must go back before the voice is overwritten, since the voice holds the pointer
    // to them.
    if (v.curves != nullptr)
        handoff.giveBackFromAudio (v.curves);
    v = Voice {};
}

MidiRecorder::Voice* MidiRecorder::freeVoice() noexcept
{
    for (auto& v : voices)
        if (! v.active)
            return &v;
    return nullptr;
}

MidiRecorder::Voice* MidiRecorder::findVoice (int channel, int note) noexcept
{
    for (auto& v : voices)
        if (v.active && v.channel == channel && v.note == note)
            return &v;
    return nullptr;
}

// When several notes share a channel, the one with the highest startOrder gets the pressure, slide
// and pan. Start beats would not do, as notes can start on the same beat.
MidiRecorder::Voice* MidiRecorder::latestVoiceOn (int channel) noexcept
{
    Voice* latest = nullptr;
    for (auto& v : voices)
        if (v.active && v.channel == channel && (latest == nullptr || v.startOrder > latest->startOrder))
            latest = &v;
    return latest;
}

void MidiRecorder::startVoice (Voice& v, int channel, int note, int velocity, double beat, double bendBase, double pitchStart) noexcept
{
    v.active = true;
    v.channel = channel;
    v.note = note;
    v.velocity = velocity;
    v.startBeat = beat;
    v.bendBase = bendBase;
    v.startOrder = ++startCounter;
    // May come back null. The note is then recorded without curves, which is why every later use
    // of the pointer tests it first.
    v.curves = handoff.takeCurves();
    if (v.curves != nullptr)
    {
        // A first point at the note's own start gives each curve a value from the beginning: no
        // pressure, and slide and pan in the middle.
        v.curves->pitch.append (beat, pitchStart);
        v.curves->pressure.append (beat, 0.0);
        v.curves->slide.append (beat, 0.5);
        v.curves->pan.append (beat, 0.5);
    }
    notesStarted.fetch_add (1, std::memory_order_relaxed);
    // Packs key and channel into one atomic so they can't be read as a mixed pair: note 60 on
    // channel 2 gives 60 | 512 = 572.
    lastStartedKey.store (note | (channel << 8), std::memory_order_relaxed);
}

// Closes a voice and frees it. With note recording on, the curves move to the posted note and the
// voice's pointer is cleared, so resetVoice can't give the same storage back as well. With it off,
// nothing is posted and resetVoice returns the curves.
void MidiRecorder::finishVoice (Voice& v, double length, int releaseVelocity) noexcept
{
    if (recordNotes.load())
    {
        FinishedRecording f;
        f.channel = v.channel;
        f.note = v.note;
        f.velocity = v.velocity;
        f.releaseVelocity = releaseVelocity;
        f.startBeat = v.startBeat;
        f.length = length;
        f.flags = { recordPitch.load(), recordPressure.load(), recordSlide.load(), recordPan.load() };
        f.curves = v.curves;
        v.curves = nullptr; // the storage now travels with the note
        handoff.post (f);
        notesClosed.fetch_add (1, std::memory_order_relaxed);
    }
    resetVoice (v);
}

void MidiRecorder::postPlain (int note, int velocity, double start, double length) noexcept
{
    if (! recordNotes.load())
        return;
    FinishedRecording f;
    f.note = note;
    f.velocity = velocity;
    f.startBeat = start;
    f.length = length;
    handoff.post (f);
    notesClosed.fetch_add (1, std::memory_order_relaxed);
}

// Splits every sounding note in two at a loop point. With a wrap end of 8 and a restart at 4, a
// note begun at 6.5 is posted with length 1.5 and goes on as a new note from beat 4.
void MidiRecorder::continueAfterWrap (double wrapEnd, double restart) noexcept
{
    for (auto& v : voices)
    {
        if (! v.active)
            continue;

        // The note ends at the wrap and sounds on from the restart with its last values.
        const auto lastOf = [&v] (const RecordedCurve RecordedCurves::*curve, double fallback) {
            // The fallbacks serve a voice that got no curves; they equal the neutral starting
            // values.
            return v.curves != nullptr && ! (v.curves->*curve).empty() ? (v.curves->*curve).back().value : fallback;
        };
        const auto pressure = lastOf (&RecordedCurves::pressure, 0.0);
        const auto slide = lastOf (&RecordedCurves::slide, 0.5);
        const auto pan = lastOf (&RecordedCurves::pan, 0.5);
        const auto pitch = lastOf (&RecordedCurves::pitch, 0.0);

        // Copied first, because finishVoice resets the voice and these values have to survive into
        // its second half.
        const auto channel = v.channel, note = v.note, velocity = v.velocity;
        finishVoice (v, clampLength (wrapEnd - v.startBeat, maximumWrapLength), 64);

        v.active = true;
        v.channel = channel;
        v.note = note;
        v.velocity = velocity;
        v.startBeat = restart;
        v.bendBase = 0.0;
        v.startOrder = ++startCounter;
        // The old curves may have left with the finished part, so the second half needs a set of
        // its own.
        v.curves = handoff.takeCurves();
        if (v.curves != nullptr)
        {
            v.curves->pitch.append (restart, pitch);
            v.curves->pressure.append (restart, pressure);
            v.curves->slide.append (restart, slide);
            v.curves->pan.append (restart, pan);
        }
    }

    for (int key = 0; key < 128; ++key)
    {
        auto& slot = plainSlots[(size_t) key];
        if (! slot.active)
            continue;
        postPlain (key, slot.velocity, slot.startBeat, clampLength (wrapEnd - slot.startBeat, maximumWrapLength));
        // The slot stays active with its velocity; only its start moves, so the later note-off
        // measures from the restart.
        slot.startBeat = restart;
    }
}

// lastBeat is the start of the last recorded block, so a note that began inside that block can
// start after it. Such a note gets the minimum length of 0.0625 beats.
void MidiRecorder::stopAll (double lastBeat) noexcept
{
    for (auto& v : voices)
        if (v.active)
            finishVoice (v, lastBeat > v.startBeat ? clampLength (lastBeat - v.startBeat) : minimumLength, 64);

    for (int key = 0; key < 128; ++key)
    {
        auto& slot = plainSlots[(size_t) key];
        if (slot.active)
            postPlain (key, slot.velocity, slot.startBeat,
                       lastBeat > slot.startBeat ? clampLength (lastBeat - slot.startBeat) : minimumLength);
        slot = PlainSlot {};
    }
    masterBend = 0.0;
}

//==============================================================================
MidiRecorder::BlockResult MidiRecorder::recordBlock (const juce::MidiBuffer& hostMidi, juce::MidiBuffer& output,
                                                     const BlockContext& ctx) noexcept
{
    BlockResult result;
    // Taken once, ahead of the messages, so captureController works with the same list through the
    // whole block.
    copyWatchList();

    const bool armed = recording.load();
    const bool withExpression = recordExpression.load();
    // Armed and active differ: an armed recorder whose transport stands still follows the held
    // keys but starts no voices.
    const bool active = armed && ctx.transportPlaying && ! ctx.previewRunning;
    const double S = ctx.startBeat;
    const double L = ctx.lengthBeats;

    // heldKeys is followed only while armed, so arming begins with no key counted as down.
    if (armed && ! wasArmed)
    {
        for (auto& k : heldKeys)
            k = HeldKey {};
        for (auto& s : plainSlots)
            s = PlainSlot {};
    }
    wasArmed = armed;

    // Which keys were down before this block, then this block's key changes.
    std::array<bool, 128> heldBefore {};
    // This snapshot must precede the update below. It separates keys held from earlier blocks from
    // keys pressed in this one, whose note-ons are still in hostMidi and start their notes in the
    // message loop.
    for (int k = 0; k < 128; ++k)
        heldBefore[(size_t) k] = heldKeys[(size_t) k].held;
    if (armed)
    {
        for (const auto metadata : hostMidi)
        {
            if (! isShortMidiEntry (metadata))
                continue;
            const auto m = metadata.getMessage();
            if (m.isNoteOn())
                heldKeys[(size_t) m.getNoteNumber()] = { true, m.getVelocity(), m.getChannel() };
            else if (m.isNoteOff())
                heldKeys[(size_t) m.getNoteNumber()].held = false;
        }
    }

    if (active && ! wasRecording)
    {
        recordStartKey.store (-1, std::memory_order_relaxed);
        masterBend = 0.0;
        lastRecordBeat = -1.0;
        for (int k = 0; k < 128; ++k)
        {
            auto& key = heldKeys[(size_t) k];
            // Down before the block and still down after it. A key released within this block is
            // left out.
            if (! (heldBefore[(size_t) k] && key.held))
                continue;

            if (withExpression)
            {
                if (auto* v = freeVoice())
                {
                    const auto ch = juce::jlimit (1, 16, key.channel);
                    // The bend already on the channel becomes the note's base: a wheel at 12288
                    // with a range of 48 gives 4096 / 8192 * 48 = 24. This block's wheel messages
                    // are not in it yet, as the loop below reads them.
                    const auto bendBase = (lastChannelWheel[(size_t) (ch - 1)] - 8192) / 8192.0 * ctx.pitchBendRange;
                    startVoice (*v, ch, k, key.velocity, S, bendBase, bendBase + masterBend);
                }
            }
            else
            {
                plainSlots[(size_t) k] = { true, key.velocity, S };
            }

            output.addEvent (juce::MidiMessage::noteOn (juce::jlimit (1, 16, key.channel), k, (juce::uint8) juce::jlimit (1, 127, key.velocity)), 0);
            // The loop runs upwards, so the start key is the lowest held key.
            if (result.numResent == 0)
                recordStartKey.store (k | (juce::jlimit (1, 16, key.channel) << 8), std::memory_order_relaxed);
            if (result.numResent < (int) result.resentKeys.size())
                result.resentKeys[(size_t) result.numResent++] = k | (key.channel << 8);
            // Marks the key as handed over, so a later start does not send it again unless a new
            // note-on arrives.
            key.held = false;
        }
    }

    // Raised after recordStartKey is stored, with release order, so a reader that sees the new
    // count also sees the key belonging to it.
    if (active && ! wasRecording)
        recordStarts.fetch_add (1, std::memory_order_release);

    // A jump back of more than half a beat counts as a wrap; smaller steps back are ignored.
    // lastRecordBeat is -1 at a fresh start, so the first block never counts as one.
    if (active && lastRecordBeat >= 0.0 && S < lastRecordBeat - 0.5)
    {
        double wrapEnd;
        if (ctx.cycleOn && ctx.cycleEnd > ctx.cycleStart)
            wrapEnd = ctx.cycleEnd;
        else if (ctx.rangeEnd > 0.0 && ctx.rangeEnd < 100000.0)
            wrapEnd = ctx.rangeEnd;
        else
            wrapEnd = lastRecordBeat + L;
        // The wrap end may not lie before the last recorded block. With a cycle end of 8 but a
        // last block at 9, the notes end at 9.
        continueAfterWrap (std::max (wrapEnd, lastRecordBeat), S);
    }

    // Must run before the reset below, which would drop the voices without posting them and
    // overwrite lastRecordBeat.
    if (! active && wasRecording)
        stopAll (lastRecordBeat);

    bool perMessage = true;
    // Armed with expression on, messages are still handled while the transport stands still, which
    // keeps masterBend and the controller capture going. Without expression they are skipped,
    // because the plain path in handleMessage opens slots without asking whether recording is
    // active.
    if (! active && (! armed || ! withExpression))
    {
        lastRecordBeat = -1.0;
        for (auto& s : plainSlots)
            s = PlainSlot {};
        for (auto& v : voices)
            if (v.active)
                resetVoice (v);
        perMessage = false;
    }
    else
    {
        lastRecordBeat = active ? S : -1.0;
        recordedBlocks.fetch_add (1, std::memory_order_relaxed);
    }
    wasRecording = active;

    const auto offsetMs = recordOffsetMs.load();
    for (const auto metadata : hostMidi)
    {
        if (! isShortMidiEntry (metadata))
            continue;
        const auto m = metadata.getMessage();
        // Followed even when nothing is recorded, so that a held key taken over at the next start
        // gets the right bend.
        if (m.isPitchWheel())
            lastChannelWheel[(size_t) (m.getChannel() - 1)] = m.getPitchWheelValue();

        if (! perMessage)
            continue;

        // Spreads the messages over the block: with S = 16, L = 0.04 and 512 samples, sample 128
        // lands on 16.01. An offset of -10 ms at tempo 120 moves that by -0.02 beats to 15.99, and
        // the result never goes below 0.
        double position = S + (ctx.numSamples > 0 ? L * ((double) metadata.samplePosition / ctx.numSamples) : 0.0);
        if (offsetMs != 0 && ctx.tempo > 0.0)
            position = std::max (0.0, position + offsetMs * 0.001 * ctx.tempo / 60.0);

        handleMessage (metadata, ctx, position, active);
    }

    if (! armed)
    {
        for (auto& k : heldKeys)
            k = HeldKey {};
        wasRecording = false;
    }
    return result;
}

// P is the message's beat, with the record offset applied. Channel 1 acts for all voices with its
// wheel, while other channels bend only their own. Note-ons open a voice only when active is set;
// messages that reach the end also go to captureController.
void MidiRecorder::handleMessage (const juce::MidiMessageMetadata& metadata, const BlockContext& ctx, double P, bool active) noexcept
{
    const auto m = metadata.getMessage();
    const auto channel = m.getChannel();

    if (m.isNoteOn())
        noteOnsSeen.fetch_add (1, std::memory_order_relaxed);
    else if (m.isNoteOff())
        noteOffsSeen.fetch_add (1, std::memory_order_relaxed);

    if (m.isNoteOnOrOff())
        traceLine ("MIDI %s ch=%d note=%d vel=%d beat=%.4f recBeat=%.4f recActive=%d effPlaying=%d",
                   m.isNoteOn() ? "NOTE_ON " : "NOTE_OFF", channel, m.getNoteNumber(), (int) m.getVelocity(),
                   P, ctx.startBeat, active ? 1 : 0, ctx.transportPlaying ? 1 : 0);
    else if (m.isPitchWheel())
        traceLine ("MIDI PB ch=%d val=%d beat=%.4f", channel, m.getPitchWheelValue(), P);
    else if (m.isChannelPressure())
        traceLine ("MIDI AT ch=%d val=%d beat=%.4f", channel, m.getChannelPressureValue(), P);
    else if (m.isController())
        traceLine ("MIDI CC ch=%d cc=%d val=%d beat=%.4f", channel, m.getControllerNumber(), m.getControllerValue(), P);

    if (! recordExpression.load())
    {
        // The slot in the second branch is looked up before the message is known to be a note-off,
        // so the 0x7F mask keeps the index within the 128 slots.
        if (m.isNoteOn())
        {
            plainSlots[(size_t) m.getNoteNumber()] = { true, m.getVelocity(), P };
        }
        else if (auto& slot = plainSlots[(size_t) (m.getNoteNumber() & 0x7F)]; m.isNoteOff() && slot.active)
        {
            postPlain (m.getNoteNumber(), slot.velocity, slot.startBeat, clampLength (P - slot.startBeat));
            plainFinished.fetch_add (1, std::memory_order_relaxed);
            slot = PlainSlot {};
        }
        captureController (m, P);
        return;
    }

    const bool highRes = recordHighResolution.load();
    // Steps in beats and in value that go to RecordedCurve::add with each pressure, slide or pan
    // point; high resolution makes both finer.
    const double exprBeatStep = highRes ? 0.005 : 0.015;
    const double exprValueStep = highRes ? 0.005 : 0.02;

    const auto addExpression = [&] (int ch, RecordedCurve RecordedCurves::*curve, double value) {
        // Expression that arrives while no note sounds on the channel is dropped here.
        if (auto* v = latestVoiceOn (ch); v != nullptr && v->curves != nullptr)
            (v->curves->*curve).add (P, value, exprBeatStep, exprValueStep);
    };
    const auto expressionMessage = [&] (int ch) {
        if (m.isChannelPressure())
            addExpression (ch, &RecordedCurves::pressure, m.getChannelPressureValue() / 127.0);
        else if (m.isController() && m.getControllerNumber() == 74)
            addExpression (ch, &RecordedCurves::slide, m.getControllerValue() / 127.0);
        else if (m.isController() && m.getControllerNumber() == 10)
            addExpression (ch, &RecordedCurves::pan, m.getControllerValue() / 127.0);
    };

    if (channel == 1)
    {
        if (m.isPitchWheel())
        {
            if (! ctx.mpeWheelEnabled)
            {
                masterBend = 0.0;
                return; // not captured for the lanes either
            }
            // A manager range below 1 is replaced by 2. The value step passed on below grows with
            // the range: 2 gives 2 / 400 = 0.005, while 48 would give 0.12 and is held at 0.1.
            const auto range = ctx.managerBendRange < 1.0 ? 2.0 : ctx.managerBendRange;
            masterBend = (m.getPitchWheelValue() - 8192) / 8192.0 * range;
            // Reaches voices on every channel. Each adds its own bendBase, so a note bent by 3
            // under a master bend of 1 gets the point 4.
            for (auto& v : voices)
                if (v.active && v.curves != nullptr)
                    v.curves->pitch.add (P, masterBend + v.bendBase, 0.015, std::clamp (range / 400.0, 0.002, 0.1));
        }
        else if (m.isNoteOn())
        {
            // With all voices busy, a channel 1 note is not recorded; only the other channels end
            // an older note to make room.
            if (active)
                if (auto* v = freeVoice())
                    startVoice (*v, 1, m.getNoteNumber(), m.getVelocity(), P, 0.0, masterBend);
        }
        else if (m.isNoteOff())
        {
            if (auto* v = findVoice (1, m.getNoteNumber()))
                finishVoice (*v, clampLength (P - v->startBeat), m.getVelocity());
        }
        else
        {
            expressionMessage (1);
        }
    }
    else
    {
        if (m.isNoteOn())
        {
            if (active)
            {
                auto* v = freeVoice();
                if (v == nullptr)
                {
                    // All voices busy: the note that started first ends here.
                    v = &*std::min_element (voices.begin(), voices.end(), [] (const Voice& a, const Voice& b) {
                        // Equal start beats are normal after a wrap, where all continued notes
                        // restart on the same beat, so startOrder decides between them.
                        return a.startBeat < b.startBeat || (a.startBeat == b.startBeat && a.startOrder < b.startOrder);
                    });
                    traceLine ("POOL_FULL: evicted oldest voice ch=%d note=%d", v->channel, v->note);
                    finishVoice (*v, clampLength (P - v->startBeat), 64);
                }
                traceLine ("VOICE_ON: ch=%d note=%d vel=%d startBeat=%.4f", channel, m.getNoteNumber(), (int) m.getVelocity(), P);
                startVoice (*v, channel, m.getNoteNumber(), m.getVelocity(), P, 0.0, masterBend);
            }
        }
        else if (m.isNoteOff())
        {
            if (auto* v = findVoice (channel, m.getNoteNumber()))
            {
                const auto length = clampLength (P - v->startBeat);
                // Traced before finishVoice, which empties the voice and passes its curves on.
                traceLine ("VOICE_OFF: ch=%d note=%d start=%.4f len=%.4f pitchPts=%d pressPts=%d", channel, v->note,
                           v->startBeat, length, v->curves ? (int) v->curves->pitch.size() : 0,
                           v->curves ? (int) v->curves->pressure.size() : 0);
                finishVoice (*v, length, m.getVelocity());
            }
        }
        else if (m.isPitchWheel())
        {
            // A wheel at 4096 with a range of 48 gives -24. It is kept in bendBase so that a later
            // move of the channel 1 wheel adds to it instead of replacing it.
            const auto bend = (m.getPitchWheelValue() - 8192) / 8192.0 * ctx.pitchBendRange;
            for (auto& v : voices)
            {
                if (! v.active || v.channel != channel)
                    continue;
                v.bendBase = bend;
                if (v.curves != nullptr)
                    v.curves->pitch.add (P, bend + masterBend, 0.015, 0.01);
            }
        }
        else
        {
            expressionMessage (channel);
        }
    }

    captureController (m, P);
}

// Brings the three message kinds to one form: a controller number, with -1 for the wheel and -2
// for pressure, and a value from 0 to 1.
void MidiRecorder::captureController (const juce::MidiMessage& m, double P) noexcept
{
    if (numWatched == 0)
        return;

    int controller;
    double value;
    if (m.isController())
    {
        controller = m.getControllerNumber();
        value = m.getControllerValue() / 127.0;
    }
    else if (m.isChannelPressure())
    {
        controller = -2;
        value = m.getChannelPressureValue() / 127.0;
    }
    else if (m.isPitchWheel())
    {
        controller = -1;
        // Divided by the largest wheel value, so full up gives exactly 1 and the centre lies just
        // above 0.5.
        value = m.getPitchWheelValue() / 16383.0;
    }
    else
    {
        return;
    }

    for (int i = 0; i < numWatched; ++i)
    {
        const auto& w = watchList[(size_t) i];
        if (w.controller == controller && w.channel == m.getChannel())
        {
            // Returns at the first match, so an entry listed twice still posts the message once.
            rings.postCapturedController ({ controller, m.getChannel(), P, value });
            return;
        }
    }
}
} // namespace glimmerkey::processor
