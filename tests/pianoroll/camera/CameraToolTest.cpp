// The Camera tool's path (presses, drags, right-press removal, drawing) and the Camera Settings
// modal, through the roll's bench.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/camera/CameraPath.h"
#include "pianoroll/camera/CameraPathText.h"
#include "pianoroll/camera/CameraSettingsModal.h"
#include "pianoroll/camera/FollowCamera.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"
#include "processor/state/ViewStateValues.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace cameratool
{
const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
const juce::ModifierKeys rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

struct CameraRoll
{
    // A bench without a processor, since the camera tests listen to no MIDI.
    RollBench bench { { 1000, 600 } };

    CameraRoll()
    {
        bench.state().tool.tool = pr::toolCamera;
        bench.showAround (0.5, 62.0);
    }
    // The live path, which tests read after a press and also write to directly when they need
    // points that no click would make.
    pr::CameraPathState& path() { return bench.roll().registries().folderStates.get<pr::CameraPathState>(); }
    /** The camera's lift a point drawn this many rows above the grid's middle stands for: the
        rows above the middle of the view at the path's starting scroll. */
    double liftFor (double rowsAboveMiddle) { return rowsAboveMiddle - (bench.geometry().scrollRows() - pr::followcamera::pathOriginRows); }
    // Uses the view as it stands at the call, so after a scroll the same index gives a new place
    // on the screen.
    juce::Point<float> screenOf (int index) { return pr::camerapath::pointOnScreen (bench.geometry(), path().points[(size_t) index]); }
    // A press and a release with no movement between them, at whole pixels. Positions worked out
    // in fractions are therefore off by up to half a pixel.
    void click (juce::Point<float> p, juce::ModifierKeys mods = left)
    {
        bench.pressAt (p.roundToInt(), mods);
        bench.release();
    }
};

TEST (CameraPathPress, APressAddsASnappedPointOrSelectsOneNearby)
{
    CameraRoll roll;
    const auto g = roll.bench.geometry();
    const float mid = g.noteGridArea().getCentreY();
    roll.click ({ g.beatToX (4.1), mid - 3.0f * g.rowHeight() });
    ASSERT_EQ (roll.path().points.size(), 1u);
    EXPECT_DOUBLE_EQ (roll.path().points[0].time, 4.0) << "snapped to the grid";
    EXPECT_NEAR (roll.path().points[0].value, roll.liftFor (3.0), 0.05);
    EXPECT_EQ (roll.path().selected, 0);

    const auto at = roll.screenOf (0);
    // 11 px still hits the point and 12 px misses it, so the two clicks hold the reach of a point
    // from both sides.
    roll.click (at.translated (11.0f, 0.0f));
    EXPECT_EQ (roll.path().points.size(), 1u) << "11 px away selects it";
    roll.click (at.translated (0.0f, 12.0f), altLeft);
    ASSERT_EQ (roll.path().points.size(), 2u) << "12 px away adds one";

    roll.click ({ g.beatToX (8.0), mid });
    roll.click ({ g.beatToX (6.13), mid }, altLeft);
    // Added in the order 4, about 4, 8 and 6.13. Sorted by beat, the last one belongs at index 2,
    // and the selection has to follow it there and not point to the end of the list.
    ASSERT_EQ (roll.path().points.size(), 4u);
    EXPECT_NEAR (roll.path().points[2].time, 6.13, 0.02) << "Alt keeps the beat unsnapped, and it lands in beat order";
    EXPECT_EQ (roll.path().selected, 2);
    EXPECT_EQ (roll.bench.undoDepth(), 0) << "camera edits are no undo step";
}

TEST (CameraPathPress, ThePathKeepsToTheViewsLimits)
{
    CameraRoll roll;
    roll.bench.showAround (0.0, 62.0);
    const auto g = roll.bench.geometry();
    roll.click ({ (float) g.keyboardWidth() + 1.0f, g.noteGridArea().getCentreY() });
    roll.bench.state().view.scrollX = -4.0f; // the view shows before bar one
    // The geometry is fetched again because the first one was taken before the scroll and would
    // place beat -2 wrongly.
    const auto g2 = roll.bench.geometry();
    // Alt switches snapping off, so the press offers a beat of about -2 and the path itself has to
    // hold it at 0.
    roll.click ({ g2.beatToX (-2.0), (float) g2.height() - 1.0f }, altLeft);
    for (const auto& p : roll.path().points)
        EXPECT_GE (p.time, 0.0);
    // Points far beyond the view, as a long session may leave them, still draw.
    roll.path().points.push_back ({ 9.0e5, 9.0e3 });
    roll.path().points.push_back ({ 1.0e6, -1.0e4 });
    roll.bench.render();
    EXPECT_TRUE (roll.bench.paintReport().contains ("drawCameraPath"));
}

TEST (CameraPathPress, ADragMovesThePointAndARightPressRemovesIt)
{
    CameraRoll roll;
    const auto g = roll.bench.geometry();
    const float mid = g.noteGridArea().getCentreY();
    // A press on an empty place adds a point, and the same gesture then drags that point along.
    // That is why one is left at the end and not two.
    roll.bench.pressAt (juce::Point<float> (g.beatToX (3.0), mid).roundToInt());
    roll.bench.dragToPoint (juce::Point<float> (g.beatToX (5.0), mid - 2.0f * g.rowHeight()).roundToInt(), left, 6);
    roll.bench.release();
    ASSERT_EQ (roll.path().points.size(), 1u);
    EXPECT_DOUBLE_EQ (roll.path().points[0].time, 5.0);
    EXPECT_NEAR (roll.path().points[0].value, roll.liftFor (2.0), 0.1);

    // 20 px is out of reach and 10 px within it, so a right press has to be near the point to
    // remove it.
    roll.click (roll.screenOf (0).translated (20.0f, 0.0f), rightButton);
    EXPECT_EQ (roll.path().points.size(), 1u) << "too far to remove";
    roll.click (roll.screenOf (0).translated (10.0f, 0.0f), rightButton);
    EXPECT_TRUE (roll.path().points.empty());
    // With the last point gone the selected index must go back to -1, or it would refer to a point
    // that no longer exists.
    EXPECT_EQ (roll.path().selected, -1);
}

TEST (CameraPathPress, ThePointToolPullsBreaksAndClearsAPointsHandles)
{
    CameraRoll roll;
    const auto g = roll.bench.geometry();
    glimmerkey::model::AutomationPoint p;
    p.time = 4.0;
    p.value = 1.0;
    roll.path().points = { p };
    // The Point tool edits the camera path as well, so this test leaves the Camera tool that the
    // fixture sets.
    roll.bench.state().tool.tool = pr::toolPoint;
    const auto at = roll.screenOf (0);
    const float ppb = g.pixelsPerBeat(), row = g.rowHeight();

    // A point without handles: a drag of less than 8 px pulls nothing, then a joined pair.
    roll.bench.pressAt (at.roundToInt());
    // 5 px is under the 8 px limit. The button stays down, so the next move goes on with the same
    // gesture.
    roll.bench.dragToPoint (at.translated (5.0f, 0.0f).roundToInt(), left, 1);
    EXPECT_EQ (roll.path().points[0].handleOutX, 0.0);
    // One beat to the right and one row up. Handles are stored in beats and rows, which gives 1
    // and 1; the row is negative here because screen y grows downwards.
    roll.bench.dragToPoint (at.translated (ppb, -row).roundToInt());
    roll.bench.release();
    // A copy of the point, so it has to be read again after the next gesture.
    auto q = roll.path().points[0];
    EXPECT_NEAR (q.handleOutX, 1.0, 0.02);
    EXPECT_NEAR (q.handleOutY, 1.0, 0.1);
    EXPECT_NEAR (q.handleInX, -q.handleOutX, 1e-12) << "joined: the in handle mirrors it";
    EXPECT_NEAR (q.time, 4.0, 1e-12) << "the point stays where it was";
    // The point whose handle is being pulled is given up on release; -1 means none.
    EXPECT_EQ (roll.path().handlePoint, -1);

    // Grabbing the in handle's end breaks the pair: only that side moves.
    const juce::Point<float> inEnd { at.x + ppb * (float) q.handleInX, at.y - row * (float) q.handleInY };
    roll.bench.pressAt (inEnd.roundToInt());
    // The target is measured from the point and not from the handle's end, so the in handle should
    // become -2 beats and 0 rows.
    roll.bench.dragToPoint (at.translated (-2.0f * ppb, 0.0f).roundToInt());
    roll.bench.release();
    q = roll.path().points[0];
    EXPECT_TRUE (q.broken);
    EXPECT_NEAR (q.handleInX, -2.0, 0.02);
    EXPECT_NEAR (q.handleInY, 0.0, 0.1);
    EXPECT_NEAR (q.handleOutX, 1.0, 0.02) << "the other side stays";

    // A click on a point with handles takes them away.
    roll.click (at);
    q = roll.path().points[0];
    EXPECT_EQ (q.handleInX, 0.0);
    EXPECT_EQ (q.handleOutX, 0.0);
    EXPECT_EQ (q.handleOutY, 0.0);
    EXPECT_FALSE (q.broken);
    EXPECT_EQ (roll.bench.undoDepth(), 0) << "camera edits are no undo step";

    // A right press off the notes removes the point nearest it.
    roll.click (at.translated (10.0f, 0.0f), rightButton);
    EXPECT_TRUE (roll.path().points.empty());
}

TEST (CameraPathOverlay, ThePathIsDrawnInPurpleFaintWithOtherToolsAndNotWhilePlaying)
{
    CameraRoll roll;
    // Both points lie at the middle of the grid, so the line between beats 2 and 6 is level and
    // passes through the pixel sampled at beat 4.
    roll.path().points = { { 2.0, roll.liftFor (0.0) }, { 6.0, roll.liftFor (0.0) } };
    roll.path().selected = -1;
    const auto g = roll.bench.geometry();
    const int x = (int) g.beatToX (4.0), y = (int) std::lround (g.noteGridArea().getCentreY());
    const auto lit = roll.bench.render().getPixelAt (x, y);
    // Compares blue with green and not with a fixed colour, so the check survives small changes of
    // shade and blending.
    EXPECT_GT (lit.getBlue(), lit.getGreen() + 60) << "purple line";

    roll.bench.state().tool.tool = pr::toolSelect;
    const auto faint = roll.bench.render().getPixelAt (x, y);
    // With another tool the same pixel must stand out less in blue than before, but no exact
    // strength is asked for.
    EXPECT_LT (faint.getBlue() - faint.getGreen(), lit.getBlue() - lit.getGreen());

    roll.bench.state().transport.playing.store (true);
    roll.bench.render();
    EXPECT_FALSE (roll.bench.paintReport().contains ("drawCameraPath"));
    roll.bench.state().transport.playing.store (false);

    // Cuts the path down to its first point, where no line is left to draw.
    roll.path().points.resize (1);
    roll.bench.state().tool.tool = pr::toolCamera;
    roll.bench.render();
    EXPECT_TRUE (roll.bench.paintReport().contains ("drawCameraPath")) << "one point: its marker alone";
}

// Keeps the camera preferences and puts them back at the end. It sets no defaults, so a test
// starts from whatever the settings hold and has to compare with that.
struct CameraPrefs
{
    glimmerkey::prefs::Preferences& p = glimmerkey::prefs::Preferences::instance();
    bool follow = p.cameraRightClickFollow;
    float smoothing = p.cameraFollowSmoothing, shake = p.cameraFollowAmount;
    ~CameraPrefs()
    {
        p.cameraRightClickFollow = follow;
        p.cameraFollowSmoothing = smoothing;
        p.cameraFollowAmount = shake;
        p.save(); // the settings file ends as it began: the controls under test save it
    }
};

TEST (CameraSettingsModal, TheValueTextsReadAsTheModalShowsThem)
{
    // 0.999 is cut down to 99% and not rounded up, so 100% does not show before the value is
    // really there.
    EXPECT_EQ (pr::camerasettings::smoothingText (0.999f), "99%");
    EXPECT_EQ (pr::camerasettings::smoothingText (0.5f), "50%");
    EXPECT_EQ (pr::camerasettings::shakeText (0.0f), "Off");
    // "Off" is for exactly zero. A very small shake still counts as on and reads 0%.
    EXPECT_EQ (pr::camerasettings::shakeText (0.005f), "0%");
    EXPECT_EQ (pr::camerasettings::shakeText (1.0f), "100%");
}

TEST (CameraSettingsModal, ItOpensDrawsAndItsControlsSetTheCameraSettings)
{
    // Declared before the roll, so it is destroyed after it and the settings come back once the
    // roll is gone.
    CameraPrefs prefs;
    CameraRoll roll;
    ASSERT_TRUE (roll.bench.roll().registries().modals.canShow ("camera")) << "the header's Camera Settings item can open it";
    setModalOpen (roll.bench.state(), "camera", true);
    const auto l = pr::camerasettings::layOut (roll.bench.geometry());
    const auto image = roll.bench.render();
    ASSERT_TRUE (roll.bench.paintReport().contains ("drawCameraModal"));
    EXPECT_LT (image.getPixelAt (5, 5).getBrightness(), 0.2f) << "the roll is darkened";

    // Read first because its starting value is not fixed; the click has to turn it round either
    // way.
    const bool follow = prefs.p.cameraRightClickFollow;
    roll.click (l.followRow.getCentre());
    EXPECT_EQ (prefs.p.cameraRightClickFollow, ! follow);

    roll.bench.pressAt (l.smoothingTrack.getCentre().roundToInt());
    // Ends 50 px beyond the panel: a drag begun on the track keeps hold of the slider outside it,
    // and the value stops at 1.0.
    roll.bench.dragToPoint ({ (int) l.panel.getRight() + 50, (int) l.smoothingTrack.getCentreY() });
    roll.bench.release();
    EXPECT_FLOAT_EQ (prefs.p.cameraFollowSmoothing, 1.0f);
    // One pixel to the left of the track still takes hold of the slider and gives 0, so the end of
    // the range is easy to reach.
    roll.bench.pressAt ({ (int) l.shakeTrack.getX() - 1, (int) l.shakeTrack.getCentreY() });
    roll.bench.release();
    EXPECT_FLOAT_EQ (prefs.p.cameraFollowAmount, 0.0f);
    // The value is counted over rangeLeft and rangeWidth, so half the width has to give 0.5.
    roll.bench.pressAt ({ (int) (l.rangeLeft + l.rangeWidth * 0.5f), (int) l.shakeTrack.getCentreY() });
    roll.bench.release();
    EXPECT_NEAR (prefs.p.cameraFollowAmount, 0.5f, 0.01f);
    EXPECT_TRUE (isModalOpen (roll.bench.state(), "camera"));
    EXPECT_TRUE (roll.path().points.empty()) << "no press reached the tool under the modal";

    roll.bench.typeKey ("Escape");
    EXPECT_FALSE (isModalOpen (roll.bench.state(), "camera"));
    // Opened again, since Escape, the close button and a press outside are three separate ways to
    // shut it.
    setModalOpen (roll.bench.state(), "camera", true);
    roll.click (l.close.getCentre());
    EXPECT_FALSE (isModalOpen (roll.bench.state(), "camera"));
    setModalOpen (roll.bench.state(), "camera", true);
    roll.click ({ 3.0f, 3.0f });
    EXPECT_FALSE (isModalOpen (roll.bench.state(), "camera")) << "a press outside closes it";
}

TEST (CameraSettingsModal, DrawCameraPathTakesTheUserToTheCameraToolAndFThenOffersCam)
{
    // The Camera tool has no pill and no key: the modal's button is the way in. Its points then
    // make a path that the Cycle Follow key follows.
    CameraRoll roll;
    roll.bench.state().tool.tool = pr::toolPencil;
    setModalOpen (roll.bench.state(), "camera", true);
    const auto l = pr::camerasettings::layOut (roll.bench.geometry());
    ASSERT_FALSE (l.drawPath.isEmpty());
    EXPECT_TRUE (l.panel.contains (l.drawPath)) << "the button lies inside the panel";
    EXPECT_LE (l.pathHint.getBottom(), l.panel.getBottom());
    roll.bench.render();
    roll.click (l.drawPath.getCentre());
    EXPECT_FALSE (isModalOpen (roll.bench.state(), "camera"));
    EXPECT_EQ (roll.bench.state().tool.tool, pr::toolCamera);
    // The button's press closes the modal and switches the tool. If the same press went on to the
    // grid, the newly chosen tool would add a point there.
    EXPECT_TRUE (roll.path().points.empty()) << "the press that chose the tool added no point";

    const auto grid = roll.bench.geometry().noteGridArea();
    roll.click ({ grid.getX() + 100.0f, grid.getCentreY() });
    // 300 px away from the first click, far out of that point's reach, so it adds a second point
    // and doesn't select the first.
    roll.click ({ grid.getX() + 400.0f, grid.getCentreY() - 60.0f });
    ASSERT_EQ (roll.path().points.size(), 2u);
    EXPECT_EQ (roll.bench.state().tool.followMode, 0);
    // Two presses take the follow mode from 0 through 1 to 2. The points clicked above are what
    // the camera mode has to follow.
    roll.bench.typeKey ("F");
    roll.bench.typeKey ("F");
    EXPECT_EQ (roll.bench.state().tool.followMode, 2) << "Off, Play, then Cam";
}

TEST (CameraSettingsModal, DrawCameraPathIsPressedWhereItShowsOnACardShownSmaller)
{
    // On a short roll the card is shown scaled down: the press must land on the button where it
    // is drawn, not where it would be at full size.
    for (const auto size : { juce::Point<int> (1000, 600), juce::Point<int> (700, 330), juce::Point<int> (520, 260) })
    {
        SCOPED_TRACE (juce::String (size.x) + " x " + juce::String (size.y));
        RollBench bench ({ size.x, size.y });
        bench.state().tool.tool = pr::toolPencil;
        setModalOpen (bench.state(), "camera", true);
        // This layout is in full-size coordinates, and `fit` is the transform that brings it to
        // the screen.
        const auto design = pr::camerasettings::designLayout (bench.geometry());
        EXPECT_EQ (design.fit.isIdentity(), size.x == 1000) << "only the tall roll shows the card at full size";
        const auto shown = design.drawPath.transformedBy (design.fit);
        // layOut has to give the button with the transform already applied, so that pressing and
        // drawing use the same rectangle.
        EXPECT_EQ (pr::camerasettings::layOut (bench.geometry()).drawPath, shown);
        bench.render();
        bench.pressAt (shown.getCentre().roundToInt(), left);
        bench.release();
        EXPECT_EQ (bench.state().tool.tool, pr::toolCamera);
        EXPECT_FALSE (isModalOpen (bench.state(), "camera"));
    }
}

TEST (CameraSettingsModal, OnANarrowRollThePanelKeepsItsMinimumWidthCentred)
{
    RollBench bench ({ 250, 500 });
    // The panel keeps 240 px of the 250, which leaves 10, or 5 on either side.
    const auto l = pr::camerasettings::layOut (bench.geometry());
    EXPECT_FLOAT_EQ (l.panel.getWidth(), 240.0f);
    EXPECT_FLOAT_EQ (l.panel.getX(), 5.0f);
    RollBench wide ({ 1200, 700 });
    EXPECT_FLOAT_EQ (pr::camerasettings::layOut (wide.geometry()).panel.getWidth(), 380.0f);
}
} // namespace cameratool

