// The window's calls into the processor that decide something on its behalf, driven through the
// facets the window holds.

#include "ProcessorHarness.h"

#include "hosting/FxChainControls.h"
#include "hosting/HostingSandbox.h"

#include "processor/LocalPlayback.h"
#include "processor/OneShotPlayer.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacingInstruments.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"
#include "processor/WindowFacingVoice.h"
#include "instruments/SoundFontControls.h"
#include "processor/triggers/TriggerPublisher.h"
#include "voice/analysis/TrackerFrame.h"
#include "voice/engine/VoiceEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

using namespace glimmerkey;

namespace
{
// The samples differ only in length, so a test can tell from a buffer's length which sample it
// holds. The single full-scale sample at the start makes each one more than plain silence.
juce::AudioBuffer<float> sampleOf (int length)
{
    // JUCE leaves the memory of a newly sized buffer unset, so it is cleared before the one sample
    // is written.
    juce::AudioBuffer<float> sample (1, length);
    sample.clear();
    sample.setSample (0, 0, 1.0f);
    return sample;
}

// Fills the eight pads, auditions a ninth sample, then checks both sides: each pad still has its
// own length, and exactly one voice plays from the audition's buffer.
TEST (WindowFacingCalls, AnAuditionPlaysFromItsOwnBufferAndLeavesEveryPadItsSample)
{
    testsupport::ProcessorHarness h;
    processor::WindowFacingTransport& window = h.processor;
    // Lengths 100 to 107 differ from pad to pad and from the audition's 4800, so a failure shows
    // which pad was overwritten and with what.
    for (int pad = 0; pad < 8; ++pad)
        window.setOneShotSample (pad, sampleOf (100 + pad));

    window.auditionSample (sampleOf (4800));
    h.runBlock();

    auto& shots = h.processor.oneShots();
    for (int pad = 0; pad < 8; ++pad)
        EXPECT_EQ (shots.bufferLength (pad), 100 + pad) << "pad " << pad;
    // The audition's buffer is the last one, above the pads' indices 0 to 7. This test breaks if
    // another use takes that last place.
    constexpr int audition = processor::OneShotPlayer::numBuffers - 1;
    EXPECT_EQ (shots.bufferLength (audition), 4800);
    int playing = 0;
    // Counts voices by the buffer they read. A total of 0 would mean the audition never started, 2
    // or more that it started twice.
    for (int v = 0; v < processor::OneShotPlayer::numVoices; ++v)
        playing += shots.voiceBuffer (v) == audition ? 1 : 0;
    EXPECT_EQ (playing, 1);
}

// Clicking take after take in the voice panel hears one take at a time, a little under full
// level: a new audition cuts the one still ringing instead of piling up on it.
TEST (WindowFacingCalls, AuditionsPlayOneAtATimeAtNineTenths)
{
    testsupport::ProcessorHarness h;
    processor::WindowFacingTransport& window = h.processor;
    // A constant level makes the measured peak depend on the gain alone, not on how far into the
    // take the block is.
    juce::AudioBuffer<float> take (1, 48000);
    for (int i = 0; i < take.getNumSamples(); ++i)
        take.setSample (0, i, 0.5f);

    const auto& meters = h.processor.feedsAndMonitors().monitors();
    for (int click = 0; click < 3; ++click)
    {
        SCOPED_TRACE (click);
        window.auditionSample (take);
        h.runBlocks (2);
        // One take at nine tenths gives 0.5 * 0.9 = 0.45. If the second click were added to the
        // first, the peak would come near 0.9, so the same value after each click shows that the
        // old take was cut.
        EXPECT_NEAR (meters.outputPeak.load(), 0.45f, 1e-5f);
    }
    int playing = 0;
    // Unlike the meter, this counts a voice on whatever buffer it has: a negative index is an idle
    // voice, so takes left running silently would be found too.
    for (int v = 0; v < processor::OneShotPlayer::numVoices; ++v)
        playing += h.processor.oneShots().voiceBuffer (v) >= 0 ? 1 : 0;
    EXPECT_EQ (playing, 1);
}

// Each row changes one condition of the first, waiting row, or moves its times to an edge. Both
// times are passed in as numbers, so the test neither sleeps nor depends on the real clock.
TEST (WindowFacingCalls, InputWaitsForTheHostOnlyWhileMessagesWaitAndBlocksStoppedOverAQuarterSecond)
{
    struct Case
    {
        const char* name;
        bool inputOpen;
        bool messageWaiting;
        std::uint32_t lastBlockMs;
        std::uint32_t nowMs;
        bool waits;
    };
    // The limit is exclusive: 1251 - 1000 = 251 ms waits, 250 ms does not. A last block time of 0
    // stands for no block so far, not for a block long ago. In the wrapped row the unsigned
    // difference 0x100 - 0xffffff00 is 0x200, or 512 ms, so it waits, where a signed or plain
    // comparison would see time running backwards.
    const Case cases[] = {
        { "blocks stopped", true, true, 1000, 1251, true },
        { "a quarter second is not yet stopped", true, true, 1000, 1250, false },
        { "no block ever ran", true, true, 0, 5000, false },
        { "nothing waits", true, false, 1000, 5000, false },
        { "no input open", false, true, 1000, 5000, false },
        { "the clock wrapped", true, true, 0xffffff00u, 0x100u, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GlimmerkeyAudioProcessor p;
        auto& in = p.externalMidiInput();
        // The queue is open while the message goes in and gets the row's own setting only
        // afterwards. The row without an open input therefore still has its message queued and
        // tests the open flag alone.
        in.setQueueOpenForTesting (true);
        if (c.messageWaiting)
            in.handleIncoming ({}, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
        in.setQueueOpenForTesting (c.inputOpen);
        // Stamped last, after the message is in, so that the row's time is the one the question
        // below is measured against.
        in.stampBlockTime (c.lastBlockMs);
        const processor::WindowFacingMidi& window = p;
        EXPECT_EQ (window.midiInputWaitsForHost (c.nowMs), c.waits);
    }
}

// A MIDI clock tick is a system message without a channel, so it may move only the "any" time. The
// note that follows has a channel and moves both. A time of 0 means nothing was heard yet.
TEST (WindowFacingCalls, AWatchedInputsClockTicksCountAsActivityButNotAsChannelMessages)
{
    GlimmerkeyAudioProcessor p;
    processor::WindowFacingMidi& window = p;
    // The position in this list is the index the activity is asked by: "port-a" is 0 and "port-b"
    // is 1. Port 0 is checked along with port 1 to show that activity is not credited to a
    // neighbour.
    window.watchMidiInputs ({ "port-a", "port-b" });

    p.externalMidiInput().handleIncoming ("port-b", juce::MidiMessage::midiClock());
    EXPECT_EQ (window.watchedInputActivity (0).anyMs, 0u);
    EXPECT_NE (window.watchedInputActivity (1).anyMs, 0u);
    EXPECT_EQ (window.watchedInputActivity (1).channelMs, 0u);

    p.externalMidiInput().handleIncoming ("port-b", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    EXPECT_NE (window.watchedInputActivity (1).channelMs, 0u);
    EXPECT_EQ (window.watchedInputActivity (0).channelMs, 0u);
}

TEST (WindowFacingCalls, ATracesClicksAreTakenOnceAndARestartForgetsThoseNotTaken)
{
    testsupport::ProcessorHarness h;
    processor::WindowFacingFeeds& window = h.processor;
    h.processor.processorSettings().probeEnabled = true;
    // Makes a click on purpose: a buffer that holds 0.5 from its first sample is started over
    // silence, so the output jumps from 0 to 0.5 with no ramp. The two blocks run here are the two
    // timed blocks counted below.
    const auto stepOutOfSilence = [&h]
    {
        juce::AudioBuffer<float> pad (1, 2000);
        for (int i = 0; i < 2000; ++i)
            pad.setSample (0, i, 0.5f);
        h.processor.oneShots().setBuffer (8, pad);
        h.processor.oneShots().startRequest = 8;
        h.runBlocks (2);
    };

    stepOutOfSilence();
    const auto counts = window.probeCounts();
    EXPECT_EQ (counts.timedBlocks, 2);
    ASSERT_GE (counts.clicks, 1);
    processor::WindowFacingFeeds::ProbeClicks clicks;
    const int taken = window.takeProbeClicks (clicks);
    ASSERT_GE (taken, 1);
    // The limit of 0.4 lies a little under the 0.5 step, so the test does not hang on the exact
    // output gain.
    EXPECT_GT (clicks[0].samples[4], 0.4f); // the step itself sits after the four samples before it
    EXPECT_EQ (window.takeProbeClicks (clicks), 0) << "a click went into two seconds";

    h.runBlocks (8); // the pad ends: a step back into silence
    stepOutOfSilence();
    // Proves that new clicks were counted and are still untaken. Without this the empty take after
    // the restart would also pass if no click had happened at all.
    ASSERT_GT (window.probeCounts().clicks, counts.clicks);
    window.restartProbe();
    EXPECT_EQ (window.takeProbeClicks (clicks), 0) << "a trace started with the last one's clicks";
    // The restart clears the counts and the running second as well as the clicks, so a new trace
    // starts with no figures from the old one.
    EXPECT_EQ (window.probeCounts().overTimeBlocks, 0);
    EXPECT_EQ (window.takeProbeSecond().largestMs, 0.0);
}

TEST (WindowFacingCalls, TheHeldKeysAndSoundingPitchesAreTheBlocksAndAReleasedChannelsOldPitchIsNotHanded)
{
    testsupport::ProcessorHarness h;
    const processor::WindowFacingFeeds& window = h.processor;
    // Two keys on two channels, one on each side of key 64, so that both words of the key mask and
    // two channel entries are in use.
    h.midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 90), 0);
    h.midi.addEvent (juce::MidiMessage::noteOn (4, 72, (juce::uint8) 90), 0);
    h.runBlock();
    const auto held = window.heldInputKeys();
    // Keys are bits in two 64-bit words: key 60 is bit 60 of the first, key 72 is bit 72 - 64 = 8
    // of the second.
    EXPECT_EQ (held.words[0], 1ull << 60);
    EXPECT_EQ (held.words[1], 1ull << (72 - 64));
    const auto both = window.soundingPitches();
    // Channels count from 0 here and from 1 in the MIDI messages: channel 3 is bit 2 and pitch[2],
    // channel 4 is bit 3 and pitch[3].
    EXPECT_EQ (both.channels, (1u << 2) | (1u << 3));
    EXPECT_EQ (both.pitch[2], 60.0f);
    EXPECT_EQ (both.pitch[3], 72.0f);

    h.midi.addEvent (juce::MidiMessage::noteOff (3, 60), 0);
    h.runBlock();
    const auto one = window.soundingPitches();
    EXPECT_EQ (one.channels, 1u << 3);
    EXPECT_EQ (one.pitch[2], 0.0f) << "the released channel's last pitch was handed on";
    EXPECT_EQ (one.pitch[3], 72.0f);
    EXPECT_EQ (window.heldInputKeys().words[0], 0u) << "a released key still counts as held";
    // Key 72 on channel 4 was never released, so the mask as a whole must not be empty.
    EXPECT_TRUE (window.heldInputKeys().any());
}

TEST (WindowFacingCalls, ARenderStopsItsPlayHeadWhereItStandsAndTheInstrumentsSeeWhereItMoved)
{
    GlimmerkeyAudioProcessor p;
    processor::WindowFacingTransport& window = p;
    window.moveRenderPlayHead (90.0, 12.5, true);
    window.stopRenderPlayHead();

    const auto seen = window.renderPlayHead().getPosition();
    ASSERT_TRUE (seen.hasValue());
    EXPECT_FALSE (seen->getIsPlaying());
    // The fallback of -1 turns a missing position into a failed comparison with a readable value.
    // Tempo is checked the same way, since stopping must change the playing flag and nothing else.
    EXPECT_EQ (seen->getPpqPosition().orFallback (-1.0), 12.5) << "stopping moved the play head";
    EXPECT_EQ (seen->getBpm().orFallback (-1.0), 90.0);
}

TEST (WindowFacingCalls, ACancelledRouteLearnForgetsTheSourceItHeardAndALaterLearnTakesItsOwn)
{
    testsupport::ProcessorHarness h;
    processor::WindowFacingTransport& window = h.processor;
    h.processor.processorSettings().playbackMode = 1;
    processor::TriggerCue cue;
    cue.anyKey = cue.allOctaves = true;
    // The cue accepts any key in any octave, so the note below triggers it whatever its number.
    // The list is changed first and published afterwards.
    h.processor.triggers().cues() = { cue };
    h.processor.publishTriggerState();
    // Controllers count on the channel of the key that triggered.
    h.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    h.runBlock();
    // Sends on channel 1, the channel of the triggering note, and runs a block so that the
    // processor has dealt with the controller before the next window call.
    const auto moveController = [&h] (int number) {
        h.midi.addEvent (juce::MidiMessage::controllerEvent (1, number, 64), 0);
        h.runBlock();
    };

    window.armCueRouteLearn();
    moveController (20); // heard before the window took it
    window.cancelCueRouteLearn();
    EXPECT_FALSE (window.cueRouteLearnArmed());
    int controller = -1;
    // A negative result means there is no source to take. The controller number comes back through
    // the argument.
    EXPECT_EQ (window.takeLearnedCueRoute (controller), -1) << "a cancelled learn left its source to be taken";

    // The second learn uses controller 21 instead of 20, so a source left over from the cancelled
    // learn would show up as the wrong number.
    window.armCueRouteLearn();
    moveController (21);
    EXPECT_GE (window.takeLearnedCueRoute (controller), 0);
    EXPECT_EQ (controller, 21);
    EXPECT_EQ (window.takeLearnedCueRoute (controller), -1) << "a learned source was taken twice";
}

TEST (WindowFacingCalls, APreviewCountsAsAnOwnersOnlyWhileItPlaysAndWasStartedByThatOwner)
{
    struct Case
    {
        const char* name;
        bool active;
        int startedBy;
        int asked;
        bool answer;
    };
    // Owner 0 is a real owner, not "nobody". The last row keeps the right owner on a preview that
    // has ended, because the owner is not cleared along with the active flag.
    const Case cases[] = {
        { "the owner's, playing", true, 1, 1, true },
        { "another owner's, playing", true, 0, 1, false },
        { "the owner's, ended", false, 1, 1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GlimmerkeyAudioProcessor p;
        p.previewState().owner = c.startedBy;
        p.previewState().active = c.active;
        const processor::WindowFacingTransport& window = p;
        EXPECT_EQ (window.previewActiveFor (c.asked), c.answer);
        // The question without an owner follows the active flag alone, also in the row where the
        // owner's own question is answered with no.
        EXPECT_EQ (window.previewActive(), c.active);
    }
}

TEST (WindowFacingCalls, FollowingAnInstanceThatFollowsThisOneIsRefusedOnceAndNotAfterwards)
{
    GlimmerkeyAudioProcessor mine, other;
    processor::WindowFacingSketch& here = mine;
    processor::WindowFacingSketch& there = other;
    const void* mineId = here.selfInstance();
    const void* otherId = there.selfInstance();

    // This link goes first, so that the one tried next would close a circle between the two
    // instances. The refused call must also leave no source set.
    ASSERT_TRUE (there.followInstance (mineId));
    EXPECT_FALSE (here.followInstance (otherId));
    EXPECT_EQ (here.linkSource(), nullptr);

    there.unfollowAndRestore();
    // The very same call as the refused one: only the other side's link is gone, so a refusal that
    // was remembered would show here.
    EXPECT_TRUE (here.followInstance (otherId)) << "an old refusal answered a later link";
    EXPECT_EQ (here.linkSource(), otherId);
}

TEST (WindowFacingCalls, ASoundFontRenderStartsFromSilenceWithTheOutputModesBendRange)
{
    testsupport::ProcessorHarness h (48000.0, 512);
    processor::WindowFacingInstruments& window = h.processor;
    constexpr int soundFont = 3;
    const juce::File font (GK_TEST_DATA_DIR "/instruments/font-scale-tuning-loop.sf2");
    juce::String error;
    ASSERT_TRUE (window.soundFontControls().loadFile (font, &error)) << error;

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    window.renderInstrument (soundFont, audio, midi);
    // The note-on is removed but no note-off is sent, so the second block can only sound from the
    // note still held. That is the state the render preparation has to end.
    midi.clear();
    window.renderInstrument (soundFont, audio, midi);
    ASSERT_GT (audio.getMagnitude (0, 0, 512), 0.0f) << "the held note sounds";

    window.prepareSoundFontRender (48000.0, 512, 24, 7, true);
    // The 24 handed over above is read back from the controls as the bend range.
    EXPECT_EQ (window.soundFontControls().getAutoBendRange(), 24.0);
    // Both the audio and the MIDI are empty going in, so any level afterwards could only come from
    // the old note.
    audio.clear();
    window.renderInstrument (soundFont, audio, midi);
    EXPECT_EQ (audio.getMagnitude (0, 0, 512), 0.0f) << "the render began with the live note still sounding";
}

TEST (WindowFacingCalls, TheHostedInstrumentIsShownByItsInstanceAndItsCrashAndRemovalsReachAWindowUntilItLetsGo)
{
    test::HostingSandbox sandbox;
    testsupport::ProcessorHarness h (48000.0, 256);
    auto& p = h.processor;
    p.setInstrumentMode (0);
    processor::WindowFacingInstruments& window = p;
    EXPECT_EQ (window.hostedSynthPresence().instance, nullptr);
    EXPECT_FALSE (window.hostedSynthInstanceName().has_value());

    ASSERT_TRUE (test::awaitLoad ([&] (auto done) { window.loadHostedSynth (sandbox.install ("GkCrash"), done); }).success);
    const auto presence = window.hostedSynthPresence();
    EXPECT_TRUE (presence.loaded);
    EXPECT_NE (presence.instance, nullptr);
    // The window gets the instance as an untyped pointer, enough to compare one instrument with
    // another.
    EXPECT_EQ (presence.instance, static_cast<const void*> (p.synthHost().getHostedInstance()));
    EXPECT_EQ (window.hostedSynthInstanceName().value_or ("<none>"), "GkCrash");

    juce::String crashed;
    int removals = 0;
    // Both notices write into locals of this test by reference. Those locals are destroyed before
    // the harness, which is declared earlier, so the notices are taken back further down.
    window.setHostedSynthNotices ([&crashed] (const juce::String& name) { crashed = name; }, [&removals] { ++removals; });
    juce::AudioBuffer<float> audio (2, 256);
    audio.clear();
    test::onAudioThread ([&] { p.synthHost().renderBlock (audio, test::noteOn (1)); }); // the note it crashes on
    // The crash happens on the audio thread, while the notice reaches the window later, so the
    // test pumps and waits for it up to a limit.
    ASSERT_TRUE (test::pumpUntil ([&] { return crashed.isNotEmpty(); }, 2000)) << "the window never heard of the crash";
    EXPECT_EQ (crashed, "GkCrash");
    EXPECT_GE (removals, 1) << "the crashed instrument went without the window letting its editor go";
    EXPECT_FALSE (window.hostedSynthPresence().loaded);

    window.setHostedSynthNotices (nullptr, nullptr);
    // The number of removals so far is only known to be at least one, so the later check compares
    // with this count and not with a fixed number.
    const int before = removals;
    window.unloadHostedSynth();
    EXPECT_EQ (removals, before) << "a window that let go was still told of a removal";
}

TEST (WindowFacingCalls, AnOfflineRenderReadiesAHostedInstrumentOnlyWhenLoadedAndSwitchesEveryLoadedPlugIn)
{
    test::HostingSandbox sandbox;
    testsupport::ProcessorHarness h (48000.0, 480);
    processor::WindowFacingInstruments& window = h.processor;
    auto& host = h.processor.synthHost();

    EXPECT_FALSE (window.prepareHostedSynthRender (96000.0, 512, &h.head));
    EXPECT_EQ (host.getSampleRate(), 48000.0) << "an empty slot was readied for the render";
    window.setHostedPluginsNonRealtime (true); // nothing loaded: nothing to tell

    ASSERT_TRUE (test::awaitLoad ([&] (auto done) { host.loadPluginFromFile (sandbox.install ("GkSine"), done); }).success);
    // The effect sits behind empty slots, which the switch passes over.
    ASSERT_TRUE (test::awaitLoad ([&] (auto done) {
                     h.processor.fxChain().loadSlot (2, sandbox.install ("GkFxGain"), host.getFormatManager(), done);
                 }).success);
    // 96000 and 512 both differ from the harness's 48000 and 480, so each check below can only
    // pass with the render's values.
    ASSERT_TRUE (window.prepareHostedSynthRender (96000.0, 512, &h.head));
    EXPECT_EQ (host.getSampleRate(), 96000.0);
    EXPECT_EQ (host.getBlockSize(), 512);

    auto* instrument = host.getHostedInstance();
    auto* effect = h.processor.fxChain().slot (2).plugin.get();
    ASSERT_NE (instrument, nullptr);
    ASSERT_NE (effect, nullptr);
    // Switched on and then off again: after an offline render the plug-ins have to return to
    // real-time mode.
    for (const bool offline : { true, false })
    {
        window.setHostedPluginsNonRealtime (offline);
        EXPECT_EQ (instrument->isNonRealtime(), offline);
        EXPECT_EQ (effect->isNonRealtime(), offline);
    }
}

TEST (WindowFacingCalls, UnloadingAllEffectsEmptiesTheFirstAndTheLastSlotOfTheChainTheMixerHolds)
{
    test::HostingSandbox sandbox;
    testsupport::ProcessorHarness h (48000.0, 480);
    processor::WindowFacingInstruments& window = h.processor;
    auto& effects = window.fxChainControls();
    const auto file = sandbox.install ("GkFxGain");
    // The first and last slots are the ends of the range, where a loop that starts late or stops
    // early would leave an effect behind.
    for (const int slot : { 0, hosting::FxChainControls::numSlots - 1 })
        ASSERT_TRUE (test::awaitLoad ([&] (auto done) {
                         effects.loadSlot (slot, file, h.processor.synthHost().getFormatManager(), done);
                     }).success);
    // Loaded through the window's controls, read through the processor: both must lead to one
    // chain.
    ASSERT_NE (h.processor.fxChain().slot (0).plugin, nullptr) << "the mixer's chain is not the one the processor plays";

    window.unloadAllEffects();
    for (int slot = 0; slot < hosting::FxChainControls::numSlots; ++slot)
        EXPECT_EQ (effects.slotPlugin (slot), nullptr) << "slot " << slot;
}

TEST (WindowFacingCalls, AMacroIsReadBySlotAndNoSlotOutsideTheMacrosIsMapped)
{
    GlimmerkeyAudioProcessor p;
    processor::WindowFacingSettings& window = p;
    window.assignMacroMapping (3, 1, "Cutoff", -1);

    const auto mapped = window.macroMapping (3);
    EXPECT_TRUE (mapped.mapped);
    EXPECT_EQ (mapped.name, "Cutoff");
    EXPECT_FALSE (window.macroMapping (2).mapped);
    // One below the first slot and one past slot 127. The answer is an unmapped macro with an
    // empty name, so a caller may ask for any slot without checking it first.
    for (const int outside : { -1, 128 })
    {
        SCOPED_TRACE (outside);
        EXPECT_FALSE (window.macroMapping (outside).mapped);
        EXPECT_TRUE (window.macroMapping (outside).name.isEmpty());
    }
    window.clearMacroMapping (3);
    EXPECT_FALSE (window.macroMapping (3).mapped);
}

TEST (WindowFacingCalls, OnlyTheFirstWindowGetsTheDefaultTemplateAndARestoreIsTakenOnce)
{
    GlimmerkeyAudioProcessor source, p;
    processor::WindowFacingSketch& window = p;
    // The turn is used up by asking, so a caller that asks has to act on a yes: nobody gets a
    // second one.
    EXPECT_TRUE (window.takeDefaultTemplateTurn());
    EXPECT_FALSE (window.takeDefaultTemplateTurn()) << "a second window may apply the default template";
    EXPECT_FALSE (window.stateWasRestored());
    EXPECT_FALSE (window.takeStateLoaded());

    juce::MemoryBlock bytes;
    processor::WindowFacingSketch& from = source;
    from.saveState (bytes);
    window.restoreState (bytes.getData(), (int) bytes.getSize());
    // Two flags with different lives: this one stays set once a state was restored, while the next
    // is cleared by reading it.
    EXPECT_TRUE (window.stateWasRestored());
    EXPECT_TRUE (window.takeStateLoaded());
    EXPECT_FALSE (window.takeStateLoaded()) << "one restore re-selected the pattern twice";
    EXPECT_TRUE (window.stateWasRestored()) << "taking the restore forgot that there was one";
}

TEST (WindowFacingCalls, AStretchMovesOnlyASetLoopEndAndLeavesTheRestOfTheSavedLoop)
{
    struct Case
    {
        const char* name;
        double endBeat;
        double stretched;
    };
    // A negative end means that no end is set. Stretching it as a beat would turn -1 into -1.5, so
    // it must pass through untouched. The set end gives 8 * 1.5 = 12.
    const Case cases[] = {
        { "a set loop end", 8.0, 12.0 },
        { "the loop end follows the notes", -1.0, -1.0 },
        { "a loop end at the start", 0.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GlimmerkeyAudioProcessor p;
        processor::WindowFacingSketch& window = p;
        window.setSavedLoop ({ c.endBeat, true, 2.0, 30.0 });
        window.stretchSavedLoopEnd ([] (double beat) { return beat * 1.5; });

        const auto loop = window.savedLoop();
        EXPECT_DOUBLE_EQ (loop.endBeat, c.stretched);
        EXPECT_TRUE (loop.endManual);
        EXPECT_DOUBLE_EQ (loop.wrapStart, 2.0);
        // A stretch applied to the whole loop would give 45 here and 3 for the wrap start.
        EXPECT_DOUBLE_EQ (loop.endEffective, 30.0);
    }
}
TEST (WindowFacingCalls, AFedFrameStampsTheEngineWithTheAnalysedCountAndAReleaseEndsTheNoteBeforeIt)
{
    GlimmerkeyAudioProcessor p;
    processor::WindowFacingVoice& window = p;
    std::vector<juce::MidiMessage> sent;
    auto& driver = window.voiceEngineDriver();
    driver.prepare (48000.0, 128, 48.0, [&sent] (const juce::MidiMessage& m) { sent.push_back (m); });
    window.voiceEngineSettings().autoTuneAmount.store (0.0f);

    // Frames far from the engine's own clock: each comes with the recorder's count of analysed
    // samples, the end of its window (frame positions count from the window's start instead).
    constexpr int64_t start = 5'000'000;
    voice::TrackerFrame sung;
    sung.pitch = 60.3f;
    sung.confidence = 0.95f;
    sung.rms = 0.3f;
    sung.peak = 0.42f;
    sung.peakIndex = 1000;
    sung.brightness = 0.4f;
    int64_t position = start;
    for (int i = 0; i < 6; ++i)
    {
        // The count moves by the 128 samples the driver was prepared with, and the frame's own
        // position lies 1024 before it. After six frames the count is 5,000,768.
        position += 128;
        sung.position = position - 1024;
        driver.feedFrame (sung, position);
    }

    const auto& engine = window.voicePanelEngine();
    // The sung 60.3 is nearest to key 60. Its onset is expected at 5,000,768 - (640 + 24) =
    // 5,000,104, where 640 is five steps of look-ahead and 24 the distance from the peak at 1000
    // to the window's end.
    ASSERT_EQ (engine.currentNote(), 60);
    const auto& log = engine.readings().eventLog;
    ASSERT_EQ (log.total(), 1);
    // The onset is placed back from the newest frame by the look-ahead and the frame's peak.
    EXPECT_EQ (log.at (0).time, position - (5 * 128 + (1024 - 1000)));

    driver.releaseNote (1024);
    EXPECT_EQ (engine.currentNote(), -1);
    ASSERT_EQ (log.total(), 2);
    EXPECT_EQ (log.at (1).kind, voice::VoiceEventLog::noteOff);
    // The release time is counted back from the newest analysed sample: 5,000,768 - 1024 =
    // 4,999,744. That is earlier than the logged onset, so times in this log need not rise from
    // entry to entry.
    EXPECT_EQ (log.at (1).time, position - 1024);
    ASSERT_FALSE (sent.empty());
    // 0xE is the pitch bend status and the low digit F is channel 16. Being the last message sent,
    // it must follow the note-off.
    EXPECT_EQ (sent.back().getRawData()[0], 0xEF) << "the release recentres the bend after its note-off";
}

TEST (WindowFacingCalls, TheVoicePanelTakesEachMeasurementOnceAndAnArmedGuardForgetsTheOldResult)
{
    GlimmerkeyAudioProcessor p;
    processor::WindowFacingVoice& window = p;
    auto& panel = window.voicePanelEngine();
    auto& engine = p.voiceEngine();

    struct Case
    {
        const char* name;
        // A reference to the engine's own value, so a row can publish as the engine does and then
        // see what the panel's take left there.
        std::atomic<float>& published;
        std::function<float()> take;
        // What a take returns when nothing is waiting: 0 for the pitches, but -1 for the guard
        // interval.
        float none;
    };
    const Case cases[] = {
        { "lowest pitch heard", engine.lowestPitchHeard, [&panel] { return panel.takeLowestPitchHeard(); }, 0.0f },
        { "highest pitch heard", engine.highestPitchHeard, [&panel] { return panel.takeHighestPitchHeard(); }, 0.0f },
        { "guard interval", engine.triggers().guardResultMs, [&panel] { return panel.takeTriggerGuardResult(); }, -1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.take(), c.none) << "nothing measured yet";
        c.published.store (57.5f);
        EXPECT_EQ (c.take(), 57.5f);
        EXPECT_EQ (c.take(), c.none) << "a measurement was taken twice";
        // The take puts the empty value back into the engine itself, which is why a second take
        // finds nothing.
        EXPECT_EQ (c.published.load(), c.none);
    }

    // A guard measured before the pad is armed again is never taken as the new one.
    engine.triggers().guardResultMs.store (80.0f);
    // Arming both sets the flag and discards the waiting 80, so the next result taken has to come
    // from the new measurement.
    panel.armTriggerGuard();
    EXPECT_TRUE (engine.triggers().guardArmed.load());
    EXPECT_EQ (panel.takeTriggerGuardResult(), -1.0f);
}

} // namespace
