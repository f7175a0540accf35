// Blocks of a pasted-over sketch: many notes stacked on the same places start, are stolen and end
// in one block.
#include "EngineTestSupport.h"

#include "support/TempFolder.h"

#include "processor/HostMidiOutput.h"
#include "processor/engine/EngineTraceLog.h"
#include "processor/engine/MpeChannelAllocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

using namespace glimmerkey;
using glimmerkey::test::dump;
using glimmerkey::test::EngineRig;
using glimmerkey::test::TestNotes;

namespace
{
/** A bent note: a pitch curve of a few points, and a pressure curve on every third. */
model::NoteData bentNote (int id, int noteNumber, double start, double length)
{
    auto n = test::makeNote (id, noteNumber, start, length, 60 + id % 60);
    for (int k = 0; k < 4; ++k)
        n.pitchPoints.push_back (test::pitchPoint (k / 3.0, std::sin (id * 0.7 + k) * 1.5));
    if (id % 3 == 0)
    {
        n.pressurePoints = { test::automationPoint (0.0, 0.2), test::automationPoint (1.0, 0.8) };
        n.pressureEdited = true;
    }
    return n;
}

/** `count` copies stacked on four places a twentieth of a beat apart from beat 1. */
std::vector<model::NoteData> stackedCopies (int count)
{
    std::vector<model::NoteData> notes;
    for (int i = 0; i < count; ++i)
        notes.push_back (bentNote (i + 1, 40 + i % 48, 1.0 + (i % 4) * 0.05, 0.5));
    return notes;
}

int releasesIn (const juce::MidiBuffer& midi)
{
    int n = 0;
    for (const auto metadata : midi)
        n += (metadata.data[0] & 0xF0) == 0x80 ? 1 : 0;
    return n;
}

std::uint64_t fnv1a (const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (const auto c : text)
        hash = (hash ^ (std::uint8_t) c) * 1099511628211ull;
    return hash;
}
} // namespace

TEST (StackedNotesBlock, ABlockOfThousandsOfThemStaysInTheRoomReservedAndKeepsEveryRelease)
{
    struct Case
    {
        const char* name;
        int outputMode;
        bool multiChannel;
        double firstBlock; ///< a block of 0.25 beats from here plays into the copies' block
        int releases;      ///< the note-offs of the voices the copies take from each other
    };
    // The releases are those the engine sends for these blocks when it lets the buffer grow to
    // hold them all. A copy taken before it has sounded (its note-on at or after the sample it is
    // taken at) is not started, so it has no release: these count the copies that had sounded.
    const Case cases[] = {
        // Started inside the copies: 900 sound at the play head and take the 14 voices in turn,
        // then those starting in the block take them again.
        { "MPE, started among the copies", 0, false, 1.1, 300 },
        { "multi-channel, started among the copies", 0, true, 1.1, 300 },
        // Played into: a block starts at most 1024 notes, each taking one of the 16 held notes.
        { "pitch wheel, played into the copies", 1, false, 0.75, 712 },
    };
    constexpr int copies = 1200;
    TestNotes notes (stackedCopies (copies));
    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.engine.setOutputMode (c.outputMode);
        processor::MpeChannelAllocator allocator;
        allocator.setRange (1, 15);
        int releases = 0;
        size_t largestBlock = 0;
        for (double beat = c.firstBlock; beat < 1.25; beat += 0.25)
        {
            auto& midi = rig.block (notes.set, beat, beat + 0.25, 512);
            if (c.multiChannel)
                allocator.remap (midi, notes.set, rig.engine.mpeBendRange(), rig.engine);
            releases += releasesIn (midi);
            largestBlock = std::max (largestBlock, (size_t) midi.data.size());
        }
        // Past the room the block path reserves, the buffer would grow on the audio thread.
        EXPECT_LE (largestBlock, (size_t) processor::HostMidiOutput::reservedBytes) << c.name;
        EXPECT_EQ (releases, c.releases) << c.name;
    }
}

TEST (StackedNotesBlock, ABlockThatDropsEventsSaysSoInTheEngineTrace)
{
    test::TempFolder folder;
    const auto file = folder / "trace.log";
    processor::EngineTraceLog log;
    ASSERT_TRUE (log.open (file));
    // Copies taken before they sound send nothing, so the block is filled first by what came in
    // with it (the engine writes behind the events the buffer holds).
    TestNotes notes (stackedCopies (1200));
    processor::PlaybackEngine engine (&log);
    juce::MidiBuffer midi;
    midi.ensureSize ((size_t) processor::HostMidiOutput::reservedBytes);
    for (int i = 0; i < 6800; ++i)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 20 + i % 64, i % 128), i % 512);
    engine.render (midi, notes.set, 1.1, 1.35, 512, true);
    log.close();
    EXPECT_TRUE (file.loadFileAsString().contains ("ENG midi-full dropped=")) << file.loadFileAsString().substring (0, 400);
}

TEST (StackedNotesBlock, ManyStartingAndEndingInOneBlockKeepTheirEventsAndTheirOrder)
{
    // Ten notes end where twenty stacked copies start; twenty more start before those end, and
    // they all take voices from one another. The blocks' MIDI, line by line, is what the engine
    // sent for them before the block's events were written through a list, less the note-ons of
    // the copies taken before they sounded, the four values of expression each wrote just before
    // it, and the note-offs that answered them (which reached the synth ahead of those note-ons
    // and left them hanging); with fewer notes starting, the
    // multi-channel rewrite gives some later notes other channels.
    std::vector<model::NoteData> list;
    for (int i = 0; i < 10; ++i)
        list.push_back (bentNote (i + 1, 50 + i, 0.0, 0.3));
    for (int i = 0; i < 20; ++i)
        list.push_back (bentNote (11 + i, 60 + i % 5, 0.3, 0.15));
    for (int i = 0; i < 20; ++i)
        list.push_back (bentNote (31 + i, 70 + i % 7, 0.4, 0.2));
    TestNotes notes (std::move (list));

    struct Case
    {
        const char* name;
        int outputMode;
        bool multiChannel;
        size_t lines;
        std::uint64_t fingerprint;
    };
    const Case cases[] = {
        { "MPE", 0, false, 854 - 6 * 12, 11509119178615075528ull },
        { "multi-channel", 0, true, 844 - 6 * 12, 7518347294205404765ull },
        { "pitch wheel", 1, false, 486 - 2 * 8, 17925607499492495471ull },
    };
    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.engine.setOutputMode (c.outputMode);
        processor::MpeChannelAllocator allocator;
        allocator.setRange (3, 9);
        std::string text;
        size_t lines = 0;
        for (int b = 0; b < 4; ++b)
        {
            auto& midi = rig.block (notes.set, b * 0.25, (b + 1) * 0.25, 512);
            if (c.multiChannel)
                allocator.remap (midi, notes.set, rig.engine.mpeBendRange(), rig.engine);
            for (const auto& line : dump (midi))
            {
                text += std::to_string (b) + "|" + line + "\n";
                ++lines;
            }
        }
        EXPECT_EQ (lines, c.lines) << c.name;
        EXPECT_EQ (fnv1a (text), c.fingerprint) << c.name;
    }
}
