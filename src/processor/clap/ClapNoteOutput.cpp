/*
 * Converts one block of MIDI into CLAP output events in one of two forms. In the plain form, two-
 * and three-byte messages pass straight through as CLAP MIDI events. In the expression form,
 * convertExpressionForm hands each channel message to a handler that tracks sounding notes per
 * channel and emits note and note-expression events carrying a note id. The per-channel table ties
 * it together: note-ons fill it, bends and controllers walk it to reach the sounding notes, and
 * releases empty it. Switches of form and requested resets are settled before the block's first
 * message is read.
 */
#include "processor/clap/ClapNoteOutput.h"

#include <algorithm>
#include <limits>

namespace
{
// CLAP's tuning expression runs from -120 to +120 semitones. A manager bend and a member bend add
// up, so with large ranges the sum can go past it: 96 + 48 = 144 is sent as 120.
constexpr double maxTuning = 120.0;

double clampTuning (double semitones) noexcept
{
    return std::clamp (semitones, -maxTuning, maxTuning);
}

clapabi::EventHeader headerFor (uint16_t type, uint32_t size, uint32_t time) noexcept
{
    // The order is size, time, space, type, flags. The size must be that of the whole event, not
    // of the header alone, so callers pass sizeof their own struct.
    return { size, time, clapabi::coreEventSpace, type, 0 };
}
} // namespace

void ClapNoteOutput::ChannelState::resetControllers() noexcept
{
    // Brightness and pan rest at 0.5, the middle of their 0 to 1 range. Clearing the flags means a
    // later note-on sends none of the three expressions until a new value arrives.
    bend = 0.0;
    pressure = 0.0;
    brightness = 0.5;
    pan = 0.5;
    pressureSet = brightnessSet = panSet = false;
}

void ClapNoteOutput::ChannelState::remove (int index) noexcept
{
    // Closing the gap by shifting keeps the notes in the order they started, which handleNoteOn
    // relies on to find the oldest at index 0. The index must be below count.
    for (int i = index; i + 1 < count; ++i)
        notes[(size_t) i] = notes[(size_t) i + 1];
    --count;
}

ClapNoteOutput::ClapNoteOutput() = default;

int32_t ClapNoteOutput::takeNoteId() noexcept
{
    // Ids stay at zero or above, also after wrapping from the highest int32 back to 0, because
    // CLAP reads -1 as "any note" rather than as one note.
    const auto id = nextNoteId;
    nextNoteId = (id == std::numeric_limits<int32_t>::max()) ? 0 : id + 1;
    return id;
}

void ClapNoteOutput::addOutboundEvents (const clapabi::OutputEvents* queue, const juce::MidiBuffer& midi,
                                        int sampleOffset, const ClapBlockSettings& settings) noexcept
{
    // Leaving before any state is touched keeps a pending form switch or reset waiting for the
    // next block that has a queue.
    if (queue == nullptr || queue->tryPush == nullptr)
        return;

    const Block block { queue, settings };
    const auto t0 = (uint32_t) std::max (sampleOffset, 0);
    bool active = expressionModeActive.load (std::memory_order_relaxed);

    // A form switch first clears whatever the previous form left sounding.
    if (expressionOutput.load() && ! active)
    {
        // The plain form tracks no notes, so there are no ids to end. Controller 123 (all notes
        // off) goes to all sixteen channels instead, for example as 0xb3 on channel index 3.
        for (int channel = 0; channel < numChannels; ++channel)
        {
            const uint8_t allNotesOff[3] { (uint8_t) (0xb0 | channel), 123, 0 };
            pushMidi (block, allNotesOff, 3, t0);
        }
        active = true;
    }
    else if (! expressionOutput.load() && active)
    {
        // In this direction the sounding notes are known, so each gets its own note-off, which
        // also leaves the table empty for the next switch back.
        endAllNotes (block, t0);
        active = false;
    }
    expressionModeActive.store (active, std::memory_order_relaxed);

    // The exchange stands first so that the request is used up in the plain form too. Otherwise it
    // would linger and cut notes after a later switch to expressions.
    if (resetRequested.exchange (false) && active)
        endAllNotes (block, t0);

    for (const auto metadata : midi)
    {
        // A negative offset can put an event before the block, so its time is held at 0: sample 4
        // with offset -10 goes out at 0 instead of wrapping to a huge unsigned time.
        const auto time = (uint32_t) std::max (metadata.samplePosition + sampleOffset, 0);
        const auto size = metadata.numBytes;

        if (! active)
        {
            if (size == 2 || size == 3)
                pushMidi (block, metadata.data, size, time);
            continue;
        }

        // Longer messages such as system exclusive are dropped here, which also keeps getMessage()
        // below from allocating: JUCE stores short messages inside the MidiMessage itself.
        if (size < 2 || size > 3)
            continue;
        // System messages have no channel. JUCE would report channel 0 for them, and
        // convertExpressionForm would then index the table at -1.
        if (metadata.data[0] >= 0xf0)
        {
            pushMidi (block, metadata.data, size, time);
            continue;
        }
        convertExpressionForm (block, metadata.getMessage(), time);
    }
}

