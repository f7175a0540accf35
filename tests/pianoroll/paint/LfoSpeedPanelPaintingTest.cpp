/*
 * Checks the speed panel of a pitch LFO: where its cycle ticks fall, where the panel and its lock
 * buttons go, the text of an envelope point's value, and what is painted when the panel opens or a
 * point is selected. The geometry and text tests call the functions directly with plain numbers.
 * The painting tests render the same bench before and after one state change and count pixels near
 * an expected colour, so what was already on screen is discounted.
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/paint/LfoSpeedPanel.h"
#include "pianoroll/support/LfoFixtures.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;
using glimmerkey::test::vibratoNote;

namespace
{
const auto speedPoint = &RollPaintBench::pitchPoint;

// Counts the pixels within the tolerance of a colour, which lets blended edges match; the box is
// clipped to the image.
int countNear (const juce::Image& image, juce::Rectangle<int> box, juce::Colour colour, int tolerance)
{
    int n = 0;
    for (int y = juce::jmax (0, box.getY()); y < juce::jmin (image.getHeight(), box.getBottom()); ++y)
        for (int x = juce::jmax (0, box.getX()); x < juce::jmin (image.getWidth(), box.getRight()); ++x)
            n += RollPaintBench::distance (image.getPixelAt (x, y), colour) <= tolerance;
    return n;
}
} // namespace

TEST (LfoSpeedPanel, CycleTicksFollowTheSpeedEnvelopeAndTheSyncMode)
{
    model::PitchLfo lfo;
    lfo.cycles = 3.0;
    // A flat speed: a tick at each whole cycle, the last at the end.
    auto ticks = pianoroll::lfoCycleTicks (lfo);
    ASSERT_EQ (ticks.size(), 3u);
    // Ticks are fractions of the LFO's length, found in steps of 1/96: with three cycles the first
    // ends at step 32.
    EXPECT_NEAR (ticks[0], 32.0f / 96.0f, 1e-6f);
    EXPECT_NEAR (ticks[2], 1.0f, 1e-6f);

    // Twice as fast everywhere: twice the cycles, unless fitted (mode 2), which keeps three.
    lfo.speedPoints = { speedPoint (0.0, 2.0), speedPoint (1.0, 2.0) };
    // The speed multiplies the cycles, 3 times 2; fitting cancels that and keeps the count as set.
    EXPECT_EQ (pianoroll::lfoCycleTicks (lfo).size(), 6u);
    lfo.syncMode = 2;
    EXPECT_EQ (pianoroll::lfoCycleTicks (lfo).size(), 3u);

    // Phase-aligned with 2.5 cycles under a flat speed: the half cycle goes first.
    lfo.speedPoints.clear();
    lfo.syncMode = 1;
    lfo.cycles = 2.5;
    ticks = pianoroll::lfoCycleTicks (lfo);
    ASSERT_EQ (ticks.size(), 3u);
    // The leading half cycle takes 0.5 / 2.5 = 0.2 of the length, which is step 19.2 of 96 and
    // rounds up to 20. One step of slack is allowed. Two whole cycles follow, which makes three
    // ticks.
    EXPECT_NEAR (ticks[0], 1.0f / 96.0f * std::ceil (0.5f * 96.0f / 2.5f), 1.0f / 96.0f);

    // A cycle count that is not a number must give no ticks.
    lfo.cycles = std::nan ("");
    EXPECT_TRUE (pianoroll::lfoCycleTicks (lfo).empty());
}

TEST (LfoSpeedPanel, LockButtonsHideRatherThanMoveAtTheEdges)
{
    const juce::Rectangle<float> panel (300.0f, 100.0f, 200.0f, 44.0f);
    auto locks = pianoroll::lfoLockButtons (panel, 300.0f, 500.0f, 46.0f, 1200.0f);
    // The centres stand 14 px outside the span's ends, 300 - 14 and 500 + 14, at the panel's
    // mid-height, 100 + 22.
    EXPECT_EQ (locks.start.getCentre(), juce::Point<float> (286.0f, 122.0f));
    EXPECT_EQ (locks.end.getCentre(), juce::Point<float> (514.0f, 122.0f));
    EXPECT_EQ (locks.start.getWidth(), 16.0f);

    // Centred at 36, the 16 px start button would reach from 28 to 44, left of the limit at 46;
    // the end button would be centred at 1209, past 1200. Both come back empty.
    locks = pianoroll::lfoLockButtons (panel.withX (50.0f), 50.0f, 1195.0f, 46.0f, 1200.0f);
    EXPECT_TRUE (locks.start.isEmpty());
    EXPECT_TRUE (locks.end.isEmpty());

    // The panel sits above the band, but never above the grid's top.
    EXPECT_EQ (pianoroll::lfoSpeedPanelBounds (300.0f, 500.0f, 400.0f, 88.0f), juce::Rectangle<float> (300.0f, 320.0f, 200.0f, 44.0f));
    // Placed as above, the top would be 100 - 80 = 20, over the grid's top at 88, so it is held 2
    // px below that and the panel overlaps the band.
    EXPECT_EQ (pianoroll::lfoSpeedPanelBounds (300.0f, 500.0f, 100.0f, 88.0f).getY(), 90.0f);
}

TEST (LfoSpeedPanel, TheEditedLfoShowsItsSpeedPanelWithItsCurve)
{
    RollPaintBench bench;
    bench.hideBackdrop();
    bench.scrollTo (0.0, 72.0);
    auto note = vibratoNote();
    note.pitchLfos[0].speedPoints = { speedPoint (0.0, 0.25), speedPoint (1.0, 1.0) };
    const int id = bench.addNote (note);
    bench.state.selection.primaryId = id;
    bench.state.lfo.envelopeEdit = { id, 0 };
    // Envelope edit is already on in this frame, so the two frames differ by the speed panel
    // alone.
    const auto without = bench.render();

    bench.state.lfo.speedPanel = { id, 0 };
    const auto with = bench.render();
    const auto box = bench.noteBox (id);
    // The LFO covers the middle half of the note, from a quarter to three quarters of its width.
    const float x0 = box.getX() + box.getWidth() * 0.25f, x1 = box.getX() + box.getWidth() * 0.75f;
    // Above the LFO, between its ends: the curve in accent2 rises from a quarter to the top.
    const juce::Rectangle<int> above ((int) x0, (int) bench.geometry().noteGridArea().getY(), (int) (x1 - x0),
                                      (int) (box.getY() - bench.geometry().noteGridArea().getY()));
    const auto accent2 = prefs::ThemeStore::instance().accent2();
    EXPECT_GT (countNear (with, above, accent2, 40), countNear (without, above, accent2, 40) + 50);
}

TEST (LfoSpeedPanel, EnvelopePointValueTexts)
{
    model::PitchLfo lfo;
    lfo.depth = 0.5;
    // The point's value scales the depth and keeps its sign: 0.5 x 0.6 is 0.30 semitones, and 0.5
    // x -0.2 is -0.1 semitones, or -10 cents.
    lfo.depthPoints = { speedPoint (0.0, 0.6), speedPoint (1.0, -0.2) };
    EXPECT_EQ (pianoroll::lfoEnvelopePointText (lfo, 0, false), "0.30 st");
    EXPECT_EQ (pianoroll::lfoEnvelopePointText (lfo, 1, true), juce::String (juce::CharPointer_UTF8 ("-10.00\xc2\xa2")));
    // Index 2 is one past the last point, and the call must accept it.
    EXPECT_EQ (pianoroll::lfoEnvelopePointText (lfo, 2, false), "");
}

TEST (LfoSpeedPanel, ASelectedEnvelopePointShowsItsHandlesAndValue)
{
    RollPaintBench bench;
    bench.hideBackdrop();
    bench.scrollTo (0.0, 72.0);
    auto note = vibratoNote();
    auto p0 = speedPoint (0.0, 1.0), p1 = speedPoint (1.0, 0.5);
    p0.handleOutX = 0.3;
    p0.handleOutY = 0.4;
    note.pitchLfos[0].depthPoints = { p0, p1 };
    const int id = bench.addNote (note);
    bench.state.selection.primaryId = id;
    bench.state.lfo.envelopeEdit = { id, 0 };
    const auto plain = bench.render();
    // An index into the depth points of the LFO being edited, here p0.
    bench.state.lfo.selectedEnvelopePoint = 0;
    const auto selected = bench.render();

    // The orange out-handle diamond and the value pill appear around the first point.
    const auto box = bench.noteBox (id);
    // Starts 10 px left of the LFO's first point, so that marks centred on the point are counted
    // whole.
    const juce::Rectangle<int> around ((int) (box.getX() + box.getWidth() * 0.25f) - 10, (int) bench.geometry().noteGridArea().getY(),
                                       (int) (box.getWidth() * 0.3f), (int) (box.getBottom() - bench.geometry().noteGridArea().getY()));
    const juce::Colour orange (0xfff97316);
    EXPECT_GT (countNear (plain, around, orange, 30), 10); // the handle is shown whenever the LFO is edited
    const juce::Colour labelFill (0xff080c14);
    // The dark fill may occur elsewhere in the box, so only the growth over the unselected frame
    // shows that the pill was added.
    EXPECT_GT (countNear (selected, around, labelFill, 8), countNear (plain, around, labelFill, 8) + 100);
}
