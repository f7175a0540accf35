// The effect chain against the fixture effect (out = in x gain + offset).
#include "HostingSandbox.h"

#include "hosting/FxChain.h"
#include "hosting/MacroLearn.h"
#include "hosting/SynthHost.h"
#include "support/JuceAssertionLog.h"

#include <iterator>

using namespace glimmerkey;

namespace
{
// Gives each test an empty chain, with a sandbox to install plug-ins in. Members are destroyed in
// reverse order, so the chain and its effects go before the host and the sandbox they were loaded
// from.
struct FxChainTest : ::testing::Test
{
    test::HostingSandbox sandbox;
    SynthHost host; // lends its format manager
    FxChain chain;
    juce::String effect;

    FxChainTest()
    {
        sandbox.trustScanFolder();
        effect = sandbox.install ("GkFxGain");
        // 64 samples is the longest block the effects are prepared for; the first test exceeds it
        // on purpose.
        chain.prepare (48000.0, 64);
    }

    // Waits for the load's callback and returns its result, so a test can use the slot's plug-in
    // on the next line.
    bool loadSlot (int slot, const juce::String& file)
    {
        return test::awaitLoad ([&] (auto done) { chain.loadSlot (slot, file, host.getFormatManager(), done); }).success;
    }

    /** Sets the fixture's gain (0..2) and offset (-1..1) in a slot. */
    void setEffect (int slot, float gain, float offset)
    {
        // The slot must hold a plug-in. Parameters take 0..1, so a gain of 0.5 is set as 0.25 and
        // an offset of -0.25 as 0.375.
        auto& plugin = *chain.slot (slot).plugin;
        test::parameterNamed (plugin, "Gain")->setValue (gain / 2.0f);
        test::parameterNamed (plugin, "Offset")->setValue ((offset + 1.0f) / 2.0f);
    }

    /** Runs the chain over a constant input on an audio thread; the first sample of channel 0. */
    float process (float input, int samples = 64)
    {
        // Both channels get the same constant, so the last sample of channel 1 must equal the
        // first of channel 0; a change within the block or between the channels would show there.
        juce::AudioBuffer<float> audio (2, samples);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (audio.getWritePointer (ch), input, samples);
        test::onAudioThread ([&] { chain.processBlock (audio, nullptr, nullptr); });
        EXPECT_FLOAT_EQ (audio.getSample (1, samples - 1), audio.getSample (0, 0));
        return audio.getSample (0, 0);
    }
};
} // namespace

