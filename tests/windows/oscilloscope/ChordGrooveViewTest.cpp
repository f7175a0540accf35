/*
 * Drives the chord figure and the groove clock without a window, by setting their state, passing
 * in beats and times, and reading back points, angles, texts and dots. The chord tests set the
 * pitches and then build the figure or ask for its interval text, while rotation goes through the
 * step, sync, orbit and slider calls. The groove tests call step repeatedly with a beat, a source
 * of hits and a time in milliseconds. Each step depends on the beat and time of the one before, so
 * the order of the calls is part of each test.
 */
#include "windows/oscilloscope/ChordView.h"
#include "windows/oscilloscope/GrooveView.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey::windows;

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
// The bytes are the UTF-8 form of a middle dot, hence fromUTF8: the plain juce::String constructor
// expects ASCII.
const juce::String fromMidi = juce::String::fromUTF8 ("  \xc2\xb7  from MIDI");
} // namespace

TEST (ChordView, ASingleNoteIsOneLoopTracedEightTimes)
{
    ChordView chord;
    // Without rotation the points can be compared directly with the formulas below.
    chord.yaw = 0.0f;
    chord.pitch = 0.0f;
    chord.pitches = { 60.0 };
    chord.buildFigure (0.0);
    // 1400 segments need 1401 points, and eight loops make 175 segments each. Index 350 is
    // therefore exactly two loops in, index 100 falls inside a loop, and 0 and 1400 are the same
    // place, which closes the curve.
    ASSERT_EQ (chord.points.size(), 1401u);
    for (int v : { 0, 100, 350, 1400 })
    {
        SCOPED_TRACE (v);
        const double w = 8.0 * v / 1400.0;
        EXPECT_NEAR (chord.points[(size_t) v].x, std::sin (2 * pi * w), 1e-4);
        EXPECT_NEAR (chord.points[(size_t) v].y, std::sin (2 * pi * w + 0.4), 1e-4);
        EXPECT_NEAR (chord.points[(size_t) v].z, std::cos (2 * pi * w), 1e-4);
    }
}

