// The chop generator's slicing: even slices warped by the speed curve, rhythms laid over a note,
// the division chips, and rhythm files read and written as MIDI.
#include "dialogs/chop/ChopRhythms.h"
#include "support/TempFolder.h"
#include "support/WaitingPipe.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::dialogs;

namespace
{
std::vector<model::PitchPoint> flatAt (double v)
{
    std::vector<model::PitchPoint> c (2);
    c[0].pitch = v;
    c[1].time = 1.0;
    c[1].pitch = v;
    return c;
}

const ChopRhythm& builtIn (const char* name)
{
    static const auto all = builtInChopRhythms();
    for (const auto& r : all)
        if (r.name == name)
            return r.rhythm;
    static const ChopRhythm none;
    return none;
}

juce::MidiFile midiOf (std::initializer_list<std::pair<int, int>> ticks, int tpq = 480, int note = 36)
{
    juce::MidiMessageSequence track;
    for (const auto& [on, off] : ticks)
    {
        track.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), on);
        track.addEvent (juce::MidiMessage::noteOff (1, note), off);
    }
    juce::MidiFile file;
    file.setTicksPerQuarterNote (tpq);
    file.addTrack (track);
    return file;
}

/** The rhythm the dialog reads from the file's bytes. */
ChopRhythm rhythmOf (const juce::MidiFile& midi)
{
    juce::MemoryOutputStream out;
    midi.writeTo (out, 1);
    return readChopRhythmBytes (out.getMemoryBlock());
}
} // namespace

TEST (ChopSlicing, EvenSlicesFollowTheSpeedCurve)
{
    const auto even = chopSliceCuts (4, flatAt (1.0));
    ASSERT_EQ (even.size(), 5u);
    for (int k = 0; k <= 4; ++k)
        EXPECT_NEAR (even[(size_t) k], k / 4.0, 1e-9);
    // A curve at 0 everywhere is held to 0.05: still equal spacing.
    const auto stopped = chopSliceCuts (4, flatAt (0.0));
    ASSERT_EQ (stopped.size(), 5u);
    EXPECT_NEAR (stopped[2], 0.5, 1e-9);
    EXPECT_TRUE (chopSliceCuts (1, flatAt (1.0)).empty());

    // Faster at the end: the cuts crowd there.
    std::vector<model::PitchPoint> rising (2);
    rising[0].pitch = 0.1;
    rising[1] = { 1.0, 1.0 };
    const auto warped = chopSliceCuts (2, rising);
    ASSERT_EQ (warped.size(), 3u);
    EXPECT_GT (warped[1], 0.5) << "half the speed integral is reached past the middle";
    EXPECT_EQ (warped.front(), 0.0);
    EXPECT_NEAR (warped.back(), 1.0, 1e-9);
}

TEST (ChopSlicing, RhythmSlicesRepeatTheLoopAtTheRate)
{
    const auto waltz = chopRhythmSlices (builtIn ("Waltz"), flatAt (1.0), 1.0);
    ASSERT_EQ (waltz.size(), 3u);
    const std::pair<double, double> expected[] = { { 0.0, 0.2833 }, { 0.3333, 0.5333 }, { 0.6667, 0.8667 } };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR (waltz[i].first, expected[i].first, 1e-3);
        EXPECT_NEAR (waltz[i].second, expected[i].second, 1e-3);
    }

    const auto twice = chopRhythmSlices (builtIn ("Waltz"), flatAt (1.0), 2.0);
    ASSERT_EQ (twice.size(), 6u);
    EXPECT_NEAR (twice[3].first, waltz[0].first / 2.0 + 0.5, 1e-6) << "the second pass starts half-way";

    // Speed 0 is held to 0.01: only events starting in the first 1 % of the loop fit.
    const auto crawl = chopRhythmSlices (builtIn ("Waltz"), flatAt (0.0), 1.0);
    ASSERT_EQ (crawl.size(), 1u);
    EXPECT_NEAR (crawl[0].first, 0.0, 1e-9);
    EXPECT_NEAR (crawl[0].second, 1.0, 1e-9) << "the event is cut at the note's end";

    // The cap: a busy rhythm at the top rate never visits more than one pass past 500 events.
    const auto busy = chopRhythmSlices (builtIn ("Trap"), flatAt (4.0), 8.0);
    EXPECT_LE (busy.size(), (size_t) ChopRhythmLimits::maxSlices + builtIn ("Trap").events.size());
    EXPECT_TRUE (chopRhythmSlices (ChopRhythm {}, flatAt (1.0), 1.0).empty());

    const auto cuts = rhythmSliceCuts (waltz);
    ASSERT_EQ (cuts.size(), 8u);
    EXPECT_EQ (cuts.front(), 0.0);
    EXPECT_EQ (cuts.back(), 1.0);
}

