/*
 * Pins the arithmetic that turns pitches, rows and beats into pixels and back, for the full
 * 128-row view and for a view folded to chosen pitches. Except for the header metrics, the tests
 * set up a RollState, build a geometry from it with a local builder and compare its answers with
 * numbers worked out by hand. A test that changes the state builds the geometry again before it
 * reads on. The last test feeds such a geometry to the rule that decides whether a transposition
 * must scroll the view.
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/TransposeFollow.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey::pianoroll;

namespace
{
// An empty fold gives the ordinary 128-row layout. The height covers the whole roll, header
// included, so tests that want round row heights pass the header height plus the grid pixels.
RollGeometry makeGeometry (const RollState& state, int w, int h, const FoldedRows& folded = {}, float scale = 1.0f)
{
    RollGeometry::Inputs in;
    in.width = w;
    in.height = h;
    in.uiScale = scale;
    return RollGeometry (state, folded, in);
}

// The pitches go through a mask, so the order they are listed in has no effect; row 0 is the
// highest kept pitch.
FoldedRows foldedOf (std::initializer_list<int> pitches)
{
    RowMask keep;
    for (int p : pitches)
        keep.set (p);
    FoldedRows rows;
    rows.assign (keep);
    return rows;
}
} // namespace

TEST (RollGeometry, LinearRowsAtZoomOneFillTheHeightBelowTheHeader)
{
    // 640 px over 128 rows gives 5 px a row, and scrolling by 3 rows puts pitch 127 15 px above
    // the header's lower edge. Higher pitches have smaller y, hence the minus sign for 2 semitones
    // up.
    RollState state;
    state.view.zoomY = 1.0f;
    state.view.scrollY = 3.0f;
    const auto g = makeGeometry (state, 1000, state.header.headerHeight + 640);
    EXPECT_FLOAT_EQ (g.rowHeight(), 5.0f);
    EXPECT_FLOAT_EQ (g.pitchToY (127), (float) state.header.headerHeight - 5.0f * 3.0f);
    EXPECT_FLOAT_EQ (g.noteRowToY (127), g.pitchToY (127));
    EXPECT_DOUBLE_EQ (g.yToPitch (g.pitchToY (60.5)), 60.5);
    EXPECT_FLOAT_EQ (g.semitonesToPixels (2.0), -10.0f);
    EXPECT_DOUBLE_EQ (g.pixelsToSemitones (-10.0f), 2.0);
}

TEST (RollGeometry, RowUnderAPointIsTruncatedTowardZeroAndHeldToMidiRange)
{
    RollState state;
    state.view.scrollY = 0.0f;
    const auto g = makeGeometry (state, 800, 600);
    const float top = (float) state.header.headerHeight;
    struct Case { float y; int expected; } cases[] = {
        { top - 0.5f * g.rowHeight(), 127 }, // half a row above the grid top still reads the top row
        { top + 0.1f, 127 },
        { top + 1.5f * g.rowHeight(), 126 },
        { 1.0e9f, 0 },
        { -1.0e9f, 127 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.y);
        EXPECT_EQ (g.yToNoteNumber (c.y), c.expected);
    }
    // The top edge of row 127 reads half a semitone above 127, although yToNoteNumber gives whole
    // rows and pitchToY (127) is that same edge.
    EXPECT_DOUBLE_EQ (g.yToNearestPitch (top), 127.5);
}

TEST (RollGeometry, FoldedRowsMapThroughTheTableWithExtrapolation)
{
    // Rows 0 to 7 hold 72 down to 60. Pitch 70 has no row and falls halfway between 71 (row 1) and
    // 69 (row 2), so 1.5. Outside the table each row is one semitone: 80 is 8 above 72, giving -8,
    // and 58 is 2 below row 7, giving 9.
    const auto folded = foldedOf ({ 72, 71, 69, 67, 65, 64, 62, 60 });
    ASSERT_TRUE (folded.isActive());
    EXPECT_DOUBLE_EQ (folded.pitchToRowPosition (70), 1.5);
    EXPECT_DOUBLE_EQ (folded.rowPositionToPitch (1.5), 70.0);
    EXPECT_DOUBLE_EQ (folded.pitchToRowPosition (80), -8.0);
    EXPECT_DOUBLE_EQ (folded.pitchToRowPosition (72), 0.0);
    EXPECT_DOUBLE_EQ (folded.pitchToRowPosition (60), 7.0);
    EXPECT_DOUBLE_EQ (folded.pitchToRowPosition (58), 9.0);
    EXPECT_DOUBLE_EQ (folded.rowPositionToPitch (9.0), 58.0);
    EXPECT_EQ (folded.pitchAtRow (-2), 74);
    EXPECT_EQ (folded.pitchAtRow (3), 67);
    EXPECT_EQ (folded.pitchAtRow (8), 59);

    RollState state;
    state.view.scrollY = 0.0f;
    state.view.zoomY = 16.0f; // 8 rows visible
    const auto g = makeGeometry (state, 800, state.header.headerHeight + 400, folded);
    EXPECT_EQ (g.rowCount(), 8);
    EXPECT_FLOAT_EQ (g.rowHeight(), 50.0f);
    EXPECT_EQ (g.yToNoteNumber (g.pitchToY (69) + 1.0f), 69);
    // Points beyond the rows are held to the highest and lowest folded pitch, not to 127 and 0,
    // whereas pitchAtRow extrapolates.
    EXPECT_EQ (g.yToNoteNumber (-1000.0f), 72);
    EXPECT_EQ (g.yToNoteNumber (1.0e6f), 60);
    // With folded rows the result is the row's own pitch: 10 px into a 50 px row still reads
    // exactly 67, with no fraction.
    EXPECT_DOUBLE_EQ (g.yToNearestPitch (g.pitchToY (67) + 10.0f), 67.0);
    EXPECT_NEAR (g.pixelsToSemitonesAt (72, g.semitonesToPixelsAt (72, -1.0)), -1.0, 1e-9);
    EXPECT_TRUE (g.isOutsideRows (g.pitchToY (72) - 1.0f));
    EXPECT_FALSE (g.isOutsideRows (g.pitchToY (60) + 1.0f));
    // The last row covers 50 px from its top, and the pixel position where it ends already counts
    // as outside.
    EXPECT_TRUE (g.isOutsideRows (g.pitchToY (60) + 50.0f));
}

TEST (RollGeometry, FoldingIsOffForNoRowsOrAllRows)
{
    // Both extremes leave the fold inactive, so an empty mask shows all 128 rows and not an empty
    // grid.
    EXPECT_FALSE (foldedOf ({}).isActive());
    RowMask all;
    for (int p = 0; p < 128; ++p)
        all.set (p);
    FoldedRows rows;
    rows.assign (all);
    EXPECT_FALSE (rows.isActive());
    RollState state;
    EXPECT_EQ (makeGeometry (state, 800, 600, rows).rowCount(), 128);
}

TEST (RollGeometry, BeatsMapToXAndBack)
{
    RollState state;
    // Scroll is in beats, so beat 4 sits at the grid's left edge, x = 46, and beat 5.5 at 46 + 1.5
    // x 20 = 76.
    state.view.scrollX = 4.0f;
    const auto g = makeGeometry (state, 46 + 640, 600);
    EXPECT_FLOAT_EQ (g.pixelsPerBeat(), 20.0f); // 640 / (64 / 2)
    EXPECT_FLOAT_EQ (g.beatToX (4.0), 46.0f);
    EXPECT_FLOAT_EQ (g.beatToX (5.5), 76.0f);
    EXPECT_DOUBLE_EQ (g.xToBeat (76.0f), 5.5);
    // 46 + 1.49 x 20 = 75.8, which is cut to 75 and not rounded to 76.
    EXPECT_EQ (g.beatToXInt (5.49), 75);
}

TEST (RollGeometry, HeaderRowsFollowTheUiScale)
{
    RollHeaderMetrics header;
    // The flag accounts for 22 px of the header at this scale.
    header.update (1.5f, true);
    EXPECT_EQ (header.headerHeight, 121);
    header.update (1.5f, false);
    EXPECT_EQ (header.headerHeight, 99);
}

TEST (RollGeometry, GridAreaLeavesTheBandAndTheOpenPanel)
{
    RollState state;
    auto g = makeGeometry (state, 1000, 700);
    const auto& e = state.panels.expression;
    EXPECT_EQ (g.noteGridArea(), juce::Rectangle<float> (46.0f, 88.0f, 954.0f, (float) (700 - e.bandHeight - 88)));

    // The open panel takes its own height plus 18 px from the grid. From top to bottom come the
    // grid, the band, those 18 px and then the expression lane.
    state.panels.expression.open = true;
    state.panels.expression.progress = 1.0f;
    g = makeGeometry (state, 1000, 700);
    EXPECT_FLOAT_EQ (g.noteGridArea().getHeight(), (float) (700 - e.bandHeight - 88 - (e.height + 18)));
    EXPECT_EQ (g.expressionLaneArea().getY(), (int) g.noteGridArea().getBottom() + e.bandHeight + 18);
}

TEST (RollGeometry, ModePillRowCentresInTheStripOrSitsAboveTheBottom)
{
    RollState state;
    // A 22 px row centred in the 40 px strip starts 9 px down, at 609; the expected value is 21 px
    // further, 630. An empty rectangle stands for no strip.
    state.panels.expression.modePillStrip = { 46, 600, 500, 40 };
    EXPECT_FLOAT_EQ (makeGeometry (state, 1000, 700).modePillsY(), (float) ((40 - 22) / 2 + 600 + 22 - 1));
    state.panels.expression.modePillStrip = {};
    // Closed panel, no strip: 20 px above the bottom edge.
    EXPECT_FLOAT_EQ (makeGeometry (state, 1000, 700).modePillsY(), 680.0f);
}

TEST (RollGeometry, AnEmptyGridNeverDividesByZero)
{
    // Each case has no room for a grid or a zoom that is zero, negative or not finite. hasGrid
    // reports that, yet the conversions must still give finite numbers, a valid MIDI note and an
    // area without negative size, since a NaN would spread into whatever is computed from it.
    RollState state;
    struct Case { int w, h; float zoomX, zoomY; } cases[] = {
        { 0, 0, 2.0f, 5.12f },
        { 40, 80, 2.0f, 5.12f },         // narrower than the keys, shorter than the header
        { 800, 600, 0.0f, 0.0f },
        { 800, 600, NAN, NAN },
        { 800, 600, -3.0f, INFINITY },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h));
        state.view.zoomX = c.zoomX;
        state.view.zoomY = c.zoomY;
        const auto g = makeGeometry (state, c.w, c.h);
        EXPECT_FALSE (g.hasGrid());
        EXPECT_TRUE (std::isfinite (g.xToBeat (500.0f)));
        EXPECT_TRUE (std::isfinite (g.yToPitch (500.0f)));
        EXPECT_TRUE (std::isfinite (g.pixelsToSemitones (10.0f)));
        const int n = g.yToNoteNumber (300.0f);
        EXPECT_GE (n, 0);
        EXPECT_LE (n, 127);
        EXPECT_GE (g.noteGridArea().getHeight(), 0.0f);
        EXPECT_GE (g.noteGridArea().getWidth(), 0.0f);
    }
}

TEST (RollGeometry, RowScrollMayOverscrollAQuarterViewAndSettlesOnTheMidpoint)
{
    RollState state;
    state.view.zoomY = 5.12f; // 25 rows
    auto g = makeGeometry (state, 800, 600);
    // A quarter of 25 rows is 6.25, allowed past either end, so the scroll runs from -6.25 to
    // 109.25.
    EXPECT_FLOAT_EQ (g.rowScrollRange().getStart(), -6.25f);
    EXPECT_FLOAT_EQ (g.rowScrollRange().getEnd(), 128.0f - 25.0f + 6.25f);
    EXPECT_FLOAT_EQ (g.clampRowScroll (-100.0f), -6.25f);

    // Three folded rows in a 25-row view: the bounds cross and meet in the middle.
    g = makeGeometry (state, 800, 600, foldedOf ({ 60, 64, 67 }));
    EXPECT_FLOAT_EQ (g.rowScrollRange().getStart(), g.rowScrollRange().getEnd());
    // The lower bound is -6.25 and the upper 3 - 25 + 6.25 = -15.75, so any requested scroll
    // settles at -11.
    EXPECT_FLOAT_EQ (g.clampRowScroll (50.0f), (-6.25f + 3.0f - 25.0f + 6.25f) / 2.0f);
}

TEST (RollGeometry, TranspositionScrollsWhenTheNotesLeaveTheShownRows)
{
    RollState state;
    state.view.zoomY = 128.0f / 24.5f; // 24.5 rows: pitches 77 down to 53, the last one half shown
    state.view.scrollY = 50.0f;
    // 490 px over 24.5 rows makes 20 px a row, and a scroll of 50 puts 127 - 50 = 77 at the top.
    const auto g = makeGeometry (state, 1000, state.header.headerHeight + 490);
    struct Case
    {
        int mode, oldLow, oldHigh, newLow, newHigh;
        bool scrolls;
    };
    // Leaving the view is not enough to scroll: in modes 1 and 3 the move must also lead away from
    // it. Mode 0 stays put even when the note drops out of view, while mode 2 scrolls although 60
    // and 61 are both shown.
    const Case cases[] = {
        { 1, 54, 54, 53, 53, false }, // onto the half-shown bottom row: still in view
        { 1, 53, 53, 52, 52, true },  // below it, from a shown row
        { 1, 76, 77, 77, 78, true },  // past the top
        { 1, 80, 82, 81, 83, true },  // already above, moving further up
        { 1, 80, 82, 79, 81, false }, // above, moving back towards the view
        { 1, 40, 45, 39, 44, true },  // below, moving further down
        { 3, 53, 53, 52, 52, true },  // any other mode decides the same way
        { 0, 53, 53, 52, 52, false },
        { 2, 60, 60, 61, 61, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mode) + ": " + juce::String (c.oldLow) + ".." + juce::String (c.oldHigh) + " to "
                      + juce::String (c.newLow) + ".." + juce::String (c.newHigh));
        EXPECT_EQ (transposeNeedsScroll (g, c.mode, c.oldLow, c.oldHigh, c.newLow, c.newHigh), c.scrolls);
    }

    // Folded: the shown rows are counted in folded rows, extrapolated a semitone per row below the last.
    const auto folded = foldedOf ({ 72, 71, 69, 67, 65, 64, 62, 60 });
    state.view.zoomY = 128.0f / 4.0f; // four rows
    state.view.scrollY = 1.0f;        // 71, 69, 67, 65
    const auto f = makeGeometry (state, 1000, state.header.headerHeight + 400, folded);
    // 65 is on the last shown row, so the first move stays in view. The next reaches 64, one row
    // below it, and the last reaches 72, one row above the top.
    EXPECT_FALSE (transposeNeedsScroll (f, 1, 67, 69, 65, 67));
    EXPECT_TRUE (transposeNeedsScroll (f, 1, 65, 67, 64, 65));
    EXPECT_TRUE (transposeNeedsScroll (f, 1, 69, 71, 71, 72));
}
