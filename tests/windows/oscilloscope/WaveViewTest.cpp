/*
 * Feeds computed tones through fake processor rings and checks what the wave and XY views derive
 * from them: window start and length, followed pitch, labels, colours and path. In the ticking
 * wave tests the order is fixed: feedSamples writes blocks and moves the beat on, waveTick copies
 * the rings and steps the view, then its public fields are compared. Inputs, rings and view keep
 * state from tick to tick, so later checks in a test build on earlier ones, while tests share
 * nothing with each other. Sample positions count from the first fed sample, which lets a window
 * start be compared with a phase or a beat.
 */
#include "windows/support/FakeScopeInputs.h"
#include "windows/oscilloscope/WaveView.h"
#include "windows/oscilloscope/XyView.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using glimmerkey::test::FakeScopeInputs;
using windows::WaveView;

namespace
{
/** One tick of a Wave panel over the fake processor: copy the rings, then the wave step. */
bool waveTick (WaveView& wave, windows::ScopeRings& rings, const FakeScopeInputs& in)
{
    // The copy comes first because the step works on these rings, not on the live feed.
    rings.take (in.feed(), false);
    WaveView::Tick tick;
    tick.sampleRate = in.rate;
    tick.tempo = in.bpm;
    tick.lowestHz = in.frequencies.lowestHz;
    tick.highestHz = in.frequencies.highestHz;
    tick.transportPlaying = in.feed().playing.load();
    // The beat and the position describe the same block start; with tempo and rate, that pair is
    // enough to place a beat on a sample.
    tick.blockStartBeat = in.feed().blockStartBeat.load();
    tick.blockStartIndex = (int) in.feed().blockStartPosition.load();
    return wave.step (rings, tick);
}

/** Where in its cycle a sine of `hz` stands at absolute sample `at`, 0..1. */
double cyclePhase (double hz, double rate, double at)
{
    const double cycles = hz * at / rate;
    // floor, unlike fmod, also brings a negative position into 0..1: 441 Hz at sample -25 and
    // 44,100 Hz is -0.25 cycles, which becomes 0.75.
    return cycles - std::floor (cycles);
}
} // namespace

TEST (WaveView, FollowHoldsASteadyToneStill)
{
    // The window starts where the low-passed tone (cut off at 1.5 f, so lagging by atan (1/1.5),
    // 0.094 of a cycle) rises through zero: at the same place of the cycle on every tick.
    const double lag = std::atan (1.0 / 1.5) / (2.0 * juce::MathConstants<double>::pi);
    FakeScopeInputs in;
    windows::ScopeRings rings;
    WaveView wave;
    in.frequencies.lowestHz = 440.0f;
    for (int tick = 0; tick < 30; ++tick)
    {
        SCOPED_TRACE (tick);
        // 735 samples are a sixtieth of a second, or 7.33 cycles of 440 Hz. The tone therefore
        // stands elsewhere in its cycle at each tick, and only triggering can hold the window
        // still.
        in.feedSamples (735, in.sine (440.0));
        waveTick (wave, rings, in);
        // 44,100 / 440 is 100.2 samples; the period is kept as 100 whole samples and the window
        // spans three of them.
        EXPECT_EQ (wave.windowLength, 300.0);
        if (tick < 2)
            continue;
        // The tolerance of 0.01 cycle is about one sample at this pitch.
        EXPECT_NEAR (cyclePhase (440.0, in.rate, wave.windowStart), lag, 0.01);
        EXPECT_GE (wave.lastTrigger, 0);
    }
    EXPECT_EQ (wave.lastPeriod, 100);
    EXPECT_EQ (wave.infoLeft(), "440.0 Hz (root)");

    // A new note more than a sixteenth away clears the memory and triggers on the new tone.
    in.frequencies.lowestHz = 550.0f;
    // The new tone starts its cycle at the sample where the switch happens (30 x 735 = 22,050), so
    // the phase below is measured from there and not from sample 0.
    const auto switchedAt = in.fed;
    auto tone = in.sine (550.0);
    const auto shifted = [tone, switchedAt] (std::int64_t k) { return tone (k - switchedAt); };
    for (int tick = 0; tick < 5; ++tick)
    {
        SCOPED_TRACE (tick);
        in.feedSamples (735, shifted);
        waveTick (wave, rings, in);
        EXPECT_EQ (wave.lastPeriod, 80);
        EXPECT_EQ (wave.windowLength, 240.0);
        EXPECT_NEAR (cyclePhase (550.0, in.rate, wave.windowStart - (double) switchedAt), lag, 0.01);
    }
}

