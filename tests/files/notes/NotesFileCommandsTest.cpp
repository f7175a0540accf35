#include "files/sketch/SketchFixture.h"

#include "files/midi/SmfBytes.h"
#include "files/midi/MidiExportFile.h"
#include "files/notes/NotesFileCommands.h"
#include "files/notes/NotesFileLimits.h"
#include "files/notes/NotesFileReader.h"
#include "processor/ProcessorSettings.h"
#include "support/OutsideFileBytes.h"

#include <functional>
#include <string>

#include <sys/stat.h>

using namespace glimmerkey;
using files::NotesFileCommands;

namespace
{
/** A one-track MIDI file with a tempo and two notes. */
void writeMidi (const juce::File& file, double bpm, int noteCount)
{
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent ((int) (60000000.0 / bpm)), 0.0);
    for (int i = 0; i < noteCount; ++i)
    {
        track.addEvent (juce::MidiMessage::noteOn (1, 60 + i, (juce::uint8) 90), 480.0 * i);
        track.addEvent (juce::MidiMessage::noteOff (1, 60 + i), 480.0 * i + 240.0);
    }
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (track);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (midi.writeTo (out));
}

/** Builds processors as the given host wrapper would, for the test's lifetime. */
struct WrapperScope
{
    explicit WrapperScope (juce::AudioProcessor::WrapperType type) : previous (juce::PluginHostType::jucePlugInClientCurrentWrapperType)
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
    }
    ~WrapperScope() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous; }
    juce::AudioProcessor::WrapperType previous;
};
} // namespace

using NotesCommands = testsupport::SketchFixture;

