// How the state reader applies a saved state: identity, what an absent group keeps, clamps and
// forced values, deferred instrument loads, MIDI ports, the sketch file and bulk note loads.
#include "RichSketch.h"
#include "StateTestSupport.h"
#include "support/SoundFontBuilder.h"
#include "support/TempFolder.h"
#include "support/WaitingPipe.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::testsupport;

namespace
{
/** A small real SoundFont 2 file with `presets` presets. */
juce::File writeSoundFont (const juce::File& file, int presets)
{
    return test::SoundFontBuilder::simple (presets).write (file);
}

juce::File writeWave (const juce::File& file, int samples)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
    juce::AudioBuffer<float> buffer (1, samples);
    buffer.clear();
    writer->writeFromAudioSampleBuffer (buffer, 0, samples);
    return file;
}

std::unique_ptr<juce::XmlElement> defaultDocument()
{
    GlimmerkeyAudioProcessor p;
    return savedXml (p);
}

void removeChild (juce::XmlElement& root, const char* name)
{
    if (auto* child = root.getChildByName (name))
        root.removeChildElement (child, true);
}
} // namespace

TEST (StateReader, IdentityIsTakenWholeOnlyWithASketchId)
{
    GlimmerkeyAudioProcessor p;
    auto doc = defaultDocument();
    doc->setAttribute ("sketchId", "11111111-2222-3333-4444-555555555555");
    doc->setAttribute ("revisionId", "");
    doc->setAttribute ("parentRevisionId", "parent");
    doc->setAttribute ("revisionKind", "saveas");
    doc->setAttribute ("createdAt", "");
    restoreXml (p, *doc);
    const auto id = p.stateStore().revision.identity();
    EXPECT_EQ (id.sketchId, "11111111-2222-3333-4444-555555555555");
    EXPECT_EQ (id.revisionId, "");
    EXPECT_EQ (id.parentRevisionId, "parent");
    EXPECT_EQ (id.revisionKind, "saveas");

    doc->removeAttribute ("sketchId");
    restoreXml (p, *doc);
    const auto fresh = p.stateStore().revision.identity();
    EXPECT_EQ (fresh.sketchId.length(), 36);
    EXPECT_NE (fresh.sketchId, id.sketchId);
    EXPECT_TRUE (fresh.parentRevisionId.isEmpty() && fresh.revisionKind.isEmpty());
}

TEST (StateReader, AStateWithoutNotesKeepsNotesHistoryLanesAndAddsItsCues)
{
    GlimmerkeyAudioProcessor p;
    buildRichSketch (p);
    auto& main = p.getMainSequence();
    main.pushUndoState();
    const auto withCues = savedXml (p);

    auto doc = savedXml (p);
    for (auto* name : { "Notes", "States", "CCLanes" })
        removeChild (*doc, name);
    restoreXml (p, *doc);
    EXPECT_EQ (main.noteCount(), 7);
    EXPECT_EQ (main.undoDepth(), 1);
    EXPECT_EQ (main.ccLaneCount(), 2);
    EXPECT_EQ (p.triggers().cues().size(), 4u); // its two cues added to the two there
    for (int i = 0; i < 10; ++i)
        restoreXml (p, *doc);
    EXPECT_EQ (p.triggers().cues().size(), 16u);

    // With notes: cues replaced, history emptied; without lanes the sequence has none.
    removeChild (*withCues, "CCLanes");
    restoreXml (p, *withCues);
    EXPECT_EQ (p.triggers().cues().size(), 2u);
    EXPECT_EQ (main.undoDepth(), 0);
    EXPECT_EQ (main.ccLaneCount(), 0);
}