void ClapNoteOutput::convertExpressionForm (const Block& block, const juce::MidiMessage& message, uint32_t time) noexcept
{
    const int channel = message.getChannel() - 1;
    auto& state = channels[(size_t) channel];

    if (message.isNoteOn())
    {
        handleNoteOn (block, channel, message.getNoteNumber(), message.getVelocity(), time);
    }
    else if (message.isNoteOff())
    {
        // JUCE also reports a note-on of velocity 0 as a note-off, so such a message arrives here
        // and ends the note with velocity 0. A note-off whose key is not tracked sends nothing.
        const double velocity = message.getVelocity() / 127.0;
        for (int i = 0; i < state.count; ++i)
            if (state.notes[(size_t) i].key == message.getNoteNumber())
            {
                endNote (block, channel, i, velocity, time);
                break;
            }
    }
    else if (message.isPitchWheel())
    {
        handlePitchBend (block, channel, message.getPitchWheelValue(), time);
    }
    else if (message.isChannelPressure())
    {
        // On the manager channel of an MPE zone the pressure belongs to no single note, so it
        // stays a plain MIDI event.
        if (block.isMember (channel))
        {
            state.pressure = message.getChannelPressureValue() / 127.0;
            state.pressureSet = true;
            sendForChannel (block, channel, clapabi::expressionPressure, state.pressure, time);
        }
        else
        {
            pushMidi (block, message.getRawData(), message.getRawDataSize(), time);
        }
    }
    else if (message.isAftertouch())
    {
        // Polyphonic aftertouch reaches only the note with its key and is not kept in the channel
        // state, so later notes do not inherit it.
        const double value = message.getAfterTouchValue() / 127.0;
        for (int i = 0; i < state.count; ++i)
            if (state.notes[(size_t) i].key == message.getNoteNumber())
                pushExpression (block, clapabi::expressionPressure, state.notes[(size_t) i], channel, value, time);
    }
    else if (message.isController())
    {
        handleController (block, message, channel, time);
    }
    else
    {
        pushMidi (block, message.getRawData(), message.getRawDataSize(), time);
    }
}

void ClapNoteOutput::handleNoteOn (const Block& block, int channel, int key, int velocity, uint32_t time) noexcept
{
    auto& state = channels[(size_t) channel];

    // A repeated key ends its earlier note first. A key is thus tracked at most once per channel,
    // and the searches by key can stop at the first match.
    for (int i = 0; i < state.count; ++i)
        if (state.notes[(size_t) i].key == key)
        {
            endNote (block, channel, i, 0.0, time);
            break;
        }
    // With all 16 slots taken, the oldest note gives way to the new one, so the write below stays
    // inside the array.
    if (state.count == maxNotesPerChannel)
        endNote (block, channel, 0, 0.0, time);

    const TrackedNote note { takeNoteId(), (int16_t) key };
    state.notes[(size_t) state.count++] = note;
    pushNote (block, clapabi::eventNoteOn, note, channel, velocity / 127.0, time);
    // The count stops at the highest int instead of overflowing.
    if (notesSent.load (std::memory_order_relaxed) < std::numeric_limits<int>::max())
        notesSent.fetch_add (1, std::memory_order_relaxed);

    // The note-on goes out before its expressions, so the id they name is already known. Tuning is
    // sent even when it is 0, and a member note includes the manager's bend: manager +2 and member
    // -0.5 start it at +1.5.
    const double base = (block.mpeMode() && channel != 0) ? channels[0].bend : 0.0;
    pushExpression (block, clapabi::expressionTuning, note, channel, clampTuning (base + state.bend), time);
    if (state.pressureSet)
        pushExpression (block, clapabi::expressionPressure, note, channel, state.pressure, time);
    if (state.brightnessSet)
        pushExpression (block, clapabi::expressionBrightness, note, channel, state.brightness, time);
    if (state.panSet)
        pushExpression (block, clapabi::expressionPan, note, channel, state.pan, time);
}

void ClapNoteOutput::handlePitchBend (const Block& block, int channel, int value, uint32_t time) noexcept
{
    const auto& settings = block.settings;
    // The one-channel mode has its own range. In multi-channel mode every channel counts as a
    // member, the first included, so the manager range applies only to channel index 0 in MPE
    // mode.
    const double range = settings.outputMode == 1 ? settings.monoBendRange
                       : block.isMember (channel) ? settings.mpeBendRange
                                                  : settings.managerBendRange;
    // 8192 is the centre: with a range of 48, a value of 12288 gives 4096 / 8192 * 48 = 24
    // semitones. The result is kept in semitones and unclamped, so a changed range takes effect
    // with the channel's next bend.
    channels[(size_t) channel].bend = (value - 8192) / 8192.0 * range;

    if (! block.mpeMode())
    {
        sendTuningForChannel (block, channel, channels[(size_t) channel].bend, time);
    }
    else if (channel != 0)
    {
        sendTuningForChannel (block, channel, channels[0].bend + channels[(size_t) channel].bend, time);
    }
    else
    {
        // The manager channel's bend moves every note of the zone.
        sendTuningForChannel (block, 0, channels[0].bend, time);
        for (int k = 1; k < numChannels; ++k)
            sendTuningForChannel (block, k, channels[0].bend + channels[(size_t) k].bend, time);
    }
}