TEST (ChopSlicing, DivisionChipsCountSlicesOfTheNote)
{
    struct Case
    {
        double beats;
        int feel;
        int counts[4];
    };
    const Case cases[] = { { 0.5, 0, { 1, 1, 2, 4 } }, { 4.0, 2, { 3, 5, 11, 21 } }, { 4.0, 0, { 4, 8, 16, 32 } }, { 2.0, 1, { 3, 6, 12, 24 } } };
    for (const auto& c : cases)
        for (int k = 0; k < 4; ++k)
        {
            SCOPED_TRACE (juce::String (c.beats) + " beats, feel " + juce::String (c.feel) + ", chip " + juce::String (k));
            EXPECT_EQ (chopDivisionSlices (c.beats, k, c.feel), c.counts[k]);
        }
}

TEST (ChopRhythmFiles, MidiNotesBecomeEventsInWholeBars)
{
    const auto tolvan = rhythmOf (midiOf ({ { 0, 120 }, { 300, 420 }, { 480, 600 } }));
    ASSERT_EQ (tolvan.events.size(), 3u);
    EXPECT_NEAR (tolvan.events[1].first, 0.625, 1e-9);
    EXPECT_EQ (tolvan.length, 4.0);

    EXPECT_EQ (rhythmOf (midiOf ({ { 0, 8 * 480 } })).length, 8.0) << "ending exactly on beat 8";
    EXPECT_EQ (rhythmOf (midiOf ({ { 0, 8001 } }, 1000)).length, 12.0) << "8.001 rounds up to the next bar";

    // Two overlapping notes of one pitch: a MIDI file's reader ends the first where the second
    // starts (as the library's does), so the first note-off closes the second note and the last
    // one closes nothing.
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 240);
    track.addEvent (juce::MidiMessage::noteOff (1, 60), 480);
    track.addEvent (juce::MidiMessage::noteOff (1, 60), 720);
    juce::MidiFile overlapping;
    overlapping.setTicksPerQuarterNote (480);
    overlapping.addTrack (track);
    const auto two = rhythmOf (overlapping);
    ASSERT_EQ (two.events.size(), 2u);
    EXPECT_NEAR (two.events[0].first, 0.0, 1e-9);
    EXPECT_NEAR (two.events[0].second, 0.5, 1e-9);
    EXPECT_NEAR (two.events[1].first, 0.5, 1e-9);
    EXPECT_NEAR (two.events[1].second, 1.0, 1e-9);
}

TEST (ChopRhythmFiles, WritingMergesClipsAndReadsBack)
{
    test::TempFolder folder;
    const auto file = (folder / "Rhythms").getChildFile ("Mine.mid");
    ASSERT_TRUE (writeRhythmMidiFile (file, { { 1.5, 3.0 }, { 0.0, 1.0 }, { 0.00005, 2.0 } }));
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (in));
    EXPECT_EQ (midi.getTimeFormat(), 960);
    ASSERT_EQ (midi.getNumTracks(), 1);
    std::vector<std::pair<double, bool>> notes;
    for (const auto* e : *midi.getTrack (0))
        if (e->message.isNoteOnOrOff())
        {
            EXPECT_EQ (e->message.getNoteNumber(), 60);
            notes.emplace_back (e->message.getTimeStamp(), e->message.isNoteOn());
        }
    const std::vector<std::pair<double, bool>> expected { { 0, true }, { 1440, false }, { 1440, true }, { 2880, false } };
    EXPECT_EQ (notes, expected) << "(0,1) and (0.00005,2) merge to (0,2), cut at 1.5";
    const auto read = readChopRhythmFile (file);
    ASSERT_EQ (read.events.size(), 2u);
    EXPECT_EQ (read.length, 4.0);

    EXPECT_FALSE (writeRhythmMidiFile (folder / "Short.mid", { { 1.0, 1.0005 } })) << "nothing long enough to write";
    EXPECT_FALSE ((folder / "Short.mid").exists());
}

