/*
 * Feeds small JSON and MIDI files, written into a temporary folder, to the note list readers and
 * checks the notes, warnings and errors that come back. An unusable document gives an error text
 * and no notes, while single odd values are clamped, defaulted or skipped. Starts are counted from
 * the earliest note, so the expected beats are differences, not positions in the file. Several
 * MIDI cases go through two readers, one for plain note lists and one for dropped files, which
 * also counts expressive notes.
 */
#include "files/notes/NoteListReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <string>

#include <unistd.h>

namespace glimmerkey::test
{
using files::NoteListLimits;
using files::NoteListRead;

namespace
{
// The fixed file name matters, as some of the expected error texts quote it. The write is checked
// with EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
NoteListRead readJson (const TempFolder& folder, const juce::String& text)
{
    const auto file = folder / "drop.mpe";
    EXPECT_TRUE (file.replaceWithText (text));
    return files::readNoteFile (file);
}

/** A one-track MIDI file of the events (times in ticks at 480 a quarter). */
juce::File writeMidi (const TempFolder& folder, const juce::String& name, const std::vector<juce::MidiMessage>& events)
{
    juce::MidiMessageSequence track;
    for (const auto& e : events)
        track.addEvent (e);
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (track);
    const auto file = folder / name;
    // JUCE opens an existing file for appending, so the position is set to 0 and the old content
    // cut off before writing. The stream closes on return, before a reader opens the file.
    juce::FileOutputStream out (file);
    out.setPosition (0);
    out.truncate();
    EXPECT_TRUE (midi.writeTo (out));
    return file;
}

juce::MidiMessage at (juce::MidiMessage m, double ticks)
{
    m.setTimeStamp (ticks);
    return m;
}
} // namespace

TEST (NoteListReader, JsonNoteListsKeepTheListedFieldsStartingAtZero)
{
    TempFolder folder;
    // The starts 4 and 6 become 0 and 2. `releaseVelocity`, `ghosted` and `pressurePoints` are
    // there to be ignored; the number, the empty array and the text between the notes are there to
    // be skipped.
    const auto read = readJson (folder, R"({"format": "Glimmerkey-MPE", "loopEndBeat": 8, "notes": [
        {"noteNumber": 62, "startBeat": 4, "lengthBeats": 2, "velocity": 90, "releaseVelocity": 30, "ghosted": true,
         "pressurePoints": [{"t": 0, "v": 0.2}],
         "pitchPoints": [{"time": 0.8, "pitchOffset": 2, "handleOutX": 0.1, "handlesBroken": true}, {"time": 0.2, "pitchOffset": -1}]},
        7, [], "x",
        {"startBeat": 6, "noteNumber": "64 semis"}]})");
    ASSERT_TRUE (read.error.isEmpty()) << read.error;
    ASSERT_EQ (read.notes.size(), 2u) << "elements that are not objects are skipped";
    const auto& a = read.notes[0];
    EXPECT_EQ (a.noteNumber, 62);
    EXPECT_DOUBLE_EQ (a.startBeat, 0.0);
    EXPECT_DOUBLE_EQ (a.lengthBeats, 2.0);
    EXPECT_EQ (a.velocity, 90);
    // Comparing with a default note keeps this test valid when the model's defaults change.
    const model::NoteData fresh;
    EXPECT_EQ (a.releaseVelocity, fresh.releaseVelocity) << "only the listed fields are read";
    EXPECT_FALSE (a.ghosted);
    EXPECT_TRUE (a.pressurePoints.empty());
    ASSERT_EQ (a.pitchPoints.size(), 2u);
    // The text gives 0.8 before 0.2; the handle and the broken flag must travel with their point
    // to index 1.
    EXPECT_DOUBLE_EQ (a.pitchPoints[0].time, 0.2) << "points are put in time order";
    EXPECT_DOUBLE_EQ (a.pitchPoints[1].pitch, 2.0);
    EXPECT_DOUBLE_EQ (a.pitchPoints[1].handleOutX, 0.1);
    EXPECT_TRUE (a.pitchPoints[1].broken);

    const auto& b = read.notes[1];
    EXPECT_DOUBLE_EQ (b.startBeat, 2.0);
    EXPECT_EQ (b.noteNumber, 64) << "a text's leading integer";
    EXPECT_EQ (b.velocity, fresh.velocity);
    EXPECT_DOUBLE_EQ (b.lengthBeats, 0.25) << "a note without a length gets the short length, not 0";
}