TEST (StateReader, ClampedAndForcedValues)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> attributes;
        std::function<void (GlimmerkeyAudioProcessor&)> check;
    };
    const std::vector<Case> cases {
        { "time signature 7/8 kept", { { "timeSigNum", "7" }, { "timeSigDen", "8" } },
          [] (auto& p) { EXPECT_EQ (p.timeSignature(), std::make_pair (7, 8)); } },
        { "time signature 7/6 reset", { { "timeSigNum", "7" }, { "timeSigDen", "6" } },
          [] (auto& p) { EXPECT_EQ (p.timeSignature(), std::make_pair (4, 4)); } },
        { "output flags forced", { { "midiOutputEnabled", "0" }, { "internalAudioEnabled", "1" } },
          [] (auto& p) {
              EXPECT_TRUE (p.processorSettings().midiOutputEnabled.load());
              EXPECT_FALSE (p.processorSettings().internalAudioEnabled.load());
          } },
        { "channel range", { { "multiChLo", "9" }, { "multiChHi", "3" } },
          [] (auto& p) {
              EXPECT_EQ (p.processorSettings().multiChLo.load(), 9);
              EXPECT_EQ (p.processorSettings().multiChHi.load(), 9);
          } },
        { "bend ranges", { { "mpeManagerBendRange", "200" }, { "mpePitchBendRange", "200" } },
          [] (auto& p) {
              EXPECT_EQ (p.processorSettings().mpeManagerBendRange.load(), 96);
              EXPECT_EQ (p.processorSettings().mpePitchBendRange.load(), 200);
          } },
        { "metronome", { { "midiClickCh", "0" }, { "midiClickNote", "127" }, { "metroVol", "0.5" } },
          [] (auto& p) {
              EXPECT_EQ (p.metronome().midiClickChannel.load(), 1);
              EXPECT_EQ (p.metronome().midiClickNote.load(), 120);
              EXPECT_FLOAT_EQ (p.metronome().volume.load(), 0.5f);
          } },
        { "instrument mode", { { "useBuiltInSynth", "1" }, { "useSamplerMode", "0" }, { "useSoundFontMode", "1" } },
          [] (auto& p) { EXPECT_EQ (p.instrumentMode(), 3); } },
        { "triggers on with cues play triggered", { { "triggerEnabled", "1" }, { "playbackMode", "0" } },
          [] (auto& p) { EXPECT_EQ (p.processorSettings().playbackMode.load(), 1); } },
        { "playback range", { { "loopWrapStart", "4" }, { "loopEndEffective", "12" } },
          [] (auto& p) { EXPECT_EQ (p.transportState().playbackRange(), std::make_pair (4.0, 12.0)); } },
        { "key spelling from the scale", { { "scaleRoot", "5" }, { "scaleMode", "0" }, { "scaleHighlight", "1" } },
          [] (auto& p) {
              EXPECT_TRUE (p.stateStore().keySpelling.enabled);
              EXPECT_EQ (p.stateStore().keySpelling.rootPitchClass, 5);
              EXPECT_TRUE (p.stateStore().keySpelling.flats); // F major spells B flat
          } },
    };

    GlimmerkeyAudioProcessor donor;
    buildRichSketch (donor); // two cues
    donor.processorSettings().timeSigFollowHost.store (true); // never saved on
    const auto base = savedXml (donor);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto doc = std::make_unique<juce::XmlElement> (*base);
        doc->removeAttribute ("scaleFlats");
        for (const auto& [name, value] : c.attributes)
            doc->setAttribute (name, value);
        GlimmerkeyAudioProcessor p;
        p.processorSettings().timeSigFollowHost.store (true);
        restoreXml (p, *doc);
        EXPECT_FALSE (p.processorSettings().timeSigFollowHost.load());
        c.check (p);
    }
}

TEST (StateReader, ParameterMappingsSetTheValueWithoutDrivingTheTarget)
{
    GlimmerkeyAudioProcessor p;
    auto doc = defaultDocument();
    auto* mappings = doc->getChildByName ("ParamMappings");
    const auto slot = [mappings] (int index, int target, double value) {
        auto* s = mappings->createNewChildElement ("Slot");
        s->setAttribute ("index", index);
        s->setAttribute ("hostedParam", target);
        s->setAttribute ("fxSlot", -1);
        s->setAttribute ("name", "Macro");
        s->setAttribute ("value", value);
    };
    slot (5, 3, 0.75);
    slot (128, 3, 0.5);
    slot (-1, 3, 0.5);
    slot (6, -1, 0.5);
    int callbacks = 0;
    for (int i = 0; i < 128; ++i)
        p.parameters().macro (i)->onChange = [&callbacks] (int, float) { ++callbacks; };

    restoreXml (p, *doc);
    EXPECT_EQ (callbacks, 0);
    EXPECT_EQ (p.parameters().macro (5)->getTarget(), 3);
    EXPECT_FLOAT_EQ (p.parameters().macro (5)->get(), 0.75f);
    EXPECT_FALSE (p.parameters().macro (6)->isMapped());
    ASSERT_TRUE (p.parameters().macro (5)->onChange != nullptr); // put back after the restore
}

