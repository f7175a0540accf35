// What the stand-alone app's keeper learns from the real processor: which edits change the kept
// sketch (the tempo and the mixer among them, which the app once left unwritten) and which only
// the window's view, the sketch copied on the message thread and written on another while edits
// go on, and the kept view laid back over the kept sketch.
#include "../ProcessorHarness.h"
#include "../state/RichSketch.h"
#include "../state/StateTestSupport.h"
#include "hosting/HostingSandbox.h"
#include "model/NoteSequence.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/standalone/KeptStateFiles.h"
#include "processor/standalone/KeptStateKeeper.h"
#include "processor/state/BuiltInViewKeys.h"
#include "support/AllocationCounter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <thread>

using namespace glimmerkey;
namespace viewkeys = processor::state::viewkeys;

namespace
{
/** The processors made while it lives run as the stand-alone app's, which owns its tempo. */
struct KeptStateAsTheApp
{
    KeptStateAsTheApp() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone; }
    ~KeptStateAsTheApp() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous; }
    const juce::AudioProcessor::WrapperType previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
};
} // namespace

TEST (KeptStateSource, EverySavedEditCountsForTheSketchAndAScrollOnlyForTheView)
{
    const KeptStateAsTheApp app;
    GlimmerkeyAudioProcessor p;
    p.getMainSequence().addNote (testsupport::richNote (60, 0.0));
    p.checkSavedStateChanged();

    const struct
    {
        const char* edit;
        bool sketch, view;
        std::function<void (GlimmerkeyAudioProcessor&)> make;
    } edits[] = {
        { "a note added", true, false, [] (auto& q) { q.getMainSequence().addNote (testsupport::richNote (64, 1.0)); } },
        { "the tempo typed in the app", true, false, [] (auto& q) { q.processorSettings().tempoBpm.store (93.0); } },
        { "the instrument changed", true, false, [] (auto& q) { q.setInstrumentMode (3); } },
        { "the output mode changed", true, false, [] (auto& q) { q.processorSettings().midiOutputMode.store (1); } },
        { "the mixer's master turned", true, false, [] (auto& q) { q.instrumentRack().fxChain().masterGain.store (0.5f); } },
        { "an effect slot's mix turned", true, false, [] (auto& q) { q.instrumentRack().fxChain().slot (2).mix.store (0.25f); } },
        { "an effect bypassed", true, false, [] (auto& q) { q.instrumentRack().fxChain().slot (0).bypass.store (true); } },
        { "the window's own list changed", true, false, [] (auto& q) { q.markStateChanged(); } },
        { "a trigger cue added", true, false, [] (auto& q) {
             q.triggers().cues().push_back ({});
             q.triggers().publishTriggerState();
         } },
        { "the cue's key changed", true, false, [] (auto& q) {
             q.triggers().cues().back().note = 67;
             q.triggers().publishTriggerState();
         } },
        { "a scroll", false, true, [] (auto& q) { q.viewState().set (viewkeys::viewScrollX, 17.0f); } },
        { "a zoom", false, true, [] (auto& q) { q.viewState().set (viewkeys::viewZoomY, 3.0f); } },
    };
    for (const auto& e : edits)
    {
        SCOPED_TRACE (e.edit);
        const auto before = p.checkKeptGenerations();
        EXPECT_EQ (p.checkKeptGenerations(), before) << "counted without an edit";
        e.make (p);
        const auto after = p.checkKeptGenerations();
        EXPECT_EQ (after.sketch != before.sketch, e.sketch);
        EXPECT_EQ (after.view != before.view, e.view);
    }
}

TEST (KeptStateSource, AnEffectAddedInTheMixerCountsForTheSketch)
{
    test::HostingSandbox sandbox;
    GlimmerkeyAudioProcessor p;
    const auto before = p.checkKeptGenerations();
    const auto loaded = test::awaitLoad ([&] (auto done) {
        p.fxChain().loadSlot (1, sandbox.install ("GkFxGain"), p.synthHost().getFormatManager(), done);
    });
    ASSERT_TRUE (loaded.success) << loaded.error;
    EXPECT_NE (p.checkKeptGenerations().sketch, before.sketch);
    const auto unchanged = p.checkKeptGenerations();
    p.fxChain().unloadSlot (1);
    EXPECT_NE (p.checkKeptGenerations().sketch, unchanged.sketch) << "removing it is an edit too";
}

TEST (KeptStateSource, TheSnapshotWritesTheStateOfItsMomentOnAnotherThreadWhileEditsGoOn)
{
    GlimmerkeyAudioProcessor p;
    auto& main = p.getMainSequence();
    for (int i = 0; i < 300; ++i)
        main.addNote (testsupport::richNote (40 + i % 40, i * 0.5));
    p.processorSettings().tempoBpm.store (101.0);
    const auto expected = testsupport::saveState (p).block;

    auto snapshot = p.snapshotSketch();
    // The window goes on: notes, the tempo and a scroll change before the copy is written.
    main.addNote (testsupport::richNote (90, 200.0));
    main.removeNote (main.copyNotes().front().id);
    p.processorSettings().tempoBpm.store (140.0);
    p.viewState().set (viewkeys::viewScrollX, 99.0f);

    juce::MemoryBlock written;
    std::thread writer ([&] { snapshot->writeTo (written); });
    for (int i = 0; i < 50; ++i)
        main.addNote (testsupport::richNote (50, 300.0 + i));
    writer.join();
    EXPECT_EQ (written, expected) << "the written state is not the one of the snapshot's moment";
}