TEST (WaveView, FollowGlidesDownWhenNotesStop)
{
    FakeScopeInputs in;
    windows::ScopeRings rings;
    WaveView wave;
    in.frequencies.lowestHz = 100.0f;
    in.feedSamples (512, in.sine (100.0));
    waveTick (wave, rings, in);
    in.frequencies.lowestHz = 0.0f;
    float expected = 100.0f;
    for (int tick = 0; tick < 60; ++tick)
    {
        // Mirrors the glide in the same float steps. From 100 Hz it stands near 15.3 after 46
        // ticks, and the 47th would give 14.7, which snaps to 0. The label already turns to dashes
        // at tick 40, near 19.5 Hz, while the followed pitch is still above zero.
        expected *= 0.96f;
        if (expected < 15.0f)
            expected = 0.0f;
        waveTick (wave, rings, in);
        EXPECT_FLOAT_EQ (wave.followedHz, expected);
        EXPECT_EQ (wave.infoLeft(), expected > 20.0f ? juce::String (expected, 1) + " Hz (root)" : juce::String ("---"));
    }
    EXPECT_EQ (wave.followedHz, 0.0f);
    EXPECT_EQ (wave.windowLength, 8192.0); // no frequency: the newest 8,192 samples
    EXPECT_EQ (wave.windowStart, (double) (rings.counter - 8192));
}

TEST (WaveView, SnapWindowsStartAtTheBeat)
{
    FakeScopeInputs in;
    in.rate = 48000.0;
    in.playing = true;
    windows::ScopeRings rings;
    WaveView wave;
    wave.mode = WaveView::Mode::snap;
    wave.snapIndex = 2; // 1/4: one beat, 24,000 samples at 120 BPM, clamped to 8,192
    // One row per moment in the sweep: total samples fed, expected marker, expected start. Up to
    // 8,160 the marker is the distance from the beat. At 12,000 the newest sample has left the
    // 8,192 window, so the marker is -1 and the window follows the newest sample. At 24,960 the
    // second beat began 960 samples ago, at 24,000.
    struct Step
    {
        int feedTo;
        int marker;
        std::int64_t start;
    } steps[] = { { 4800, 4800, 0 }, { 8160, 8160, 0 }, { 12000, -1, 12000 - 8192 }, { 24960, 960, 24000 } };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.feedTo);
        // feedTo is a running total, so only the difference is fed. The totals are whole multiples
        // of the 480-sample block; the last block of the final row starts at 24,480, which is beat
        // 1.02.
        in.feedSamples (s.feedTo - (int) in.fed, in.sine (100.0), {}, 480);
        EXPECT_TRUE (waveTick (wave, rings, in)); // Snap keeps repainting while the transport plays
        EXPECT_EQ (wave.windowLength, 8192.0);
        EXPECT_EQ (wave.sweepMarker, s.marker);
        EXPECT_EQ (wave.windowStart, (double) s.start);
    }
    EXPECT_EQ (wave.infoLeft(), "Snap: 1/4");

    // 1/16 at 44.1 kHz: a window of 5,512.5 samples; stopped, it ends at the newest sample.
    FakeScopeInputs other;
    windows::ScopeRings otherRings;
    WaveView sixteenth;
    sixteenth.mode = WaveView::Mode::snap;
    sixteenth.snapIndex = 0;
    other.feedSamples (20000, other.sine (100.0));
    waveTick (sixteenth, otherRings, other);
    // A beat is 22,050 samples here and a sixteenth is a quarter of it. The half sample is kept,
    // so the start is fractional too: 14,487.5.
    EXPECT_DOUBLE_EQ (sixteenth.windowLength, 5512.5);
    EXPECT_EQ (sixteenth.sweepMarker, -1);
    EXPECT_DOUBLE_EQ (sixteenth.windowStart, 20000.0 - 5512.5);
}

TEST (WaveView, FreeShowsTheNewest4096AndQuietStopsRepainting)
{
    FakeScopeInputs in;
    windows::ScopeRings rings;
    WaveView wave;
    wave.mode = WaveView::Mode::free;
    in.feedSamples (10000, [] (std::int64_t) { return 0.0f; });
    for (int tick = 1; tick <= 14; ++tick)
    {
        SCOPED_TRACE (tick);
        // Nothing is fed inside the loop, so the same silence is seen again each time: twelve
        // ticks still ask for a repaint, and the thirteenth is the first that does not.
        EXPECT_EQ (waveTick (wave, rings, in), tick < 13);
        EXPECT_EQ (wave.windowStart, 10000.0 - 4096.0);
        EXPECT_EQ (wave.windowLength, 4096.0);
    }
    EXPECT_EQ (wave.infoLeft(), "Free");
    EXPECT_EQ (wave.infoRight(), "-80.0 dB");

    // Exactly one window of sound, so no silence is left in the newest 4,096 samples. A full-scale
    // sine has an RMS of 0.707, which is -3.0 dB.
    in.feedSamples (4096, in.sine (441.0, 1.0f));
    EXPECT_TRUE (waveTick (wave, rings, in));
    EXPECT_EQ (wave.infoRight(), "-3.0 dB");
}

