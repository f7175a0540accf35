// The window's calls into the processor that decide something on its behalf, driven through the
// facets the window holds.

#include "ProcessorHarness.h"

#include "processor/LocalPlayback.h"
#include "processor/OneShotPlayer.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacingInstruments.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"
#include "instruments/SoundFontControls.h"
#include "processor/triggers/TriggerPublisher.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace glimmerkey;

namespace
{
juce::AudioBuffer<float> sampleOf (int length)
{
    juce::AudioBuffer<float> sample (1, length);
    sample.clear();
    sample.setSample (0, 0, 1.0f);
    return sample;
}

TEST (WindowFacingCalls, AnAuditionPlaysFromItsOwnBufferAndLeavesEveryPadItsSample)
{
    testsupport::ProcessorHarness h;
    processor::WindowFacingTransport& window = h.processor;
    for (int pad = 0; pad < 8; ++pad)
        window.setOneShotSample (pad, sampleOf (100 + pad));

    window.auditionSample (sampleOf (4800));

    auto& shots = h.processor.oneShots();
    for (int pad = 0; pad < 8; ++pad)
        EXPECT_EQ (shots.bufferLength (pad), 100 + pad) << "pad " << pad;
    constexpr int audition = processor::OneShotPlayer::numBuffers - 1;
    EXPECT_EQ (shots.bufferLength (audition), 4800);
    int playing = 0;
    for (int v = 0; v < processor::OneShotPlayer::numVoices; ++v)
        playing += shots.voiceBuffer (v) == audition ? 1 : 0;
    EXPECT_EQ (playing, 1);
}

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
        in.setQueueOpenForTesting (true);
        if (c.messageWaiting)
            in.handleIncoming ({}, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
        in.setQueueOpenForTesting (c.inputOpen);
        in.stampBlockTime (c.lastBlockMs);
        const processor::WindowFacingMidi& window = p;
        EXPECT_EQ (window.midiInputWaitsForHost (c.nowMs), c.waits);
    }
}

TEST (WindowFacingCalls, AWatchedInputsClockTicksCountAsActivityButNotAsChannelMessages)
{
    GlimmerkeyAudioProcessor p;
    processor::WindowFacingMidi& window = p;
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
    EXPECT_GT (clicks[0].samples[4], 0.4f); // the step itself sits after the four samples before it
    EXPECT_EQ (window.takeProbeClicks (clicks), 0) << "a click went into two seconds";

    h.runBlocks (8); // the pad ends: a step back into silence
    stepOutOfSilence();
    ASSERT_GT (window.probeCounts().clicks, counts.clicks);
    window.restartProbe();
    EXPECT_EQ (window.takeProbeClicks (clicks), 0) << "a trace started with the last one's clicks";
    EXPECT_EQ (window.probeCounts().overTimeBlocks, 0);
    EXPECT_EQ (window.takeProbeSecond().largestMs, 0.0);
}

TEST (WindowFacingCalls, TheHeldKeysAndSoundingPitchesAreTheBlocksAndAReleasedChannelsOldPitchIsNotHanded)
{
    testsupport::ProcessorHarness h;
    const processor::WindowFacingFeeds& window = h.processor;
    h.midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 90), 0);
    h.midi.addEvent (juce::MidiMessage::noteOn (4, 72, (juce::uint8) 90), 0);
    h.runBlock();
    const auto held = window.heldInputKeys();
    EXPECT_EQ (held.words[0], 1ull << 60);
    EXPECT_EQ (held.words[1], 1ull << (72 - 64));
    const auto both = window.soundingPitches();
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
    h.processor.triggers().cues() = { cue };
    h.processor.publishTriggerState();
    // Controllers count on the channel of the key that triggered.
    h.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    h.runBlock();
    const auto moveController = [&h] (int number) {
        h.midi.addEvent (juce::MidiMessage::controllerEvent (1, number, 64), 0);
        h.runBlock();
    };

    window.armCueRouteLearn();
    moveController (20); // heard before the window took it
    window.cancelCueRouteLearn();
    EXPECT_FALSE (window.cueRouteLearnArmed());
    int controller = -1;
    EXPECT_EQ (window.takeLearnedCueRoute (controller), -1) << "a cancelled learn left its source to be taken";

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

    ASSERT_TRUE (there.followInstance (mineId));
    EXPECT_FALSE (here.followInstance (otherId));
    EXPECT_EQ (here.linkSource(), nullptr);

    there.unfollowAndRestore();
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
    midi.clear();
    window.renderInstrument (soundFont, audio, midi);
    ASSERT_GT (audio.getMagnitude (0, 0, 512), 0.0f) << "the held note sounds";

    window.prepareSoundFontRender (48000.0, 512, 24, 7, true);
    EXPECT_EQ (window.soundFontControls().getAutoBendRange(), 24.0);
    audio.clear();
    window.renderInstrument (soundFont, audio, midi);
    EXPECT_EQ (audio.getMagnitude (0, 0, 512), 0.0f) << "the render began with the live note still sounding";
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
    EXPECT_TRUE (window.takeDefaultTemplateTurn());
    EXPECT_FALSE (window.takeDefaultTemplateTurn()) << "a second window may apply the default template";
    EXPECT_FALSE (window.stateWasRestored());
    EXPECT_FALSE (window.takeStateLoaded());

    juce::MemoryBlock bytes;
    processor::WindowFacingSketch& from = source;
    from.saveState (bytes);
    window.restoreState (bytes.getData(), (int) bytes.getSize());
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
        EXPECT_DOUBLE_EQ (loop.endEffective, 30.0);
    }
}
} // namespace