TEST_F (FxChainTest, FourSlotsRunInOrderWithTheirMixAndGainBetweenTheChainGains)
{
    for (int slot = 0; slot < FxChain::numSlots; ++slot)
        ASSERT_TRUE (loadSlot (slot, effect)) << slot;
    setEffect (0, 1.0f, 0.5f);
    setEffect (1, 0.5f, 0.0f);
    setEffect (2, 2.0f, -0.25f);
    setEffect (3, 1.0f, 0.1f);
    chain.slot (3).mix = 0.5f;
    chain.slot (3).gain = 2.0f;
    chain.generatorGain = 0.5f;
    chain.masterGain = 0.5f;

    // Takes `x` with the generator gain already applied. The first three slots are fully wet at
    // gain 1, while the last line holds the fourth slot's half mix, its gain of 2 and the master
    // gain of 0.5. For 0.2 the steps are 0.7, 0.35, 0.45, then 0.55 wet against 0.45 dry, which
    // gives 0.5.
    const auto expected = [] (float x, const std::array<std::pair<float, float>, 4>& slots) {
        for (size_t i = 0; i < 3; ++i)
            x = x * slots[i].first + slots[i].second;
        const float wet = x * slots[3].first + slots[3].second;
        return (wet * 0.5f + x * 0.5f) * 2.0f * 0.5f;
    };
    // (0.4 x 0.5 + 0.5) x 0.5 x 2 - 0.25, then half wet through the last slot, x 2, x 0.5
    EXPECT_NEAR (process (0.4f), expected (0.2f, { { { 1, 0.5f }, { 0.5f, 0 }, { 2, -0.25f }, { 1, 0.1f } } }), 1e-5f);

    // Gain and offset do not commute, so the swap shows in the sound: 0.2 now becomes 0.1, 0.6,
    // 0.95 and 1.05 wet, and the result is 1.0 instead of 0.5.
    chain.exchangeSlots (0, 1);
    EXPECT_EQ (chain.slot (0).mix.load(), 1.0f);
    EXPECT_NEAR (process (0.4f), expected (0.2f, { { { 0.5f, 0 }, { 1, 0.5f }, { 2, -0.25f }, { 1, 0.1f } } }), 1e-5f);

    // Bypass skips a slot; mix 0 leaves only the dry signal times the slot's gain.
    chain.slot (2).bypass = true;
    // With slot 2 skipped, 0.6 reaches the last slot. Its offset of 0.1 must not be heard at mix
    // 0, and its gain of 2 cancels the master gain, so 0.6 comes out.
    chain.slot (3).mix = 0.0f;
    EXPECT_NEAR (process (0.4f), ((0.2f * 0.5f) + 0.5f) * 2.0f * 0.5f, 1e-5f);

    // A block longer than prepared skips every effect; both chain gains still apply.
    EXPECT_NEAR (process (0.4f, 128), 0.4f * 0.5f * 0.5f, 1e-6f);
}

TEST_F (FxChainTest, LoadingResetsASlotAndOnlyTheNewestLoadOfASlotLands)
{
    chain.slot (1).midiInput = true;
    EXPECT_TRUE (chain.hasMidiReceivers()); // with no plug-in loaded
    // A bypassed slot does not count as a receiver, though its MIDI switch is still on.
    chain.slot (1).bypass = true;
    EXPECT_FALSE (chain.hasMidiReceivers());
    chain.slot (1).mix = 0.2f;
    int older = 0, newer = 0;
    // Both loads start before the message loop runs again, so the second one replaces the first
    // while it is pending. The replaced load's callback is not called at all, not even with a
    // failure.
    chain.loadSlot (1, effect, host.getFormatManager(), [&] (bool, const juce::String&) { ++older; });
    chain.loadSlot (1, effect, host.getFormatManager(), [&] (bool, const juce::String&) { ++newer; });
    ASSERT_TRUE (test::pumpUntil ([&] { return newer == 1; }));
    // Gives the older load time to land late, which would show in its counter.
    test::pumpFor (100);
    EXPECT_EQ (older, 0);
    // The bypass, mix and MIDI settings made before the load are back at their defaults.
    EXPECT_FALSE (chain.slot (1).bypass.load());
    EXPECT_EQ (chain.slot (1).mix.load(), 1.0f);
    EXPECT_FALSE (chain.hasMidiReceivers());
    EXPECT_EQ (chain.slot (1).name, "GkFxGain");

    bool failed = false;
    // Slots count from 0, so 4 is one past the last. This error and the next arrive before
    // loadSlot() returns: the results are checked without running the message loop.
    chain.loadSlot (4, effect, host.getFormatManager(), [&] (bool ok, const juce::String& error) {
        failed = ! ok && error == "bad slot";
    });
    EXPECT_TRUE (failed);
    const auto empty = sandbox.scanFolder.getChildFile ("Empty.vst3");
    // A folder with the right ending but no plug-in inside.
    empty.createDirectory();
    juce::String error;
    chain.loadSlot (0, empty.getFullPathName(), host.getFormatManager(), [&] (bool, const juce::String& e) { error = e; });
    EXPECT_EQ (error, "No plugin found in Empty.vst3");
}