TEST_F (NotesCommands, ImportReplacesTheNotesAndOnlyAStandaloneAppTakesTheTempo)
{
    const auto file = this->file ("ninety.mid");
    writeMidi (file, 90.0, 3);

    const struct
    {
        const char* label;
        juce::AudioProcessor::WrapperType wrapper;
        double tempoAfter;
    } cases[] = { { "plug-in", juce::AudioProcessor::wrapperType_VST3, 120.0 },
                  { "stand-alone", juce::AudioProcessor::wrapperType_Standalone, 90.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        WrapperScope wrapper (c.wrapper);
        GlimmerkeyAudioProcessor p;
        testsupport::RecordingHost h;
        NotesFileCommands commands { p, p, prefs::Preferences::instance(), choosers, h };
        p.getMainSequence().addNote ({});
        choosers.answers.push_back (file);
        commands.importNotesFile();
        EXPECT_EQ (choosers.asked.back().title, "Import MIDI / MPE File");
        EXPECT_EQ (choosers.asked.back().patterns, "*.mid;*.midi;*.mpe");
        EXPECT_EQ (p.getMainSequence().noteCount(), 3);
        EXPECT_TRUE (p.getMainSequence().canUndo());
        EXPECT_NEAR (p.processorSettings().tempoBpm.load(), c.tempoAfter, 0.001);
    }

    // A file without notes changes nothing and says so.
    const auto empty = this->file ("empty.mid");
    writeMidi (empty, 90.0, 0);
    NotesFileCommands commands { processor, processor, prefs::Preferences::instance(), choosers, host };
    addNotes (2);
    const auto version = main().version();
    EXPECT_FALSE (commands.importNotesFromFile (empty));
    EXPECT_EQ (main().version(), version);
    EXPECT_EQ (host.boxes, juce::StringArray ("info|Import|No notes found in: empty.mid"));
}

TEST_F (NotesCommands, ExportAsksForAFileAndWritesAMidiFileThere)
{
    NotesFileCommands commands { processor, processor, prefs::Preferences::instance(), choosers, host };
    addNotes (2);
    files::MidiExportOptions options;
    options.format = files::MidiExportOptions::mpe;

    choosers.answers.push_back (file ("song.midi"));
    commands.exportMidiFile (options);
    EXPECT_EQ (choosers.asked.back().title, "Export MIDI File (MPE)");
    EXPECT_TRUE (choosers.asked.back().forSaving); // the chooser asks before replacing a file
    ASSERT_TRUE (file ("song.mid").existsAsFile());
    juce::FileInputStream in (file ("song.mid"));
    juce::MidiFile read;
    ASSERT_TRUE (read.readFrom (in));
    int noteOns = 0;
    for (int t = 0; t < read.getNumTracks(); ++t)
        for (const auto* e : *read.getTrack (t))
            noteOns += e->message.isNoteOn() ? 1 : 0;
    EXPECT_EQ (noteOns, 2);

    // A folder that cannot hold it.
    const auto blocker = file ("plainfile");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    EXPECT_FALSE (commands.exportMidiToFile (blocker.getChildFile ("x.mid"), options));
    EXPECT_EQ (host.boxes, juce::StringArray ("warning|Export MIDI|Glimmerkey could not save the MIDI file. Check the folder permissions and free space."));
}

TEST_F (NotesCommands, DragOutFilesLiveInAPrivateFolderAndOldOnesAreCleared)
{
    addNotes (2);
    files::MidiExportOptions options;
    const auto first = NotesFileCommands::writeDragOutFile (main().copyNotes(), {}, options);
    ASSERT_TRUE (first.existsAsFile());
    EXPECT_TRUE (first.getFileName().startsWith ("Glimmerkey_export_"));
    EXPECT_EQ (first.getParentDirectory(), platform::AppFolders::privateTemporary());

    struct stat info {};
    ASSERT_EQ (::stat (first.getParentDirectory().getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0700u);

    ASSERT_TRUE (first.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::days (8)));
    const auto second = NotesFileCommands::writeDragOutFile (main().copyNotes(), {}, options);
    EXPECT_FALSE (first.exists());
    EXPECT_TRUE (second.existsAsFile());

    EXPECT_EQ (NotesFileCommands::writeDragOutFile ({}, {}, options), juce::File());
}

namespace
{
void writeMpe (const juce::File& file, int notes, const std::string& note = "{}")
{
    test::outside::written (file, test::outside::mpeNotes (notes, note));
}

void writeRunningStatusMidi (const juce::File& file, int notes)
{
    test::outside::written (file, test::outside::runningStatusMidi (notes));
}

using test::outside::noteWithPitchPoints;
} // namespace

// The notes files a user imports or merges hold at most what a drop on the roll takes: a file of
// more notes (350,000 empty ones fit in a megabyte) took seconds and gigabytes, and a larger one
// ended the app. It is refused whole, with why, and the sketch stays as it was.
TEST_F (NotesCommands, ImportAndMergeRefuseAFileOverTheLimitsAndSayWhy)
{
    const auto limit = files::NotesFileLimits::maxNotes;
    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> write;
        juce::String reason;
    };
    const Case cases[] = {
        { "notes.mpe", [&] (const juce::File& f) { writeMpe (f, limit + 1); }, files::NotesFileLimits::tooManyNotes() },
        { "notes.mid", [&] (const juce::File& f) { writeRunningStatusMidi (f, limit + 1); }, files::NotesFileLimits::tooManyNotes() },
        // One note, and more objects than any file of the notes allowed: refused before the JSON is parsed.
        { "points.mpe", [] (const juce::File& f) { writeMpe (f, 1, noteWithPitchPoints (files::NotesFileLimits::maxJsonContainers, "{}")); },
          files::NotesFileLimits::tooManyParts() },
        { "large.mid", [] (const juce::File& f) { ASSERT_TRUE (f.replaceWithData (juce::MemoryBlock ((size_t) files::NotesFileLimits::maxFileBytes + 1, true).getData(), (size_t) files::NotesFileLimits::maxFileBytes + 1)); },
          "The file is larger than 16 MB, too large to be a notes file; nothing was read." },
        // The library's object takes each key after a search through those it has: 100,000 took
        // seconds, 1,000,000 more than half a minute.
        { "keys.mpe", [] (const juce::File& f) { test::outside::written (f, test::outside::jsonObjectWithKeys (100000, "\"notes\":[{}]")); },
          "The file is not a readable MPE sketch file: one object holds more than 4,096 names." },
    };
    NotesFileCommands notes { processor, processor, prefs::Preferences::instance(), choosers, host };
    addNotes (2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto f = file (c.name);
        c.write (f);
        const auto version = main().version();
        host.boxes.clear();
        EXPECT_FALSE (notes.importNotesFromFile (f));
        commands.mergeNotesFromFile (f);
        EXPECT_EQ (main().version(), version);
        EXPECT_EQ (main().noteCount(), 2);
        EXPECT_EQ (host.boxes, juce::StringArray ("info|Import|" + c.reason, "info|Merge|" + c.reason));
        f.deleteFile();
    }

    // As many as the limit are read.
    const auto most = file ("most.mid");
    writeRunningStatusMidi (most, limit);
    const auto read = files::NotesFileReader::read (most);
    EXPECT_EQ ((int) read.notes.size(), limit);
    EXPECT_FALSE (read.overLimit);
}