TEST (StateReader, InstrumentFilesLoadLaterAndMissingOnesAreKeptOrCleared)
{
    test::TempFolder folder;
    const auto font = writeSoundFont (folder / "piano.sf2", 3);
    const auto sample = writeWave (folder / "hit.wav", 4410);
    const auto missingFont = (folder / "gone.sf2").getFullPathName();

    GlimmerkeyAudioProcessor p;
    auto doc = defaultDocument();
    doc->setAttribute ("bisSfFile", font.getFullPathName());
    doc->setAttribute ("bisSfPreset", 7);
    doc->setAttribute ("bisSmpFile", sample.getFullPathName());
    doc->setAttribute ("bisSmpRoot", 48);
    doc->setAttribute ("bisSmpLoopStart", 100);
    doc->setAttribute ("bisSmpLoopEnd", 50); // not a range: left alone
    restoreXml (p, *doc);
    // The sample decodes on the sampler's own thread: a save names it with its settings at once.
    EXPECT_EQ (savedXml (p)->getStringAttribute ("bisSmpFile"), sample.getFullPathName());
    EXPECT_EQ (p.builtInSampler().rootNote(), 48);
    EXPECT_FALSE (p.soundFontPlayer().isLoaded()); // the SoundFont always waits for the message loop
    for (int i = 0; i < 2000 && p.builtInSampler().isLoadingInBackground(); ++i)
        juce::Thread::sleep (5);
    EXPECT_TRUE (p.builtInSampler().hasSample());
    EXPECT_EQ (p.builtInSampler().rootNote(), 48);
    EXPECT_EQ (p.builtInSampler().loopEnd(), 4410);
    runPostedMessages();
    EXPECT_TRUE (p.soundFontPlayer().isLoaded());
    EXPECT_EQ (p.soundFontPlayer().getPresetIndex(), 2);

    doc->setAttribute ("bisSfFile", missingFont);
    doc->setAttribute ("bisSmpFile", (folder / "gone.wav").getFullPathName());
    restoreXml (p, *doc);
    runPostedMessages();
    EXPECT_FALSE (p.builtInSampler().hasSample());
    EXPECT_FALSE (p.soundFontPlayer().isLoaded());
    const auto saved = savedXml (p);
    EXPECT_EQ (saved->getStringAttribute ("bisSfFile"), missingFont);
    EXPECT_FALSE (saved->hasAttribute ("bisSmpFile"));
}

// A sketch naming a long sample (or one on a slow disk) held the window, or the host restoring its
// project, while the whole file decoded on the message thread. The restore now returns at once:
// three minutes of audio are still decoding then, while a save already names the file.
TEST (StateReader, ALongSampleDecodesAfterTheRestoreHasReturned)
{
    test::TempFolder folder;
    const auto sample = writeWave (folder / "long.wav", 44100 * 180);
    GlimmerkeyAudioProcessor p;
    auto doc = defaultDocument();
    doc->setAttribute ("bisSmpFile", sample.getFullPathName());
    doc->setAttribute ("bisSmpRoot", 40);
    restoreXml (p, *doc);
    EXPECT_FALSE (p.builtInSampler().hasSample()) << "the restore decoded the whole sample before it returned";
    EXPECT_EQ (savedXml (p)->getStringAttribute ("bisSmpFile"), sample.getFullPathName());
    EXPECT_EQ (savedXml (p)->getIntAttribute ("bisSmpRoot"), 40);
    for (int i = 0; i < 4000 && p.builtInSampler().isLoadingInBackground(); ++i)
        juce::Thread::sleep (5);
    ASSERT_TRUE (p.builtInSampler().hasSample());
    EXPECT_EQ (p.builtInSampler().currentZone()->length, 44100 * 180);
    EXPECT_EQ (p.builtInSampler().rootNote(), 40);
}

// A sketch that named a pipe as its sampler's sample (or its SoundFont) froze the window for good:
// the sample was opened on the message thread, and opening a pipe waits for a writer. Whatever is
// not a regular file is refused without being opened.
TEST (StateReader, APipeNamedAsTheSamplersSampleOrTheSoundFontIsNeverOpened)
{
    for (const char* attribute : { "bisSmpFile", "bisSfFile" })
    {
        SCOPED_TRACE (attribute);
        test::WaitingPipe pipe (juce::String (attribute) == "bisSmpFile" ? "hit.wav" : "piano.sf2");
        ASSERT_TRUE (pipe.wasMade());
        GlimmerkeyAudioProcessor p;
        auto doc = defaultDocument();
        doc->setAttribute (attribute, pipe.file().getFullPathName());
        restoreXml (p, *doc);
        runPostedMessages();
        EXPECT_FALSE (p.builtInSampler().hasSample());
        EXPECT_FALSE (p.soundFontPlayer().isLoaded());
        EXPECT_FALSE (pipe.someoneWaited());
    }
}