TEST (NoteListReader, HostileJsonValuesAreTamedAndBadDocumentsSayWhy)
{
    TempFolder folder;
    // Values out of range are pulled to the nearest limit: key and velocity 300 to 127, time 7 to
    // 1, pitch 1e9 to 128. The note at 1e308 is dropped instead, and the warning tells of it.
    const auto tamed = readJson (folder, R"({"notes": [{"noteNumber": 300, "velocity": 300, "startBeat": -5, "lengthBeats": 1e300,
        "pitchPoints": [{"time": 7, "pitchOffset": 1e9}]}, {"noteNumber": -4, "velocity": -2, "startBeat": 1e308}]})");
    ASSERT_EQ (tamed.notes.size(), 1u) << "a note beyond the import's reach is left out";
    EXPECT_TRUE (tamed.warning.contains ("left out")) << tamed.warning;
    EXPECT_EQ (tamed.notes[0].noteNumber, 127);
    EXPECT_EQ (tamed.notes[0].velocity, 127);
    EXPECT_DOUBLE_EQ (tamed.notes[0].pitchPoints[0].time, 1.0);
    EXPECT_DOUBLE_EQ (tamed.notes[0].pitchPoints[0].pitch, 128.0);

    struct Case
    {
        const char* text;
        const char* error;
    };
    // Well-formed text without a filled `notes` array counts as having no notes. Text that is
    // empty, breaks off or has an array at the top counts as unreadable.
    const Case cases[] = {
        { R"({"notes": []})", "No notes found in: drop.mpe" },
        { R"({"notes": 4})", "No notes found in: drop.mpe" },
        { R"({"other": [{}]})", "No notes found in: drop.mpe" },
        { R"([{"notes": [{}]}])", "The file is not a readable note list." },
        { R"({"notes": [{"noteNumber": 60},)", "The file is not a readable note list." },
        { "", "The file is not a readable note list." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto read = readJson (folder, c.text);
        EXPECT_TRUE (read.notes.empty());
        EXPECT_EQ (read.error, c.error);
    }
    EXPECT_EQ (files::readNoteFile (folder / "missing.mpe").error, "The file could not be found.");
}

TEST (NoteListReader, FilesPastTheCapsAreRefusedWhole)
{
    TempFolder folder;
    std::string many ("{\"notes\": [{}");
    // One `{}` is already there, so the loop brings the count to one past the cap; empty objects
    // count as notes too.
    for (int i = 0; i < NoteListLimits::maxNotes; ++i)
        many += ",{}";
    many += "]}";
    const auto count = readJson (folder, juce::String (many));
    EXPECT_TRUE (count.notes.empty());
    EXPECT_TRUE (count.error.contains ("more than 100000 notes")) << count.error;

    // A huge sparse file is refused by its size, before anything is read.
    for (const char* name : { "huge.mpe", "huge.mid" })
    {
        SCOPED_TRACE (name);
        const auto file = folder / name;
        ASSERT_TRUE (file.create().wasOk());
        // Growing a file with truncate writes no data, so 1 GiB takes next to no disk space. The
        // cast binds before the shift, which is therefore done in `off_t`.
        ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), (off_t) 1 << 30), 0);
        const auto read = juce::String (name).endsWith (".mid") ? files::readMidiNoteList (file) : files::readNoteFile (file);
        EXPECT_TRUE (read.notes.empty());
        EXPECT_TRUE (read.error.contains ("too large")) << read.error;
    }

    std::vector<juce::MidiMessage> events;
    // The `<=` gives one note-on more than the cap, and both readers must then return no notes at
    // all, not the first part of the list.
    for (int i = 0; i <= NoteListLimits::maxNotes; ++i)
        events.push_back (at (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), i * 4.0));
    const auto file = writeMidi (folder, "many.mid", events);
    for (const auto& read : { files::readMidiNoteList (file), files::readMidiFileForDrop (file) })
    {
        EXPECT_TRUE (read.notes.empty());
        EXPECT_TRUE (read.error.contains ("more than 100000 notes")) << read.error;
    }
}

