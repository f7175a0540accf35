// Percussive hits made here are analysed as live input is (the tracker with its fast timbre,
// the engine on every frame): taught while capture is armed, published as the detector table,
// and then played again live, where each fires the note of the pad it was taught to.
#include "voice/analysis/PitchTracker.h"
#include "voice/engine/VoiceEngine.h"
#include "voice/triggers/TriggerTable.h"
#include "voice/triggers/TriggerTeacher.h"

#include <gtest/gtest.h>

#include "support/PercussiveHits.h"

using namespace glimmerkey::voice;

namespace
{
using glimmerkey::testing::hitRate;
using glimmerkey::testing::percussiveHit;

struct LiveVoice
{
    PitchTracker tracker;
    VoiceEngine engine;
    std::vector<int> triggerNotes;
    std::vector<PitchTracker::Frame> frames;

    LiveVoice()
    {
        tracker.settings.fastTimbreEnabled.store (true);
        tracker.prepare (hitRate, 128);
        engine.prepare (hitRate, 128, 48.0, [this] (const juce::MidiMessage& m) {
            if (m.isNoteOn() && m.getChannel() == 16)
                triggerNotes.push_back (m.getNoteNumber());
        });
    }
    void play (const std::vector<float>& samples)
    {
        frames.clear();
        tracker.pushSamples (samples.data(), (int) samples.size(), frames);
        for (const auto& f : frames)
            engine.processFrame (f);
    }
    void silence (double seconds) { play (std::vector<float> ((size_t) (seconds * hitRate), 0.0f)); }
};
} // namespace

TEST (TaughtHits, TwoTaughtPadsFireTheirOwnNotesLive)
{
    LiveVoice live;
    live.engine.settings.gateOn.store (2.0f); // the thump's pitch must not start sung notes
    std::vector<juce::String> banners;
    TriggerTeacher::Services services;
    services.banner = [&banners] (const juce::String& t, const juce::String& d) { banners.push_back (t + ": " + d); };
    std::vector<VoiceTrigger> pads { VoiceTrigger::defaultKick() };
    TriggerTeacher teacher (services, pads);
    teacher.pads[0].note = 36;
    ASSERT_TRUE (teacher.addPad());
    teacher.pads[1].note = 42;
    live.silence (0.3);

    // Teach: three takes of each sound, soft to hard.
    live.engine.settings.triggerTeaching.store (true);
    for (int pad = 0; pad < 2; ++pad)
    {
        teacher.select (pad);
        teacher.setCapturing (true);
        teacher.captureTriggerTake (live.engine.triggers().capture);
        for (int take = 0; take < 3; ++take)
        {
            live.play (percussiveHit (pad == 0, take, 0.3f + 0.15f * take));
            live.silence (0.35);
            teacher.captureTriggerTake (live.engine.triggers().capture);
        }
        teacher.setCapturing (false);
        EXPECT_EQ (teacher.pads[(size_t) pad].takeCount, 3) << "pad " << pad << ": " << banners.back();
    }
    live.engine.settings.triggerTeaching.store (false);
    ASSERT_TRUE (computeTriggerFeatures (teacher.pads, live.engine, true));
    live.silence (0.3);

    // Play: new takes of each sound in turn, each firing its own pad's note.
    const std::vector<bool> sequence { true, false, true, false };
    for (size_t i = 0; i < sequence.size(); ++i)
    {
        live.play (percussiveHit (sequence[i], 5 + (int) i, 0.4f));
        live.silence (0.3);
    }
    EXPECT_EQ (live.triggerNotes, (std::vector<int> { 36, 42, 36, 42 }));
}
