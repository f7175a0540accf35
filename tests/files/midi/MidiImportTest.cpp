#include "ExportFixture.h"
#include "SmfBytes.h"

#include "files/midi/MidiFileLoader.h"
#include "files/midi/MidiImport.h"
#include "files/notes/NoteListReader.h"
#include "files/notes/NotesFileReader.h"

#include <cmath>

namespace glimmerkey::test
{
using files::MidiImportResult;
using files::NotesFileReader;

namespace
{
/** A file built with the library, in ticks (480 per beat), converted as the import does. */
struct Track
{
    juce::MidiMessageSequence events;
    Track& at (double beat, const juce::MidiMessage& m)
    {
        events.addEvent (m, beat * 480.0);
        return *this;
    }
    Track& rpnBendRange (int channel, int semitones)
    {
        return at (0, juce::MidiMessage::controllerEvent (channel, 101, 0))
            .at (0, juce::MidiMessage::controllerEvent (channel, 100, 0))
            .at (0, juce::MidiMessage::controllerEvent (channel, 6, semitones));
    }
};

MidiImportResult import (std::initializer_list<Track> tracks, double bpm = 120.0)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    for (const auto& t : tracks)
        file.addTrack (t.events);
    file.convertTimestampTicksToSeconds();
    return files::midiFileToNotes (file, bpm);
}

juce::MidiMessage on (int ch, int note, int vel = 100) { return juce::MidiMessage::noteOn (ch, note, (juce::uint8) vel); }
juce::MidiMessage off (int ch, int note) { return juce::MidiMessage::noteOff (ch, note); }
} // namespace