TEST_F (FxChainTest, TheStateRestoresEffectsWithTheirSettingsAndKeepsPlaceholders)
{
    ASSERT_TRUE (loadSlot (0, effect));
    setEffect (0, 1.5f, 0.0f);
    process (0.0f); // the values reach the plug-in
    chain.slot (0).bypass = true;
    chain.slot (0).mix = 0.25f;
    chain.slot (0).midiInput = true;
    chain.masterGain = 0.75f;
    // Holds one element, for slot 0. The two added below make three, and `state` owns them, so it
    // must outlive `missing`.
    auto state = chain.saveState();
    // A slot whose plug-in is not on this computer, and one from outside the known folders.
    auto* missing = state->createNewChildElement ("Slot");
    missing->setAttribute ("index", 2);
    missing->setAttribute ("file", "/nowhere/Lost.vst3");
    // With no name stored, the file's name is reported instead, here "Lost".
    missing->setAttribute ("name", "");
    missing->setAttribute ("bypass", "1");
    missing->setAttribute ("recvMidi", "0");
    missing->setAttribute ("mix", 0.5);
    missing->setAttribute ("gain", 1.25);
    missing->setAttribute ("state", "12.abc");
    // The same bundle as the trusted one, so its place alone makes the chain ask before loading
    // it.
    const auto stranger = sandbox.root.get().getChildFile ("Downloads/GkFxGain.vst3");
    test::fixtureBundle ("GkFxGain").copyDirectoryTo (stranger);
    auto* untrusted = state->createNewChildElement ("Slot");
    untrusted->setAttribute ("index", 3);
    untrusted->setAttribute ("file", stranger.getFullPathName());
    untrusted->setAttribute ("name", "Stranger");

    FxChain restored;
    restored.prepare (48000.0, 64);
    juce::StringArray heard;
    restored.onSlotMissing = [&] (int slot, const juce::String& name) { heard.add ("missing " + juce::String (slot) + " " + name); };
    restored.onSlotNeedsApproval = [&] (int slot, const juce::String& name, const juce::String&) {
        heard.add ("ask " + juce::String (slot) + " " + name);
    };
    int done = 0;
    // The callback comes once for the whole state, even though two of its slots stay without a
    // plug-in.
    restored.loadState (*state, host.getFormatManager(), [&] { ++done; });
    ASSERT_TRUE (test::pumpUntil ([&] { return done == 1; }));
    EXPECT_EQ (heard.joinIntoString (";"), "missing 2 Lost;ask 3 Stranger");

    auto& slot = restored.slot (0);
    ASSERT_NE (slot.plugin, nullptr);
    // A gain of 1.5 on the range 0..2.
    EXPECT_NEAR (test::parameterNamed (*slot.plugin, "Gain")->getValue(), 0.75f, 1e-6f);
    EXPECT_TRUE (slot.bypass.load());
    EXPECT_TRUE (slot.midiInput.load());
    EXPECT_FLOAT_EQ (slot.mix.load(), 0.25f);
    EXPECT_FLOAT_EQ (restored.masterGain.load(), 0.75f);

    // Placeholders go back into the next save as they came.
    const auto again = restored.saveState();
    // The loaded effect comes first, then the placeholders of slots 2 and 3.
    ASSERT_EQ (again->getNumChildElements(), 3);
    // The `false` makes the order of the attributes count too, so the placeholder must keep its
    // settings and its state text exactly.
    EXPECT_TRUE (again->getChildElement (1)->isEquivalentTo (missing, false)) << again->toString();
    EXPECT_EQ (again->getChildElement (2)->getStringAttribute ("file"), stranger.getFullPathName());

    // The user agrees to the stranger; a later state without slots leaves nothing behind.
    ASSERT_TRUE (restored.approveSlot (3, host.getFormatManager(), [&] { ++done; }));
    ASSERT_TRUE (test::pumpUntil ([&] { return done == 2; }));
    // Once loaded, the slot takes the plug-in's own name in place of the saved "Stranger".
    EXPECT_EQ (restored.slot (3).name, "GkFxGain");
    restored.loadState (juce::XmlElement ("FxChain"), host.getFormatManager(), {});
    EXPECT_EQ (restored.saveState()->getNumChildElements(), 0);
}