TEST (StateReader, TwoRestoresFromAnotherThreadLoadOnlyTheSecondsInstruments)
{
    test::TempFolder folder;
    const auto firstFont = writeSoundFont (folder / "a.sf2", 1);
    const auto secondFont = writeSoundFont (folder / "b.sf2", 1);
    const auto firstSample = writeWave (folder / "a.wav", 100);
    const auto secondSample = writeWave (folder / "b.wav", 200);

    GlimmerkeyAudioProcessor p;
    auto first = defaultDocument();
    first->setAttribute ("bisSfFile", firstFont.getFullPathName());
    first->setAttribute ("bisSmpFile", firstSample.getFullPathName());
    auto second = std::make_unique<juce::XmlElement> (*first);
    second->setAttribute ("bisSfFile", secondFont.getFullPathName());
    second->setAttribute ("bisSmpFile", secondSample.getFullPathName());
    const auto a = wrap (*first), b = wrap (*second);

    std::thread host ([&] {
        restoreState (p, a);
        restoreState (p, b);
    });
    host.join();
    EXPECT_FALSE (p.builtInSampler().hasSample()); // nothing applied off the message thread
    runPostedMessages();
    EXPECT_EQ (p.soundFontPlayer().file(), secondFont.getFullPathName());
    EXPECT_EQ (p.builtInSampler().getFilePath(), secondSample.getFullPathName());
}

TEST (StateReader, SketchPathMustBeAnExistingAbsoluteFile)
{
    test::TempFolder folder;
    const auto sketch = folder / "song.gk";
    ASSERT_TRUE (sketch.replaceWithText ("x"));

    const std::vector<std::pair<juce::String, juce::String>> cases {
        { sketch.getFullPathName(), sketch.getFullPathName() },
        { "song.gk", "" },
        { (folder / "missing.gk").getFullPathName(), "" },
        { "C:\\Users\\me\\song.gk", "" },
    };
    for (const auto& [stored, expected] : cases)
    {
        SCOPED_TRACE (stored);
        GlimmerkeyAudioProcessor p;
        p.stateStore().sketchFilePath = "/previous.gk";
        auto doc = defaultDocument();
        doc->setAttribute ("sketchPath", stored);
        restoreXml (p, *doc);
        EXPECT_EQ (p.stateStore().sketchFilePath, expected);
    }
}

TEST (StateReader, KeepArrangementLeavesThePlaylistAlone)
{
    GlimmerkeyAudioProcessor p;
    buildRichSketch (p);
    auto doc = defaultDocument();
    doc->setAttribute ("keepArrangement", 1);
    restoreXml (p, *doc);
    EXPECT_EQ (p.arrangement().patterns().size(), 3u);

    doc->removeAttribute ("keepArrangement");
    restoreXml (p, *doc);
    ASSERT_EQ (p.arrangement().patterns().size(), 1u);
    EXPECT_FALSE (p.arrangement().patterns()[0]->ownsSequence());
}

TEST (StateReader, MidiPortsThisMachineLacksAreKeptForTheNextSave)
{
    GlimmerkeyAudioProcessor p;
    auto doc = defaultDocument();
    doc->setAttribute ("midiOutDev", "no-such-output");
    doc->setAttribute ("midiInDev", "no-such-input||other-input");
    doc->setAttribute ("midiOutRate", 250);
    doc->setAttribute ("midiInIgnoreHost", 1);
    restoreXml (p, *doc);
    EXPECT_FALSE (p.processorSettings().midiInIgnoreHost.load());
    EXPECT_EQ (p.midiBridge().getRate(), 250);
    const auto saved = savedXml (p);
    EXPECT_EQ (saved->getStringAttribute ("midiOutDev"), "no-such-output");
    EXPECT_EQ (saved->getStringAttribute ("midiInDev"), "no-such-input|other-input");
}