TEST (MidiImport, BendRangeComesFromRpnOrFromHowManyChannelsPlay)
{
    struct Case
    {
        const char* name;
        std::initializer_list<Track> tracks;
        double range;
    };
    const auto single = Track().at (0, on (1, 60)).at (0.5, juce::MidiMessage::pitchWheel (1, 16383)).at (1, off (1, 60));
    const auto twoChannels = Track()
                                 .at (0, on (2, 60))
                                 .at (0, on (3, 64))
                                 .at (0.5, juce::MidiMessage::pitchWheel (3, 16383))
                                 .at (1, off (2, 60))
                                 .at (1, off (3, 64));
    auto withRpn = twoChannels;
    withRpn.rpnBendRange (3, 12);
    const Case cases[] = { { "one channel", { single }, 2.0 }, { "two channels", { twoChannels }, 48.0 },
                           { "RPN 0 on the bent channel", { withRpn }, 12.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = import (c.tracks);
        ASSERT_FALSE (result.notes.empty());
        EXPECT_EQ (result.bendRange, c.range);
        const auto& bent = result.notes.back();
        ASSERT_EQ (bent.pitchPoints.size(), 3u);
        EXPECT_DOUBLE_EQ (bent.pitchPoints[1].time, 0.5);
        EXPECT_DOUBLE_EQ (bent.pitchPoints[2].pitch, c.range * 8191.0 / 8192.0);
        EXPECT_EQ (result.bentNoteCount, 1);
    }
}

TEST (MidiImport, NotesAreMatchedLastInFirstOutAndShortOnesLengthened)
{
    const auto result = import ({ Track()
                                      .at (0, on (1, 60, 0)) // velocity 0: a note-off, never a note
                                      .at (1, on (1, 62))
                                      .at (1.005, off (1, 62))
                                      .at (2, juce::MidiMessage::aftertouchChange (1, 70, 90)) // not sounding
                                      .at (2, on (1, 64)),
                                  Track().at (2.5, on (1, 64, 90)).at (3, off (1, 64)).at (4, off (1, 64)) });
    ASSERT_EQ (result.notes.size(), 3u);
    EXPECT_EQ (result.notes[0].noteNumber, 62);
    EXPECT_DOUBLE_EQ (result.notes[0].lengthBeats, 0.25);
    // Across tracks no note-off is added: the first note-off ends the latest note-on.
    EXPECT_EQ (result.notes[1].velocity, 90);
    EXPECT_DOUBLE_EQ (result.notes[1].startBeat, 2.5);
    EXPECT_DOUBLE_EQ (result.notes[2].startBeat, 2.0);
    EXPECT_DOUBLE_EQ (result.notes[2].lengthBeats, 2.0);
    EXPECT_TRUE (result.notes[2].pressurePoints.empty());
}

TEST (MidiImport, PressureAndSlideCurvesAreThinnedButKeepTheirEnds)
{
    Track t;
    t.at (0, juce::MidiMessage::channelPressureChange (1, 127)).at (0, on (1, 60));
    for (int i = 1; i < 100; ++i)
        t.at (i * 0.001, juce::MidiMessage::channelPressureChange (1, 64 + (i % 2)));
    t.at (0.999, juce::MidiMessage::controllerEvent (1, 74, 127)).at (1, juce::MidiMessage::channelPressureChange (1, 0));
    t.at (1, off (1, 60));
    const auto result = import ({ t });
    ASSERT_EQ (result.notes.size(), 1u);
    const auto& n = result.notes[0];
    EXPECT_TRUE (n.pressureEdited);
    EXPECT_TRUE (n.slideEdited);
    EXPECT_FALSE (n.panEdited);
    // Pressure sent before the note-on belongs to no note; the first event inside opens the curve;
    // events closer than 0.004 of the note that barely move are dropped; the event at the end
    // still closes the curve.
    EXPECT_LT (n.pressurePoints.size(), 40u);
    EXPECT_GT (n.pressurePoints.size(), 20u);
    EXPECT_DOUBLE_EQ (n.pressurePoints.front().value, 65.0 / 127.0);
    EXPECT_DOUBLE_EQ (n.pressurePoints.back().value, 0.0);
    EXPECT_DOUBLE_EQ (n.pressurePoints.back().time, 1.0);
    ASSERT_EQ (n.slidePoints.size(), 3u);
    EXPECT_DOUBLE_EQ (n.slidePoints.back().value, 1.0);
}

using MidiRoundTrip = ExportFixture;

TEST_F (MidiRoundTrip, AnMpeExportImportsAsTheSameNotes)
{
    std::vector<model::NoteData> notes;
    for (int i = 0; i < 6; ++i)
    {
        auto n = note (48 + i * 3, i * 0.75, 1.5, 40 + i * 10);
        n.pitchPoints = { { 0.0, 0.0 }, { 1.0, i - 2.0 } };
        n.pressurePoints = { { 0.0, 0.25 }, { 1.0, 0.75 } };
        notes.push_back (n);
    }
    const auto target = folder / "round.mid";
    ASSERT_TRUE (files::MidiExportFile::write (target, notes, {}, withFormat (files::MidiExportOptions::mpe)));
    const auto read = NotesFileReader::read (target);
    ASSERT_TRUE (read.error.isEmpty()) << read.error;
    ASSERT_EQ (read.notes.size(), notes.size());
    for (const auto& original : notes)
    {
        SCOPED_TRACE (original.noteNumber);
        const auto found = std::find_if (read.notes.begin(), read.notes.end(),
                                         [&] (const model::NoteData& n) { return n.noteNumber == original.noteNumber; });
        ASSERT_NE (found, read.notes.end());
        EXPECT_NEAR (found->startBeat, original.startBeat, 1.0 / 480.0);
        EXPECT_NEAR (found->lengthBeats, original.lengthBeats, 1.0 / 480.0);
        EXPECT_EQ (found->velocity, original.velocity);
        ASSERT_FALSE (found->pitchPoints.empty());
        // The last sample sits one step before the end: 0.025 of 1.5 beats short of the full bend.
        EXPECT_NEAR (found->pitchPoints.back().pitch, original.pitchPoints.back().pitch, 0.06);
        ASSERT_FALSE (found->pressurePoints.empty());
        EXPECT_NEAR (found->pressurePoints.front().value, 0.25, 0.01);
        EXPECT_NEAR (found->pressurePoints.back().value, 0.75, 0.02);
    }
}

TEST (MidiFileImport, DamagedAndHostileFilesGiveAClearMessage)
{
    TempFolder folder;
    const auto good = SmfBytes().header (1).track (noteTrack());
    auto truncated = good;
    truncated.bytes.resize (truncated.bytes.size() - 5);

    std::vector<juce::uint8> sysex { 0x00, 0xf0, 0x87, 0xc0, 0x00 }; // 1 MB of SysEx, then a note
    sysex.insert (sysex.end(), 1 << 20, 0x11);
    sysex.push_back (0xf7);
    auto sysexThenNote = noteTrack();
    sysexThenNote.insert (sysexThenNote.begin(), sysex.begin(), sysex.end());

    SmfBytes manyTracks;
    manyTracks.header (65535).track (noteTrack());
    for (int t = 1; t < 65535; ++t)
        manyTracks.track ({ 0x00, 0xff, 0x2f, 0x00 });

    const std::vector<juce::uint8> tempoZero { 0x00, 0xff, 0x51, 0x03, 0, 0, 0, 0x00, 0xff, 0x2f, 0x00 };
    const std::vector<juce::uint8> hugeDeltas { 0x8f, 0xff, 0xff, 0x7f, 0xff, 0x2f, 0x00 };
    // Two of the largest delta times, each before a text event, put the note out of reach.
    std::vector<juce::uint8> farNote { 0x8f, 0xff, 0xff, 0x7f, 0xff, 0x01, 0x00, 0x8f, 0xff, 0xff, 0x7f, 0xff, 0x01, 0x00 };
    auto farTrack = noteTrack();
    farNote.insert (farNote.end(), farTrack.begin(), farTrack.end());

    struct Case
    {
        const char* name;
        SmfBytes file;
        const char* error; ///< empty: imports
        size_t notes;
    };
    const Case cases[] = {
        { "sound", good, "", 1 },
        { "not MIDI", SmfBytes().append ({ 'R', 'I', 'F', 'X', 0, 0 }), "This is not a MIDI file.", 0 },
        { "truncated", truncated, "cut short", 0 },
        { "chunk length too long", SmfBytes().header (1).track (noteTrack(), 7), "cut short", 0 },
        // The track as its length gives it (its note whole), the bytes after it passed over.
        { "chunk length too short", SmfBytes().header (1).track (noteTrack(), -3), "", 1 },
        { "running status across chunks",
          SmfBytes().header (2).track (noteTrack()).track ({ 0x00, 62, 100, 0x60, 62, 0, 0x00, 0xff, 0x2f, 0x00 }),
          "running status", 0 },
        { "no tracks", SmfBytes().header (0), "no tracks", 0 },
        { "time division 0", SmfBytes().header (1, 0).track (noteTrack()), "time division", 0 },
        { "65,535 tracks", manyTracks, "65535 tracks; at most 32767", 0 },
        { "tempo 0", SmfBytes().header (2).track (tempoZero).track (noteTrack()), "tempo of 0", 0 },
        { "huge delta, no notes", SmfBytes().header (1).track (hugeDeltas), "No notes found in: ", 0 },
        { "notes out of reach", SmfBytes().header (1, 24).track (farNote), "beyond beat", 0 },
        { "1 MB SysEx", SmfBytes().header (1).track (sysexThenNote), "", 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder / "case.mid";
        ASSERT_TRUE (c.file.writeTo (file));
        const auto result = NotesFileReader::read (file);
        EXPECT_EQ (result.notes.size(), c.notes);
        if (juce::String (c.error).isEmpty())
            EXPECT_TRUE (result.error.isEmpty()) << result.error;
        else
            EXPECT_TRUE (result.error.contains (c.error)) << result.error;
    }
}

TEST (MidiFileImport, TempoIsReadFromTheFirstTrackOnly)
{
    TempFolder folder;
    const auto tempoTrack = [] (juce::uint32 microseconds)
    {
        const auto us = SmfBytes::bigEndian (microseconds, 3);
        return std::vector<juce::uint8> { 0x00, 0xff, 0x51, 0x03, us[0], us[1], us[2], 0x00, 0xff, 0x2f, 0x00 };
    };
    struct Case
    {
        const char* name;
        const char* fileName;
        SmfBytes file;
        bool found;
        double bpm;
    };
    const Case cases[] = {
        { "90 in the first track", "a.MIDI", SmfBytes().header (2).track (tempoTrack (666667)).track (noteTrack()), true, 90.0 },
        { "only in the second track", "b.mid", SmfBytes().header (2).track (noteTrack()).track (tempoTrack (500000)), false, 120.0 },
        { "10 clamps to 20", "c.Mid", SmfBytes().header (1).track (tempoTrack (6000000)), true, 20.0 },
        { "1200 clamps to 999", "d.mid", SmfBytes().header (1).track (tempoTrack (50000)), true, 999.0 },
        { "another extension", "e.txt", SmfBytes().header (1).track (tempoTrack (666667)), false, 120.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder / c.fileName;
        ASSERT_TRUE (c.file.writeTo (file));
        const auto tempo = files::readMidiFileTempo (file);
        EXPECT_EQ (tempo.found, c.found);
        EXPECT_NEAR (tempo.bpm, c.bpm, 0.01);
    }
}

TEST (MidiFileImport, NotesKeepTheirBeatsWhateverTheFilesTempo)
{
    // Seconds are turned back into beats at the file's own tempo, so a note sits on the beat it was
    // written on even at a tempo no tempo display shows (some files run at 10 or 1200 bpm).
    TempFolder folder;
    for (const juce::uint32 microseconds : { 6000000u, 50000u, 666667u, 500000u })
    {
        SCOPED_TRACE (juce::String (60000000.0 / microseconds, 1) + " bpm");
        const auto us = SmfBytes::bigEndian (microseconds, 3);
        // A tempo, then a note from tick 480 (beat 1) lasting 240 ticks (half a beat).
        const std::vector<juce::uint8> events { 0x00, 0xff, 0x51, 0x03, us[0], us[1], us[2], 0x83, 0x60, 0x90, 60, 100,
                                                0x81, 0x70, 0x80, 60, 0, 0x00, 0xff, 0x2f, 0x00 };
        const auto file = folder / "tempo.mid";
        ASSERT_TRUE (SmfBytes().header (1).track (events).writeTo (file));
        // The Import and Merge commands.
        const auto result = NotesFileReader::read (file);
        ASSERT_EQ (result.notes.size(), 1u) << result.error;
        EXPECT_NEAR (result.notes[0].startBeat, 1.0, 1.0e-6);
        EXPECT_NEAR (result.notes[0].lengthBeats, 0.5, 1.0e-6);
        // The roll's drop and its drag preview (their starts count from the first note).
        for (const auto& dropped : { files::readMidiFileForDrop (file), files::readMidiNoteList (file) })
        {
            ASSERT_EQ (dropped.notes.size(), 1u) << dropped.error;
            EXPECT_NEAR (dropped.notes[0].lengthBeats, 0.5, 1.0e-6);
        }
    }
}

TEST (MidiFileImport, SeededFuzzNeverCrashesAndReportsEveryFailure)
{
    // Mutations of a sound file with notes, bends, pressure and meta events: every result is
    // either notes or a message, never both empty.
    juce::MidiFile source;
    juce::MidiMessageSequence t;
    for (int i = 0; i < 16; ++i)
    {
        t.addEvent (juce::MidiMessage::noteOn (1 + i % 4, 60 + i, (juce::uint8) 100), i * 120.0);
        t.addEvent (juce::MidiMessage::pitchWheel (1 + i % 4, 8192 + i * 100), i * 120.0 + 30);
        t.addEvent (juce::MidiMessage::channelPressureChange (1 + i % 4, i * 7), i * 120.0 + 40);
        t.addEvent (juce::MidiMessage::noteOff (1 + i % 4, 60 + i), i * 120.0 + 200);
    }
    t.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    t.updateMatchedPairs();
    source.setTicksPerQuarterNote (480);
    source.addTrack (t);
    source.addTrack (t);
    juce::MemoryOutputStream out;
    ASSERT_TRUE (source.writeTo (out, 1));
    const juce::MemoryBlock original = out.getMemoryBlock();

    TempFolder folder;
    juce::Random random (20261217);
    for (int round = 0; round < 200; ++round)
    {
        juce::MemoryBlock bytes = original;
        auto* d = static_cast<juce::uint8*> (bytes.getData());
        const int edits = 1 + random.nextInt (8);
        for (int e = 0; e < edits; ++e)
        {
            const int at = random.nextInt ((int) bytes.getSize());
            switch (random.nextInt (4))
            {
                case 0: d[at] = (juce::uint8) random.nextInt (256); break;
                case 1: d[at] ^= (juce::uint8) (1 << random.nextInt (8)); break;
                case 2: d[at] = (juce::uint8) (random.nextBool() ? 0xff : 0x80); break;
                default: bytes.setSize ((size_t) juce::jmax (1, at), false); d = static_cast<juce::uint8*> (bytes.getData()); break;
            }
            if (bytes.getSize() <= 1)
                break;
        }
        const auto file = folder / "fuzz.mid";
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        const auto result = NotesFileReader::read (file);
        SCOPED_TRACE (round);
        EXPECT_NE (result.notes.empty(), result.error.isEmpty());
        for (const auto& n : result.notes)
        {
            ASSERT_TRUE (std::isfinite (n.startBeat) && std::isfinite (n.lengthBeats));
            ASSERT_GE (n.lengthBeats, 0.01);
            for (const auto& p : n.pitchPoints)
                ASSERT_TRUE (std::isfinite (p.pitch));
        }
    }
}
} // namespace glimmerkey::test

namespace glimmerkey::test
{
namespace
{
/** A file of the library's writer from tracks in ticks (480 per beat). */
juce::File writeTracks (const TempFolder& folder, const char* name, std::initializer_list<const juce::MidiMessageSequence*> tracks)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote (480);
    for (const auto* t : tracks)
        file.addTrack (*t);
    juce::MemoryOutputStream out;
    EXPECT_TRUE (file.writeTo (out, 1));
    const auto target = folder / name;
    EXPECT_TRUE (target.replaceWithData (out.getData(), out.getDataSize()));
    return target;
}
} // namespace

TEST (MidiImport, AftertouchAndChannelPressureKeepTheirOrderInOneCurve)
{
    // Channel pressure reaches every sounding note, aftertouch only its key: each note's pressure
    // curve takes both, in the order they came.
    Track t;
    t.at (0, on (1, 60)).at (0, on (1, 64));
    t.at (0.25, juce::MidiMessage::channelPressureChange (1, 10));
    t.at (0.5, juce::MidiMessage::aftertouchChange (1, 60, 100));
    t.at (0.75, juce::MidiMessage::channelPressureChange (1, 40));
    t.at (1, off (1, 60)).at (1, off (1, 64));
    const auto result = import ({ t });
    ASSERT_EQ (result.notes.size(), 2u);
    const auto values = [] (const model::NoteData& n)
    {
        juce::StringArray out;
        for (const auto& p : n.pressurePoints)
            out.add (juce::String (p.time, 2) + "=" + juce::String (juce::roundToInt (p.value * 127)));
        return out.joinIntoString (" ");
    };
    for (const auto& n : result.notes)
    {
        SCOPED_TRACE (n.noteNumber);
        EXPECT_TRUE (n.pressureEdited);
        EXPECT_EQ (values (n), n.noteNumber == 60 ? "0.00=10 0.25=10 0.50=100 0.75=40 1.00=40" : "0.00=10 0.25=10 0.75=40 1.00=40");
    }
}

TEST (MidiFileImport, HeldKeysUnderAFloodOfBendsStayBoundedAndKeepTheirEnds)
{
    // Eight tracks hold the same 128 keys (1,024 notes) while 10,000 bends swing the wheel from
    // end to end: each note takes every bend, ten million values in all. The bends are kept once
    // for the channel; the long curves keep points at most 1/250 of their note apart and still
    // open and close on the file's values.
    TempFolder folder;
    juce::MidiMessageSequence keys;
    for (int key = 0; key < 128; ++key)
    {
        keys.addEvent (on (1, key), 0);
        keys.addEvent (off (1, key), 480.0 * 8);
    }
    juce::MidiMessageSequence bends;
    bends.addEvent (juce::MidiMessage::pitchWheel (1, 8192), 0);
    for (int i = 1; i <= 10000; ++i)
        bends.addEvent (juce::MidiMessage::pitchWheel (1, i == 10000 ? 16383 : (i % 2 == 0 ? 0 : 16383)), 1 + i * 0.38);
    const auto file = writeTracks (folder, "held.mid", { &bends, &keys, &keys, &keys, &keys, &keys, &keys, &keys, &keys });

    const auto result = NotesFileReader::read (file);
    ASSERT_TRUE (result.error.isEmpty()) << result.error;
    ASSERT_EQ (result.notes.size(), 1024u);
    for (const auto& n : result.notes)
    {
        ASSERT_LE (n.pitchPoints.size(), 252u);
        ASSERT_GE (n.pitchPoints.size(), 200u) << "the swings are still drawn";
        EXPECT_DOUBLE_EQ (n.pitchPoints.front().pitch, 0.0);
        EXPECT_NEAR (n.pitchPoints.back().pitch, 2.0, 0.001) << "the last bend closes the curve";
        for (size_t i = 2; i + 1 < n.pitchPoints.size(); ++i)
            ASSERT_GE (n.pitchPoints[i].time - n.pitchPoints[i - 1].time, 1.0 / 250.0 - 1e-9);
    }
}

TEST (MidiFileTracks, ManyTempoChangesConvertAsTheLibraryDoes)
{
    // Tempo changes in two tracks (some at one tick, some at a note's tick), time signatures
    // among them, and notes between: every message gets the library's seconds.
    juce::MidiMessageSequence conductor, second, notes;
    for (int i = 0; i < 1500; ++i)
    {
        conductor.addEvent (juce::MidiMessage::tempoMetaEvent (300000 + (i * 7919) % 400000), i * 7.0);
        if (i % 5 == 0)
            conductor.addEvent (juce::MidiMessage::timeSignatureMetaEvent (3 + i % 2, 4), i * 7.0);
        if (i % 3 == 0)
            second.addEvent (juce::MidiMessage::tempoMetaEvent (400000 + i), i * 7.0 + (i % 2) * 3.0);
        notes.addEvent (on (1, 40 + i % 40), i * 7.0 + 1);
        notes.addEvent (off (1, 40 + i % 40), i * 7.0 + 3);
    }
    juce::MidiFile library;
    library.setTicksPerQuarterNote (96);
    for (const auto* t : { &conductor, &second, &notes })
        library.addTrack (*t);
    juce::MemoryOutputStream out;
    ASSERT_TRUE (library.writeTo (out, 1));
    const juce::MemoryBlock bytes = out.getMemoryBlock();

    juce::MidiFile expected;
    juce::MemoryInputStream in (bytes, false);
    ASSERT_TRUE (expected.readFrom (in));
    expected.convertTimestampTicksToSeconds();
    files::MidiFileTracks own;
    ASSERT_TRUE (files::MidiFileTracks::read (bytes, own));
    ASSERT_EQ ((int) own.tracks.size(), expected.getNumTracks());
    for (int t = 0; t < expected.getNumTracks(); ++t)
    {
        const auto& track = *expected.getTrack (t);
        ASSERT_EQ ((int) own.tracks[(size_t) t].size(), track.getNumEvents());
        for (int i = 0; i < track.getNumEvents(); ++i)
            ASSERT_EQ (own.tracks[(size_t) t][(size_t) i].getTimeStamp(), track.getEventTime (i)) << "track " << t << " event " << i;
    }
}

TEST (MidiFileTracks, UnansweredNoteOnsGetTheLibrarysNoteOffs)
{
    // Note-ons that never end, keys struck again with and without a note-off between, on two
    // channels and with controllers of the same number between: the note-offs the library adds
    // land where it puts them.
    juce::MidiMessageSequence track;
    for (int i = 0; i < 3000; ++i)
    {
        const int channel = 1 + i % 2, key = (i * 37) % 128;
        track.addEvent (on (channel, key), i * 2.0);
        if (i % 7 == 0)
            track.addEvent (juce::MidiMessage::controllerEvent (channel, key, 5), i * 2.0 + 1);
        if (i % 11 == 0)
            track.addEvent (off (channel, key), i * 2.0 + 1);
    }
    juce::MidiFile library;
    library.setTicksPerQuarterNote (480);
    library.addTrack (track);
    juce::MemoryOutputStream out;
    ASSERT_TRUE (library.writeTo (out, 1));
    const juce::MemoryBlock bytes = out.getMemoryBlock();

    juce::MidiFile expected;
    juce::MemoryInputStream in (bytes, false);
    ASSERT_TRUE (expected.readFrom (in));
    expected.convertTimestampTicksToSeconds();
    files::MidiFileTracks own;
    ASSERT_TRUE (files::MidiFileTracks::read (bytes, own));
    const auto& reference = *expected.getTrack (0);
    ASSERT_EQ ((int) own.tracks[0].size(), reference.getNumEvents());
    for (int i = 0; i < reference.getNumEvents(); ++i)
    {
        const auto& a = own.tracks[0][(size_t) i];
        const auto& b = reference.getEventPointer (i)->message;
        ASSERT_EQ (juce::String::toHexString (a.getRawData(), a.getRawDataSize()), juce::String::toHexString (b.getRawData(), b.getRawDataSize())) << i;
        ASSERT_EQ (a.getTimeStamp(), b.getTimeStamp()) << i;
    }
}
} // namespace glimmerkey::test

namespace glimmerkey::test
{
TEST (MidiFileImport, FilesThatMadeTheImportQuadraticAreReadInOnePass)
{
    // 128 keys held to the end on 21 tracks under thousands of bends (459 MB before the bends
    // were shared; no key is released, so each note ends with its track), and 9,000 tempo
    // changes (seconds worked out from every earlier change for every message before).
    const juce::File data (GK_TEST_DATA_DIR "/files");
    const auto held = NotesFileReader::read (data.getChildFile ("bends-over-held-keys.mid"));
    ASSERT_TRUE (held.error.isEmpty()) << held.error;
    EXPECT_EQ (held.notes.size(), 128u * 20); // every key of every track but the bends'
    for (const auto& n : held.notes)
    {
        EXPECT_TRUE (std::isfinite (n.lengthBeats) && n.lengthBeats > 0.0);
        EXPECT_LE (n.pitchPoints.size(), 252u);
    }

    const auto tempo = NotesFileReader::read (data.getChildFile ("many-tempo-changes.mid"));
    ASSERT_TRUE (tempo.error.isEmpty()) << tempo.error;
    ASSERT_FALSE (tempo.notes.empty());
    for (const auto& n : tempo.notes)
        EXPECT_TRUE (std::isfinite (n.startBeat) && n.startBeat >= 0.0);
}
} // namespace glimmerkey::test