TEST (NoteListReader, MidiNotesPairLastInFirstOutAtTheFirstTempo)
{
    TempFolder folder;
    using M = juce::MidiMessage;
    // A note-on with velocity 0 acts as a note-off, which is what ends key 62 on the very tick it
    // starts.
    const auto file = writeMidi (folder, "pairs.mid", {
        at (M::tempoMetaEvent (1000000), 0),         // 60 beats per minute
        at (M::noteOn (1, 60, (juce::uint8) 80), 960), // beat 2
        at (M::noteOn (2, 60, (juce::uint8) 70), 960), // another channel: its own key
        at (M::noteOff (2, 60), 1440),
        at (M::noteOn (1, 62, (juce::uint8) 50), 1920),
        at (M::noteOn (1, 62, (juce::uint8) 0), 1920), // ended at once: a short note
        at (M::tempoMetaEvent (500000), 2400),        // a later tempo change moves the seconds only
        at (M::noteOff (1, 60), 2880),
        at (M::noteOn (1, 64, (juce::uint8) 100), 3000), // never ended: dropped
    });
    const auto read = files::readMidiNoteList (file);
    ASSERT_TRUE (read.error.isEmpty()) << read.error;
    ASSERT_EQ (read.notes.size(), 3u);
    // In the order of their note-offs, starts counted from the earliest (beat 2).
    EXPECT_EQ (read.notes[0].noteNumber, 60);
    EXPECT_DOUBLE_EQ (read.notes[0].startBeat, 0.0);
    EXPECT_DOUBLE_EQ (read.notes[0].lengthBeats, 1.0);
    EXPECT_EQ (read.notes[0].velocity, 70);
    // Tick 1920 is beat 4, less the 2 beats of the earliest start; the length of 0 becomes 0.25.
    EXPECT_EQ (read.notes[1].noteNumber, 62);
    EXPECT_DOUBLE_EQ (read.notes[1].startBeat, 2.0);
    EXPECT_DOUBLE_EQ (read.notes[1].lengthBeats, 0.25);
    // This note runs from tick 960 to 2880. The tempo change at tick 2400 lies at 5 s, and the 480
    // ticks after it take 0.5 s, so the end is at 5.5 s. The start is at 2 s, and 3.5 s at 60
    // beats a minute make 3.5 beats, where the ticks alone would give 4.
    EXPECT_EQ (read.notes[2].velocity, 80);
    // Beat 5 of the file's ticks lies at 1 s + 0.5 s after beat 4 = 5 s, read at 60 per minute.
    EXPECT_DOUBLE_EQ (read.notes[2].startBeat + read.notes[2].lengthBeats, 3.0 + 0.5);

    const auto overlap = writeMidi (folder, "overlap.mid", {
        at (M::noteOn (1, 60, (juce::uint8) 10), 0),
        at (M::noteOn (1, 60, (juce::uint8) 20), 480),
        at (M::noteOff (1, 60), 960),
        at (M::noteOff (1, 60), 1440),
    });
    const auto stacked = files::readMidiNoteList (overlap);
    ASSERT_FALSE (stacked.notes.empty());
    EXPECT_EQ (stacked.notes.back().velocity, 20) << "the later note-on is closed first";
    // Tick 480 is one beat after the first note-on at tick 0.
    EXPECT_DOUBLE_EQ (stacked.notes.back().startBeat, 1.0);

    const auto garbage = folder / "garbage.mid";
    ASSERT_TRUE (garbage.replaceWithText ("not a midi file at all"));
    for (const auto& bad : { files::readMidiNoteList (garbage), files::readMidiFileForDrop (garbage) })
    {
        EXPECT_TRUE (bad.notes.empty());
        EXPECT_EQ (bad.error, "This is not a MIDI file.");
    }
}

TEST (NoteListReader, TheDropReadsMidiExpressionAndCountsIt)
{
    TempFolder folder;
    using M = juce::MidiMessage;
    // The wheel moves at tick 2000, while key 60 is held on channel 2, and 12000 lies above the
    // centre of 8192. Key 67 sounds on channel 3 and sees no bend, hence one expressive note out
    // of two.
    const auto file = writeMidi (folder, "bent.mid", {
        at (M::noteOn (2, 60, (juce::uint8) 90), 1920),
        at (M::pitchWheel (2, 12000), 2000),
        at (M::noteOff (2, 60), 2400),
        at (M::noteOn (3, 67, (juce::uint8) 90), 2400),
        at (M::noteOff (3, 67), 2880),
    });
    const auto read = files::readMidiFileForDrop (file);
    ASSERT_TRUE (read.error.isEmpty()) << read.error;
    ASSERT_EQ (read.notes.size(), 2u);
    EXPECT_EQ (read.expressiveNotes, 1);
    // The events announce no bend range, so the test asks only that a positive one is reported.
    EXPECT_GT (read.bendRange, 0.0);
    // Searching for the smallest start leaves the order of the notes open.
    double earliest = 1e9;
    for (const auto& n : read.notes)
        earliest = std::min (earliest, n.startBeat);
    EXPECT_DOUBLE_EQ (earliest, 0.0);
}

TEST (NoteListReader, ANoteEventPastKey127InADamagedFileIsSkipped)
{
    // Found by the fuzz program: a damaged track whose parsing gives a note event a data byte past
    // 127 once indexed the pending notes past their end.
    TempFolder folder;
    juce::MemoryOutputStream bytes;
    // An ASSERT, since without these bytes the checks below would say nothing about the damaged
    // track.
    ASSERT_TRUE (juce::Base64::convertFromBase64 (bytes, "TVRoZAAAAAYAAQACAeBNVHJrAAAAKQDkUQMJJ8AAkTxaeOEwV4FwkkBQgXBAPIEAkkBVAAAAAAEAf/zVaY+cTVRyawAAAA0AkTwyh2CBPEAA/y8A"));
    const auto file = folder / "damaged.mid";
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getDataSize()));
    for (const auto& read : { files::readMidiNoteList (file), files::readMidiFileForDrop (file) })
    {
        // Either outcome will do, notes or an error, but not both and not neither.
        EXPECT_EQ (read.notes.empty(), read.error.isNotEmpty());
        for (const auto& n : read.notes)
            EXPECT_TRUE (n.noteNumber >= 0 && n.noteNumber <= 127);
    }
}

} // namespace glimmerkey::test
