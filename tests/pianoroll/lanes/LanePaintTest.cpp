// What the lanes under the bar show, read back from rendered frames: velocity stems (chords, chop
// slices, release mode, hover values), the note curve lanes (the primary note and the other
// selected ones, LFO spans, handles, the value grid, the empty hint), the CC lane (one point,
// extensions, thinning, LFO segments), the lane after a paste or a delete, and a lane's colour
// after its menu or the custom picker.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LaneColourPick.h"
#include "pianoroll/lanes/LaneMenus.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;

namespace lanepainttest
{
// Drives a whole piano roll through a bench and judges it by the pixels it paints. A test writes
// notes or lane points into the sequence, syncs the roll's model, sets selection or hover state
// directly, then renders and samples the image where the value mapping says a stem, point or line
// should be. Checks compare colour distances, either with a known colour, with a nearby pixel as
// background, or with a second frame that differs in one setting. Edits made to the sequence need
// the matching sync before the render; the lane rectangle and the x and y helpers are read afresh
// at each call.
int difference (juce::Colour a, juce::Colour b)
{
    // Alpha is left out, so the distance runs from 0 for equal colours to 765 for black against
    // white. The checks leave a margin around their thresholds because lines and dots are blended
    // with what lies behind them.
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

/** Pixels in the area brighter than `brightness`: text, mostly. */
int brightPixels (const juce::Image& image, juce::Rectangle<int> area, float brightness)
{
    int count = 0;
    // Clipping keeps the sampled pixels inside the image. An area wholly outside it becomes empty
    // and counts 0, so a check for zero bright pixels also passes when the area misses the
    // picture.
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += image.getPixelAt (x, y).getPerceivedBrightness() > brightness ? 1 : 0;
    return count;
}

/** Pixels of a row between two x that differ between two frames. */
int changedInRow (const juce::Image& a, const juce::Image& b, float y, float x0, float x1)
{
    // A pixel counts as changed above a distance of 12, so slight blending differences are
    // ignored. Coordinates are truncated and the right end is exclusive: 10.7 to 14.2 looks at
    // columns 10, 11, 12 and 13.
    int count = 0;
    for (int x = (int) x0; x < (int) x1; ++x)
        count += difference (a.getPixelAt (x, (int) y), b.getPixelAt (x, (int) y)) > 12 ? 1 : 0;
    return count;
}

// Owns one roll with its expression panel open. The helpers turn beats and values into pixels with
// the current geometry, so a test can zoom, scroll or resize between two renders and still sample
// the right place. Options are a constructor argument so that a derived fixture can ask for
// another window size.
class LanePaint : public ::testing::Test
{
protected:
    explicit LanePaint (RollBench::Options options = { 1000, 700 }) : bench (options)
    {
        // The lane rectangle comes from the roll's geometry, so the panel is opened here, before a
        // test body can ask for a position in the lane.
        bench.roll().setExpressionPanelOpen (true);
        bench.paintReport();
    }
    // This is the roll's own lane state, found by its type in the registries. Tests write hover,
    // selection and drag fields into it to get the picture those states give without sending mouse
    // events.
    pr::LanesState& lanes() { return bench.roll().registries().folderStates.get<pr::LanesState>(); }
    pr::RollState& state() { return bench.state(); }
    const glimmerkey::prefs::ThemeStore& themes() { return *bench.roll().context().services.themes; }
    juce::Rectangle<float> lane() { return bench.geometry().expressionLaneArea().toFloat(); }
    float x (double beat) { return bench.geometry().beatToX (beat); }
    // Curve values from 0 to 1 and velocities go through different mappings. Use this one for
    // expression and CC curves and the next for stems; a velocity passed here would land far
    // outside the lane.
    float y (double value) { return pr::expressionValueToY (value, lane()); }
    float vy (int velocity) { return pr::velocityToY (velocity, lane()); }
    juce::Colour at (const juce::Image& image, float px, float py) { return image.getPixelAt ((int) px, (int) py); }
    void syncNotes() { bench.roll().context().model.syncNotes(); }
    void showTab (int tab) { state().panels.expression.laneKind = tab; }
    // Adds a lane for controller 1, fills it, and only then syncs, so the roll's model sees the
    // points along with the lane. It also brings the lane to the front: kind 4 is the CC tab and
    // the id says which lane it shows. Times are in beats from the start, not relative to a note.
    int addLane (std::vector<model::AutomationPoint> points)
    {
        const int id = bench.sequence().addCCLane (1, "");
        bench.sequence().setCCLanePoints (id, points);
        bench.roll().context().model.syncLanes();
        state().panels.expression.laneKind = 4;
        state().panels.expression.laneId = id;
        return id;
    }
    // Reads the colour from the sequence rather than from the roll, so it shows what was really
    // stored and works after the roll is closed. An unknown id gives the default colour,
    // transparent black.
    juce::Colour laneColour (int id)
    {
        for (const auto& l : bench.sequence().copyCCLanes())
            if (l.laneId == id)
                return juce::Colour (l.colour);
        return {};
    }
    // Sets just the flag that the painting reads; the playhead is not moved. Two frames taken with
    // the flag on and off therefore differ by what playback hides or shows.
    void setPlaying (bool playing) { state().transport.playing.store (playing); }

    RollBench bench;
};

//==============================================================================
// The velocity lane.
TEST_F (LanePaint, AChordDrawsOneStemUntilAnotherOfItsNotesIsSelected)
{
    showTab (0);
    // All three notes start at beat 2, so their stems would share one column. The velocities 40,
    // 90 and 120 give three different heights, and sampling each height tells which stem was
    // drawn.
    const int first = bench.addNote (60, 2.0, 1.0), second = bench.addNote (64, 2.0, 1.0), third = bench.addNote (67, 2.0, 1.0);
    bench.sequence().setNoteVelocity (first, 40);
    bench.sequence().setNoteVelocity (second, 90);
    bench.sequence().setNoteVelocity (third, 120);
    syncNotes();
    const auto dimmed = themes().dimmedBackground();
    const auto selectedBlue = juce::Colour (0xff38bdf8);
    auto image = bench.render();
    // The unselected stem is painted in the theme's dimmed background colour, so here a small
    // distance means the stem is there. At the height of 120 a large distance means that no stem
    // reaches that far.
    EXPECT_LT (difference (at (image, x (2.0), vy (40)), dimmed), 60) << "the first note's stem";
    EXPECT_GT (difference (at (image, x (2.0), vy (120)), dimmed), 60) << "the chord's other stems are not drawn";
    EXPECT_GT (difference (at (image, x (2.0), vy (90)), selectedBlue), 100);

    // Selecting the middle note must bring out its stem in blue at 90, while the note at 120 stays
    // hidden: selection adds that note's stem and does not unfold the whole chord.
    state().selection.notes = { second };
    image = bench.render();
    EXPECT_LT (difference (at (image, x (2.0), vy (90)), selectedBlue), 60) << "the selected note's stem on top";
    EXPECT_GT (difference (at (image, x (2.0), vy (120)), dimmed), 60);
}

TEST_F (LanePaint, ChoppedNotesDrawAStemPerSlice)
{
    showTab (0);
    struct Case
    {
        const char* what;
        bool release;
        std::vector<model::AutomationPoint> velocityCurve;
        int expected; // the stems' velocity
    };
    // The three cases separate the sources of a slice's velocity: the note's own 70 without a
    // curve, the curve when there is one, and the release velocity 110 in release mode. The last
    // case keeps the zero curve to show that release mode ignores it.
    const Case cases[] = { { "the note's velocity", false, {}, 70 },
                           { "a curve at 0 gives 1, never 0", false, { { 0.0, 0.0 }, { 1.0, 0.0 } }, 1 },
                           { "release mode: the release velocity", true, { { 0.0, 0.0 }, { 1.0, 0.0 } }, 110 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from an empty roll; a stem left from the case before would stand in the
        // same columns and spoil the comparison with the background.
        for (const auto& n : bench.sequence().copyNotes())
            bench.sequence().removeNote (n.id);
        const int id = bench.addNote (60, 2.0, 4.0);
        bench.sequence().setNoteVelocity (id, 70);
        bench.sequence().setReleaseVelocity (id, 110);
        // The velocities are set before the note is read back, because the replacement writes the
        // whole note, including those two values.
        auto chopped = *bench.note (id);
        chopped.chopOn = true;
        // Slice times are fractions of the note. Starting at beat 2 with a length of 4, the
        // entries 0, 0.5 and 1 fall on beats 2, 4 and 6. The entry at 1 is the note's end, starts
        // no slice, and so gets no stem.
        chopped.chop.sliceTimes = { 0.0, 0.5, 1.0 };
        chopped.chop.velocityEnv = c.velocityCurve;
        bench.sequence().replaceNote (id, chopped);
        syncNotes();
        lanes().velocityLaneMode = c.release ? 1 : 0;
        const auto image = bench.render();
        // A stem of velocity 1 is barely higher than the lane's bottom edge, so that case samples
        // one pixel above the bottom. The others sample the height of their value.
        const float top = c.expected == 1 ? lane().getBottom() - 1.0f : vy (c.expected);
        for (const double beat : { 2.0, 4.0 })
            EXPECT_GT (difference (at (image, x (beat), top), at (image, x (beat) - 8.0f, top)), 25) << "a stem at beat " << beat;
        EXPECT_LT (difference (at (image, x (6.0), top), at (image, x (6.0) - 8.0f, top)), 6) << "the last slice entry has none";
        // Without this check a stem that is too tall would pass, since it covers the expected
        // height as well. Twelve pixels higher, the column must look like the background beside
        // it.
        EXPECT_LT (difference (at (image, x (2.0), top - 12.0f), at (image, x (2.0) - 8.0f, top - 12.0f)), 6) << "nothing above it";
    }
}

TEST_F (LanePaint, AHoveredStemShowsItsValue)
{
    showTab (0);
    const int id = bench.addNote (60, 3.0, 1.0);
    bench.sequence().setNoteVelocity (id, 64);
    syncNotes();
    // The box is 30 by 12 pixels, centred on the stem, and ends 4 pixels above its top, so the
    // stem itself adds no bright pixels. The frame before the hover proves that the box starts
    // empty.
    const auto label = juce::Rectangle<float> (x (3.0) - 15.0f, vy (64) - 16.0f, 30.0f, 12.0f).toNearestInt();
    EXPECT_EQ (brightPixels (bench.render(), label, 0.7f), 0) << "an unhovered, unselected stem shows no value";
    lanes().hoveredVelocityStem = id;
    EXPECT_GT (brightPixels (bench.render(), label, 0.7f), 5);
}

//==============================================================================
// The note curve lanes.
TEST_F (LanePaint, ThePrimaryNoteIsDrawnInFullWithItsPointsAndOtherSelectedNotesFaintWithout)
{
    showTab (1);
    // Both notes last 2 beats, so their middle points fall on beats 2 and 6. The beats 1.5 and 5.5
    // used further down lie a quarter into each note, between two points, where just the curve can
    // be seen.
    const int primary = bench.addNote (60, 1.0, 2.0), other = bench.addNote (62, 5.0, 2.0);
    bench.sequence().setPressurePoints (primary, { { 0.0, 0.8 }, { 0.5, 0.8 }, { 1.0, 0.8 } });
    bench.sequence().setPressurePoints (other, { { 0.0, 0.3 }, { 0.5, 0.3 }, { 1.0, 0.3 } });
    syncNotes();
    state().selection.primaryId = primary;
    state().selection.notes = { primary };
    // This frame serves as the reference for the second note: its curve is expected to be faint,
    // so it is found by what changes when the note joins the selection rather than by its colour.
    const auto alone = bench.render();
    state().selection.notes = { primary, other };
    const auto both = bench.render();
    const auto orange = juce::Colour (0xfff97316);
    EXPECT_LT (difference (at (both, x (2.0), y (0.8)), orange), 50) << "the primary note's point, opaque";
    EXPECT_GT (difference (at (both, x (6.0), y (0.3)), orange), 150) << "no point on the other note";
    EXPECT_GT (difference (at (both, x (5.5), y (0.3)), at (alone, x (5.5), y (0.3))), 15) << "its curve, faintly";
    // Each curve is measured against the pixel 20 rows above it, so the two strengths are relative
    // to their own surroundings and can be compared with each other.
    const int strong = difference (at (both, x (1.5), y (0.8)), at (both, x (1.5), y (0.8) - 20.0f));
    const int faint = difference (at (both, x (5.5), y (0.3)), at (both, x (5.5), y (0.3) - 20.0f));
    EXPECT_GT (strong, faint) << "the primary curve is the stronger";
}

TEST_F (LanePaint, ASelectedNoteWithoutPointsInTheLaneDrawsNothingThere)
{
    showTab (2);
    const int id = bench.addNote (60, 2.0, 2.0);
    // An explicitly empty list means the note has no slide points. A flat line drawn at the
    // playback default would show up in the row at 0.5, which is why that row is compared.
    bench.sequence().setSlidePoints (id, {});
    syncNotes();
    state().selection.primaryId = bench.addNote (60, 40.0, 1.0); // out of view: no empty-lane hint either way
    const auto before = bench.render();
    state().selection.notes = { id };
    const auto after = bench.render();
    EXPECT_EQ (changedInRow (before, after, y (0.5), x (2.0) + 2.0f, x (4.0) - 2.0f), 0) << "slide plays at 0.5 but is not drawn";
    EXPECT_EQ (changedInRow (before, after, lane().getBottom() - 4.0f, x (2.0) + 2.0f, x (4.0) - 2.0f), 0);
}

TEST_F (LanePaint, AnLfoShowsTheNotesOwnCurveDashedUnderneathExceptDuringPlayback)
{
    showTab (1);
    const int id = bench.addNote (60, 1.0, 6.0);
    bench.sequence().setPressurePoints (id, { { 0.0, 0.2 }, { 1.0, 0.2 } });
    model::ExpressionLfo lfo;
    lfo.type = 0;
    // The note starts at beat 1 and lasts 6 beats, so the fractions 1/3 and 2/3 put the LFO on
    // beats 3 to 5. Its values are flat at 0.9 and the note's own curve is flat at 0.2, far enough
    // apart to sample each alone.
    lfo.startTime = 1.0 / 3.0;
    lfo.endTime = 2.0 / 3.0;
    lfo.generatedPoints = { { 0.0, 0.9 }, { 1.0, 0.9 } };
    bench.sequence().addExpressionLfo (id, lfo);
    syncNotes();
    state().selection.primaryId = id;
    const auto stopped = bench.render();
    setPlaying (true);
    const auto playing = bench.render();
    setPlaying (false);
    const auto orange = juce::Colour (0xfff97316);
    EXPECT_LT (difference (at (stopped, x (4.0), y (0.9)), orange), 120) << "the solid curve follows the LFO";
    // The range from 3.2 to 4.8 stays just inside the LFO so that its ends do not count. A dashed
    // line leaves gaps, so the check asks for more than 10 changed pixels instead of a full row.
    EXPECT_GT (changedInRow (stopped, playing, y (0.2), x (3.2), x (4.8)), 10) << "the note's own curve, dashed";
    EXPECT_EQ (changedInRow (stopped, playing, y (0.2), x (1.3), x (2.7)), 0) << "outside the LFO the curve is the same";
}

TEST_F (LanePaint, APointsHandlesShowOnlyWhileItIsHoveredSelectedOrDragged)
{
    showTab (1);
    const int id = bench.addNote (60, 1.0, 4.0);
    model::AutomationPoint handled { 0.5, 0.4 };
    handled.handleOutX = 0.1;
    handled.handleOutY = 0.3;
    // Just the middle point has a handle. The outer points share its value, which keeps the curve
    // away from the place where the handle ends.
    bench.sequence().setPressurePoints (id, { { 0.0, 0.4 }, handled, { 1.0, 0.4 } });
    syncNotes();
    state().selection.primaryId = id;
    const float w = x (5.0) - x (1.0);
    // The handle's x offset is a fraction of the note's width and its y offset is in curve values.
    // Here 0.1 of 4 beats puts the end at beat 3.4. The lane's height covers 1.1 units of value,
    // so 0.3 upwards is 0.3 / 1.1 of the height.
    const juce::Point<float> end (x (3.0) + 0.1f * w, y (0.4) - lane().getHeight() * 0.3f / 1.1f);
    struct Case
    {
        const char* how;
        std::function<void()> set;
        bool shown;
    };
    // The drag case grabs point 2 and still expects the handle of point 1: while a point is
    // dragged, its neighbour shows its handles too.
    const Case cases[] = {
        { "plain", [] {}, false },
        { "selected", [&] { lanes().exprSelection = { id, { 1 } }; }, true },
        { "hovered", [&] { lanes().hoveredExprNote = id, lanes().hoveredExprIndex = 1; }, true },
        { "a neighbour dragged", [&] { lanes().dragOwner = id, lanes().dragIndex = 2; }, true },
    };
    const auto plain = bench.render();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        // Every case begins with no selection, hover or drag, so the handle seen in a case is due
        // to that case's own setting. An index of -1 stands for none.
        lanes().exprSelection.clear();
        lanes().hoveredExprNote = lanes().hoveredExprIndex = lanes().dragOwner = lanes().dragIndex = -1;
        c.set();
        const auto image = bench.render();
        EXPECT_EQ (difference (at (image, end.x, end.y), at (plain, end.x, end.y)) > 60, c.shown);
    }
}

TEST_F (LanePaint, AHoveredCurvePointShowsItsValueAboveIt)
{
    showTab (3);
    const int id = bench.addNote (60, 1.0, 4.0);
    bench.sequence().setPanPoints (id, { { 0.0, 0.4 }, { 0.5, 0.4 }, { 1.0, 0.4 } });
    syncNotes();
    state().selection.primaryId = id;
    // The middle point of a 4-beat note at beat 1 is at beat 3. Its value 0.4 is shown as 0.4 x
    // 127 = 50.8, rounded to 51, in the same kind of box as a stem's label.
    const auto label = juce::Rectangle<float> (x (3.0) - 15.0f, y (0.4) - 16.0f, 30.0f, 12.0f).toNearestInt();
    EXPECT_EQ (brightPixels (bench.render(), label, 0.7f), 0);
    lanes().hoveredExprNote = id;
    lanes().hoveredExprIndex = 1;
    EXPECT_GT (brightPixels (bench.render(), label, 0.7f), 5) << "51, the value in MIDI steps";
}

// Gives the roll a 900 pixel high window so that a lane of 300 pixels has room. The test asserts
// the height it really got before it looks for labels.
class TallLanePaint : public LanePaint
{
protected:
    TallLanePaint() : LanePaint ({ 1000, 900 }) {}
};

TEST_F (TallLanePaint, TheValueLabelsFollowTheLaneHeight)
{
    showTab (3);
    struct Case
    {
        int height;
        int percent;
        bool labelled;
    };
    // The grid gets finer as the lane grows: at 150 pixels 25 % has a label and 10 % has none, at
    // 300 pixels 10 % has one and 5 % still has none.
    const Case cases[] = { { 150, 25, true }, { 150, 10, false }, { 300, 10, true }, { 300, 50, true }, { 300, 5, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.height) + " px, " + juce::String (c.percent) + " %");
        state().panels.expression.height = c.height;
        const auto image = bench.render();
        ASSERT_NEAR (lane().getHeight(), (float) c.height, 0.5f);
        // The lane spans 1.1 units, with 0.1 of them below zero. For 25 % in a lane of 150 pixels
        // that gives 0.35 / 1.1 x 150, about 48 pixels above the bottom.
        const float ly = lane().getBottom() - lane().getHeight() * (float) ((c.percent / 100.0 + 0.1) / 1.1);
        // The labels stand in the margin left of the lane. The box ends 2 pixels short of the
        // lane's edge, so nothing drawn in the lane itself is counted as text.
        const juce::Rectangle<int> labelBox (2, (int) (ly - 6.0f), (int) lane().getX() - 4, 12);
        EXPECT_EQ (brightPixels (image, labelBox, 0.3f) > 3, c.labelled);
    }
}

TEST_F (LanePaint, WithNothingSelectedTheLaneAsksForANote)
{
    showTab (1);
    const int id = bench.addNote (60, 30.0, 1.0); // off to the right, out of view
    const auto middle = lane().withSizeKeepingCentre (220.0f, 16.0f);
    const auto hinted = bench.render();
    // Making a note primary is enough to remove the hint. As that note is out of view, it draws no
    // curve in the middle of the lane, and the changed pixels there come from the text.
    state().selection.primaryId = id;
    const auto plain = bench.render();
    int changed = 0;
    for (float row = middle.getY(); row < middle.getBottom(); row += 1.0f)
        changed += changedInRow (hinted, plain, row, middle.getX(), middle.getRight());
    EXPECT_GT (changed, 40) << "\"Select a note to edit expression\" until a note is chosen";
}

//==============================================================================
// The CC lane.
TEST_F (LanePaint, AOnePointCcLaneShowsAFlatLineAndItsExtensions)
{
    const int id = addLane ({ { 4.0, 0.7 } });
    const auto image = bench.render();
    const auto colour = laneColour (id);
    for (const float px : { lane().getX() + 20.0f, x (2.0), x (8.0), lane().getRight() - 20.0f })
    {
        int most = 0; // the line is one pixel high at a fractional height: the rows it covers
        // The largest contrast of three neighbouring rows is taken, each against a pixel 6 rows
        // below the line. One row alone could hold just the weaker part of a line that falls
        // between two pixel rows.
        for (const float dy : { -1.0f, 0.0f, 1.0f })
            most = juce::jmax (most, difference (at (image, px, y (0.7) + dy), at (image, px, y (0.7) + 6.0f)));
        EXPECT_GT (most, 20) << "at x " << px;
    }
    EXPECT_LT (difference (at (image, x (4.0), y (0.7)), colour), 90) << "the point";
}

TEST_F (LanePaint, PointsOffToTheLeftStillExtendToTheRightEdgeAtTheLastValue)
{
    addLane ({ { 0.0, 0.2 }, { 1.0, 0.6 } });
    bench.showAround (20.0, 60.0);
    const auto image = bench.render();
    // Makes sure that the last point really lies left of the lane; otherwise the line found below
    // could be an ordinary segment instead of the extension.
    ASSERT_LT (x (1.0), lane().getX());
    int drawn = 0;
    // Samples every third column and counts the hits. Gaps between the dashes are allowed, but
    // more than 40 hits cannot come from a short stub at the left.
    for (int px = (int) lane().getX() + 4; px < (int) lane().getRight() - 4; px += 3)
        drawn += difference (at (image, (float) px, y (0.6)), at (image, (float) px, y (0.6) + 6.0f)) > 20 ? 1 : 0;
    EXPECT_GT (drawn, 40) << "the dashed line at 0.6 across the lane";
}

TEST_F (LanePaint, ASelectedPointKeepsItsAmberDotWhereTheThinningSkipsIt)
{
    std::vector<model::AutomationPoint> points;
    for (int i = 0; i < 10000; ++i)
        points.push_back ({ i * 0.002, 0.5 });
    const int id = addLane (points);
    bench.showAround (0.0, 60.0);
    // The 10000 points, 0.002 beats apart, cover 20 beats. This zoom is chosen to fit those 20
    // beats in the view, so that many points share each pixel column.
    state().view.zoomX = state().view.contentBeats / 20.0f;
    bench.render();
    // Works out the thinning the picture should have: at most one dot per 4 pixels. In a lane of
    // 900 pixels the cap is 225, so 10000 points need a stride of 45.
    const float cap = std::floor (lane().getWidth() / 4.0f);
    const int visible = (int) std::ceil (bench.geometry().xToBeat (lane().getRight()) / 0.002);
    const int stride = (int) std::ceil (juce::jmin (visible, 10000) / cap);
    ASSERT_GT (stride, 2);
    // Picks a point halfway between two drawn ones. With a stride of 45 it is 7 x 45 + 22 = 337,
    // between the drawn points 315 and 360.
    const int skipped = stride * 7 + stride / 2;
    const auto amber = juce::Colour (0xfffbbf24);
    const float px = x (skipped * 0.002), py = y (0.5);
    EXPECT_GT (difference (at (bench.render(), px, py), amber), 100) << "unselected: thinned out";
    lanes().ccSelection = { id, { skipped } };
    EXPECT_LT (difference (at (bench.render(), px, py), amber), 40) << "selected: drawn in amber";
}

TEST_F (LanePaint, AnLfoSegmentShowsTheCcCurveDashedUnderneathExceptDuringPlayback)
{
    const int id = addLane ({ { 0.0, 0.2 }, { 16.0, 0.2 } });
    // The LFO is added by writing the list of lanes back. A CC lane's LFO holds its times in
    // beats, unlike a note's LFO, whose times are fractions of the note.
    auto all = bench.sequence().copyCCLanes();
    for (auto& l : all)
        if (l.laneId == id)
        {
            model::CCLaneLfo lfo;
            lfo.startTime = 4.0;
            lfo.endTime = 8.0;
            lfo.generatedPoints = { { 4.0, 0.9 }, { 8.0, 0.9 } };
            l.lfos.push_back (lfo);
        }
    bench.sequence().setCCLanes (all);
    bench.roll().context().model.syncLanes();
    const auto stopped = bench.render();
    setPlaying (true);
    const auto playing = bench.render();
    setPlaying (false);
    EXPECT_GT (changedInRow (stopped, playing, y (0.2), x (4.5), x (7.5)), 10) << "the lane's own curve, dashed";
    EXPECT_EQ (changedInRow (stopped, playing, y (0.2), x (1.0), x (3.5)), 0);
    EXPECT_GT (difference (at (stopped, x (6.0), y (0.9)), at (stopped, x (6.0), y (0.9) - 8.0f)), 20) << "the LFO's values drawn";
}

//==============================================================================
// The lane after its clipboard keys, and after its menu's colours.
TEST_F (LanePaint, AnEmptyRangeCopiesItsTwoEndsAndThePasteIsDrawnAtThePlayhead)
{
    const int id = addLane ({ { 0.0, 0.0 }, { 8.0, 0.8 }, { 16.0, 0.0 } });
    // The range lies on the slope from 0 at beat 0 to 0.8 at beat 8, which rises by 0.1 per beat.
    // Its ends are therefore worth 0.3 and 0.5, and those two made-up points, 2 beats apart, fill
    // the clipboard.
    lanes().ccTimeRange = { true, 3.0, 5.0 }; // no point inside
    EXPECT_TRUE (bench.typeKey ("Ctrl+C"));
    ASSERT_EQ (lanes().clipboard.points.size(), 2u);
    EXPECT_NEAR (lanes().clipboard.points[0].value, 0.3, 1e-9);
    EXPECT_NEAR (lanes().clipboard.points[1].value, 0.5, 1e-9);
    EXPECT_NEAR (lanes().clipboard.span, 2.0, 1e-9);

    // No range and no cursor: the paste goes to the playhead.
    lanes().ccTimeRange = {};
    lanes().ccTimeCursor = {};
    state().transport.playheadBeat.store (12.0);
    const auto before = bench.render();
    EXPECT_TRUE (bench.typeKey ("Ctrl+V"));
    const auto after = bench.render();
    std::vector<double> times;
    for (const auto& l : bench.sequence().copyCCLanes())
        if (l.laneId == id)
            for (const auto& p : l.points)
                times.push_back (p.time);
    // The copied times count from the start of the range, so they land on 12 and 14. The lane's
    // own points at 8 and 16 lie outside the pasted span and stay.
    EXPECT_EQ (times, (std::vector<double> { 0.0, 8.0, 12.0, 14.0, 16.0 }));
    const auto colour = laneColour (id);
    EXPECT_LT (difference (at (after, x (12.0), y (0.3)), colour), 120) << "the pasted point where it landed";
    // Before the paste the curve passes beat 12 at 0.4, halfway down from 0.8 to 0, so the pixel
    // at 0.3 is not on it and the colour found afterwards belongs to the new point.
    EXPECT_GT (difference (at (before, x (12.0), y (0.3)), colour), 120);
}

TEST_F (LanePaint, ADeletedPointLeavesThePicture)
{
    const int id = addLane ({ { 0.0, 0.2 }, { 4.0, 0.9 }, { 8.0, 0.2 } });
    const auto colour = laneColour (id);
    EXPECT_LT (difference (at (bench.render(), x (4.0), y (0.9)), colour), 90);
    lanes().ccSelection = { id, { 1 } };
    EXPECT_TRUE (bench.typeKey ("Delete"));
    const auto image = bench.render();
    EXPECT_GT (difference (at (image, x (4.0), y (0.9)), colour), 150) << "neither the point nor the curve up to it";
    // With the middle point gone the two points at 0.2 are joined directly, so the curve now
    // crosses beat 4 at 0.2.
    EXPECT_GT (difference (at (image, x (4.0), y (0.2)), at (image, x (4.0), y (0.2) - 8.0f)), 20) << "the line between the two left";
}

TEST_F (LanePaint, AColourFromTheMenuOrThePickerRecoloursTheLane)
{
    const int id = addLane ({ { 0.0, 0.5 }, { 16.0, 0.5 } });
    const auto& context = bench.roll().context();
    pr::lanemenus::applyLaneMenuChoice (context, id, 205); // "Red"
    EXPECT_EQ (laneColour (id).getARGB(), 0xFFEF4444u);
    const auto red = bench.render();
    EXPECT_LT (difference (at (red, x (6.0), y (0.5)), juce::Colour (0xffef4444)), 120);

    // The custom picker: every change recolours the lane, and the whole pick is one undo step.
    const int depth = bench.undoDepth();
    auto pick = pr::makeLaneColourPick (context, id);
    EXPECT_EQ (pick->getCurrentColour().getARGB(), 0xFFEF4444u) << "it starts on the lane's colour";
    for (const juce::uint32 c : { 0xff3b82f6u, 0xff2050f0u })
    {
        // The colour is set silently and then announced by hand, so each pick sends one change,
        // handled before the next line checks the lane.
        pick->setCurrentColour (juce::Colour (c), juce::dontSendNotification);
        pick->sendSynchronousChangeMessage();
        EXPECT_EQ (laneColour (id).getARGB(), c);
    }
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    const auto blue = bench.render();
    EXPECT_LT (difference (at (blue, x (6.0), y (0.5)), juce::Colour (0xff2050f0)), 120);
    // One undo must go back to red, past the first blue, because both picks belong to the same
    // step.
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (laneColour (id).getARGB(), 0xFFEF4444u);

    // The roll closes with the picker still open: a later pick changes nothing.
    auto late = pr::makeLaneColourPick (context, id);
    bench.closeRoll();
    late->setCurrentColour (juce::Colours::white, juce::dontSendNotification);
    late->sendSynchronousChangeMessage();
    EXPECT_EQ (laneColour (id).getARGB(), 0xFFEF4444u);
}
} // namespace lanepainttest
