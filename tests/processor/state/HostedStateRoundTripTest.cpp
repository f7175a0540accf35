// The hosted instrument, the effect chain and the MIDI generator through the processor's saved
// state, with real plug-ins.
#include "StateTestSupport.h"

#include "hosting/HostingSandbox.h"

using namespace glimmerkey;
using testsupport::restoreXml;
using testsupport::savedXml;

namespace
{
// Turns an asynchronous load into a yes or no: awaitLoad hands the lambda a completion callback to
// pass on to the loader, and the outcome's success flag is returned for the test to assert on.
bool loadInstrument (GlimmerkeyAudioProcessor& p, const juce::String& path)
{
    return test::awaitLoad ([&] (auto done) { p.synthHost().loadPluginFromFile (path, done); }).success;
}

// The same wait for any loader: the caller's lambda receives the completion callback and adds the
// slot or format arguments its own load call needs.
template <typename Start>
bool loadInto (Start&& start)
{
    return test::awaitLoad (start).success;
}
} // namespace

// Saves p, restores into q, then compares q's own save with p's. The direct checks on q come
// first, since two saves alone could agree on something both left out.
TEST (HostedStateRoundTrip, InstrumentEffectsAndGeneratorComeBackFromTheSavedState)
{
    test::HostingSandbox sandbox;
    sandbox.trustScanFolder();
    GlimmerkeyAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    p.setInstrumentMode (0); // the sketch plays through the hosted instrument
    auto& formats = p.synthHost().getFormatManager();
    ASSERT_TRUE (loadInstrument (p, sandbox.install ("GkSine")));
    const auto effect = sandbox.install ("GkFxGain");
    ASSERT_TRUE (loadInto ([&] (auto done) { p.fxChain().loadSlot (1, effect, formats, done); }));
    const auto generator = sandbox.install ("GkTranspose");
    ASSERT_TRUE (loadInto ([&] (auto done) { p.midiGeneratorSlot().loadPlugin (generator, formats, done); }));
    p.midiGeneratorSlot().bypass = true;

    auto saved = savedXml (p);
    ASSERT_NE (saved->getChildByName ("HostedPlugin"), nullptr);
    EXPECT_EQ (saved->getChildByName ("HostedPlugin")->getChildByName ("PLUGIN")->getStringAttribute ("name"), "GkSine");
    // Slot 3 is written by hand and names a file that does not exist, so q has to keep it as a
    // placeholder. The edited tree is also the reference for the last comparison, so the
    // attributes must stand in the order the writer uses.
    auto* missing = saved->getChildByName ("FxChain")->createNewChildElement ("Slot");
    missing->setAttribute ("index", 3);
    missing->setAttribute ("file", "/nowhere/Lost.vst3");
    missing->setAttribute ("name", "Lost");
    for (auto* flag : { "bypass", "recvMidi" })
        missing->setAttribute (flag, "0");
    missing->setAttribute ("mix", 0.5);
    missing->setAttribute ("gain", 1.0);
    missing->setAttribute ("state", "4.abcd");

    GlimmerkeyAudioProcessor q;
    q.prepareToPlay (48000.0, 256);
    restoreXml (q, *saved);
    // The loads complete while messages are pumped, so all three have to be in before anything on
    // q is read.
    ASSERT_TRUE (test::pumpUntil ([&] {
        return q.synthHost().isLoaded() && q.fxChain().slot (1).plugin != nullptr && q.midiGeneratorSlot().isLoaded();
    }));
    EXPECT_EQ (q.instrumentMode(), 0);
    EXPECT_EQ (q.synthHost().loadedPluginName(), "GkSine");
    EXPECT_EQ (q.fxChain().slot (1).name, "GkFxGain");
    EXPECT_TRUE (q.fxChain().slot (3).placeholder);
    EXPECT_TRUE (q.midiGeneratorSlot().bypass.load());

    // The next save writes what is loaded now, and the placeholder as it came.
    const auto again = savedXml (q);
    for (auto* name : { "HostedPlugin", "FxChain", "MidiGenerator" })
    {
        SCOPED_TRACE (name);
        // Passing false makes attribute order count, so elements with equal values in another
        // order fail; the toString output shows both sides.
        EXPECT_TRUE (again->getChildByName (name)->isEquivalentTo (saved->getChildByName (name), false))
            << again->getChildByName (name)->toString() << saved->getChildByName (name)->toString();
    }
}

TEST (HostedStateRoundTrip, AStatePlayingABuiltInInstrumentKeepsItsHostedElementUntilTheInstrumentIsSwitched)
{
    test::HostingSandbox sandbox;
    sandbox.trustScanFolder();
    GlimmerkeyAudioProcessor p;
    p.setInstrumentMode (0);
    ASSERT_TRUE (loadInstrument (p, sandbox.install ("GkSine")));
    auto saved = savedXml (p);
    // Saved in mode 0 and then switched in the XML, so the state holds both a built-in choice and
    // a full hosted element.
    saved->setAttribute ("useBuiltInSynth", 1); // the sketch was saved playing the built-in synth
    // A copy, not a pointer into the tree, to compare q's save with.
    const auto hosted = *saved->getChildByName ("HostedPlugin");

    GlimmerkeyAudioProcessor q;
    // q starts with a different plug-in. That way the checks below show both that the restore
    // unloads it and that the element saved next came from the state, not from GkSine3.
    ASSERT_TRUE (loadInstrument (q, sandbox.install ("GkSine3")));
    restoreXml (q, *saved);
    // A load that must not happen gives nothing to wait for, so a fixed time is pumped to let a
    // late one show itself.
    test::pumpFor (200);
    EXPECT_FALSE (q.synthHost().isLoaded());
    EXPECT_EQ (q.instrumentMode(), 1);
    EXPECT_TRUE (savedXml (q)->getChildByName ("HostedPlugin")->isEquivalentTo (&hosted, false));

    // Dropping the kept element takes its PLUGIN child out of the next save, while HostedPlugin
    // itself is still written.
    q.dropKeptHostedElement();
    EXPECT_EQ (savedXml (q)->getChildByName ("HostedPlugin")->getChildByName ("PLUGIN"), nullptr);
}
