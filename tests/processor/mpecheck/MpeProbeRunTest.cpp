// The whole MPE probe against small synths written here: a silent one, and a sine synth whose bend
// range, channel isolation and controller response a case chooses.
#include "processor/mpecheck/MpeProbe.h"
#include "support/SilentProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::processor::MpeCheckResult;
using glimmerkey::processor::MpeProbe;

namespace
{
// A one-voice sine synth for 48 kHz. It applies a block's MIDI before rendering, ignoring sample
// positions, so a change is heard from the start of its block. A new note replaces the old one,
// and a note-off ends the sound whatever its note or channel.
struct ProbeSynth final : glimmerkey::test::SilentProcessor<>
{
    bool silent = false;
    // Semitones of a full bend, the figure the probe has to find out.
    int range = 48;
    bool sharedBend = false; ///< every channel's bend moves every note
    bool pressureLouder = false, slideLouder = false;

    // Counts silent blocks as well, so a test can work out how long the probe ran: 60 ms is 2880
    // samples, or 5.6 blocks of 512, and counts as 6.
    int blocks = 0;
    bool sounding = false;
    int note = 0, noteChannel = 1;
    // Indexed by MIDI channel, 1 to 16; slot 0 is unused.
    std::array<int, 17> bends {};
    // The last values received on any channel.
    int pressure = 0, slide = 0;
    // Carried over from block to block, so the sine runs on without a jump at block edges.
    double phase = 0.0;

    ProbeSynth() : SilentProcessor (BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo(), true))
    {
        // 8192 is the wheel's centre. Left at 0, every channel would start bent fully down.
        bends.fill (8192);
    }

    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override
    {
        ++blocks;
        for (const auto meta : midi)
        {
            const auto m = meta.getMessage();
            if (m.isNoteOn())
            {
                sounding = true;
                note = m.getNoteNumber();
                noteChannel = m.getChannel();
            }
            else if (m.isNoteOff() || m.isAllNotesOff())
                sounding = false;
            else if (m.isPitchWheel())
                bends[(size_t) m.getChannel()] = m.getPitchWheelValue();
            else if (m.isChannelPressure())
                pressure = m.getChannelPressureValue();
            else if (m.isControllerOfType (74))
                slide = m.getControllerValue();
        }
        audio.clear();
        if (silent || ! sounding)
            return;
        // Scales the wheel to -1 up to just under 1: 10240 gives 0.25.
        double bend = (bends[(size_t) noteChannel] - 8192) / 8192.0;
        if (sharedBend)
            for (int ch = 1; ch <= 16; ++ch)
                if (ch != noteChannel)
                    bend += (bends[(size_t) ch] - 8192) / 8192.0;
        // Note 69 is 440 Hz. With range 48, a bend of 0.25 lifts note 57 by 12 semitones to 69, so
        // it sounds at 440 Hz.
        const double hz = 440.0 * std::pow (2.0, (note + bend * range - 69.0) / 12.0);
        float level = 0.2f;
        // Full pressure doubles the level from 0.2 to 0.4; full slide doubles it in the same way.
        if (pressureLouder)
            level *= 1.0f + pressure / 127.0f;
        if (slideLouder)
            level *= 1.0f + slide / 127.0f;
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto v = (float) std::sin (phase) * level;
            phase += juce::MathConstants<double>::twoPi * hz / 48000.0;
            for (int c = 0; c < audio.getNumChannels(); ++c)
                audio.setSample (c, i, v);
        }
    }

    const juce::String getName() const override { return "ProbeSynth"; }
};

// Runs the whole probe on the calling thread and returns when it has finished; the cancel flag is
// never set.
MpeCheckResult probe (ProbeSynth& synth, int sentRange)
{
    std::atomic<bool> cancelled { false };
    MpeProbe p (synth, 48000.0, sentRange, cancelled);
    return p.run();
}
} // namespace

TEST (MpeProbeRun, ASilentSynthEndsAfterThePlainNoteWithNothingTested)
{
    ProbeSynth synth;
    synth.silent = true;
    const auto r = probe (synth, 48);
    EXPECT_TRUE (r.error.isEmpty());
    EXPECT_FALSE (r.madeSound);
    EXPECT_FALSE (r.hasPitch || r.mpeTested || r.bendTested || r.pressureTested || r.slideTested);
    // 60 + 250 + 300 + 50 ms, each rounded up to whole 512-sample blocks at 48 kHz.
    EXPECT_EQ (synth.blocks, 6 + 24 + 29 + 5);
}

TEST (MpeProbeRun, TheSynthsRangeIsolationAndControllersAreFound)
{
    // The first group of fields sets up the synth and the sender; isolated, matches, detected and
    // shift are the findings expected from them.
    struct Case
    {
        const char* name;
        int synthRange, sentRange;
        bool shared, pressure, slide;
        bool isolated, matches;
        int detected;
        double shift;
    };
    // The expected shift follows from a test bend of 12 semitones out of 48, a quarter of full
    // travel: range 24 moves by 6, range 2 by 0.5. Scaled back, 6 * 48 / 12 gives 24. A shared
    // bend still measures 48, since only the isolation is lost.
    const Case cases[] = {
        { "range 24 while 48 is sent", 24, 48, false, false, false, true, false, 24, 6.0 },
        { "ranges match", 48, 48, false, true, false, true, true, 48, 12.0 },
        { "one bend moves every note", 48, 48, true, false, true, false, true, 48, 12.0 },
        { "a small range", 2, 48, false, false, false, true, false, 2, 0.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh synth for each case, because bends and controller values stay in it after a run.
        ProbeSynth synth;
        synth.range = c.synthRange;
        synth.sharedBend = c.shared;
        synth.pressureLouder = c.pressure;
        synth.slideLouder = c.slide;
        const auto r = probe (synth, c.sentRange);
        EXPECT_TRUE (r.madeSound);
        ASSERT_TRUE (r.hasPitch);
        EXPECT_TRUE (r.mpeTested);
        EXPECT_EQ (r.mpeOn, c.isolated);
        ASSERT_TRUE (r.bendTested);
        EXPECT_NEAR (r.measuredShift, c.shift, 0.25);
        EXPECT_EQ (r.rangeMatches, c.matches);
        EXPECT_EQ (r.measuredRange, c.detected);
        EXPECT_TRUE (r.pressureTested && r.slideTested);
        EXPECT_EQ (r.pressureChanges, c.pressure);
        EXPECT_EQ (r.slideChanges, c.slide);
        EXPECT_FALSE (synth.sounding); // the test note is released at the end
    }
}
