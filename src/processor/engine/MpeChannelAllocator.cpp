/*
 * Moves the notes of source channels 2 to 15 onto output channels and keeps each note's expression
 * with it. A first pass over the block picks an output channel for every such source channel that
 * starts a note; a second rewrites the events, with the old map for what belongs before the note
 * and the new one from there on. channelMap, noteCounts, rangeSent and cursor carry over between
 * blocks, so blocks must come in playing order; setRange starts all four afresh. Channel numbers
 * are 1-based here but 0-based in MidiOut.
 */
#include "processor/engine/MpeChannelAllocator.h"

#include "processor/engine/MidiOut.h"
#include "processor/engine/PlaybackEngine.h"

#include <algorithm>

namespace glimmerkey::processor
{
namespace
{
bool isNoteOn (const std::uint8_t* d, int size) noexcept
{
    return size >= 3 && (d[0] & 0xF0) == 0x90 && d[2] > 0;
}

// MIDI treats a note-on with velocity 0 as a note-off. isNoteOn refuses it, so no message counts
// as both.
bool isNoteOff (const std::uint8_t* d, int size) noexcept
{
    return size >= 3 && ((d[0] & 0xF0) == 0x80 || ((d[0] & 0xF0) == 0x90 && d[2] == 0));
}

bool isController (const std::uint8_t* d, int size, int number) noexcept
{
    return size >= 3 && (d[0] & 0xF0) == 0xB0 && d[1] == number;
}

// Data bytes 0 and 0x40 make 0x40 x 128 = 8192, the centre.
bool isCentredBend (const std::uint8_t* d, int size) noexcept
{
    return size >= 3 && (d[0] & 0xF0) == 0xE0 && d[1] == 0 && d[2] == 0x40;
}
} // namespace

MpeChannelAllocator::MpeChannelAllocator()
{
    setRange (1, 8);
}

void MpeChannelAllocator::setRange (int newLow, int newHigh) noexcept
{
    low = std::clamp (newLow, 1, 15);
    // Bounded by the low end settled just before: 9 and 4 give the single channel 9.
    high = std::clamp (newHigh, low, 15);
    cursor = 0;
    const int span = high - low + 1;
    channelMap.fill (0);
    channelMap[1] = 1;
    channelMap[16] = 16;
    // With the range 1..8, source channels 2 to 9 begin on 1 to 8, and 10 wraps round to 1.
    for (int k = 2; k <= 15; ++k)
        channelMap[(std::size_t) k] = low + (k - 2) % span;
    rangeSent.fill (false);
    noteCounts.fill (0);
}

int MpeChannelAllocator::chooseByRotation (const std::array<bool, 17>& chosen) noexcept
{
    const int span = high - low + 1;
    // With the range 1..8, the cursor at 6 and channels 7 and 8 busy, the third try gives channel
    // 1 and leaves the cursor at 1, so the next search begins at channel 2.
    for (int i = 0; i < span; ++i)
    {
        const int c = low + (cursor + i) % span;
        if (noteCounts[(std::size_t) c] == 0 && ! chosen[(std::size_t) c])
        {
            cursor = (cursor + i + 1) % span;
            return c;
        }
    }
    // No channel is free, so the new note shares the one at the cursor.
    const int c = low + cursor % span;
    cursor = (cursor + 1) % span;
    return c;
}

void MpeChannelAllocator::remap (juce::MidiBuffer& midi, const PlaybackNoteSet& notes, double bendRange,
                                 const PlaybackEngine& engine) noexcept
{
    rewrite (midi, &notes, bendRange, &engine);
}

void MpeChannelAllocator::remapStopMessages (juce::MidiBuffer& midi, double bendRange) noexcept
{
    // Without notes and engine, a note start cannot look up its own channel and goes by rotation.
    rewrite (midi, nullptr, bendRange, nullptr);
}

void MpeChannelAllocator::rewrite (juce::MidiBuffer& midi, const PlaybackNoteSet* notes, double bendRange,
                                   const PlaybackEngine* engine) noexcept
{
    if (midi.isEmpty())
        return;
    output.clear();
    // The rewrite goes into a list of its own: a range message is written ahead of events
    // already written, which a MidiBuffer would find the place of by walking it from its start.

    // Pass 1: the output channel of every source channel that starts a note in this block.
    auto working = channelMap;
    std::array<int, 17> firstNoteOn;
    firstNoteOn.fill (-1);
    std::array<bool, 17> chosen {};
    for (const auto meta : midi)
    {
        const auto* d = meta.data;
        if (! isNoteOn (d, meta.numBytes))
            continue;
        const int k = (d[0] & 0x0F) + 1;
        // Only the first note start on a source channel picks; later ones in the block share its
        // output channel.
        if (k < 2 || k > 15 || firstNoteOn[(std::size_t) k] >= 0)
            continue;
        firstNoteOn[(std::size_t) k] = meta.samplePosition;

        int c = 0;
        if (engine != nullptr && notes != nullptr)
        {
            const auto& voice = engine->voice (k - 2);
            if (voice.active)
            {
                const int index = notes->indexOf (voice.noteId);
                if (index >= 0)
                {
                    // The note's own channel may lie outside low..high; a value outside 1..15
                    // falls back to rotation.
                    const int own = notes->at (index).note->outputChannel;
                    if (own >= 1 && own <= 15)
                        c = own;
                }
            }
        }
        // noteCounts changes only in the second pass, so a channel whose note ends within this
        // block still counts as busy here.
        if (c == 0)
            c = chooseByRotation (chosen);
        working[(std::size_t) k] = c;
        chosen[(std::size_t) c] = true;
    }

    // Pass 2: rewrite.
    std::array<bool, 17> switched {};
    bool sawDataEntry = false;
    int dataEntrySample = 0, dataEntryValue = 0;
    const int range = (int) std::clamp (bendRange, 0.0, 96.0);

    for (const auto meta : midi)
    {
        const auto* d = meta.data;
        const int size = meta.numBytes;
        const int s = meta.samplePosition;

        if (size < 1 || d[0] >= 0xF0)
        {
            output.add (s, d, size);
            continue;
        }
        const int channel = (d[0] & 0x0F) + 1;
        if (channel == 1 || channel == 16)
        {
            // Parameter selection and data entry are dropped on channel 1 but pass on channel 16.
            if (channel == 1 && (isController (d, size, 6) || isController (d, size, 38)
                                 || isController (d, size, 100) || isController (d, size, 101)))
                continue;
            output.add (s, d, size);
            continue;
        }

        const int k = channel;
        const int first = firstNoteOn[(std::size_t) k];
        bool useNew = false;
        if (first >= 0)
        {
            // A note-off ahead of the first note-on ends an earlier note, so it must stay on the
            // old channel.
            if (isNoteOn (d, size))
            {
                useNew = true;
                switched[(std::size_t) k] = true;
            }
            else if (isNoteOff (d, size))
                useNew = switched[(std::size_t) k];
            else
                useNew = s >= first - 1 && ! (isCentredBend (d, size) && s == first && ! switched[(std::size_t) k]);
        }
        const int out = useNew ? working[(std::size_t) k] : channelMap[(std::size_t) k];

        if (isController (d, size, 6))
        {
            rangeSent[(std::size_t) out] = true;
            sawDataEntry = true;
            dataEntrySample = s;
            dataEntryValue = d[2];
        }

        if (useNew && isNoteOn (d, size) && ! rangeSent[(std::size_t) out])
        {
            // The range goes one sample ahead of the note, or to sample 0 when the note starts
            // there, so that it is in force when the note sounds.
            MidiOut::bendRange (output, s >= 2 ? s - 1 : 0, out - 1, range);
            rangeSent[(std::size_t) out] = true;
        }

        std::uint8_t bytes[8];
        const int copied = std::min (size, 8);
        std::copy (d, d + copied, bytes);
        bytes[0] = (std::uint8_t) ((d[0] & 0xF0) | ((out - 1) & 0x0F));
        // Counted on the output channel, which chooseByRotation checks. The floor of 0 covers a
        // note-off whose start was not counted, such as one arriving after setRange cleared the
        // counts.
        if (isNoteOn (bytes, copied))
            ++noteCounts[(std::size_t) out];
        else if (isNoteOff (bytes, copied))
            noteCounts[(std::size_t) out] = std::max (0, noteCounts[(std::size_t) out] - 1);

        if (size <= 8)
            output.add (s, bytes, copied);
        else
            output.add (s, d, size); // longer messages are not channel messages
    }

    // Repeats the last data entry value on those channels of the range that have had none, so
    // notes moved there later find it set.
    if (sawDataEntry)
        for (int c = low; c <= high; ++c)
            if (! rangeSent[(std::size_t) c])
            {
                MidiOut::controller (output, dataEntrySample, c - 1, 101, 0);
                MidiOut::controller (output, dataEntrySample, c - 1, 100, 0);
                MidiOut::controller (output, dataEntrySample, c - 1, 6, dataEntryValue);
                MidiOut::controller (output, dataEntrySample, c - 1, 38, 0);
                rangeSent[(std::size_t) c] = true;
            }

    // Taken over only now, because the second pass needs the old map for events ahead of the note
    // starts.
    for (int k = 2; k <= 15; ++k)
        if (firstNoteOn[(std::size_t) k] >= 0)
            channelMap[(std::size_t) k] = working[(std::size_t) k];
    // Cleared only after both passes, which read the event bytes in place.
    midi.clear();
    output.writeInto (midi, { PlaybackEngine::midiRoomBytes, PlaybackEngine::midiKeptFreeBytes });
}
} // namespace glimmerkey::processor
