// A drum kit taught from hits made here, saved and loaded again, fires its pads' notes in the
// processor's own MIDI output: the engine sends them as live voice input does, through the
// processor's timed ring, and the blocks carry them out (on the output mode's voice channel).
// Each hit also plays its pad's sample into the block's audio, which the meters measure.
#include "ProcessorHarness.h"

#include "processor/WindowFacingTransport.h"
#include "support/PercussiveHits.h"
#include "support/TempFolder.h"
#include "voice/analysis/PitchTracker.h"
#include "voice/engine/VoiceEngine.h"
#include "voice/triggers/DrumKitFile.h"
#include "voice/triggers/TriggerTable.h"
#include "voice/triggers/TriggerTeacher.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::testing::hitRate;
using glimmerkey::testing::percussiveHit;

namespace
{
/** A processor whose voice engine has been taught a kick (note 36) and a hat (note 42), three
    takes each, through a kit file and back. */
class TaughtKit : public ::testing::Test
{
protected:
    TaughtKit()
    {
        auto* proc = &h.processor;
        // As the window's voice switch prepares it: every message goes to the processor's timed ring.
        engine.prepare (hitRate, 128, 48.0, [proc] (const juce::MidiMessage& m) { proc->postTimedMidi (m); });
        engine.settings.gateOn.store (2.0f); // only the trigger pads may sound
        tracker.settings.fastTimbreEnabled.store (true);
        tracker.prepare (hitRate, 128);
    }

    void play (const std::vector<float>& samples)
    {
        frames.clear();
        tracker.pushSamples (samples.data(), (int) samples.size(), frames);
        for (const auto& f : frames)
            engine.processFrame (f);
    }

    /** One live hit and the quiet after it. */
    void hit (bool thump)
    {
        play (percussiveHit (thump, 9, 0.4f));
        play (gap);
    }

    void teachAndLoad (bool cutSelf)
    {
        std::vector<voice::VoiceTrigger> pads { voice::VoiceTrigger::defaultKick() };
        voice::TriggerTeacher teacher ({}, pads);
        ASSERT_TRUE (teacher.addPad());
        pads[1].note = 42;
        for (auto& pad : pads)
            pad.cutSelf = cutSelf;
        engine.settings.triggerTeaching.store (true);
        for (int pad = 0; pad < 2; ++pad)
        {
            teacher.select (pad);
            teacher.setCapturing (true);
            teacher.captureTriggerTake (engine.triggers().capture);
            for (int take = 0; take < 3; ++take)
            {
                play (percussiveHit (pad == 0, take, 0.3f + 0.15f * take));
                play (gap);
                teacher.captureTriggerTake (engine.triggers().capture);
            }
            teacher.setCapturing (false);
        }
        engine.settings.triggerTeaching.store (false);
        h.runBlocks (4); // nothing was fired while teaching
        ASSERT_EQ (pads[0].takeCount, 3);
        ASSERT_EQ (pads[1].takeCount, 3);

        const auto kit = folder.get().getChildFile ("Beatbox.gkkit");
        ASSERT_TRUE (voice::DrumKitFile::write (kit, pads, hitRate));
        auto loaded = voice::DrumKitFile::read (kit, hitRate);
        ASSERT_TRUE (loaded.ok);
        EXPECT_EQ (loaded.pads[0].cutSelf, cutSelf);
        ASSERT_TRUE (voice::computeTriggerFeatures (loaded.pads, engine, true));
    }

    testsupport::ProcessorHarness h { hitRate, 480 };
    voice::VoiceEngine& engine = h.processor.voiceEngine();
    voice::PitchTracker tracker;
    std::vector<voice::TrackerFrame> frames;
    const std::vector<float> gap = std::vector<float> ((size_t) (0.35 * hitRate), 0.0f);
    test::TempFolder folder;
};

/** The gain a pad's sample plays at for a hit of this velocity. */
float padGain (int velocity)
{
    return 0.75f * (float) velocity / 127.0f + 0.25f;
}
} // namespace

TEST_F (TaughtKit, ALoadedKitFiresItsNotesInTheProcessorsOutput)
{
    teachAndLoad (false);
    std::vector<int> notesOut;
    for (bool thump : { true, false, false, true })
    {
        hit (thump);
        for (const auto& e : h.runBlocks (2))
            if (e.message.isNoteOn())
                notesOut.push_back (e.message.getNoteNumber());
    }
    EXPECT_EQ (notesOut, (std::vector<int> { 36, 42, 42, 36 }));
}

// Each pad's loaded sample is a long flat tone whose level names the pad, so the block's peak
// shows which samples sound and how loud. With "Cut self" a second kick stops the first kick's
// tail but never the hat's; without it the kicks pile up.
TEST_F (TaughtKit, HitsPlayTheirPadsSamplesAndCutSelfCutsOnlyThePadsOwnTail)
{
    for (bool cutSelf : { false, true })
    {
        SCOPED_TRACE (cutSelf ? "cut self" : "tails overlap");
        teachAndLoad (cutSelf);
        processor::WindowFacingTransport& window = h.processor;
        const float level[2] = { 0.25f, 0.125f };
        for (int pad = 0; pad < 2; ++pad)
        {
            juce::AudioBuffer<float> sample (1, (int) (10 * hitRate));
            for (int i = 0; i < sample.getNumSamples(); ++i)
                sample.setSample (0, i, level[pad]);
            window.setOneShotSample (pad, sample);
        }
        const auto& meters = h.processor.feedsAndMonitors().monitors();

        float expected = 0.0f;
        float kickTail = 0.0f;
        for (bool thump : { true, false, true })
        {
            hit (thump);
            const auto ons = testsupport::noteOns (h.runBlocks (2));
            ASSERT_EQ (ons.size(), 1u);
            ASSERT_EQ (ons[0].message.getNoteNumber(), thump ? 36 : 42);
            const float added = level[thump ? 0 : 1] * padGain (ons[0].message.getVelocity());
            if (thump && cutSelf)
                expected -= kickTail;
            if (thump)
                kickTail = added;
            expected += added;
            EXPECT_NEAR (meters.outputPeak.load(), expected, 1e-4f);
        }
        for (int pad = 0; pad < 2; ++pad)
            window.setOneShotSample (pad, {}); // silence the kit before the next round
    }
}