TEST (StateReader, TwentyThousandNotesArePublishedOnce)
{
    GlimmerkeyAudioProcessor source;
    model::NoteSequence::NoteList notes (20000);
    for (size_t i = 0; i < notes.size(); ++i)
        notes[i].startBeat = (double) i * 0.25;
    source.getMainSequence().replaceAllNotes (notes);
    const auto block = saveState (source).block;

    GlimmerkeyAudioProcessor p;
    const auto before = p.getMainSequence().version();
    restoreState (p, block);
    EXPECT_EQ (p.getMainSequence().noteCount(), 20000);
    EXPECT_LE (p.getMainSequence().version() - before, 2u);
}

namespace
{
/** Records on which thread the host hears each gesture of one parameter, and whether the host's
    restore call was still running then. */
struct GestureWitness : juce::AudioProcessorListener
{
    explicit GestureWitness (int index) : watched (index) {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { note (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { note (index); }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void note (int index)
    {
        if (index != watched)
            return;
        const std::lock_guard<std::mutex> lock (mutex);
        threads.push_back (std::this_thread::get_id());
        insideRestore.push_back (hostInsideRestore.load());
    }

    const int watched;
    std::atomic<bool> hostInsideRestore { false };
    std::mutex mutex;
    std::vector<std::thread::id> threads;
    std::vector<bool> insideRestore;
};
} // namespace

TEST (StateReader, TheRestoresGestureReachesTheHostOnTheThreadThatRestores)
{
    // A host's wrapper marks "inside setState" with a plain flag of the thread that calls it; a
    // gesture from any other thread would race that flag.
    GlimmerkeyAudioProcessor p;
    const auto state = wrap (*defaultDocument());
    GestureWitness witness (p.parameters().undoGuard().getParameterIndex());
    p.addListener (&witness);

    std::thread::id hostThread;
    std::thread host ([&] {
        hostThread = std::this_thread::get_id();
        witness.hostInsideRestore = true;
        restoreState (p, state);
        witness.hostInsideRestore = false;
    });
    host.join();
    runPostedMessages();
    p.removeListener (&witness);

    ASSERT_EQ (witness.threads.size(), 2u) << "one gesture, begun and ended";
    for (size_t i = 0; i < witness.threads.size(); ++i)
    {
        EXPECT_EQ (witness.threads[i], hostThread);
        EXPECT_TRUE (witness.insideRestore[i]);
    }
    EXPECT_NEAR (p.parameters().undoGuard().get(), 0.51f, 1e-6f);
}

namespace
{
std::vector<int> noteNumbersIn (const juce::MemoryBlock& state)
{
    GlimmerkeyAudioProcessor reader;
    restoreState (reader, state); // on the message thread: applied at once
    std::vector<int> numbers;
    for (const auto& n : reader.getMainSequence().copyNotes())
        numbers.push_back (n.noteNumber);
    std::sort (numbers.begin(), numbers.end());
    return numbers;
}
} // namespace

// A host that restores from its own thread and saves straight after (a duplicated track, an undo
// of a preset change) must get what it restored, not the sketch the restore is about to replace.
TEST (StateReader, ASaveBeforeAHostThreadsRestoreIsAppliedGivesBackWhatWasRestored)
{
    GlimmerkeyAudioProcessor source;
    source.getMainSequence().addNote (richNote (72, 0.0));
    source.getMainSequence().addNote (richNote (74, 1.0));
    const auto restored = saveState (source).block;

    GlimmerkeyAudioProcessor p;
    p.getMainSequence().addNote (richNote (60, 0.0));
    juce::MemoryBlock savedMeanwhile;
    std::thread host ([&] {
        restoreState (p, restored);
        p.getStateInformation (savedMeanwhile);
    });
    host.join();
    EXPECT_EQ (noteNumbersIn (savedMeanwhile), (std::vector<int> { 72, 74 }));

    runPostedMessages();
    EXPECT_EQ (noteNumbersIn (saveState (p).block), (std::vector<int> { 72, 74 }));
    // Once applied, a save is the sketch's own again: an edit shows in it.
    p.getMainSequence().addNote (richNote (50, 2.0));
    EXPECT_EQ (noteNumbersIn (saveState (p).block), (std::vector<int> { 50, 72, 74 }));

    // A broken restore replaces nothing, so a save meanwhile is the sketch as it stands.
    const juce::MemoryBlock broken ("not a state", 11);
    std::thread badHost ([&] {
        restoreState (p, broken);
        p.getStateInformation (savedMeanwhile);
    });
    badHost.join();
    EXPECT_EQ (noteNumbersIn (savedMeanwhile), (std::vector<int> { 50, 72, 74 }));
    runPostedMessages();
}
