/*
 * Exports hand-made notes in the MPE and multi-channel formats and checks what a reader finds in
 * the resulting file. The tests go through `exportAndRead` and filter its result by channel, kind
 * or tick, at 480 ticks to a beat; one test calls the value conversions directly instead. Several
 * checks are about order within a single tick, since a bend acts on its whole channel and in the
 * wrong place would reach the wrong note.
 */
#include "ExportFixture.h"

#include "files/midi/MidiExportEvents.h"

#include <cmath>

namespace glimmerkey::test
{
namespace
{
using files::MidiExportOptions;

std::vector<int> noteOnChannels (const MidiReadBack& read)
{
    std::vector<int> channels;
    for (const auto& e : read.ofKind ("on"))
        channels.push_back (e.channel);
    return channels;
}

} // namespace

using MpeExportTest = ExportFixture;

TEST_F (MpeExportTest, AnnouncesTheZoneAndTheBendRangesAPeerSynthExpects)
{
    auto options = withFormat (MidiExportOptions::mpe);
    // Not the 48 that the other tests work with, so the members' range must come from the option,
    // while the master keeps its 2.
    options.bendRange = 24;
    const auto read = exportAndRead ({ note (60, 0, 1) }, options);

    const auto master = read.channelEvents (1);
    EXPECT_TRUE (hasRpn (master, 6, 15)) << "MPE configuration: lower zone, 15 member channels";
    EXPECT_TRUE (hasRpn (master, 0, 2));
    for (int channel = 2; channel <= 16; ++channel)
    {
        SCOPED_TRACE (channel);
        EXPECT_TRUE (hasRpn (read.channelEvents (channel), 0, 24));
    }
    // Each group closes with the null RPN, so a stray data entry changes nothing.
    const auto tail = master.back();
    EXPECT_EQ (tail.kind + tail.a + "/" + tail.b, "cc100/127");
}

TEST_F (MpeExportTest, MemberChannelsRotateAndTheSixteenthOverlappingNoteShares)
{
    struct Case
    {
        const char* name;
        std::vector<model::NoteData> notes;
        std::vector<int> channels;
    };
    std::vector<model::NoteData> sixteen;
    // Starts from 0.00 to 0.15 with a length of 4 keep all sixteen sounding together. Fifteen take
    // channels 2 to 16, and the last wraps round to 2, where the oldest note still sounds.
    for (int i = 0; i < 16; ++i)
        sixteen.push_back (note (40 + i, i * 0.01, 4));
    std::vector<int> sixteenChannels;
    for (int i = 0; i < 15; ++i)
        sixteenChannels.push_back (i + 2);
    sixteenChannels.push_back (2);

    // In the first case both earlier notes are over by beat 4 (they end at 2 and 3), yet the third
    // goes to channel 4: the assignment moves on instead of returning to the lowest free channel.
    const Case cases[] = {
        { "overlap, then a later note moves on", { note (60, 0, 2), note (62, 1, 2), note (64, 4, 1) }, { 2, 3, 4 } },
        { "sixteen at once", sixteen, sixteenChannels },
        // The first note ends where the second starts: its channel is free again, but the pointer
        // has moved on, so the second note takes the next one.
        { "back to back", { note (60, 0, 1), note (62, 1, 1) }, { 2, 3 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (noteOnChannels (exportAndRead (c.notes, withFormat (MidiExportOptions::mpe))), c.channels);
    }
}

TEST_F (MpeExportTest, OnOneBeatTheEndingNoteIsLetGoBeforeTheStartingNoteTakesItsChannel)
{
    struct Case
    {
        const char* name;
        double start, length; // the first note, ending where the last note starts
        double next;
    };
    // In doubles 0.1 + 0.2 comes out just above 0.3, so the first note ends slightly after the
    // next begins. Both fall on tick 144 (0.3 x 480), where the channel must already count as
    // free.
    const Case cases[] = { { "exactly at beat 2", 0.0, 2.0, 2.0 }, { "a hair after beat 0.3", 0.1, 0.2, 0.3 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Fourteen more notes hold every other member channel, so the one freed is the one taken.
        std::vector<model::NoteData> notes { note (40, c.start, c.length) };
        // Starting 0.001 beat apart, after the first note, leaves channel 2 to that one and gives
        // these 3 to 16.
        for (int i = 0; i < 14; ++i)
            notes.push_back (note (50 + i, c.start + 0.001 * (i + 1), 8));
        auto next = note (70, c.next, 1);
        next.pitchPoints = { { 0.0, 1.0 }, { 1.0, 1.0 } }; // a semitone up: 8192 + 8192 / 48
        notes.push_back (next);
        const auto read = exportAndRead (notes, withFormat (MidiExportOptions::mpe));

        const long at = std::lround (c.next * 480.0);
        std::vector<std::string> shared;
        for (const auto& e : read.channelEvents (2))
            if (e.tick == at && e.kind != "cc" && e.kind != "pressure")
                shared.push_back (e.kind + " " + e.a);
        // The off comes first, or the new bend would pull on note 40 while it is held. The
        // centring bend belongs to the ending note and has to come before 8363, or note 70 would
        // start without its semitone.
        EXPECT_EQ (shared, (std::vector<std::string> { "off 40", "bend 8192", "bend 8363", "on 70" }));
    }
}

TEST_F (MpeExportTest, NotesShorterThanATickStartBeforeTheyEnd)
{
    auto options = withFormat (MidiExportOptions::mpe);
    options.rangeStart = 0.0;
    options.rangeEnd = 2.0;
    // The range leaves a billionth of a beat of the second note; the first lasts half a tick.
    const auto read = exportAndRead ({ note (60, 1.0, 0.001), note (62, 2.0 - 1.0e-9, 1.0) }, options);
    std::vector<std::string> lines;
    for (const auto& e : read.events)
        if (e.kind == "on" || e.kind == "off")
            lines.push_back (std::to_string (e.tick) + " " + std::to_string (e.channel) + " " + e.kind + " " + e.a);
    // Start and end share a tick: 1.0 x 480 = 480, and 1.001 x 480 = 480.48 rounds to 480. Within
    // one note the on has to come first, the reverse of the order between two notes, or the off
    // would end nothing and the note would hang.
    EXPECT_EQ (lines, (std::vector<std::string> { "480 2 on 60", "480 2 off 60", "960 3 on 62", "960 3 off 62" }));
}

TEST_F (MpeExportTest, EachNoteCarriesItsBendPressureSlideAndPanOnItsOwnChannel)
{
    auto bent = note (60, 1, 1);
    bent.pitchPoints = { { 0.0, 0.0 }, { 1.0, 12.0 } };
    bent.pressurePoints = { { 0.0, 0.2 }, { 1.0, 1.0 } };
    bent.slidePoints = { { 0.0, 0.5 }, { 1.0, 0.5 } };
    bent.releaseVelocity = 0;
    auto options = withFormat (MidiExportOptions::mpe);
    const auto read = exportAndRead ({ bent }, options);

    std::vector<ReadEvent> member;
    for (const auto& e : read.channelEvents (2))
        if (e.tick >= 480) // after the set-up at tick 0
            member.push_back (e);
    // Guards the fixed indexes below: a failed ASSERT leaves the test here.
    ASSERT_GE (member.size(), 6u);
    // At the note-on: bend, slide, pressure, pan, then the note.
    std::vector<std::string> head;
    for (size_t i = 0; i < 5; ++i)
        head.push_back (member[i].kind + (member[i].kind == "cc" ? member[i].a : ""));
    EXPECT_EQ (head, (std::vector<std::string> { "bend", "cc74", "pressure", "cc10", "on" }));
    EXPECT_EQ (member[0].dataA(), 8192);
    EXPECT_EQ (member[2].dataA(), 25); // 0.2 x 127, truncated

    // The bend rises to 12 of 48 semitones: 8192 + 2048 at the end, sampled every 0.025 beat.
    int lastBend = 0, bendCount = 0, pressureCount = 0, slideCount = 0;
    for (const auto& e : member)
    {
        // The tick limit keeps out the centring bend at 960, which would break the rising
        // sequence.
        if (e.kind == "bend" && e.tick < 960)
        {
            EXPECT_GE (e.dataA(), lastBend);
            lastBend = e.dataA();
            ++bendCount;
        }
        pressureCount += e.kind == "pressure";
        slideCount += e.kind == "cc" && e.a == "74";
    }
    EXPECT_EQ (lastBend, 8192 + 2048) << "the value drawn at the note's end, in its last tick";
    // A sample every 12 ticks gives 39 inside a beat of 480 (12 to 468). Each raises the bend by
    // about 2048 / 40 = 51, so none repeats the value before it.
    EXPECT_EQ (bendCount, 41); // the note-on bend, 39 samples, every one a new value, and the end's
    EXPECT_GT (pressureCount, 30);
    EXPECT_EQ (slideCount, 2) << "the first sample writes every kind, later equal ones nothing";

    // The note-off keeps its release velocity of 0 and is followed by a centred bend at its tick.
    const auto& off = member[member.size() - 2];
    EXPECT_EQ (off.kind, "off");
    EXPECT_EQ (off.tick, 960);
    EXPECT_EQ (off.dataB(), 0);
    EXPECT_EQ (member.back().kind, "bend");
    EXPECT_EQ (member.back().tick, 960);
    EXPECT_EQ (member.back().dataA(), 8192);
}

TEST_F (MpeExportTest, WithoutExpressionKindsOnlyBendsAndNotesAreWritten)
{
    auto n = note (60, 0, 1);
    // The pressure moves through the note, so there are changes to write if the switch is ignored.
    n.pressurePoints = { { 0.0, 0.1 }, { 1.0, 0.9 } };
    auto options = withFormat (MidiExportOptions::mpe);
    options.includePressure = options.includeSlide = options.includePan = false;
    const auto read = exportAndRead ({ n }, options);
    for (const auto& e : read.channelEvents (2))
    {
        if (e.tick > 0)
        {
            EXPECT_TRUE (e.kind == "bend" || e.kind == "on" || e.kind == "off") << e.kind;
        }
    }
}

TEST (PerNoteChannelEvents, BendValuesRoundHalvesToEvenAndClamp)
{
    using files::MidiExportEvents;
    // The value is 8192 + 8192 x semitones / range, rounded and held to 0..16383: 48 of 48 gives
    // 16384, which becomes 16383, and -48 gives exactly 0.
    EXPECT_EQ (MidiExportEvents::bendValue (0.0, 48), 8192);
    EXPECT_EQ (MidiExportEvents::bendValue (48.0, 48), 16383);
    EXPECT_EQ (MidiExportEvents::bendValue (-48.0, 48), 0);
    EXPECT_EQ (MidiExportEvents::bendValue (0.5 / 8192.0, 1), 8192);  // 0.5 rounds to 0
    EXPECT_EQ (MidiExportEvents::bendValue (1.5 / 8192.0, 1), 8194);  // 1.5 rounds to 2
    EXPECT_EQ (MidiExportEvents::bendValue (1.0, 1), 16383);         // a range below 2 divides by 1
    EXPECT_EQ (MidiExportEvents::bendValue (std::nan (""), 48), 8192);
    // 0.999 x 127 = 126.87 is cut to 126, where rounding would give 127.
    EXPECT_EQ (MidiExportEvents::expressionValue (0.999), 126);
    EXPECT_EQ (MidiExportEvents::expressionValue (2.0), 127);
}

using MultiChannelExportTest = ExportFixture;

TEST_F (MultiChannelExportTest, ChannelsComeFromTheRangeOrTheNotesOwnChannel)
{
    auto options = withFormat (MidiExportOptions::multiChannel);
    options.firstChannel = 5; // given the other way round: the range is 3..5
    options.lastChannel = 3;
    auto own = note (70, 0.5, 1);
    // Channel 9 lies outside 3..5, so it can only come from the note itself.
    own.outputChannel = 9;
    const auto read = exportAndRead ({ note (60, 0, 4), note (61, 0.1, 4), note (62, 0.2, 4), note (63, 0.3, 4), own },
                                     options);
    // The four long notes overlap, so the fourth finds 3, 4 and 5 taken and wraps round to 3.
    EXPECT_EQ (noteOnChannels (read), (std::vector<int> { 3, 4, 5, 3, 9 }));
    for (int channel : { 3, 4, 5, 9 })
    {
        SCOPED_TRACE (channel);
        EXPECT_TRUE (hasRpn (read.channelEvents (channel), 0, 48));
    }
    EXPECT_TRUE (read.channelEvents (1).empty()) << "no MPE configuration and nothing on unused channels";
    EXPECT_FALSE (hasRpn (read.channelEvents (3), 6, 15));
}

TEST_F (MultiChannelExportTest, ControllerLanesWithoutAChannelGoToEveryUsedChannel)
{
    auto options = withFormat (MidiExportOptions::multiChannel);
    options.firstChannel = 1;
    options.lastChannel = 2;
    model::CCAutomationLane lane;
    lane.controller = 7;
    lane.channel = 0;
    // A level of 1.0 at both ends is a flat line at 127, so one event on each channel is enough.
    lane.points = { { 0.0, 1.0 }, { 1.0, 1.0 } };
    const auto read = exportAndRead ({ note (60, 0, 2), note (62, 0.5, 2) }, options, { lane });
    for (int channel : { 1, 2 })
    {
        SCOPED_TRACE (channel);
        int volume = 0;
        // Each comparison adds 0 or 1, so a total of 1 rules out a repeat as well as a missing
        // value.
        for (const auto& e : read.channelEvents (channel))
            volume += e.kind == "cc" && e.a == "7" && e.b == "127";
        EXPECT_EQ (volume, 1);
    }
}
} // namespace glimmerkey::test
