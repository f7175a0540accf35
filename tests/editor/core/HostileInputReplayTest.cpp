// Replays a folder of hostile files through the paths a user takes with them, each file and path in
// a process of its own (forked, one after the other, from a server that has only just started), and
// prints what each path said, its time and its peak memory:
//   gk_editor_tests --gtest_filter='HostileInputReplay.*'
// The folder is the tests' own tests/data/hostile (every file that has broken a reader so far);
// GK_HOSTILE_INPUTS=<folder> replays another. GK_HOSTILE_LARGE=1 also writes the large reproducers
// (too large to keep) into a scratch folder and replays them. Every path must end normally within a
// minute. Figures from a sanitizer build are upper bounds (its allocator and checks add to both).
#include "dialogs/chop/ChopRhythms.h"
#include "editor/bench/EditorBench.h"
#include "files/gif/GifAnimationDecoder.h"
#include "files/notes/NoteListReader.h"
#include "files/notes/NotesFileCommands.h"
#include "files/picture/PictureReader.h"
#include "files/picture/SvgPicture.h"
#include "files/sketch/FileCommandHost.h"
#include "files/sketch/SketchFileCommands.h"
#include "hosting/scanner/ScanFiles.h"
#include "hosting/scanner/ScanResultsCache.h"
#include "instruments/BuiltInSampler.h"
#include "instruments/SoundFontPlayer.h"
#include "instruments/synth/WavetableFileReader.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/paint/PlayheadPicture.h"
#include "pianoroll/scan/ScanJobResults.h"
#include "pianoroll/stamps/StampFile.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "platform/AppFolders.h"
#include "platform/FileChooserPresenter.h"
#include "platform/JobRegistry.h"
#include "prefs/Preferences.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "spectral/SpectralAnalyzer.h"
#include "support/MessagePump.h"
#include "support/OutsideFileBytes.h"
#include "support/TempFolder.h"
#include "theory/CustomTunings.h"
#include "views/voice/TakeDragRow.h"
#include "views/voice/presets/VoicePresetFile.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/profile/CalibrationStatus.h"
#include "voice/profile/VoiceProfileApplier.h"
#include "voice/profile/VoiceProfileStore.h"
#include "voice/recorder/AudioFileSource.h"
#include "voice/recorder/InputRecorder.h"
#include "voice/triggers/TriggerSample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace glimmerkey;