namespace cameratool
{
TEST (CameraPathPress, APointStaysAmongTheNotesWhileTheViewScrollsAndTheCameraCentresIt)
{
    CameraRoll roll;
    const auto g = roll.bench.geometry();
    const float y = g.pitchToY (70.0);
    roll.click ({ g.beatToX (4.0), y });
    ASSERT_EQ (roll.path().points.size(), 1u);
    EXPECT_NEAR (roll.screenOf (0).y, y, 0.5f);

    // The rows scroll by ten: the point moves with pitch 70's row, not with the screen.
    roll.bench.state().view.scrollY += 10.0f;
    roll.bench.state().layoutStale = true;
    const auto scrolled = roll.bench.geometry();
    EXPECT_NEAR (roll.screenOf (0).y, scrolled.pitchToY (70.0), 0.5f);
    // Ten rows of scrolling move the point up by ten row heights, the same as the row of pitch 70.
    EXPECT_NEAR (roll.screenOf (0).y, y - 10.0f * g.rowHeight(), 0.5f);

    // At the scroll the camera lifts the view to for this point, it lies in the grid's middle.
    roll.bench.state().view.scrollY = pr::followcamera::pathOriginRows - (float) roll.path().points[0].value;
    EXPECT_NEAR (roll.screenOf (0).y, roll.bench.geometry().noteGridArea().getCentreY(), 0.5f);
}

TEST (CameraPathSaved, ThePathComesBackWithTheSketchsViewAndACameraToolWithoutOneIsThePencil)
{
    // Declared outside the block so that it outlives the first roll. That roll is gone when the
    // second one is built, so the path can come from these values alone.
    glimmerkey::processor::state::ViewStateValues saved;
    {
        CameraRoll roll;
        const auto g = roll.bench.geometry();
        roll.click ({ g.beatToX (2.0), g.pitchToY (66.0) });
        roll.click ({ g.beatToX (9.0), g.pitchToY (58.0) });
        // Set directly, to see that the handles and the broken flag are saved and not just the
        // place of the points.
        roll.path().points[1].handleInY = -1.5;
        roll.path().points[1].broken = true;
        roll.bench.roll().storeViewState (saved);
    }
    CameraRoll reopened;
    // The fixture starts in the Camera tool, so without this line the check of the restored tool
    // would pass even if nothing were applied.
    reopened.bench.state().tool.tool = pr::toolPencil;
    reopened.bench.roll().applyViewState (saved);
    EXPECT_EQ (reopened.bench.state().tool.tool, pr::toolCamera);
    ASSERT_EQ (reopened.path().points.size(), 2u);
    EXPECT_DOUBLE_EQ (reopened.path().points[0].time, 2.0);
    EXPECT_DOUBLE_EQ (reopened.path().points[1].time, 9.0);
    EXPECT_DOUBLE_EQ (reopened.path().points[1].handleInY, -1.5);
    EXPECT_TRUE (reopened.path().points[1].broken);
    // The selection is not brought back: the reopened path starts with no point selected.
    EXPECT_EQ (reopened.path().selected, -1);

    // A sketch saved in the Camera tool before its path was kept: its clicks would add points no
    // button tells of, so it opens in the Pencil.
    reopened.path().points.clear();
    // Writes over the first state: the tool is still the Camera, but the path is now empty.
    reopened.bench.roll().storeViewState (saved);
    CameraRoll older;
    older.bench.roll().applyViewState (saved);
    // The fixture had put this roll in the Camera tool, so finding the Pencil shows that applying
    // the state changed it.
    EXPECT_EQ (older.bench.state().tool.tool, pr::toolPencil);
    EXPECT_TRUE (older.path().points.empty());
}

TEST (CameraPathSaved, ADamagedPathTextKeepsEveryPointThatCanBeRead)
{
    namespace cp = pr::camerapath;
    struct Case
    {
        const char* text;
        std::vector<std::pair<double, double>> kept; ///< beat, height
    };
    // A point is seven numbers split by commas, and points are split by semicolons. Points come
    // back in beat order, so 8 before 4 is turned round. A piece that is no number, has six or
    // eight numbers or holds nan is dropped while the rest is kept. Finite values out of range are
    // moved to the nearest limit: beat -3 becomes 0 and height 1e99 becomes maxRows. 1e999 is too
    // large for a double, so that piece is dropped and not limited.
    const Case cases[] = {
        { "", {} },
        { "4,2,0,0,0,0,0", { { 4.0, 2.0 } } },
        { "8,1,0,0,0,0,0;4,-2,0,0,0,0,1", { { 4.0, -2.0 }, { 8.0, 1.0 } } },
        { "x;4,2,0,0,0,0;5,nan,0,0,0,0,0;6,3,0,0,0,0,0,7;7,1,0,0,0,0,0", { { 7.0, 1.0 } } },
        { "-3,1e99,0,0,0,0,0;1e300,-5,0,0,0,0,0", { { 0.0, cp::maxRows }, { cp::maxBeat, -5.0 } } },
        { "2,1e999,0,0,0,0,0", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto points = cp::fromText (c.text);
        // Stops on a wrong count, because the loop below uses the same index in both lists.
        ASSERT_EQ (points.size(), c.kept.size());
        for (size_t i = 0; i < points.size(); ++i)
        {
            EXPECT_DOUBLE_EQ (points[i].time, c.kept[i].first);
            EXPECT_DOUBLE_EQ (points[i].value, c.kept[i].second);
        }
        // Writing the points out and reading them again must lose none, so what was limited or
        // sorted once is valid text afterwards.
        EXPECT_EQ (cp::fromText (cp::toText (points)).size(), points.size());
    }
    juce::String many;
    // Ten points more than allowed, all of them well formed, so the limit alone can shorten the
    // list.
    for (int i = 0; i < cp::maxPoints + 10; ++i)
        many << i << ",0,0,0,0,0,0;";
    EXPECT_EQ ((int) cp::fromText (many).size(), cp::maxPoints);
}
} // namespace cameratool