void ClapNoteOutput::handleController (const Block& block, const juce::MidiMessage& message, int channel, uint32_t time) noexcept
{
    auto& state = channels[(size_t) channel];
    const int number = message.getControllerNumber();
    const int value = message.getControllerValue();

    // Pitch-bend range negotiation (RPN data entry) has no meaning for CLAP notes.
    if (number == 6 || number == 38 || (number >= 98 && number <= 101))
        return;

    if (number == 120 || number == 123)
    {
        // Both controllers become a note-off for each tracked note, and the controller itself is
        // not forwarded.
        endChannelNotes (block, channel, time);
        return;
    }
    if (number == 121)
    {
        state.resetControllers();
        return;
    }
    if (number == 74 && block.isMember (channel))
    {
        state.brightness = value / 127.0;
        state.brightnessSet = true;
        sendForChannel (block, channel, clapabi::expressionBrightness, state.brightness, time);
        return;
    }
    if (number == 10 && block.isMember (channel))
    {
        // Each half is scaled apart so that 0, 64 and 127 land exactly on 0, 0.5 and 1: 127 gives
        // 63 / 126 + 0.5 = 1.
        state.pan = value > 64 ? (value - 64) / 126.0 + 0.5 : value / 128.0;
        state.panSet = true;
        sendForChannel (block, channel, clapabi::expressionPan, state.pan, time);
        return;
    }
    // Reached by controllers without a matching expression, and by CC74 and CC10 on the MPE
    // manager channel.
    pushMidi (block, message.getRawData(), message.getRawDataSize(), time);
}

void ClapNoteOutput::endNote (const Block& block, int channel, int index, double velocity, uint32_t time) noexcept
{
    auto& state = channels[(size_t) channel];
    // The note-off is sent before the removal, as remove() overwrites this slot with the next
    // note.
    pushNote (block, clapabi::eventNoteOff, state.notes[(size_t) index], channel, velocity, time);
    state.remove (index);
}

void ClapNoteOutput::endChannelNotes (const Block& block, int channel, uint32_t time) noexcept
{
    auto& state = channels[(size_t) channel];
    for (int i = 0; i < state.count; ++i)
        pushNote (block, clapabi::eventNoteOff, state.notes[(size_t) i], channel, 0.0, time);
    // Only the notes go; the channel's bend and controller values stay for the notes that follow.
    state.count = 0;
}

void ClapNoteOutput::endAllNotes (const Block& block, uint32_t time) noexcept
{
    for (int channel = 0; channel < numChannels; ++channel)
        endChannelNotes (block, channel, time);
}

void ClapNoteOutput::sendTuningForChannel (const Block& block, int channel, double semitones, uint32_t time) noexcept
{
    sendForChannel (block, channel, clapabi::expressionTuning, clampTuning (semitones), time);
}

void ClapNoteOutput::sendForChannel (const Block& block, int channel, int32_t expressionId, double value, uint32_t time) noexcept
{
    const auto& state = channels[(size_t) channel];
    for (int i = 0; i < state.count; ++i)
        pushExpression (block, expressionId, state.notes[(size_t) i], channel, value, time);
}

void ClapNoteOutput::pushMidi (const Block& block, const uint8_t* data, int size, uint32_t time) noexcept
{
    clapabi::MidiEvent event {};
    event.header = headerFor (clapabi::eventMidi, sizeof (event), time);
    event.portIndex = 0;
    // Bytes past the message's size are zeroed, and data is not read beyond it: a two-byte program
    // change goes out with a third byte of 0.
    for (int i = 0; i < 3; ++i)
        event.data[i] = i < size ? data[i] : 0;
    block.queue->tryPush (block.queue, &event.header);
}

void ClapNoteOutput::pushNote (const Block& block, uint16_t type, const TrackedNote& note, int channel,
                               double velocity, uint32_t time) noexcept
{
    clapabi::NoteEvent event {};
    event.header = headerFor (type, sizeof (event), time);
    event.noteId = note.noteId;
    event.portIndex = 0;
    event.channel = (int16_t) channel;
    event.key = note.key;
    event.velocity = velocity;
    block.queue->tryPush (block.queue, &event.header);
}

void ClapNoteOutput::pushExpression (const Block& block, int32_t expressionId, const TrackedNote& note, int channel,
                                     double value, uint32_t time) noexcept
{
    clapabi::NoteExpressionEvent event {};
    event.header = headerFor (clapabi::eventNoteExpression, sizeof (event), time);
    event.expressionId = expressionId;
    // The id narrows the expression to this one note; channel and key repeat what its note-on
    // carried.
    event.noteId = note.noteId;
    event.portIndex = 0;
    event.channel = (int16_t) channel;
    event.key = note.key;
    event.value = value;
    block.queue->tryPush (block.queue, &event.header);
}
