// Parts that only count when the processor itself uses them: the playlist feed the block plays,
// the instrument set-up the instance links put back, and the block probe.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using testsupport::ProcessorHarness;

TEST (ProcessorWiring, PlaylistPlaybackPlaysTheArrangedPatterns)
{
    ProcessorHarness h;
    h.processor.getMainSequence().addNote (ProcessorHarness::note (60, 0.0, 1.0));
    auto& arrangement = h.processor.arrangement();
    ASSERT_FALSE (arrangement.patterns().empty());
    const int mainPattern = arrangement.patterns()[0]->id;
    auto& bridge = arrangement.addPattern ("Bridge", 4.0);
    bridge.sequence()->addNote (ProcessorHarness::note (67, 0.0, 1.0));
    auto& track = arrangement.addTrack ("Lead");
    ASSERT_NE (arrangement.addClip (track, mainPattern, 0.0, 2.0), nullptr);
    ASSERT_NE (arrangement.addClip (track, bridge.id, 2.0, 2.0), nullptr);

    h.processor.processorSettings().playlistPlayback = true;
    h.processor.updatePlaybackFeed(); // what the message thread's poll runs
    h.head.playing = true;
    const auto events = h.runBlocks ((int) std::lround (3.0 / h.beatsPerBlock()));

    ASSERT_EQ (testsupport::noteOns (events, 60).size(), 1u);
    const auto bridgeNotes = testsupport::noteOns (events, 67);
    ASSERT_EQ (bridgeNotes.size(), 1u); // the second clip's pattern, from beat 2
    EXPECT_NEAR (bridgeNotes[0].block * h.beatsPerBlock(), 2.0, h.beatsPerBlock());

    // Playlist off: the main sequence plays on its own again.
    h.processor.processorSettings().playlistPlayback = false;
    h.processor.updatePlaybackFeed();
    h.head.ppq = 0.0;
    const auto mainOnly = h.runBlocks ((int) std::lround (3.0 / h.beatsPerBlock()));
    EXPECT_EQ (testsupport::noteOns (mainOnly, 60).size(), 1u);
    EXPECT_TRUE (testsupport::noteOns (mainOnly, 67).empty());
}

TEST (ProcessorWiring, AKeptInstrumentSetUpComesBackWhenItsSourceGoes)
{
    GlimmerkeyAudioProcessor copier;
    auto source = std::make_unique<GlimmerkeyAudioProcessor>();
    copier.setInstrumentMode (3); // the copied set-up in use
    copier.instanceLinks().saveSynthSnapshot (source.get(), std::make_unique<juce::XmlElement> ("HostedPlugin"), 2,
                                              { { 12, "Cutoff" }, { -1, {} } });
    source.reset(); // the registry tells the copier, which puts its own set-up back

    EXPECT_EQ (copier.instrumentMode(), 2);
    EXPECT_EQ (copier.parameters().macro (0)->getTarget(), 12);
    EXPECT_EQ (copier.parameters().macro (1)->getTarget(), -1);
    EXPECT_EQ (copier.instanceLinks().getSynthSource(), nullptr);
}

TEST (ProcessorWiring, BlockProbeTimesEveryBlockAndHearsClicksWhileSwitchedOn)
{
    ProcessorHarness h;
    h.runBlocks (3);
    EXPECT_EQ (h.processor.blockProbe().timedBlocks(), 0); // off: nothing measured

    h.processor.processorSettings().probeEnabled = true;
    juce::AudioBuffer<float> pad (1, 2000);
    for (int i = 0; i < 2000; ++i)
        pad.setSample (0, i, 0.5f);
    h.processor.oneShots().setBuffer (8, pad);
    h.processor.oneShots().startRequest = 8; // a step out of silence: a click in the block's audio
    h.runBlocks (4);

    const auto& probe = h.processor.blockProbe();
    EXPECT_EQ (probe.timedBlocks(), 4);
    EXPECT_GT (probe.largestBlockMs(), 0.0);
    EXPECT_GE (probe.clickCount(), 1);
    EXPECT_GE (probe.clickRecordCount(), 1);
    EXPECT_GT (probe.outputPeak(), 0.4f);
    EXPECT_TRUE (h.silent); // what the host gets is still silent
}
