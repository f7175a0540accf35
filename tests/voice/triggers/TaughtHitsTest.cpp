// Percussive hits made here are analysed as live input is (the tracker with its fast timbre,
// the engine on every frame): taught while capture is armed, published as the detector table,
// and then played again live, where each fires the note of the pad it was taught to.
#include "voice/analysis/PitchTracker.h"
#include "voice/engine/VoiceEngine.h"
#include "voice/triggers/TriggerTable.h"
#include "voice/triggers/TriggerTeacher.h"

#include <gtest/gtest.h>

#include <random>

using namespace glimmerkey::voice;

namespace
{
constexpr double hitRate = 48000.0;

/** A low thump (a falling sine with a click of noise) or a bright hiss (high noise), 60 ms,
    with a little variation per take. */
std::vector<float> percussiveHit (bool thump, int variation, float gain)
{
    std::mt19937 random ((unsigned) (variation * 7 + (thump ? 1 : 2)));
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    const int length = (int) (0.06 * hitRate);
    std::vector<float> out ((size_t) length);
    double phase = 0.0;
    double y1 = 0.0, y2 = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const double t = i / hitRate;
        const double decay = std::exp (-t / (thump ? 0.025 : 0.012));
        float v = 0.0f;
        if (thump)
        {
            phase += 2.0 * M_PI * (90.0 + 60.0 * std::exp (-t / 0.01) + 3.0 * variation) / hitRate;
            v = (float) (std::sin (phase) * decay) + 0.05f * noise (random) * (float) decay;
        }
        else
        {
            // Noise rung through a resonator near 2.5 kHz: a bright, unpitched hiss.
            const double w = 2.0 * M_PI * (2500.0 + 40.0 * variation) / hitRate, r = 0.97;
            const double y = noise (random) + 2.0 * r * std::cos (w) * y1 - r * r * y2;
            y2 = y1;
            y1 = y;
            v = (float) (0.08 * y * decay);
        }
        out[(size_t) i] = gain * v * (float) std::min (1.0, t / 0.001);
    }
    return out;
}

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