TEST (ChordView, IntervalsAsJustRatios)
{
    struct Case
    {
        std::vector<double> pitches;
        // Cents are the distance from the just ratio: 4 semitones are 400 cents and 5:4 is 386.3,
        // hence +13.7c. An exact 2:1 shows no cents, and intervals without a suitable ratio are
        // given in semitones. The five-pitch row shows only three intervals, leaving out the one
        // to 62. Fewer than two pitches give the drag hint.
        juce::String text;
    } cases[] = {
        { {}, "Drag to orbit" },
        { { 60.0 }, "Drag to orbit" },
        { { 60.0, 64.0, 67.0 }, "5:4  +13.7c   3:2  -2.0c" },
        { { 60.0, 66.5 }, "10:7  +32.5c" },
        { { 60.0, 60.5 }, "0.50st" },
        { { 40.0, 112.5 }, "72.50st" },
        { { 60.0, 72.0 }, "2:1" },
        { { 48.0, 52.0, 55.0, 58.0, 62.0 }, "5:4  +13.7c   3:2  -2.0c   7:4  +31.2c" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        ChordView chord;
        chord.pitches = c.pitches;
        EXPECT_EQ (chord.intervalText(), c.text + fromMidi);
    }
}

TEST (ChordView, RotationSyncAndOrbit)
{
    ChordView chord;
    ChordView::Clock clock;
    clock.hostPlaying = true;
    clock.numerator = 3;
    clock.denominator = 4;
    chord.syncPeriod = 4; // one beat: a quarter bar of three beats, a turn every 0.75 beat
    // 0.375 is half of the 0.75 beat period, so half a turn. At 0.75 the angle wraps to 0 instead
    // of reaching 2 pi.
    clock.hostBeat = 0.375;
    EXPECT_NEAR (chord.tempoOrbitAngle (clock), pi, 1e-5);
    clock.hostBeat = 0.75;
    EXPECT_NEAR (chord.tempoOrbitAngle (clock), 0.0, 1e-5);

    // Free spin: the default turns 0.004 rad a tick; SYNC continues from where the figure is.
    clock.hostBeat = 0.1;
    chord.step ({ 60.0, 64.0, 67.0 }, clock, 0.0);
    EXPECT_NEAR (chord.yaw, 0.004f, 1e-6f);
    // At beat 0.1 the tempo angle alone would be 2 pi x 0.1 / 0.75, about 0.84 rad. The yaw must
    // stay at 0.004, so switching SYNC on has to absorb the difference or the figure would jump.
    chord.setSync (true, clock);
    chord.step ({ 60.0, 64.0, 67.0 }, clock, 0.0);
    EXPECT_NEAR (chord.yaw, 0.004f, 1e-5f);

    // Orbiting past the top snaps to exactly pi/2 within 3 degrees of it.
    chord.startOrbit ({ 100.0f, 100.0f });
    // At 0.008 rad a pixel from the starting pitch of 0.35, this drag ends 0.04 rad (2.3 degrees)
    // short of pi/2, inside the snapping zone. The 1000 pixel drag would go 8 rad further and is
    // stopped at the same value.
    chord.orbitTo ({ 100.0f, 100.0f + (float) ((pi / 2 - 0.35 - 0.04) / 0.008) }, clock);
    EXPECT_EQ (chord.pitch, juce::MathConstants<float>::halfPi);
    chord.orbitTo ({ 100.0f, 100.0f + 1000.0f }, clock);
    EXPECT_EQ (chord.pitch, juce::MathConstants<float>::halfPi);
    chord.resetView();
    EXPECT_EQ (chord.pitch, 0.35f);
    EXPECT_EQ (chord.yaw, 0.0f);

    // The SPIN slider: a period with SYNC, a speed without.
    chord.setSpinFromFraction (0.99f);
    EXPECT_EQ (chord.syncPeriod, 4);
    EXPECT_EQ (chord.spinText(), "1 beat");
    chord.setSync (false, clock);
    chord.setSpinFromFraction (0.02f);
    EXPECT_EQ (chord.spinText(), "Off");
    chord.setSpinFromFraction (0.2f);
    EXPECT_EQ (chord.spinText(), "1.0x");
}

TEST (ChordView, ManyPitchesUseTheFirstMiddleAndLast)
{
    ChordView a, b;
    // Equal yaw and the same build time leave the pitch lists as the only difference. Of five
    // pitches, indices 0, 2 and 4 are used: 48, 55 and 62.
    a.yaw = b.yaw = 0.0f;
    a.pitches = { 48.0, 52.0, 55.0, 58.0, 62.0 };
    b.pitches = { 48.0, 55.0, 62.0 };
    a.buildFigure (1234.0);
    b.buildFigure (1234.0);
    for (size_t i = 0; i < a.points.size(); i += 97)
        EXPECT_NEAR (a.points[i].y, b.points[i].y, 1e-6f);
}

namespace
{
// Returns the notes that start after `from` and up to and including `to`. With this half-open
// window a note on the border of two steps is delivered once, not twice or never. The first member
// of a hit is the fraction of the beat it starts on.
std::vector<GrooveHit> notesAt (std::initializer_list<std::pair<double, double>> notes, double from, double to)
{
    std::vector<GrooveHit> hits;
    for (const auto& [start, length] : notes)
        if (start > from && start <= to)
            hits.push_back ({ (float) (start - std::floor (start)), 1.0f, start, start + length });
    return hits;
}
} // namespace

TEST (GrooveView, HitsLandOnTheBeatClockAndFade)
{
    GrooveView groove;
    auto hits = [] (double from, double to) { return notesAt ({ { 4.25, 0.1 }, { 4.5, 0.1 } }, from, to); };
    double beat = 4.0;
    double now = 1000.0;
    // The first step only gives the view a beat to start from; the next one then covers 4.0 to 4.6
    // and picks up both notes.
    groove.step (&beat, hits, now);
    beat = 4.6;
    now += 300.0;
    EXPECT_TRUE (groove.step (&beat, hits, now));
    ASSERT_EQ (groove.dots.size(), 2u);
    EXPECT_NEAR (groove.dots[0].sine, 1.0f, 1e-6f); // 4.25: the right
    EXPECT_NEAR (groove.dots[0].cosine, 0.0f, 1e-6f);
    EXPECT_NEAR (groove.dots[1].sine, 0.0f, 1e-6f); // 4.5: the top
    EXPECT_NEAR (groove.dots[1].cosine, -1.0f, 1e-6f);

    // With FADE at 0.15 s released dots vanish after 150 ms.
    groove.setFadeFromFraction (0.0f);
    EXPECT_FLOAT_EQ (groove.fade, 0.15f);
    // The dots appeared at 1300 ms. At an age of exactly 150 ms they still count and step returns
    // true; 1 ms later they are gone and it returns false. The beat stands still, so no new hits
    // come in.
    EXPECT_TRUE (groove.step (&beat, hits, now + 150.0));
    EXPECT_FALSE (groove.step (&beat, hits, now + 151.0));
    EXPECT_TRUE (groove.dots.empty());
}

TEST (GrooveView, SustainSweepsAHeldNoteUntilItEnds)
{
    GrooveView groove;
    groove.setSustain (true, 0.0);
    auto hits = [] (double from, double to) { return notesAt ({ { 8.0, 1.0 } }, from, to); };
    double beat = 7.99, now = 0.0;
    groove.step (&beat, hits, now);
    // The note starts exactly on this beat, which the window includes.
    beat = 8.0;
    groove.step (&beat, hits, now += 16.0);
    ASSERT_EQ (groove.dots.size(), 1u);
    EXPECT_TRUE (groove.dots[0].held);
    for (double b : { 8.25, 8.5, 8.75 })
    {
        beat = b;
        groove.step (&beat, hits, now += 16.0);
        // A held dot makes one turn a beat, measured from the note's start: 8.25 is a quarter
        // turn, sine 1 and cosine 0.
        const double a = 2 * pi * (b - 8.0);
        EXPECT_NEAR (groove.dots[0].sine, std::sin (a), 1e-5);
        EXPECT_NEAR (groove.dots[0].cosine, std::cos (a), 1e-5);
        EXPECT_TRUE (groove.dots[0].held);
    }
    beat = 9.0; // the note's end releases it
    groove.step (&beat, hits, now += 16.0);
    EXPECT_FALSE (groove.dots[0].held);

    // A playhead that stands still for 250 ms releases a held note as well.
    GrooveView stalled;
    stalled.setSustain (true, 0.0);
    beat = 7.99;
    stalled.step (&beat, hits, 0.0);
    // The playhead last moves at 16 ms. At 200 ms it has stood for 184 ms and the dot is still
    // held; at 300 ms it has stood for 284 ms. The note itself runs to beat 9, so only the
    // standstill can release it.
    beat = 8.1;
    stalled.step (&beat, hits, 16.0);
    stalled.step (&beat, hits, 200.0);
    EXPECT_TRUE (stalled.dots[0].held);
    stalled.step (&beat, hits, 300.0);
    EXPECT_FALSE (stalled.dots[0].held);
}

TEST (GrooveView, JumpsBackAndFloodsStayBounded)
{
    GrooveView groove;
    std::vector<std::pair<double, double>> many;
    auto hits = [] (double from, double to) {
        std::vector<GrooveHit> all;
        for (int i = 0; i < 400; ++i)
        {
            const double start = i * 0.05;
            if (start > from && start <= to)
                all.push_back ({ (float) (start - std::floor (start)), 0.5f, start, start + 0.01 });
        }
        return all;
    };
    double beat = 0.0;
    groove.step (&beat, hits, 0.0);
    // One step spans 399 starts, 0.05 to 19.95, more than the view keeps.
    beat = 19.99;
    groove.step (&beat, hits, 10.0);
    EXPECT_EQ ((int) groove.dots.size(), GrooveView::maxDots);
    EXPECT_NEAR (groove.dots.back().start, 19.95, 1e-9); // the newest kept

    // Back by a bar: only the starts in the last 0.02 beat before the new position appear.
    groove.dots.clear();
    beat = 16.0;
    groove.step (&beat, hits, 20.0);
    EXPECT_EQ (groove.dots.size(), 1u);
    EXPECT_NEAR (groove.dots[0].start, 16.0, 1e-9);

    // Hidden, the panel forgets the beat: no burst when it shows again.
    groove.forgetBeat();
    groove.dots.clear();
    // Had the view remembered beat 16, this step would bring in the 40 starts from 16.05 to 18.0.
    beat = 18.0;
    groove.step (&beat, hits, 30.0);
    EXPECT_EQ (groove.dots.size(), 1u);
}
