// A drum kit taught from hits made here, saved and loaded again, fires its pads' notes in the
// processor's own MIDI output: the engine sends them as live voice input does, through the
// processor's timed ring, and the blocks carry them out (on the output mode's voice channel).
#include "ProcessorHarness.h"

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

TEST (TaughtKitOutput, ALoadedKitFiresItsNotesInTheProcessorsOutput)
{
    testsupport::ProcessorHarness h (hitRate, 480);
    auto& engine = h.processor.voiceEngine();
    auto* proc = &h.processor;
    // As the window's voice switch prepares it: every message goes to the processor's timed ring.
    engine.prepare (hitRate, 128, 48.0, [proc] (const juce::MidiMessage& m) { proc->postTimedMidi (m); });
    engine.settings.gateOn.store (2.0f); // only the trigger pads may sound
    voice::PitchTracker tracker;
    tracker.settings.fastTimbreEnabled.store (true);
    tracker.prepare (hitRate, 128);
    std::vector<voice::TrackerFrame> frames;
    const auto play = [&] (const std::vector<float>& samples) {
        frames.clear();
        tracker.pushSamples (samples.data(), (int) samples.size(), frames);
        for (const auto& f : frames)
            engine.processFrame (f);
    };
    const std::vector<float> gap ((size_t) (0.35 * hitRate), 0.0f);

    // Teach a kick (note 36) and a hat (note 42), three takes each.
    std::vector<voice::VoiceTrigger> pads { voice::VoiceTrigger::defaultKick() };
    voice::TriggerTeacher teacher ({}, pads);
    ASSERT_TRUE (teacher.addPad());
    pads[1].note = 42;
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

    // Through a kit file and back, then live.
    test::TempFolder folder;
    const auto kit = folder.get().getChildFile ("Beatbox.gkkit");
    ASSERT_TRUE (voice::DrumKitFile::write (kit, pads, hitRate));
    auto loaded = voice::DrumKitFile::read (kit, hitRate);
    ASSERT_TRUE (loaded.ok);
    ASSERT_TRUE (voice::computeTriggerFeatures (loaded.pads, engine, true));

    std::vector<int> notesOut;
    for (bool thump : { true, false, false, true })
    {
        play (percussiveHit (thump, 9, 0.4f));
        play (gap);
        for (const auto& e : h.runBlocks (2))
            if (e.message.isNoteOn())
                notesOut.push_back (e.message.getNoteNumber());
    }
    EXPECT_EQ (notesOut, (std::vector<int> { 36, 42, 42, 36 }));
}