TEST_F (FxChainTest, AStatesNumbersAreReadCheckedAndOnlyWholeSlotIndicesCount)
{
    juce::XmlElement state ("FxChain");
    // Too large for a double, so the gain stays at 1; the negative gain below is raised to 0.
    state.setAttribute ("masterGain", "1e400");
    state.setAttribute ("generatorGain", "-5");
    // Just "2" names a slot. The others are out of range, not whole or not a number, and "4" is
    // one past the end. None of them may be rounded or wrapped into a valid index, as 1.5 would be
    // if it were cut to 1.
    const char* indices[] = { "1e300", "-2147483648", "1.5", "nan", "4", "2", "99999999999999999999" };
    for (int i = 0; i < (int) std::size (indices); ++i)
    {
        auto* slot = state.createNewChildElement ("Slot");
        slot->setAttribute ("index", indices[i]);
        slot->setAttribute ("file", "/nowhere/Lost" + juce::String (i) + ".vst3");
    }

    FxChain restored;
    juce::StringArray heard;
    restored.onSlotMissing = [&] (int slot, const juce::String& name) { heard.add (juce::String (slot) + " " + name); };
    restored.loadState (state, host.getFormatManager(), {});
    // The name carries the position in the list: "2" is entry 5. The report is there as soon as
    // loadState() returns.
    EXPECT_EQ (heard.joinIntoString (";"), "2 Lost5");
    EXPECT_FLOAT_EQ (restored.masterGain.load(), 1.0f);
    EXPECT_FLOAT_EQ (restored.generatorGain.load(), 0.0f);
    EXPECT_EQ (restored.saveState()->getNumChildElements(), 1);
}

TEST_F (FxChainTest, TheFirstGestureOnAnyEffectWinsTheLearnCell)
{
    ASSERT_TRUE (loadSlot (0, effect));
    ASSERT_TRUE (loadSlot (2, effect));
    chain.startLearn();
    // Starting to learn notes one baseline for each parameter of a loaded slot; an empty slot has
    // none.
    EXPECT_EQ (chain.learnBaselines (0).size(), chain.slot (0).plugin->getParameters().size());
    EXPECT_TRUE (chain.learnBaselines (1).empty());

    // Two gestures are open at once on different effects. The second must not overwrite the cell.
    test::parameterNamed (*chain.slot (2).plugin, "Offset")->beginChangeGesture();
    test::parameterNamed (*chain.slot (0).plugin, "Gain")->beginChangeGesture();
    const int offsetIndex = test::parameterNamed (*chain.slot (2).plugin, "Offset")->getParameterIndex();
    // The cell packs slot and parameter into one number, slot x 100000 + parameter index:
    // parameter 1 of slot 2 would be 200001.
    EXPECT_EQ (chain.learnCellValue(), 2 * 100000 + offsetIndex);
    // Each gesture ends, as a plug-in's do, before the next one begins.
    test::parameterNamed (*chain.slot (2).plugin, "Offset")->endChangeGesture();
    test::parameterNamed (*chain.slot (0).plugin, "Gain")->endChangeGesture();
    EXPECT_EQ (chain.learnCellValue(), 2 * 100000 + offsetIndex);

    // Empties the cell, and a gesture begun afterwards no longer fills it.
    chain.endLearn();
    EXPECT_EQ (chain.learnCellValue(), -1);
    test::parameterNamed (*chain.slot (0).plugin, "Gain")->beginChangeGesture();
    EXPECT_EQ (chain.learnCellValue(), -1);
    test::parameterNamed (*chain.slot (0).plugin, "Gain")->endChangeGesture();
}

