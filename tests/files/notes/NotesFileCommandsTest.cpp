#include "files/sketch/SketchFixture.h"

#include "files/midi/MidiExportFile.h"
#include "files/notes/NotesFileCommands.h"
#include "processor/ProcessorSettings.h"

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
