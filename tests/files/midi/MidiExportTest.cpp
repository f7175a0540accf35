/*
 * Writes small sketches through MidiExportFile in its several formats and checks what comes back.
 * A test builds notes, options and sometimes lanes, passes them to exportAndRead, and often
 * compares the events as text lines, whose order matters as much as their content. Times go in as
 * beats and come back as ticks, 480 to a beat, counted from the start of the range when one is
 * set. The tests for empty input and unwritable targets call write directly, as they leave no file
 * to read back.
 */
#include "ExportFixture.h"

#include <map>
#include <set>

namespace glimmerkey::test
{
using files::MidiExportFile;
using files::MidiExportOptions;

using MidiExportTest = ExportFixture;

TEST_F (MidiExportTest, HeaderCarriesTempoTimeSignatureAndName)
{
    struct Case
    {
        double tempo;
        int numerator, denominator;
        const char* tempoText;
        const char* signature;
    };
    // Tempo is stored as microseconds per beat: 60000000 / 150 = 400000. Values out of range are
    // limited, 1500 to 999 beats per minute (60060) and 5 to 20 (3000000), and a 0/0 signature
    // becomes 1/1.
    const Case cases[] = { { 150.0, 4, 4, "400000", "4/4" }, { 1500.0, 6, 8, "60060", "6/8" }, { 5.0, 0, 0, "3000000", "1/1" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tempoText);
        auto options = withFormat (MidiExportOptions::notesOnly);
        options.tempo = c.tempo;
        options.timeSigNumerator = c.numerator;
        options.timeSigDenominator = c.denominator;
        options.trackName = "Sketch one";
        const auto read = exportAndRead ({ note (60, 0, 1) }, options);
        const auto meta = read.ofKind ("meta");
        ASSERT_EQ (meta.size(), 3u);
        EXPECT_EQ (meta[0].a + " " + meta[0].b, std::string ("tempo ") + c.tempoText);
        EXPECT_EQ (meta[1].a + " " + meta[1].b, std::string ("timesig ") + c.signature);
        EXPECT_EQ (meta[2].a + " " + meta[2].b, "name Sketch one");
    }
}

TEST_F (MidiExportTest, NotesOnlyKeepsTimingChannelAndVelocities)
{
    auto quiet = note (130, 0.5, 0.25, 0); // out-of-range number and velocity are clamped
    quiet.microPitch = 0.7;                // ignored by this format
    // Ticks are whole numbers: 2.001 beats is 960.48 and lands on 960. Velocity 0 has to become 1,
    // because a note-on with velocity 0 means note-off in MIDI.
    const auto read = exportAndRead ({ note (60, 0, 1, 90), quiet, note (64, 2.001, 1.5) },
                                     withFormat (MidiExportOptions::notesOnly));
    std::vector<std::string> lines;
    for (const auto& e : read.events)
        if (e.kind == "on" || e.kind == "off")
            lines.push_back (std::to_string (e.tick) + " " + std::to_string (e.channel) + " " + e.kind + " " + e.a + " " + e.b);
    EXPECT_EQ (lines, (std::vector<std::string> { "0 1 on 60 90", "240 1 on 127 1", "360 1 off 127 0", "480 1 off 60 0",
                                                  "960 1 on 64 100", "1680 1 off 64 0" }));
}

TEST_F (MidiExportTest, ARepeatedNoteStillSoundingIsEndedBeforeItStartsAgain)
{
    // The second note starts at beat 1, halfway through the first. An extra note-off at 480 comes
    // before its note-on, and the two planned ends at 960 and 1440 are written as well.
    const auto read = exportAndRead ({ note (60, 0, 2), note (60, 1, 2) }, withFormat (MidiExportOptions::notesOnly));
    std::vector<std::string> lines;
    for (const auto& e : read.events)
        if (e.kind == "on" || e.kind == "off")
            lines.push_back (std::to_string (e.tick) + " " + e.kind);
    EXPECT_EQ (lines, (std::vector<std::string> { "0 on", "480 off", "480 on", "960 off", "1440 off" }));
}

TEST_F (MidiExportTest, ANoteEndingAHairAfterTheNextStartsOnTheSameTickEndsFirstInEveryFormat)
{
    // 0.1 + 0.2 is a little more than 0.3: the first note's end and the second's start are one
    // tick of the file, where the ending note must be let go before the same key starts again.
    const std::vector<model::NoteData> notes = { note (60, 0.1, 0.2), note (60, 0.3, 1) };
    for (int format = 0; format <= MidiExportOptions::multiChannel; ++format)
    {
        SCOPED_TRACE (MidiExportFile::formatName (format));
        auto options = withFormat (format);
        options.firstChannel = options.lastChannel = 1; // Multi-channel: both on one channel
        const auto read = exportAndRead (notes, options);
        std::vector<std::string> lines;
        for (const auto& e : read.events)
            if (e.kind == "on" || e.kind == "off")
                lines.push_back (std::to_string (e.tick) + " " + e.kind + " " + e.a);
        EXPECT_EQ (lines, (std::vector<std::string> { "48 on 60", "144 off 60", "144 on 60", "624 off 60" }));
    }
}

TEST_F (MidiExportTest, RangeSkipsNotesStartingOutsideAndCutsAtItsEnd)
{
    auto options = withFormat (MidiExportOptions::notesOnly);
    options.rangeStart = 4.0;
    options.rangeEnd = 8.0;
    // Note 50 is left out although it still sounds at beat 4, because its start decides. Note 62
    // starts at (7 - 4) * 480 = 1440 and is cut from beat 10 to beat 8, which is tick 1920.
    const auto read = exportAndRead ({ note (50, 3, 2), note (60, 4, 1), note (62, 7, 3) }, options);
    std::vector<std::string> lines;
    for (const auto& e : read.events)
        if (e.kind == "on" || e.kind == "off")
            lines.push_back (std::to_string (e.tick) + " " + e.kind + " " + e.a);
    EXPECT_EQ (lines, (std::vector<std::string> { "0 on 60", "480 off 60", "1440 on 62", "1920 off 62" }));
}

TEST_F (MidiExportTest, NothingToExportWritesNoFile)
{
    auto ghost = note (60, 0, 1);
    ghost.ghosted = true;
    const auto target = folder / "none.mid";
    // An empty list and a list whose notes all drop out (one ghosted, one of length 0) must end
    // the same way: false, and no file left behind.
    for (const auto& notes : { std::vector<model::NoteData> {}, std::vector<model::NoteData> { ghost, note (61, 1, 0) } })
    {
        EXPECT_FALSE (MidiExportFile::write (target, notes, {}, {}));
        EXPECT_FALSE (target.exists());
    }
}

TEST_F (MidiExportTest, ATargetThatCannotBeWrittenReportsFailure)
{
    const auto plainFile = folder / "plain";
    ASSERT_TRUE (plainFile.replaceWithText ("x"));
    const auto aFolder = folder / "folder.mid";
    ASSERT_TRUE (aFolder.createDirectory());
    // With a file inside, the folder cannot simply be removed to make way for the export.
    ASSERT_TRUE (aFolder.getChildFile ("inside").replaceWithText ("x"));
    for (const auto& target : { plainFile.getChildFile ("under-a-file.mid"), aFolder })
    {
        SCOPED_TRACE (target.getFullPathName());
        EXPECT_FALSE (MidiExportFile::write (target, { note (60, 0, 1) }, {}, {}));
    }
    EXPECT_EQ (plainFile.loadFileAsString(), "x");
    EXPECT_TRUE (aFolder.getChildFile ("inside").existsAsFile());
}

TEST_F (MidiExportTest, NoteStepsFollowThePitchCurveInSemitoneSteps)
{
    auto n = note (60, 0, 1);
    // Points pair a position within the note with an offset in semitones, so this is an even climb
    // from 60 to 62. The three steps join without a gap: each ends on the tick where the next
    // starts.
    n.pitchPoints = { { 0.0, 0.0 }, { 1.0, 2.0 } };
    const auto read = exportAndRead ({ n }, withFormat (MidiExportOptions::noteSteps));
    std::vector<std::string> lines;
    for (const auto& e : read.events)
        if (e.kind == "on" || e.kind == "off")
            lines.push_back (std::to_string (e.tick) + " " + e.kind + " " + e.a);
    // The curve passes 0.5 semitone at 0.25 beat and 1.5 at 0.75: the steps change on the
    // 0.05-beat grid right there (half a semitone rounds up).
    EXPECT_EQ (lines, (std::vector<std::string> { "0 on 60", "120 off 60", "120 on 61", "360 off 61", "360 on 62",
                                                  "480 off 62" }));
}

TEST_F (MidiExportTest, BendLaneFollowsTheNoteWithACurve)
{
    auto options = withFormat (MidiExportOptions::bendLane);
    options.bendRange = 1; // below 2: the divisor is 1
    auto bent = note (64, 0.5, 1);
    // A steady bend of half a semitone. With a divisor of 1 it gives 8192 + 0.5 * 8192 = 12288.
    bent.pitchPoints = { { 0.0, 0.5 }, { 1.0, 0.5 } };
    const auto read = exportAndRead ({ note (60, 0, 2), bent }, options);
    std::vector<std::string> bends;
    for (const auto& e : read.ofKind ("bend"))
        bends.push_back (std::to_string (e.tick) + " " + e.a);
    EXPECT_TRUE (hasRpn (read.channelEvents (1), 0, 1));
    // The lane follows the bent note while it sounds, from tick 240 to 720, and then returns to
    // the centre although note 60 goes on to 960.
    EXPECT_EQ (bends, (std::vector<std::string> { "0 8192", "240 12288", "720 8192", "960 8192" }));
}

TEST_F (MidiExportTest, BendLaneSetsTheWheelBeforeANoteStartsWhereABentNoteEnds)
{
    auto options = withFormat (MidiExportOptions::bendLane);
    options.bendRange = 2;
    auto bent = note (64, 0, 1);
    bent.pitchPoints = { { 0.0, 1.0 }, { 1.0, 1.0 } };
    auto bentToo = note (67, 2, 1);
    bentToo.pitchPoints = { { 0.0, -1.0 }, { 1.0, -1.0 } };
    // The plain note starts where the bent one ends, the second bent one where the plain one ends.
    const auto read = exportAndRead ({ bent, note (65, 1, 1), bentToo }, options);
    std::vector<std::string> lines;
    // Leaves out the set-up at tick 0 and the end of the last note at 1440, so only the two joins
    // remain.
    for (const auto& e : read.events)
        if ((e.kind == "on" || e.kind == "off" || e.kind == "bend") && e.tick > 0 && e.tick < 1440)
            lines.push_back (std::to_string (e.tick) + " " + e.kind + " " + e.a);
    // At each join the order is off, bend, on. A bend after the note-on would start the new note
    // at the old pitch, and one before the note-off would shift the ending note. One semitone down
    // at range 2 is 8192 - 4096 = 4096.
    EXPECT_EQ (lines, (std::vector<std::string> { "480 off 64", "480 bend 8192", "480 on 65", "960 off 65", "960 bend 4096",
                                                  "960 on 67" }));
}

TEST_F (MidiExportTest, EveryFormatWithBendsWritesTheValuesTheBendWasDrawnTo)
{
    // +2 semitones of the default 48: 8192 + 341.
    constexpr int up2 = 8533;
    // The two expected values catch different losses: highest a peak that falls between two
    // samples, lastValue an end point that the bend never reaches.
    struct Case
    {
        const char* name;
        double length;
        std::vector<model::PitchPoint> points;
        double rangeEnd; ///< below 0: the whole sketch
        int highest;     ///< the highest bend written while the note sounds
        int lastValue;   ///< the last bend before its note-off
        int shortBy;     ///< how far below those two a sample may fall (0: exactly them)
    };
    // The third case ends back at the centre, so its last value is 8192 while its peak must still
    // be written. In the cut case one semitone is 8192 / 48, about 171, and both values may lie
    // from 8351 to 8363.
    const Case cases[] = {
        { "a ramp to +2 on a short note", 0.25, { { 0.0, 0.0 }, { 1.0, 2.0 } }, -1.0, up2, up2, 0 },
        { "a ramp to +2 on a beat", 1.0, { { 0.0, 0.0 }, { 1.0, 2.0 } }, -1.0, up2, up2, 0 },
        { "a rise to +2 between two samples and back", 0.33, { { 0.0, 0.0 }, { 0.5, 2.0 }, { 1.0, 0.0 } }, -1.0, up2, 8192, 0 },
        // The range ends the note at +1 (8192 + 171): the point drawn beyond it is not written.
        { "a ramp cut by the range halfway", 1.0, { { 0.0, 0.0 }, { 1.0, 2.0 } }, 0.5, 8192 + 171, 8192 + 171, 12 },
    };
    for (int format : { (int) MidiExportOptions::bendLane, (int) MidiExportOptions::mpe, (int) MidiExportOptions::multiChannel })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + ", format " + std::to_string (format));
            auto n = note (60, 0.0, c.length);
            n.pitchPoints = c.points;
            auto options = withFormat (format);
            options.bendRange = 48;
            if (c.rangeEnd > 0.0)
            {
                options.rangeStart = 0.0;
                options.rangeEnd = c.rangeEnd;
            }
            const auto read = exportAndRead ({ n }, options);
            long offTick = -1;
            int channel = 0;
            // The note's channel depends on the format, so it is taken from the note-off instead
            // of being assumed. offTick stays -1 if there is none, and the assertion below stops
            // there.
            for (const auto& e : read.events)
                if (e.kind == "off")
                {
                    offTick = e.tick;
                    channel = e.channel;
                }
            ASSERT_GT (offTick, 0);
            int highest = 0, last = -1;
            // Bends on the note-off's own tick are left out, since the wheel may already be
            // returning to the centre there.
            for (const auto& e : read.channelEvents (channel))
                if (e.kind == "bend" && e.tick < offTick)
                {
                    highest = std::max (highest, e.dataA());
                    last = e.dataA();
                }
            EXPECT_LE (highest, c.highest);
            EXPECT_GE (highest, c.highest - c.shortBy);
            EXPECT_LE (last, c.lastValue);
            EXPECT_GE (last, c.lastValue - c.shortBy);
        }
}