TEST (ChopRhythmFiles, TheFolderListsReadableFilesSortedAndSkipsTheRest)
{
    test::TempFolder folder;
    ASSERT_TRUE (writeRhythmMidiFile (folder / "b.midi", { { 0.0, 0.5 } }));
    ASSERT_TRUE (writeRhythmMidiFile (folder / "B.mid", { { 0.0, 0.5 } }));
    ASSERT_TRUE (writeRhythmMidiFile (folder / "a.mid", { { 0.0, 0.5 } }));
    (folder / "broken.mid").replaceWithText ("MThd not really");
    juce::MemoryBlock huge ((size_t) ChopRhythmLimits::maxFileBytes + 10, true);
    (folder / "huge.mid").replaceWithData (huge.getData(), huge.getSize());
    (folder / "notes.txt").replaceWithText ("x");
    const auto list = loadChopRhythmFolder (folder.get());
    ASSERT_EQ (list.size(), 3u);
    EXPECT_EQ (list[0].name, "a");
    EXPECT_EQ (list[1].name, "B");
    EXPECT_EQ (list[2].name, "b") << "same name as B apart from case and extension: both listed";
    EXPECT_TRUE (loadChopRhythmFolder (folder / "missing").empty());
}

// The rhythms folder is read as the chop dialog opens: a pipe named like a rhythm file waited there
// for a writer and froze the window.
TEST (ChopRhythmFiles, APipeInTheRhythmsFolderIsPassedOverUnopened)
{
    test::TempFolder folder;
    test::WaitingPipe pipe ("held.mid");
    ASSERT_TRUE (pipe.wasMade());
    ASSERT_TRUE (writeRhythmMidiFile (folder / "kept.mid", { { 0.0, 0.5 } }));
    ASSERT_TRUE (pipe.file().createSymbolicLink (folder / "piped.mid", true));

    const auto list = loadChopRhythmFolder (folder.get());
    ASSERT_EQ (list.size(), 1u);
    EXPECT_EQ (list[0].name, "kept");
    EXPECT_FALSE (pipe.someoneWaited());
}

TEST (ChopRhythmFiles, HostileRhythmFilesAreReadOnceAndWithinTheFoldersBudget)
{
    // 35,000 tempo changes before its notes, just under the size cap: the library's own
    // tick-to-second conversion took 2.9 s over it; the checked loader's tempo map reads it in one
    // pass.
    test::TempFolder folder;
    const auto hostile = folder / "tempo.midi";
    {
        juce::MidiMessageSequence track;
        for (int i = 0; i < 35000; ++i)
            track.addEvent (juce::MidiMessage::tempoMetaEvent (500000 + i % 7), i);
        track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 35000);
        track.addEvent (juce::MidiMessage::noteOff (1, 60), 35240);
        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (480);
        midi.addTrack (track);
        juce::FileOutputStream out (hostile);
        ASSERT_TRUE (midi.writeTo (out, 1));
    }
    ASSERT_LE (hostile.getSize(), ChopRhythmLimits::maxFileBytes);
    ASSERT_GT (hostile.getSize(), ChopRhythmLimits::maxFileBytes * 9 / 10);
    const auto read = readChopRhythmFile (hostile);
    EXPECT_EQ (read.events.size(), 1u);

    // Twenty files near the size cap: one scan of the folder reads at most its budget of them.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE (hostile.copyFileTo (folder / ("r" + juce::String (i).paddedLeft ('0', 2) + ".mid")));
    const auto list = loadChopRhythmFolder (folder.get());
    EXPECT_EQ ((juce::int64) list.size(), ChopRhythmLimits::maxFolderBytes / hostile.getSize());
    EXPECT_EQ (list.front().name, "r00");

    // A file the checked loader refuses (a track cut short) gives no rhythm.
    juce::MemoryBlock cut;
    ASSERT_TRUE (hostile.loadFileAsData (cut));
    cut.setSize (cut.getSize() / 2);
    EXPECT_TRUE (readChopRhythmBytes (cut).events.empty());
}