TEST_F (FxChainTest, LearnStartsOnlyWithSomethingToLearnFromAndDecodesTheEffectCell)
{
    using hosting::MacroLearn;
    EXPECT_FALSE (MacroLearn::start (host, chain)); // the strip shows "Load a synth first"
    EXPECT_FALSE (chain.isLearning());
    EXPECT_STREQ (MacroLearn::loadSynthFirst, "Load a synth first");

    ASSERT_TRUE (loadSlot (1, effect));
    // One effect is enough to learn from; the host still has no synth.
    ASSERT_TRUE (MacroLearn::start (host, chain));
    EXPECT_TRUE (chain.isLearning());
    const int count = chain.slot (1).plugin->getParameters().size();
    EXPECT_EQ (MacroLearn::decodeEffectCell (100001, chain).slot, 1);
    EXPECT_EQ (MacroLearn::decodeEffectCell (100001, chain).parameter, 1);
    // In turn: the empty cell, a parameter of the empty slot 0, one past the last parameter of
    // slot 1, the empty slot 3, and a slot that does not exist.
    for (const int invalid : { -1, 1, 100000 + count, 300000, 400000 })
        EXPECT_EQ (MacroLearn::decodeEffectCell (invalid, chain).slot, -1) << invalid;
    MacroLearn::cancel (host, chain);
    EXPECT_FALSE (chain.isLearning());

    // A guide that exists is passed on unchanged; an empty one is replaced by a general text.
    EXPECT_EQ (MacroLearn::guideText ("Turn MPE on"), "Turn MPE on");
    EXPECT_TRUE (MacroLearn::guideText ({}).startsWith ("No specific MPE guide available for this synth."));
}

TEST_F (FxChainTest, AnEffectThatCrashesIsReportedTakenOutAndTheChainPlaysOn)
{
    ASSERT_TRUE (loadSlot (0, effect));
    {
        // An instrument in an effect slot has no input bus to make stereo: it keeps its own
        // buses, without the framework's assertions on a layout it cannot take.
        const test::JuceAssertionLog log;
        ASSERT_TRUE (loadSlot (1, sandbox.install ("GkCrash")));
        EXPECT_TRUE (log.assertions().empty()) << log.assertions().front();
        EXPECT_EQ (chain.slot (1).plugin->getBusCount (true), 0);
        EXPECT_EQ (chain.slot (1).plugin->getTotalNumOutputChannels(), 2);
        // Keeping its own buses does not leave it unprepared: it runs at the same rate as the
        // effect before it.
        EXPECT_EQ (chain.slot (1).plugin->getSampleRate(), chain.slot (0).plugin->getSampleRate());
    }
    setEffect (0, 1.0f, 0.25f);
    juce::StringArray faults;
    chain.onSlotFault = [&] (int slot, const juce::String& name) { faults.add (juce::String (slot) + " " + name); };

    // Arms the crash, which then happens inside the next processBlock().
    test::parameterNamed (*chain.slot (1).plugin, "Crash")->setValue (1.0f);
    EXPECT_FLOAT_EQ (process (0.5f), 0.75f); // the crashing slot passes its input on
    // The report comes through the message loop, not from within the audio call, so it has to be
    // waited for.
    ASSERT_TRUE (test::pumpUntil ([&] { return ! faults.isEmpty(); }));
    EXPECT_EQ (faults, juce::StringArray ("1 GkCrash"));
    EXPECT_TRUE (sandbox.breadcrumbs().contains ("[AUDIO-AV] 'GkCrash' faulted inside processBlock at GkCrash.so+0x"))
        << sandbox.breadcrumbs();
    // By the time the fault is reported the slot is already empty.
    EXPECT_EQ (chain.slot (1).plugin, nullptr);
    EXPECT_FLOAT_EQ (process (0.5f), 0.75f); // the first effect still runs; the crashed one is gone
}