TEST_F (MidiExportTest, ControllerLanesAreSampledAndClippedToTheRange)
{
    auto options = withFormat (MidiExportOptions::notesOnly);
    options.rangeStart = 4.0;
    options.rangeEnd = 8.0;
    model::CCAutomationLane before, wheel, parameter;
    // This lane ends at beat 2, before the range starts at 4, so no controller 1 event may appear,
    // not even its last value.
    before.controller = 1;
    before.points = { { 0.0, 0.2 }, { 2.0, 0.8 } };
    // Controller -1 stands for the pitch wheel, and lane channel 0 comes out as channel 1 in the
    // file.
    wheel.controller = -1;
    wheel.channel = 0;
    // The full value 1.0 becomes 16383, at tick (5 - 4) * 480 = 480. The second point repeats the
    // value and adds no event.
    wheel.points = { { 5.0, 1.0 }, { 6.0, 1.0 } };
    // No MIDI controller has the number -1003, so the lane writes nothing although it lies within
    // the range.
    parameter.controller = -1003;
    parameter.points = { { 4.0, 0.0 }, { 8.0, 1.0 } };
    const auto read = exportAndRead ({ note (60, 4, 1) }, options, { before, wheel, parameter });
    std::vector<std::string> lines;
    for (const auto& e : read.events)
        if (e.kind == "bend" || e.kind == "cc")
            lines.push_back (std::to_string (e.tick) + " " + std::to_string (e.channel) + " " + e.kind + " " + e.a);
    EXPECT_EQ (lines, (std::vector<std::string> { "480 1 bend 16383" }));
}