// Valid files were refused as damaged, and the box said "No notes found": two bytes after the
// last track, a chunk of another kind after the tracks or between them. A note still held when
// its track ended was dropped without a word.
TEST_F (NotesCommands, ImportAndMergeTakeValidFilesWholeAndSayWhyADamagedOneIsRefused)
{
    const std::vector<juce::uint8> twoNotes { 0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0x90, 64, 100, 0x60, 0x80, 64, 0, 0x00, 0xff, 0x2f, 0x00 };
    // 60 for a beat; then 64 and 67 from beat 1, 64 ending at beat 2; a pedal up at beat 4 ends the track.
    const std::vector<juce::uint8> heldAtEnd { 0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0x90, 64, 100, 0x00, 0x90, 67, 100,
                                               0x60, 0x80, 64, 0, 0x81, 0x40, 0xb0, 0x40, 0, 0x00, 0xff, 0x2f, 0x00 };
    const std::vector<juce::uint8> otherChunk { 'X', 'F', 'K', 'M', 0, 0, 0, 4, 1, 2, 3, 4 };
    struct Case
    {
        const char* name;
        test::SmfBytes file;
        int notes;            ///< 0: refused
        const char* refusal;  ///< what the box says then
    };
    Case cases[] = {
        { "two bytes after the last track", {}, 2, "" },
        { "a chunk of another kind after the tracks", {}, 4, "" },
        { "a chunk of another kind between the tracks", {}, 4, "" },
        { "a note still held at the end of its track", {}, 3, "" },
        { "a track cut short", {}, 0, "The MIDI file is damaged: it is cut short or a track's length is wrong." },
        { "fewer tracks than the header says", {}, 0, "The MIDI file is damaged: it is cut short or a track's length is wrong." },
    };
    cases[0].file.header (1, 96, 0).track (twoNotes).append ({ 0x0d, 0x0a });
    cases[1].file.header (2, 96).track (twoNotes).track (twoNotes).append (otherChunk);
    cases[2].file.header (2, 96).track (twoNotes).append (otherChunk).track (twoNotes);
    cases[3].file.header (1, 96, 0).track (heldAtEnd);
    cases[4].file.header (1, 96, 0).track (twoNotes, 8);
    cases[5].file.header (3, 96).track (twoNotes).track (twoNotes).append (otherChunk);

    NotesFileCommands notes { processor, processor, prefs::Preferences::instance(), choosers, host };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto f = file ("file.mid");
        ASSERT_TRUE (c.file.writeTo (f));
        main().clearNotes();
        host.boxes.clear();
        EXPECT_EQ (notes.importNotesFromFile (f), c.notes > 0);
        EXPECT_EQ (main().noteCount(), c.notes);
        if (c.notes == 0)
            EXPECT_EQ (host.boxes, juce::StringArray (juce::String ("info|Import|") + c.refusal));
        else
            EXPECT_TRUE (host.boxes.isEmpty()) << host.boxes.joinIntoString ("; ");
        main().clearNotes();
        commands.mergeNotesFromFile (f);
        EXPECT_EQ (main().noteCount(), c.notes);
    }

    // The held note lasts from where it starts to where its track ends.
    ASSERT_TRUE (cases[3].file.writeTo (file ("held.mid")));
    main().clearNotes();
    ASSERT_TRUE (notes.importNotesFromFile (file ("held.mid")));
    bool found = false;
    for (const auto& n : main().copyNotes())
        if (n.noteNumber == 67)
        {
            found = true;
            EXPECT_DOUBLE_EQ (n.startBeat, 1.0);
            EXPECT_DOUBLE_EQ (n.lengthBeats, 3.0);
        }
    EXPECT_TRUE (found);
}

// A curve keeps as many points as a sketch file's reader keeps, and the import says that the rest
// was cut (a 4 MB file of one note's points took 2.9 s and 360 MB).
TEST_F (NotesCommands, ACurvePastItsPointsIsCutShortWithAWarning)
{
    const auto f = file ("bent.mpe");
    const int cap = files::NotesFileLimits::maxCurvePoints;
    writeMpe (f, 1, noteWithPitchPoints (cap + 10, "{}"));
    NotesFileCommands notes { processor, processor, prefs::Preferences::instance(), choosers, host };
    ASSERT_TRUE (notes.importNotesFromFile (f));
    ASSERT_EQ (main().noteCount(), 1);
    EXPECT_EQ ((int) main().copyNotes().front().pitchPoints.size(), cap);
    EXPECT_EQ (host.boxes, juce::StringArray ("info|Import|Curves past " + juce::String (cap) + " points were cut short."));

    writeMpe (f, 1, noteWithPitchPoints (cap, "{}"));
    host.boxes.clear();
    commands.mergeNotesFromFile (f);
    EXPECT_EQ (main().noteCount(), 2);
    EXPECT_TRUE (host.boxes.isEmpty()) << "a whole curve says nothing";
}

