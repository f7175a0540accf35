#include "editor/bench/EditorBench.h"
#include "processor/OneShotPlayer.h"
#include "voice/recorder/InputRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using glimmerkey::test::EditorBench;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 480;
constexpr int blocks = 110; // 3300 points of 16 samples: more history than the check needs

/** White noise in [-0.5, 0.5], the same for the same seed. */
std::vector<float> noise (int length, int seed)
{
    juce::Random random (seed);
    std::vector<float> samples ((size_t) length);
    for (auto& s : samples)
        s = random.nextFloat() - 0.5f;
    return samples;
}

/** The window over a processor that plays a long one-shot of noise (its only sound) while its
    voice sidechain hears what the test gives it, block by block as a host would. */
struct FeedbackRig
{
    EditorBench bench;
    std::vector<float> played = noise (blocks * blockSize, 1);

    FeedbackRig()
    {
        auto& p = bench.processor();
        p.enableAllBuses();
        p.prepareToPlay (rate, blockSize);
        p.inputRecorder().start (rate, false);
        juce::AudioBuffer<float> sample (1, (int) played.size());
        sample.copyFrom (0, 0, played.data(), (int) played.size());
        p.oneShots().setBuffer (0, sample);
        p.oneShots().startOneShot (0, 1.0f, true);
    }

    ~FeedbackRig() { bench.processor().releaseResources(); }

    /** Runs every block with the sidechain carrying `heard (sample index)`. */
    void play (const std::function<float (int)>& heard)
    {
        auto& p = bench.processor();
        juce::AudioBuffer<float> audio (p.getTotalNumInputChannels(), blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                for (int i = 0; i < blockSize; ++i)
                    audio.setSample (ch, i, heard (b * blockSize + i));
            p.processBlock (audio, midi);
            midi.clear();
        }
    }

    juce::String warningAfterOneCheck()
    {
        bench.tick (30);
        return bench.views().roll.currentWarningTitle();
    }
};
} // namespace

TEST (FeedbackWarning, TheVoiceInputRepeatingThePluginsOwnSoundRaisesTheWarning)
{
    FeedbackRig rig;
    ASSERT_EQ (rig.bench.processor().getTotalNumInputChannels(), 2);
    // The send plug-in on the master bus: it hears the output 30 ms later, quieter.
    const int delay = 1440;
    rig.play ([&] (int t) { return t < delay ? 0.0f : 0.4f * rig.played[(size_t) (t - delay)]; });

    EXPECT_EQ (rig.warningAfterOneCheck(), "Audio feedback loop detected");
    EXPECT_TRUE (rig.bench.views().roll.currentWarningDetail().contains ("its OWN output"));
}

TEST (FeedbackWarning, UnrelatedOrSilentInputLeavesTheRollAlone)
{
    const auto other = noise (blocks * blockSize, 2);
    struct Case
    {
        const char* name;
        std::function<float (int)> heard;
    } cases[] = {
        { "a singer unrelated to the output", [&] (int t) { return other[(size_t) t]; } },
        { "a silent microphone", [] (int) { return 0.0f; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FeedbackRig rig;
        rig.play (c.heard);
        EXPECT_EQ (rig.warningAfterOneCheck(), juce::String());
    }
}