TEST_F (MidiExportTest, OneTrackPerChannelPutsMetaEventsFirstAndNamesChannelTracks)
{
    auto options = withFormat (MidiExportOptions::mpe);
    options.oneTrackPerChannel = true;
    const auto read = exportAndRead ({ note (60, 0, 2), note (62, 1, 2) }, options);
    std::map<int, std::set<int>> channelsOfTrack;
    std::map<int, std::string> nameOfTrack;
    for (const auto& e : read.events)
    {
        if (e.kind == "meta" && e.a == "name" && ! nameOfTrack.count (e.track))
            nameOfTrack[e.track] = e.b;
        // Only events with a channel count, so a track of meta events alone gets no entry in the
        // map.
        if (e.channel > 0)
            channelsOfTrack[e.track].insert (e.channel);
    }
    EXPECT_EQ (channelsOfTrack.count (0), 0u) << "track 1 holds meta events only";
    ASSERT_EQ (channelsOfTrack.size(), 16u); // the set-up touches every channel of the zone
    for (const auto& [track, channels] : channelsOfTrack)
    {
        SCOPED_TRACE (track);
        ASSERT_EQ (channels.size(), 1u);
        EXPECT_EQ (nameOfTrack[track], "Ch " + std::to_string (*channels.begin()));
    }
}
} // namespace glimmerkey::test