TEST (KeptStateSource, TheKeptSketchGoesIntoItsFileAPieceAtATimeAsItIsWritten)
{
    // Written into one block and then into the file, a kept sketch of 400,000 bent notes held
    // half a gigabyte more while the window edited on. Its first save here also writes the
    // fingerprint into the start tag after the notes and fills the notes' text cache.
    GlimmerkeyAudioProcessor p;
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < 2200; ++i) // enough to be written in blocks on several threads
        notes.push_back (testsupport::richNote (30 + i % 70, i * 0.37));
    p.getMainSequence().setNotesWithNewIds (notes);

    test::TempFolder folder;
    const processor::standalone::KeptStateFiles files (folder / "App.settings");
    processor::standalone::KeptStateKeeper keeper (files);
    std::size_t largest = 0;
    {
        testsupport::LargestAllocation allocation;
        ASSERT_TRUE (keeper.keepNow (p, 1000));
        largest = allocation.bytes();
    }
    juce::MemoryBlock kept;
    ASSERT_TRUE (files.sketchFile().loadFileAsData (kept));
    const auto expected = testsupport::saveState (p).block;
    EXPECT_EQ (kept.getSize(), expected.getSize());
    EXPECT_TRUE (kept == expected);
    if (testsupport::LargestAllocation::seesMalloc())
        EXPECT_LT (largest, expected.getSize() / 3) << "of a state of " << expected.getSize() << " bytes";
}

TEST (KeptStateSource, TheKeptViewLaidOverTheKeptSketchBringsBackTheLatestView)
{
    const KeptStateAsTheApp app;
    GlimmerkeyAudioProcessor p;
    p.getMainSequence().addNote (testsupport::richNote (62, 2.0));
    p.processorSettings().tempoBpm.store (88.0);
    p.viewState().set (viewkeys::viewScrollX, 4.0f);
    p.viewState().set (viewkeys::viewZoomX, 2.0f);
    const auto sketch = testsupport::saveState (p).block;
    // Scrolled and zoomed after the sketch was kept: only the view was written since.
    p.viewState().set (viewkeys::viewScrollX, 12.5f);
    p.viewState().set (viewkeys::viewZoomX, 6.0f);
    const auto view = p.writeKeptView();
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->getTagName(), processor::standalone::KeptStateFiles::viewTag);

    GlimmerkeyAudioProcessor q;
    q.restoreKept (sketch, view.get());
    EXPECT_EQ (q.getMainSequence().noteCount(), 1);
    EXPECT_DOUBLE_EQ (q.processorSettings().tempoBpm.load(), 88.0);
    EXPECT_FLOAT_EQ (q.viewState().get (viewkeys::viewScrollX), 12.5f);
    EXPECT_FLOAT_EQ (q.viewState().get (viewkeys::viewZoomX), 6.0f);

    // Without a view the sketch's own comes back.
    GlimmerkeyAudioProcessor r;
    r.restoreKept (sketch, nullptr);
    EXPECT_FLOAT_EQ (r.viewState().get (viewkeys::viewScrollX), 4.0f);
}

TEST (KeptStateSource, PlayingInTheAppChangesNothingItKeeps)
{
    // Playback moves the playhead, the meters and the transport, none of which is kept: a
    // kept sketch rewritten every few seconds while it plays would be 100 MB at a time.
    const KeptStateAsTheApp app;
    testsupport::ProcessorHarness harness;
    auto& p = harness.processor;
    p.setPlayHead (nullptr);
    for (int i = 0; i < 16; ++i)
        p.getMainSequence().addNote (testsupport::richNote (60 + i % 12, i * 0.5));
    const auto before = p.checkKeptGenerations();
    p.toggleLocalPlayback (0.0);
    for (int block = 0; block < 400; ++block)
    {
        harness.runBlock();
        if (block % 50 == 0)
            testsupport::runPostedMessages();
    }
    const auto playing = p.checkKeptGenerations();
    EXPECT_TRUE (p.localPlaying());
    EXPECT_EQ (playing.sketch, before.sketch);
    p.toggleLocalPlayback (0.0);
    testsupport::runPostedMessages();
    EXPECT_EQ (p.checkKeptGenerations().sketch, before.sketch);
}

TEST (KeptStateSource, ASnapshotWrittenAfterItsPluginEndedWritesNothing)
{
    // The wrapper's "reset to default state" ends the plug-in while the keeper's thread may
    // still hold a copy to write: the copy must not reach into the ended plug-in's parts.
    auto p = std::make_unique<GlimmerkeyAudioProcessor>();
    for (int i = 0; i < 50; ++i)
        p->getMainSequence().addNote (testsupport::richNote (40 + i % 40, i * 0.5));
    auto snapshot = p->snapshotSketch();
    p.reset();
    juce::MemoryBlock written;
    std::thread writer ([&] { snapshot->writeTo (written); });
    writer.join();
    EXPECT_EQ (written.getSize(), 0u);
}