TEST (WaveView, MidiModeLabels)
{
    WaveView wave;
    wave.mode = WaveView::Mode::midi;
    EXPECT_EQ (wave.infoLeft(), "No note");
    wave.learning = true;
    // The labels come straight from the fields, without a tick, and show a precedence: learning
    // replaces "No note", a pitch replaces the learning prompt although learning stays on, and a
    // locked note changes the suffix.
    EXPECT_EQ (wave.infoLeft(), "Click a note...");
    wave.midiHz = 220.0f;
    EXPECT_EQ (wave.infoLeft(), "220.0 Hz (MIDI)");
    wave.lockedNoteId = 4;
    wave.midiHz = 261.6f;
    EXPECT_EQ (wave.infoLeft(), "261.6 Hz (locked)");
    EXPECT_FLOAT_EQ (wave.lockedFrequency(), 261.6f);
    wave.midiHz = 0.0f;
    wave.lockedHz = 440.0f;
    // With no live pitch the stored locked pitch is used; above, the live one won.
    EXPECT_FLOAT_EQ (wave.lockedFrequency(), 440.0f);
}

TEST (WaveView, LevelColours)
{
    const juce::Colour accent (0xff22c55e);
    struct Case
    {
        float rms;
        // The colour runs from the accent at 0 to amber at 0.25, then towards red. The half mix at
        // 0.375 fits a linear ramp that reaches red at 0.5, and louder levels stay red.
        juce::Colour colour;
    } cases[] = { { 0.0f, accent }, { 0.125f, accent.interpolatedWith (juce::Colour (0xfffbbf24), 0.5f) },
                  { 0.25f, juce::Colour (0xfffbbf24) }, { 0.375f, juce::Colour (0xfffbbf24).interpolatedWith (juce::Colour (0xffef4444), 0.5f) },
                  { 0.9f, juce::Colour (0xffef4444) } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rms);
        EXPECT_EQ (WaveView::levelColour (c.rms, accent), c.colour);
    }
}

TEST (XyView, FigureTrailAndSliders)
{
    FakeScopeInputs in;
    windows::ScopeRings rings;
    windows::XyView xy;
    in.feedSamples (4000, in.sine (220.0, 0.25f));
    rings.take (in.feed(), true);
    xy.step (rings, in.rate);
    // The gain scales the peak to the edge: 1 / 0.25 = 4. The readout below is the peak level as
    // well, since 0.25 is -12.0 dB while its RMS would be -15.1 dB.
    EXPECT_NEAR (xy.gain, 4.0f, 0.05f);
    EXPECT_EQ (xy.infoRight(), "-12.0 dB");
    // Identical channels: every point on the diagonal from bottom left to top right.
    for (juce::Path::Iterator it (xy.figure); it.next();)
        EXPECT_NEAR (it.x1, -it.y1, 1e-5f);
    const auto bounds = xy.figure.getBounds();
    EXPECT_NEAR (bounds.getRight(), 1.0f, 0.01f);
    EXPECT_NEAR (bounds.getY(), -1.0f, 0.01f);

    // A small offset opens the line into an ellipse.
    xy.setParameter (0, 0.1f);
    EXPECT_FLOAT_EQ (xy.offsetMs, 1.0f);
    // One millisecond is 0.22 of a 220 Hz cycle, close to a quarter, so the line opens widely. x +
    // y is zero on the diagonal and measures how far a point has left it.
    xy.step (rings, in.rate);
    EXPECT_GT (xy.figure.getBounds().getWidth(), 1.5f);
    float widest = 0.0f;
    for (juce::Path::Iterator it (xy.figure); it.next();)
        widest = std::max (widest, std::abs (it.x1 + it.y1));
    EXPECT_GT (widest, 0.3f);

    xy.setParameter (1, 1.0f);
    EXPECT_FLOAT_EQ (xy.persist, 0.98f);
    EXPECT_EQ (xy.trailFrames(), 551);
    xy.setParameter (1, 0.0f);
    EXPECT_EQ (xy.trailFrames(), 1);
    xy.setParameter (2, 2.0f);
    EXPECT_FLOAT_EQ (xy.glow, 4.0f);
    EXPECT_EQ (xy.parameterText (0), "Offset 1.0ms");
    EXPECT_EQ (xy.parameterText (2), "Glow 4.0");
}