// Named: the audio-file test beside it has readers of the same names, and the two may share a
// unity batch.
namespace hostile_replay
{
/** What the file commands show, kept as the outcome. */
struct ReplayHost : files::FileCommandHost
{
    juce::String said;
    void showWarningBox (const juce::String& title, const juce::String& text) override { said << title << ": " << text << " "; }
    void showInfoBox (const juce::String& title, const juce::String& text) override { said << title << ": " << text << " "; }
    void showToast (const juce::String& text, int) override { said << text << " "; }
    void showSketchOpenDialog (const juce::String&, OpenChoiceHandler handler) override
    {
        OpenChoice everything;
        everything.choice = 1;
        handler (everything);
    }
};

/** A figure of /proc/self/status in kilobytes ("VmRSS", "VmHWM"). */
long statusKilobytes (const char* key)
{
    juce::StringArray lines;
    juce::File ("/proc/self/status").readLines (lines);
    for (const auto& line : lines)
        if (line.startsWith (juce::String (key) + ":"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
    return 0;
}

/** The time and the rise of peak memory from where a path begins what the user does (after what
    was already open before it: the processor, the sampler). */
struct Measure
{
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    long rssBefore = 0;

    void begin()
    {
        // The peak starts again from what the process holds now (Linux: 5 resets it).
        if (auto* refs = std::fopen ("/proc/self/clear_refs", "w"))
        {
            std::fputs ("5", refs);
            std::fclose (refs);
        }
        rssBefore = statusKilobytes ("VmRSS");
        start = std::chrono::steady_clock::now();
    }
    double seconds() const { return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count(); }
    long addedKilobytes() const { return std::max (0L, statusKilobytes ("VmHWM") - rssBefore); }
};

juce::String audioOutcome (bool taken, const juce::String& said)
{
    return (taken ? "read" : "refused") + (said.isNotEmpty() ? ": " + said : juce::String());
}

using Path = std::function<juce::String (const juce::File&, Measure&)>;

juce::String importNotes (const juce::File& file, Measure& measure)
{
    GlimmerkeyAudioProcessor processor;
    ReplayHost host;
    platform::FileChooserPresenter choosers;
    files::NotesFileCommands commands { processor, processor, prefs::Preferences::instance(), choosers, host };
    measure.begin();
    const bool taken = commands.importNotesFromFile (file);
    return juce::String (taken ? "imported " + juce::String (processor.getMainSequence().noteCount()) + " notes " : "") + host.said;
}

juce::String mergeNotes (const juce::File& file, Measure& measure)
{
    GlimmerkeyAudioProcessor processor;
    ReplayHost host;
    platform::FileChooserPresenter choosers;
    platform::JobRegistry jobs;
    files::SketchFileCommands commands { processor, prefs::Preferences::instance(), choosers, host, jobs };
    measure.begin();
    commands.mergeNotesFromFile (file);
    return "merged " + juce::String (processor.getMainSequence().noteCount()) + " notes " + host.said;
}

juce::String dropNotes (const juce::File& file, Measure& measure)
{
    measure.begin();
    const auto read = file.hasFileExtension ("mpe") ? files::readNoteFile (file) : files::readMidiFileForDrop (file);
    return juce::String ((int) read.notes.size()) + " notes " + read.error + read.warning;
}

juce::String chopRhythms (const juce::File& file, Measure& measure)
{
    test::TempFolder folder;
    file.copyFileTo (folder / file.getFileName());
    measure.begin();
    return juce::String ((int) dialogs::loadChopRhythmFolder (folder.get()).size()) + " rhythms";
}

juce::String samplerZone (const juce::File& file, Measure& measure)
{
    BuiltInSampler sampler;
    sampler.prepare (44100.0, 512);
    measure.begin();
    juce::String error;
    if (! sampler.loadSample (file, &error))
        return audioOutcome (false, error);
    // A second of a held key, as a render plays it.
    juce::AudioBuffer<float> audio (2, 512);
    bool finite = true;
    for (int block = 0; block < 87; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        audio.clear();
        sampler.renderBlock (audio, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                finite = finite && std::isfinite (audio.getSample (c, i));
    }
    return audioOutcome (true, finite ? "finite render" : "NOT FINITE");
}

juce::String wavetable (const juce::File& file, Measure& measure)
{
    measure.begin();
    const auto table = instruments::WavetableFileReader::read (file);
    return audioOutcome (table.error.isEmpty(), table.error);
}

juce::String triggerPad (const juce::File& file, Measure& measure)
{
    measure.begin();
    return audioOutcome (voice::loadTriggerSampleFile (file.getFullPathName(), 48000.0).has_value(), {});
}

juce::String voiceInput (const juce::File& file, Measure& measure)
{
    voice::AudioFileSource source;
    measure.begin();
    juce::String error;
    const bool taken = source.decode (file, 48000.0, error);
    return audioOutcome (taken, error);
}

juce::String takeRow (const juce::File& file, Measure& measure)
{
    measure.begin();
    return audioOutcome (! views::TakeDragRow::buildOverview (file).empty(), {});
}

juce::String scanOverview (const juce::File& file, Measure& measure)
{
    measure.begin();
    const auto overview = pianoroll::deferred::computeFileOverview (file);
    return audioOutcome (overview.durationSeconds > 0.0, overview.problem.isNotEmpty() ? overview.problem
                                                                                    : juce::String (overview.durationSeconds, 1) + " s");
}

juce::String scanLayer (const juce::File& file, Measure& measure)
{
    spectral::SpectralAnalyzer analyzer;
    measure.begin();
    analyzer.spectralAnalysisStart (file.getFullPathName(), 120.0, 0.0);
    while (analyzer.isAnalysing())
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    return audioOutcome (analyzer.hasAnalysisSnapshot(), analyzer.failureMessage());
}

juce::String soundFont (const juce::File& file, Measure& measure)
{
    SoundFontPlayer player;
    player.prepare (44100.0, 256);
    measure.begin();
    juce::String error;
    if (! player.loadFile (file, &error))
        return "refused: " + error;
    // Keys up to the top, held for a second.
    juce::AudioBuffer<float> audio (2, 256);
    for (int block = 0; block < 172; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            for (const int key : { 60, 96, 110, 127 })
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
        player.renderBlock (audio, midi);
    }
    return "played";
}

juce::String picture (const juce::File& file, Measure& measure)
{
    measure.begin();
    const auto read = files::readPictureFile (file);
    if (! read.ok())
        return "refused: " + read.problem;
    read.image.rescaled (16, 16);
    return "read " + juce::String (read.image.getWidth()) + " x " + juce::String (read.image.getHeight());
}

juce::String animatedGif (const juce::File& file, Measure& measure)
{
    measure.begin();
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    std::vector<files::GifFrame> frames;
    files::decodeGifAnimation (bytes.getData(), bytes.getSize(), frames);
    return juce::String ((int) frames.size()) + " frames";
}

juce::String svgPicture (const juce::File& file, Measure& measure)
{
    measure.begin();
    auto read = files::readSvgPicture (file.loadFileAsString());
    if (read.drawable == nullptr)
        return "refused: " + read.problem;
    juce::Image image (juce::Image::ARGB, 48, 32, true);
    juce::Graphics g (image);
    read.drawable->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    return "drawn";
}

/** The Design panel's playhead picture: read, then painted as the roll paints it at its largest. */
juce::String playheadPicture (const juce::File& file, Measure& measure)
{
    measure.begin();
    pianoroll::PlayheadPicture picture;
    if (! picture.loadFromFile (file))
        return "refused: " + picture.problem();
    juce::Image image (juce::Image::ARGB, 300, 300, true);
    juce::Graphics g (image);
    picture.draw (g, { 10.0f, 10.0f, 256.0f, 256.0f }, true, juce::Colours::white, 1.0f);
    return "painted " + juce::String (picture.lastRenderSize().x) + " x " + juce::String (picture.lastRenderSize().y);
}

/** The Tuning Snap's import of a Scala scale or keyboard map, in the window. */
juce::String tuningSnapImport (const juce::File& file, Measure& measure)
{
    test::EditorBench bench;
    measure.begin();
    pianoroll::tuningactions::importTuningFile (bench.views().roll.context(), file);
    return "said: " + bench.views().roll.currentToast();
}

juce::String scalaImport (const juce::File& file, Measure& measure)
{
    test::TempFolder root;
    platform::AppFolders::overrideRootForTesting (root.get());
    measure.begin();
    const auto imported = theory::importScalaFile (file);
    platform::AppFolders::overrideRootForTesting ({});
    return imported.ok ? "imported as " + juce::String (imported.definition.name.length()) + " characters"
                       : "refused: " + imported.message;
}

juce::String openSketch (const juce::File& file, Measure& measure)
{
    GlimmerkeyAudioProcessor processor;
    ReplayHost host;
    platform::FileChooserPresenter choosers;
    platform::JobRegistry jobs;
    files::SketchFileCommands commands { processor, prefs::Preferences::instance(), choosers, host, jobs };
    measure.begin();
    commands.openSketchFile (file);
    // The sketch's sampler sample and SoundFont load from posted messages, as the window runs them.
    test::runPostedMessages();
    return juce::String (processor.getMainSequence().noteCount()) + " notes " + host.said
           + (processor.builtInSampler().hasSample() ? "sampler sample loaded " : "");
}

juce::String voicePreset (const juce::File& file, Measure& measure)
{
    voice::VoiceEngineSettings engine;
    voice::InputRecorder recorder;
    views::VoiceEditorState state;
    views::VoicePresetTargets targets { engine, recorder, state, {} };
    measure.begin();
    const auto read = views::VoicePresetFile::readFile (file, targets);
    return read.ok ? juce::String ("read") : "refused";
}

juce::String voiceProfile (const juce::File& file, Measure& measure)
{
    voice::VoiceEngineSettings engine;
    voice::InputRecorder recorder;
    voice::VoiceProfile profile;
    measure.begin();
    juce::String error;
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    if (! voice::VoiceProfileStore::parseProfileText (static_cast<const char*> (bytes.getData()), bytes.getSize(), profile, error))
        return "refused: " + error;
    voice::applyVoiceProfile (profile, engine, recorder);
    voice::calibrationStatus (profile, false, {}, 0);
    return "read";
}

juce::String patternFile (const juce::File& file, Measure& measure)
{
    measure.begin();
    juce::String error;
    const auto stamp = pianoroll::StampFile::read (file, false, &error);
    return error.isNotEmpty() ? "refused: " + error : "read " + juce::String ((int) stamp.notes.size()) + " notes";
}

juce::String scanResults (const juce::File& file, Measure& measure)
{
    test::TempFolder root;
    platform::AppFolders::overrideRootForTesting (root.get());
    file.copyFileTo (hosting::ScanFiles::scanResultsCache());
    measure.begin();
    const auto entries = hosting::ScanResultsCache::read();
    platform::AppFolders::overrideRootForTesting ({});
    return juce::String (entries.size()) + " entries";
}

/** The paths a user takes with a file of this name. */
std::vector<std::pair<const char*, Path>> pathsFor (const juce::File& file)
{
    const auto name = file.getFileName().toLowerCase();
    const auto extension = file.getFileExtension().toLowerCase();
    if (name.startsWith ("chop-rhythm"))
        return { { "chop rhythms folder", chopRhythms } };
    if (extension == ".mid" || extension == ".midi" || extension == ".mpe")
        return { { "Import MIDI / MPE", importNotes }, { "Merge MIDI / MPE", mergeNotes }, { "drop on the roll", dropNotes } };
    if (juce::StringArray { ".wav", ".aiff", ".aif", ".flac", ".mp3", ".ogg" }.contains (extension))
        return { { "sampler zone, a second played", samplerZone }, { "wavetable", wavetable }, { "trigger pad", triggerPad },
                 { "voice file input", voiceInput }, { "take row", takeRow }, { "Scan Audio overview", scanOverview },
                 { "scan layer", scanLayer } };
    if (extension == ".sf2")
        return { { "SoundFont, keys held a second", soundFont } };
    if (extension == ".gif")
        return { { "playhead picture", picture }, { "animated picture", animatedGif } };
    if (extension == ".png" || extension == ".jpg" || extension == ".jpeg")
        return { { "playhead picture", picture } };
    if (extension == ".svg")
        return { { "SVG picture, drawn", svgPicture }, { "playhead picture, painted", playheadPicture } };
    if (extension == ".scl")
        return { { "Scala import", scalaImport }, { "Tuning Snap import", tuningSnapImport } };
    if (extension == ".kbm")
        return { { "Tuning Snap import", tuningSnapImport } };
    if (extension == ".gk")
        return { { "Open Sketch, Everything", openSketch } };
    if (extension == ".gvp")
        return { { "voice preset", voicePreset } };
    if (extension == ".gvc")
        return { { "voice profile", voiceProfile } };
    if (extension == ".cache")
        return { { "scan results cache", scanResults } };
    if (extension == pianoroll::StampFile::extension)
        return { { "pattern file", patternFile } };
    return {};
}

/** The large reproducers: written here, never kept in the tree. */
void writeLargeInputs (const juce::File& folder)
{
    using namespace test::outside;
    // Sizes as the reports give them: 1 MB of empty notes is some 350,000.
    written (folder.getChildFile ("large-empty-notes-1mb.mpe"), mpeNotes (350000));
    written (folder.getChildFile ("large-empty-notes-16mb.mpe"), mpeNotes (5500000));
    written (folder.getChildFile ("large-one-note-points-4mb.mpe"), mpeNotes (1, noteWithPitchPoints (320000)));
    written (folder.getChildFile ("large-one-note-points-16mb.mpe"), mpeNotes (1, noteWithPitchPoints (1290000)));
    written (folder.getChildFile ("large-running-status-6mb.mid"), runningStatusMidi (1000000));
    written (folder.getChildFile ("large-running-status-25mb.mid"), runningStatusMidi (4200000));
    const auto second = juce::MemoryBlock (16000, true);
    written (folder.getChildFile ("large-cue-8mb.wav"), riffWave ({ { "fmt ", pcmFormat (1, 8000, 16) }, { "cue ", cuePoints ((8 << 20) / 24) }, { "data", second } }));
    written (folder.getChildFile ("large-labels-8mb.wav"), riffWave ({ { "fmt ", pcmFormat (1, 8000, 16) }, { "LIST", labelList ((8 << 20) / 16) }, { "data", second } }));
    written (folder.getChildFile ("large-root-keys-100k.mpe"), jsonObjectWithKeys (100000, "\"notes\":[{}]"));
    written (folder.getChildFile ("large-root-keys-1m.mpe"), jsonObjectWithKeys (1000000, "\"notes\":[{}]"));
    written (folder.getChildFile (juce::String ("large-pattern-keys-300k") + pianoroll::StampFile::extension),
             jsonObjectWithKeys (300000, "\"notes\":[{\"pitchOffset\":1}]"));
    written (folder.getChildFile ("large-sketch-root-100k-attributes.gk"), stateBlock (xmlElementWithAttributes ("Glimmerkey", 100000, "<Notes/>")));
    written (folder.getChildFile ("large-xing-2e31-frames.mp3"), mp3WithXingFrames (2500, 0x7fffffff));
    // A sketch whose sampler sample is a pipe (and the pipe itself, through every audio path).
    const auto pipe = folder.getChildFile ("large-pipe.wav");
    ::mkfifo (pipe.getFullPathName().toRawUTF8(), 0644);
    written (folder.getChildFile ("large-sketch-sampler-pipe.gk"),
             stateBlock ("<Glimmerkey bisSmpFile=\"" + pipe.getFullPathName().toStdString() + "\"><Notes/></Glimmerkey>"));
    {
        juce::String scale = "! 5000 degrees\nFive thousand\n5000\n";
        for (int i = 1; i <= 5000; ++i)
            scale << juce::String (i * 1200.0 / 5000, 6) << "\n";
        folder.getChildFile ("large-scala-5000-degrees.scl").replaceWithText (scale);
        folder.getChildFile ("large-scala-description-1mb.scl")
            .replaceWithText ("! long\n" + juce::String::repeatedString ("Long description. ", 58000) + "\n2\n700.0\n2/1\n");
    }
}

struct Run
{
    juce::String outcome;
    double seconds = 0.0;
    long peakKilobytes = 0;
    bool endedNormally = false;
};

/** Waits for a child, for a minute at most: one that takes longer is killed. */
void waitAMinuteAtMost (pid_t pid, int& status, bool& killed)
{
    const auto start = std::chrono::steady_clock::now();
    killed = false;
    for (;;)
    {
        if (waitpid (pid, &status, WNOHANG) == pid)
            return;
        if (! killed && std::chrono::steady_clock::now() - start > std::chrono::seconds (60))
        {
            kill (pid, SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (killed ? 5 : 1));
    }
}

/** The files and paths of a replay, one "file<tab>path" a line, as the server reads them. */
struct Listed
{
    juce::File file;
    juce::String path;
};

std::vector<Listed> readList (const juce::File& list)
{
    std::vector<Listed> out;
    juce::StringArray lines;
    list.readLines (lines);
    for (const auto& line : lines)
        if (line.isNotEmpty())
            out.push_back ({ juce::File (line.upToFirstOccurrenceOf ("\t", false, false)), line.fromFirstOccurrenceOf ("\t", false, false) });
    return out;
}

juce::File outcomeFile (const juce::File& folder, size_t index)
{
    return folder.getChildFile (juce::String ((int) index) + ".txt");
}

juce::File endFile (const juce::File& folder, size_t index)
{
    return folder.getChildFile (juce::String ((int) index) + ".end");
}

/** Starts this program as the replay's server: it forks a process of its own for each listed file
    and path (a fresh copy of a program that has only just started, as a start of its own would
    give, at a fraction of the start's cost under the sanitizers) and writes what each gave into
    `outcomes`. The server's shard is not the parent's: with the parent's shard variables, the
    server's one test could fall to another shard and nothing would run. */
pid_t startServer (const juce::File& self, const juce::File& list, const juce::File& outcomes)
{
    std::vector<std::string> args { self.getFullPathName().toStdString(), "--gtest_filter=HostileInputReplay.ListedFilesEachInAProcessOfItsOwn" };
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp (*e, "GTEST_", 6) != 0)
            env.emplace_back (*e);
    env.push_back ("GK_REPLAY_LIST=" + list.getFullPathName().toStdString());
    env.push_back ("GK_REPLAY_OUTCOMES=" + outcomes.getFullPathName().toStdString());
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back (a.data());
    argv.push_back (nullptr);
    for (auto& e : env)
        envp.push_back (e.data());
    envp.push_back (nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, outcomes.getChildFile ("server.err").getFullPathName().toRawUTF8(),
                                      O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const bool started = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy (&actions);
    return started ? pid : 0;
}

/** What the server wrote for one listed run; a run that wrote nothing did not end normally. */
Run readRun (const juce::File& outcomes, size_t index)
{
    Run run;
    const auto end = endFile (outcomes, index);
    if (! end.existsAsFile())
    {
        run.outcome = "never run (the server ended first)";
        return run;
    }
    juce::StringArray ending;
    ending.addTokens (end.loadFileAsString(), "\t", "");
    const bool killed = ending[0] == "killed";
    const int status = ending[1].getIntValue();
    juce::StringArray fields;
    fields.addTokens (outcomeFile (outcomes, index).loadFileAsString(), "\t", "");
    const bool wroteOutcome = fields.size() == 3;
    run.endedNormally = ! killed && WIFEXITED (status) && WEXITSTATUS (status) == 0 && wroteOutcome;
    // The child's own figures: the path's time, and how far its peak memory rose over what the
    // process held before the path began (the program itself is most of that).
    run.outcome = killed ? juce::String ("STOPPED after 60 s") : wroteOutcome ? fields[0].trim() : juce::String ("no outcome written");
    run.seconds = killed ? 60.0 : fields[1].getDoubleValue();
    run.peakKilobytes = fields[2].getLargeIntValue();
    if (! run.endedNormally && ! killed)
        run.outcome << " (ended with status " << status << ")";
    return run;
}

/** Threads of this process: a fork copies only the one that calls it. */
int threadCount()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}
} // namespace hostile_replay

using namespace hostile_replay;

TEST (HostileInputReplay, ListedFilesEachInAProcessOfItsOwn)
{
    const char* listName = std::getenv ("GK_REPLAY_LIST");
    const char* outcomesName = std::getenv ("GK_REPLAY_OUTCOMES");
    if (listName == nullptr || outcomesName == nullptr)
        GTEST_SKIP() << "run by HostileInputReplay.EveryFileThroughItsPaths";
    const juce::File outcomes (outcomesName);
    const auto listed = readList (juce::File (listName));
    for (size_t index = 0; index < listed.size(); ++index)
    {
        // Nothing may run beside the fork: it would hold what it held (a lock) for ever.
        ASSERT_EQ (threadCount(), 1) << "the server must fork from its one thread";
        std::fflush (nullptr);
        const pid_t pid = fork();
        ASSERT_GE (pid, 0) << "could not fork";
        if (pid == 0)
        {
            // The fork runs the path and then ends as a program of its own would: the test ends,
            // JUCE shuts down and the exit status says whether all of that went well.
            const auto& [file, path] = listed[index];
            for (const auto& [name, run] : pathsFor (file))
                if (juce::String (name) == path)
                {
                    Measure measure;
                    measure.begin();
                    const auto said = run (file, measure).replaceCharacters ("\r\n\t", "   ");
                    const double seconds = measure.seconds();
                    const long added = measure.addedKilobytes();
                    outcomeFile (outcomes, index).replaceWithText (said + "\t" + juce::String (seconds, 3) + "\t" + juce::String (added));
                    return;
                }
            FAIL() << "no path " << path << " for " << file.getFullPathName();
        }
        int status = 0;
        bool killed = false;
        waitAMinuteAtMost (pid, status, killed);
        endFile (outcomes, index).replaceWithText ((killed ? "killed\t" : "ended\t") + juce::String (status));
    }
}

TEST (HostileInputReplay, EveryFileThroughItsPaths)
{
    const char* folderName = std::getenv ("GK_HOSTILE_INPUTS");
    const juce::File folder = folderName != nullptr && *folderName != 0 ? juce::File (folderName)
                                                                         : juce::File (GK_TEST_DATA_DIR).getChildFile ("hostile");
    auto inputs = folder.findChildFiles (juce::File::findFiles, false);
    ASSERT_FALSE (inputs.isEmpty()) << "no hostile files in " << folder.getFullPathName();
    test::TempFolder scratch;
    if (const char* large = std::getenv ("GK_HOSTILE_LARGE"); large != nullptr && *large == '1')
    {
        const auto folder = scratch / "large";
        folder.createDirectory();
        writeLargeInputs (folder);
        inputs.addArray (folder.findChildFiles (juce::File::findFiles, false));
    }
    inputs.sort();
    std::vector<std::pair<juce::File, const char*>> runs;
    juce::String list;
    for (const auto& file : inputs)
        for (const auto& entry : pathsFor (file))
        {
            runs.emplace_back (file, entry.first);
            list << file.getFullPathName() << "\t" << entry.first << "\n";
        }
    const auto listFile = scratch / "list.txt";
    ASSERT_TRUE (listFile.replaceWithText (list));
    const auto outcomes = scratch / "outcomes";
    ASSERT_TRUE (outcomes.createDirectory());

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    const pid_t server = startServer (self, listFile, outcomes);
    ASSERT_NE (server, 0) << "could not start the replay's server";
    // Each run has its minute in the server; the server itself only as long as all of them.
    int serverStatus = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto allowed = std::chrono::seconds (60 * (long) runs.size() + 60);
    while (waitpid (server, &serverStatus, WNOHANG) != server)
    {
        if (std::chrono::steady_clock::now() - start > allowed)
        {
            kill (server, SIGKILL);
            waitpid (server, &serverStatus, 0);
            break;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    EXPECT_TRUE (WIFEXITED (serverStatus) && WEXITSTATUS (serverStatus) == 0)
        << "the replay's server ended with status " << serverStatus << ": " << outcomes.getChildFile ("server.err").loadFileAsString();

    std::printf ("| file | path | outcome | time (s) | peak memory added (MB) |\n|---|---|---|---|---|\n");
    for (size_t index = 0; index < runs.size(); ++index)
    {
        const auto& [file, path] = runs[index];
        const auto run = readRun (outcomes, index);
        std::printf ("| %s | %s | %s | %.2f | %.0f |\n", file.getFileName().toRawUTF8(), path,
                     run.outcome.substring (0, 160).replace ("|", "/").toRawUTF8(), run.seconds, (double) run.peakKilobytes / 1024.0);
        EXPECT_TRUE (run.endedNormally) << file.getFileName() << ", " << path << ": " << run.outcome;
    }
    std::fflush (stdout);
}
