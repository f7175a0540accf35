/*
 * Checks the depth label of a pitch LFO, the band and envelope line drawn while it is edited, and
 * the rails that a preference adds. The painting tests put a note in a bench with its backdrop
 * hidden, change the roll's state, render, and compare pixels with the place the layout gives the
 * LFO or with an earlier frame. Layout places are looked up again after a state change, since the
 * change moves them.
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/paint/LfoHandles.h"
#include "pianoroll/support/LfoFixtures.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/Preferences.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;
using glimmerkey::test::vibratoNote;

namespace
{
const auto lfoPoint = &RollPaintBench::pitchPoint;

/** Pixels in a box that are mostly amber (the LFO controls' colour). */
int amberPixels (const juce::Image& image, juce::Rectangle<int> box)
{
    // The box is clipped to the image, so one that reaches past an edge counts only the pixels
    // that exist.
    int count = 0;
    for (int y = juce::jmax (0, box.getY()); y < juce::jmin (image.getHeight(), box.getBottom()); ++y)
        for (int x = juce::jmax (0, box.getX()); x < juce::jmin (image.getWidth(), box.getRight()); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // The comparison adds 0 or 1. The alpha test drops the faint edges of antialiased
            // strokes.
            count += p.getAlpha() > 60 && p.getRed() > 150 && p.getGreen() > 100 && p.getBlue() < 100;
        }
    return count;
}
} // namespace

TEST (LfoHandles, DepthLabelsInSemitonesOrCents)
{
    model::PitchLfo lfo;
    lfo.depth = 0.5;
    // The literal is split after the sign because a hex escape takes in every hex digit that
    // follows: unsplit, it would swallow the 0 of 0.50.
    EXPECT_EQ (pianoroll::lfoDepthLabel (lfo, false), juce::String (juce::CharPointer_UTF8 ("\xc2\xb1" "0.50 st")));
    EXPECT_EQ (pianoroll::lfoDepthLabel (lfo, true), juce::String (juce::CharPointer_UTF8 ("\xc2\xb1" "50.0\xc2\xa2")));
    // With a depth envelope, its largest value (held to 0..1) scales the depth.
    lfo.depthPoints = { lfoPoint (0.0, 0.2), lfoPoint (1.0, 0.6) };
    // The larger point value, 0.6, times the depth of 0.5 gives 0.30.
    EXPECT_EQ (pianoroll::lfoDepthLabel (lfo, false), juce::String (juce::CharPointer_UTF8 ("\xc2\xb1" "0.30 st")));
}

TEST (LfoHandles, AnEditedLfoShowsItsBandAndRaisesItsAnchorToTheBandTop)
{
    RollPaintBench bench;
    bench.hideBackdrop();
    bench.scrollTo (0.0, 72.0);
    const int id = bench.addNote (vibratoNote());
    bench.state.selection.primaryId = id;
    bench.render();
    const auto* place = bench.layout().lfoPlace (id, 0);
    ASSERT_NE (place, nullptr) << "the layout anchors the LFO at its curve";
    // Copied out as a number, because the place is fetched anew once the edit state has changed.
    const float before = place->spanY;

    bench.state.lfo.envelopeEdit = { id, 0 };
    const auto image = bench.render();
    ASSERT_TRUE (bench.report.contains ("drawLFODepthHandles"));
    place = bench.layout().lfoPlace (id, 0);
    ASSERT_NE (place, nullptr);
    ASSERT_TRUE (place->bandShown);
    const float after = place->spanY;
    // y grows downwards, so a raised anchor has a smaller y; half a pixel is allowed for rounding.
    EXPECT_LE (after, before + 0.5f);

    // The envelope line runs along the LFO's span, its controls above it.
    const auto geo = bench.geometry();
    const float x0 = geo.beatToX (3.0), x1 = geo.beatToX (5.0);
    // From 40 px above the span's y to 2 px below it, which takes in the line itself.
    const juce::Rectangle<int> above ((int) x0, (int) after - 40, (int) (x1 - x0), 42);
    EXPECT_GT (amberPixels (image, above), 20);
}

