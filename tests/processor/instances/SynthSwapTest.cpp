// Swapping one instance's instrument for another's in one process: the other's hosted instrument
// is loaded here, its instrument macros come along, this instance's own set-up comes back on
// restore (effect macros included), and two instances cannot swap to each other's.

#include "hosting/HostingSandbox.h"
#include "hosting/MappableParameter.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/instances/InstanceLinks.h"
#include "processor/ProcessorParameters.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
struct Mapping
{
    int target, kind;
    bool operator== (const Mapping& o) const { return target == o.target && kind == o.kind; }
};

Mapping mappingOf (GlimmerkeyAudioProcessor& p, int macro)
{
    const auto m = p.parameters().macro (macro)->getMapping();
    return { m.target, m.kind };
}
} // namespace

TEST (SynthSwap, LoadsTheOtherInstancesHostedInstrumentAndMacrosAndRestoresItsOwn)
{
    test::HostingSandbox sandbox;
    sandbox.trustScanFolder();
    GlimmerkeyAudioProcessor source, copier;
    source.prepareToPlay (48000.0, 256);
    copier.prepareToPlay (48000.0, 256);
    source.setInstrumentMode (0);
    ASSERT_TRUE (test::awaitLoad ([&] (auto done) { source.synthHost().loadPluginFromFile (sandbox.install ("GkSine"), done); }).success);
    source.parameters().assignParameterMapping (0, 3, "Level", -1);

    copier.setInstrumentMode (2);
    copier.parameters().assignParameterMapping (0, 7, "Mine", -1);  // the same macro: theirs wins
    copier.parameters().assignParameterMapping (1, 2, "Gone", -1);  // onto its own instrument: dropped
    copier.parameters().assignParameterMapping (2, 1, "Echo", 0);   // onto its own effect: kept
    auto& links = copier.instanceLinks();

    ASSERT_TRUE (links.swapToLinkedSynth (&source));
    EXPECT_FALSE (links.takeLinkRefused());
    EXPECT_EQ (links.getSynthSource(), &source);
    EXPECT_EQ (copier.instrumentMode(), 0);
    ASSERT_TRUE (test::pumpUntil ([&] { return copier.synthHost().isLoaded(); }));
    EXPECT_EQ (copier.synthHost().loadedPluginName(), "GkSine");
    EXPECT_EQ (mappingOf (copier, 0), (Mapping { 3, -1 }));
    EXPECT_EQ (copier.parameters().macro (0)->getMappedName(), "Level");
    EXPECT_EQ (mappingOf (copier, 1), (Mapping { -1, -1 }));
    EXPECT_EQ (mappingOf (copier, 2), (Mapping { 1, 0 }));

    // The source cannot take the copier's instrument while the copier plays through its own.
    EXPECT_FALSE (source.instanceLinks().swapToLinkedSynth (&copier));
    EXPECT_TRUE (source.instanceLinks().takeLinkRefused());
    EXPECT_EQ (source.instanceLinks().getSynthSource(), nullptr);
    EXPECT_EQ (source.synthHost().loadedPluginName(), "GkSine");

    links.restoreSynthSnapshot();
    EXPECT_EQ (links.getSynthSource(), nullptr);
    EXPECT_EQ (copier.instrumentMode(), 2);
    EXPECT_FALSE (copier.synthHost().isLoaded()) << "it had no hosted instrument of its own";
    EXPECT_EQ (mappingOf (copier, 0), (Mapping { 7, -1 }));
    EXPECT_EQ (mappingOf (copier, 1), (Mapping { 2, -1 }));
    EXPECT_EQ (mappingOf (copier, 2), (Mapping { 1, 0 })) << "an effect macro keeps its slot";
    EXPECT_EQ (copier.parameters().macro (1)->getMappedName(), "Gone");
}

TEST (SynthSwap, SwappingOnKeepsTheFirstSetUpAndNothingHappensForAStrangerOrItself)
{
    GlimmerkeyAudioProcessor first, second, copier;
    first.setInstrumentMode (2);
    second.setInstrumentMode (3);
    copier.setInstrumentMode (1);
    auto& links = copier.instanceLinks();

    int stranger = 0;
    EXPECT_FALSE (links.swapToLinkedSynth (&stranger));
    EXPECT_FALSE (links.swapToLinkedSynth (&copier));
    EXPECT_FALSE (links.swapToLinkedSynth (nullptr));
    EXPECT_EQ (links.getSynthSource(), nullptr);
    EXPECT_FALSE (links.takeLinkRefused());

    ASSERT_TRUE (links.swapToLinkedSynth (&first));
    EXPECT_EQ (copier.instrumentMode(), 2);
    ASSERT_TRUE (links.swapToLinkedSynth (&second));
    EXPECT_EQ (copier.instrumentMode(), 3);
    EXPECT_EQ (links.getSynthSource(), &second);
    links.restoreSynthSnapshot();
    EXPECT_EQ (copier.instrumentMode(), 1) << "its own set-up, not the first linked one";

    // The source closing brings the own set-up back too.
    auto leaving = std::make_unique<GlimmerkeyAudioProcessor>();
    leaving->setInstrumentMode (3);
    ASSERT_TRUE (links.swapToLinkedSynth (leaving.get()));
    leaving.reset();
    EXPECT_EQ (copier.instrumentMode(), 1);
    EXPECT_EQ (links.getSynthSource(), nullptr);
}
