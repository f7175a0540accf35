// The block's MIDI list hands a buffer what addEvent one event at a time would have made of it.
#include "processor/engine/BlockMidiList.h"
#include "processor/engine/PlaybackEngine.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace glimmerkey;
using glimmerkey::processor::BlockMidiList;

namespace
{
struct Event
{
    int sample;
    std::vector<std::uint8_t> bytes;
};

using Events = std::vector<Event>;

const BlockMidiList::Room blockRoom { processor::PlaybackEngine::midiRoomBytes, processor::PlaybackEngine::midiKeptFreeBytes };

juce::MidiBuffer bufferOf (const Events& events)
{
    juce::MidiBuffer midi;
    midi.ensureSize ((size_t) processor::PlaybackEngine::midiRoomBytes);
    for (const auto& e : events)
        midi.addEvent (e.bytes.data(), (int) e.bytes.size(), e.sample);
    return midi;
}

/** `held` already in the buffer, then `written` through the list. */
std::vector<std::string> throughList (const Events& held, const Events& written)
{
    auto midi = bufferOf (held);
    BlockMidiList list;
    for (const auto& e : written)
        list.add (e.sample, e.bytes.data(), (int) e.bytes.size());
    list.writeInto (midi, blockRoom);
    EXPECT_TRUE (list.isEmpty());
    return test::dump (midi);
}

/** The same events given to the buffer one at a time, as the engine wrote them before. */
std::vector<std::string> throughAddEvent (const Events& held, const Events& written)
{
    auto all = held;
    all.insert (all.end(), written.begin(), written.end());
    return test::dump (bufferOf (all));
}

int countStatus (const juce::MidiBuffer& midi, std::uint8_t status)
{
    int n = 0;
    for (const auto metadata : midi)
        n += metadata.data[0] == status ? 1 : 0;
    return n;
}
} // namespace

TEST (BlockMidiList, HandsTheBufferWhatAddEventWouldHaveMade)
{
    const std::vector<std::uint8_t> on { 0x91, 60, 100 }, off { 0x81, 60, 0 }, bend { 0xE1, 0, 0x40 }, pressure { 0xD1, 90 };
    const std::vector<std::uint8_t> sysEx { 0xF0, 0x7E, 0x01, 0xF7 };
    struct Case
    {
        const char* name;
        Events held, written;
    };
    const Case cases[] = {
        { "in time order", {}, { { 0, bend }, { 0, pressure }, { 1, on }, { 300, off } } },
        { "expression written after the note-on it precedes",
          {}, { { 10, bend }, { 11, on }, { 10, bend }, { 10, pressure }, { 11, on }, { 9, off } } },
        { "a release at an earlier sample written last", {}, { { 1, on }, { 200, pressure }, { 100, off }, { 0, off } } },
        { "samples past the block and before it", {}, { { 600, off }, { -3, on }, { 70000, bend }, { -70000, off } } },
        { "a stray data byte and a truncated message", {}, { { 5, { 0x40, 1 } }, { 6, { 0x91, 60 } }, { 4, { 0x91, 61, 1, 2 } } } },
        { "behind the buffer's earlier events", { { 0, off }, { 3, bend } }, { { 3, pressure }, { 8, on } } },
        { "among the buffer's events, after those at the same sample",
          { { 0, off }, { 5, bend }, { 9, on } }, { { 5, pressure }, { 0, on }, { 12, off }, { 9, bend } } },
        { "among a buffer holding system exclusive", { { 2, sysEx }, { 7, on } }, { { 7, off }, { 2, bend }, { 1, on } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (throughList (c.held, c.written), throughAddEvent (c.held, c.written)) << c.name;
}

TEST (BlockMidiList, AFullListOrBufferDropsNoteOnsAndExpressionButKeepsEveryRelease)
{
    // A note-on and a controller at a time fill the list; releases follow into its share kept
    // for them, and the last is an all-sound-off.
    BlockMidiList list;
    int releasesWritten = 0, written = 0;
    for (int i = 0; releasesWritten < BlockMidiList::releaseShare - 1; ++i)
    {
        const std::uint8_t on[] { 0x92, (std::uint8_t) (i & 0x7F), 100 }, cc[] { 0xB2, 74, 64 };
        const std::uint8_t off[] { 0x82, (std::uint8_t) (i & 0x7F), 0 };
        list.add (i % 512, on, 3);
        list.add (i % 512, cc, 3);
        written += 2;
        if (list.size() >= BlockMidiList::capacity - BlockMidiList::releaseShare)
        {
            list.add (511, off, 3);
            ++releasesWritten;
            ++written;
        }
    }
    const std::uint8_t allSoundOff[] { 0xB2, 120, 0 };
    list.add (511, allSoundOff, 3);
    ++written;

    // The buffer's room takes fewer still than the list: what gives way is note-ons and
    // controllers, and every event that gave way is counted.
    juce::MidiBuffer midi;
    midi.ensureSize ((size_t) processor::PlaybackEngine::midiRoomBytes);
    list.writeInto (midi, blockRoom);
    EXPECT_EQ (countStatus (midi, 0x82), releasesWritten);
    EXPECT_EQ (test::dumpOnly (midi, "B2 78").size(), 1u);
    EXPECT_GT (countStatus (midi, 0x92), 0);
    EXPECT_EQ (list.droppedEvents(), written - midi.getNumEvents());
    // And the room kept free for what the block writes after the engine stays free.
    EXPECT_LE (midi.data.size(), processor::PlaybackEngine::midiRoomBytes - processor::PlaybackEngine::midiKeptFreeBytes);
}

TEST (BlockMidiList, AWithdrawnEventNeverReachesTheBufferAndTheRestKeepTheirOrder)
{
    // The engine takes back the note-on of a voice it takes before the note sounded. On each way
    // into the buffer (appended, sorted in among its events, or put in place by the buffer when it
    // holds a message the list cannot) the buffer gets what it would without that event.
    const Events written { { 5, { 0xE1, 0x00, 0x40 } }, { 6, { 0x91, 60, 100 } }, { 6, { 0x91, 62, 90 } }, { 2, { 0xB1, 74, 5 } } };
    const Events kept { written[0], written[2], written[3] };
    const Events inBuffer[] = { {}, { { 9, { 0x90, 40, 1 } } }, { { 9, { 0xF0, 0x01, 0xF7 } } } };
    for (const auto& held : inBuffer)
    {
        auto midi = bufferOf (held);
        BlockMidiList list;
        for (const auto& e : written)
            list.add (e.sample, e.bytes.data(), (int) e.bytes.size());
        list.withdraw (1);
        list.withdraw (-1);  // a note-on the full list dropped
        list.withdraw (99);  // past the list: nothing to take back
        list.writeInto (midi, blockRoom);
        EXPECT_EQ (test::dump (midi), throughAddEvent (held, kept)) << held.size();
    }
}