TEST (LfoHandles, TheEnvelopeLineSitsAtTheSpanWithItsShadowBelow)
{
    RollPaintBench bench;
    bench.hideBackdrop();
    bench.scrollTo (0.0, 72.0);
    const int id = bench.addNote (vibratoNote());
    // This test sets no primary note: envelope edit alone must be enough for the layout to place
    // the LFO and show its band.
    bench.state.lfo.envelopeEdit = { id, 0 };
    const auto image = bench.render();
    const auto* place = bench.layout().lfoPlace (id, 0);
    ASSERT_NE (place, nullptr);
    ASSERT_TRUE (place->bandShown);
    glimmerkey::test::writeReviewPicture (image, "lfo-envelope-line.png");

    // The row that holds most of the line's bright yellow dashes, away from its end ticks and
    // the speed handle in its middle.
    const int from = (int) place->x0 + 6, to = (int) place->x1 - 6, middle = (int) ((place->x0 + place->x1) * 0.5f);
    int bestRow = -1, bestCount = 0;
    for (int y = (int) place->spanY - 6; y <= (int) place->spanY + 6; ++y)
    {
        int count = 0;
        for (int x = from; x < to; ++x)
        {
            if (std::abs (x - middle) < 10)
                continue;
            const auto p = image.getPixelAt (x, y);
            // Stricter than amberPixels, so that the darker shadow under the line is not taken for
            // the line.
            count += p.getAlpha() > 120 && p.getRed() > 180 && p.getGreen() > 140 && p.getBlue() < 140;
        }
        // On a tie the upper row stays, as the scan runs downwards.
        if (count > bestCount)
        {
            bestCount = count;
            bestRow = y;
        }
    }
    ASSERT_GT (bestCount, 10) << "the dashed envelope line is drawn";
    // A pixel row covers one unit of y, so its middle is compared: row 100 stands for 100.5 and
    // accepts a span from just above 99.9 to just below 101.1.
    EXPECT_LT (std::abs ((float) bestRow + 0.5f - place->spanY), 0.6f) << "row " << bestRow << ", span " << place->spanY;
}

TEST (LfoHandles, RailsOnlyOverAShortCurveOrASelectedRunNotCoveredByAnLfo)
{
    struct Case
    {
        const char* name;
        int points;          ///< pitch points of the primary note
        bool selectRun;      ///< select points 1 and 2
        bool withLfo;
        bool rail;
    };
    const Case cases[] = { { "flat note", 0, false, false, true },
                           { "two points", 2, false, false, true },
                           { "three points", 3, false, false, false },
                           { "three points, a run selected", 3, true, false, true },
                           { "a run an LFO covers", 4, true, true, false } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        RollPaintBench bench;
        bench.hideBackdrop();
        bench.scrollTo (0.0, 72.0);
        // The points count is used only for a note built here; with an LFO the fixture's own curve
        // is kept.
        auto note = k.withLfo ? vibratoNote() : model::NoteData {};
        if (! k.withLfo)
        {
            note.noteNumber = 64;
            note.startBeat = 2.0;
            note.lengthBeats = 4.0;
            // Spreads the points evenly over the note: three land at 0, 0.5 and 1. They all have
            // pitch 0, so the number of points is what varies, not the shape. The jmax keeps a
            // single point from dividing by zero.
            for (int i = 0; i < k.points; ++i)
                note.pitchPoints.push_back (lfoPoint (i / (double) juce::jmax (1, k.points - 1), 0.0));
        }
        const int id = bench.addNote (note);
        bench.state.selection.primaryId = id;
        if (k.selectRun)
        {
            bench.state.selection.points.insert (id, 1);
            bench.state.selection.points.insert (id, 2);
        }
        // The rails are what the "show LFO genesis" preference adds.
        auto& prefs = prefs::Preferences::instance();
        // The preferences are one shared instance, so the value is set before both frames and not
        // taken from whatever ran earlier.
        prefs.showLfoGenesis = false;
        bench.render(); // the note's kept pictures settle first: the two frames differ by the rails alone
        const auto without = bench.render();
        prefs.showLfoGenesis = true;
        const auto with = bench.render();
        int differing = 0;
        for (int y = 0; y < with.getHeight(); ++y)
            for (int x = 0; x < with.getWidth(); ++x)
                differing += with.getPixelAt (x, y) != without.getPixelAt (x, y);
        // More than ten differing pixels count as a rail. The whole frame is compared, so a rail
        // drawn anywhere fails the cases that expect none.
        EXPECT_EQ (differing > 10, k.rail) << differing;
    }
}
