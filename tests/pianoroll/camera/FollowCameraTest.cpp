// The follow camera: what each paint does to the view while playback runs (the playhead kept in
// the middle, the camera path, the followed note, the shake) and once after it stops, through the
// roll's bench; and the Cycle Follow key that reaches its modes.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/camera/CameraPath.h"
#include "pianoroll/camera/CameraSettingsModal.h"
#include "pianoroll/camera/FollowCamera.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace fc = glimmerkey::pianoroll::followcamera;
using glimmerkey::model::AutomationPoint;

namespace followcameratest
{
// The two handle arguments are offsets from the key's own value: inY bends the segment before the
// key, outY the one after it. A handle left at 0 is flat, and a segment with both facing handles
// at 0 counts as plain.
AutomationPoint key (double beat, double rows, double inY = 0.0, double outY = 0.0)
{
    AutomationPoint p;
    p.time = beat;
    p.value = rows;
    p.handleInY = inY;
    p.handleOutY = outY;
    return p;
}

/** A roll that plays: the transport as the window's timer hands it over, one paint per frame. */
struct PlayingRoll
{
    // The bench must outlive the destructor's body, and the preference reference is declared
    // before the two saved values because they are read through it.
    RollBench bench { { 1000, 600 } };
    glimmerkey::prefs::Preferences& prefs = glimmerkey::prefs::Preferences::instance();
    // Copies, not references: they hold the settings as they were before a test changes the shared
    // preferences.
    const float smoothing = prefs.cameraFollowSmoothing, shake = prefs.cameraFollowAmount;

    PlayingRoll() { bench.showAround (0.0, 66.0); }
    ~PlayingRoll()
    {
        prefs.cameraFollowSmoothing = smoothing;
        prefs.cameraFollowAmount = shake;
        prefs.save(); // the settings file ends as it began: the modal's slider saves it
    }
    pr::RollViewState& view() { return bench.state().view; }
    pr::CameraPathState& path() { return bench.roll().registries().folderStates.get<pr::CameraPathState>(); }
    float visibleBeats() { return bench.geometry().visibleBeatCount(); }
    /** A view the camera moves lies on whole pixels: as near as that to where it aims. */
    float beatPixel() { return 0.51f / bench.geometry().pixelsPerBeat(); }
    // Rounding to a whole pixel is off by at most half of one; the extra hundredth leaves room for
    // float error.
    float rowPixel() { return 0.51f / bench.geometry().rowHeight(); }
    /** One frame at the playhead beat (or stopped). */
    void frame (bool playing, double beat = 0.0)
    {
        // The transport is written before the paint because the paint reads it and moves the view.
        // A stopped frame also puts the playhead at beat 0 unless told otherwise.
        bench.state().transport.playheadBeat.store (beat);
        bench.state().transport.playing.store (playing);
        bench.render();
    }
    void pressF (int times)
    {
        for (int i = 0; i < times; ++i)
            bench.typeKey ("F");
    }
    /** The pitch in the middle of the view's rows. */
    double middlePitch() { return 127.0 - (view().scrollY + bench.geometry().visibleRowCount() / 2.0); }
};

TEST (FollowCamera, ThePathsHeightIsStraightBetweenPlainKeysAndBentByTheirFacingHandles)
{
    struct Case
    {
        const char* name;
        std::vector<AutomationPoint> path;
        double beat, rows;
    };
    // Three plain keys give two straight segments. Beat 2 is a quarter of the way from 0 to 4, so
    // 1 row; beat 10 is half way from 4 down to -2, so 1 row again. Outside the keys the nearest
    // end's height holds.
    const std::vector<AutomationPoint> plain { key (0, 0), key (8, 4), key (12, -2) };
    // With a = 0 and b = 4, the forward handle of 4 gives 0.375 * 4 + 0.375 * 4 + 0.125 * 4 = 3.5,
    // and the backward handle of -4 gives 0 + 0 + 0 + 0.5 = 0.5. Where two keys share a beat, the
    // later one's height counts there: 6, not 2.
    const Case cases[] = {
        { "no keys", {}, 3.0, 0.0 },
        { "before the first key", plain, -5.0, 0.0 },
        { "on a key", plain, 8.0, 4.0 },
        { "between plain keys", plain, 2.0, 1.0 },
        { "the next segment", plain, 10.0, 1.0 },
        { "after the last key", plain, 40.0, -2.0 },
        // h = 0.5: 0.125 a + 0.375 (a + y1) + 0.375 (b + y2) + 0.125 b
        { "the first key's forward handle", { key (0, 0, 0.0, 4.0), key (8, 4) }, 4.0, 3.5 },
        { "the second key's backward handle", { key (0, 0), key (8, 4, -4.0) }, 4.0, 0.5 },
        { "a backward handle on the first key makes a Bezier of two flat handles", { key (0, 0, 4.0), key (8, 4) }, 4.0, 2.0 },
        { "a key on the beat of the next one", { key (0, 0), key (4, 2), key (4, 6), key (8, 6) }, 4.0, 6.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (fc::pathHeightAt (c.path, c.beat), c.rows, 1.0e-9);
    }
}

TEST (FollowCamera, PlayKeepsThePlayheadInTheMiddleAndTheScrollComesBackOnceAfterwards)
{
    PlayingRoll roll;
    const float startRows = roll.view().scrollY;
    // A running transport alone must not scroll the view; a follow mode has to be chosen first.
    roll.frame (true, 20.0);
    EXPECT_FLOAT_EQ (roll.view().scrollX, 0.0f) << "follow is off";

    roll.pressF (1);
    ASSERT_EQ (roll.bench.state().tool.followMode, fc::play);
    roll.frame (true, 20.0);
    // Half a screen is subtracted because scrollX is the beat at the left edge: with 30 beats
    // visible and the playhead at 20, the view starts at beat 5.
    EXPECT_NEAR (roll.view().scrollX, 20.0f - roll.visibleBeats() / 2.0f, roll.beatPixel());
    // The scroll is kept in beats, so it is turned into pixels before checking that it is whole.
    const float pixel = roll.view().scrollX * roll.bench.geometry().pixelsPerBeat();
    EXPECT_NEAR (pixel, std::round (pixel), 1.0e-3f) << "on a whole pixel";
    EXPECT_FLOAT_EQ (roll.view().scrollY, startRows) << "Play moves the beats only";
    // Centring beat 0 needs half a screen before bar one, which is further left than a stopped
    // view may rest.
    roll.frame (true, 0.0);
    EXPECT_NEAR (roll.view().scrollX, -roll.visibleBeats() / 2.0f, roll.beatPixel()) << "not clamped while playing";

    // Something moves the view between the last frame and the stop: the kept scroll comes back,
    // clamped to the quarter screen before bar one.
    roll.view().scrollY = startRows + 9.0f;
    // What returns is the camera's last aim, not the scroll from before playback: that aim was
    // minus half a screen and is limited to minus a quarter here, while the view had started at 0.
    roll.frame (false);
    EXPECT_FLOAT_EQ (roll.view().scrollX, -roll.visibleBeats() / 4.0f);
    EXPECT_FLOAT_EQ (roll.view().scrollY, startRows);
    // Once the kept scroll has been given back, a later stopped paint must leave the user's own
    // scrolling alone.
    roll.view().scrollX = 10.0f;
    roll.frame (false);
    EXPECT_FLOAT_EQ (roll.view().scrollX, 10.0f) << "only once";
}

TEST (FollowCamera, CamModeLiftsTheViewAlongTheDrawnPath)
{
    PlayingRoll roll;
    // With the camera tool chosen, the clicks below add keys to the camera path.
    roll.bench.state().tool.tool = pr::toolCamera;
    const auto g = roll.bench.geometry();
    const float middle = g.noteGridArea().getCentreY();
    for (const auto& [beat, rows] : { std::pair { 2.0, 0.0 }, std::pair { 10.0, 6.0 } })
    {
        // Screen y grows downward, so a key 6 rows up lies 6 row heights above the middle of the
        // grid.
        roll.bench.pressAt (juce::Point<float> (g.beatToX (beat), middle - (float) rows * g.rowHeight()).roundToInt());
        roll.bench.release();
    }
    ASSERT_EQ (roll.path().points.size(), 2u);
    // The difference is compared, not the two heights, and with some slack because each click was
    // rounded to a whole pixel.
    ASSERT_NEAR (roll.path().points[1].value - roll.path().points[0].value, 6.0, 0.05);
    // Two presses reach Cam because the path now has two keys; without them the second press would
    // turn following off.
    roll.pressF (2);
    ASSERT_EQ (roll.bench.state().tool.followMode, fc::cam);

    const float drawnAt = roll.view().scrollY;
    roll.frame (true, 0.0);
    // Row 0 is pitch 127, so a view that climbs has a smaller scrollY but a larger middle pitch.
    // Measuring in pitch makes a rise along the path a positive number.
    const double atStart = roll.middlePitch();
    EXPECT_NEAR (roll.view().scrollY, drawnAt, 0.1) << "the first key's height holds before it: the view it was drawn in the middle of";
    // Beat 6 is half way between the keys at 2 and 10, so the view stands 3 of the 6 rows up.
    roll.frame (true, 6.0);
    EXPECT_NEAR (roll.middlePitch() - atStart, 3.0, 0.1) << "half way up the path, the view shows higher rows";
    EXPECT_NEAR (roll.view().scrollX, 6.0f - roll.visibleBeats() / 2.0f, roll.beatPixel()) << "the beats follow the playhead";
    roll.frame (true, 30.0);
    EXPECT_NEAR (roll.middlePitch() - atStart, 6.0, 0.1) << "the last key's height holds after it";

    // A height far beyond the keyboard would give a scroll far below zero; it must stop at the
    // start of the scroll range, the top row.
    roll.path().points[1].value = 1.0e4;
    roll.frame (true, 30.0);
    EXPECT_NEAR (roll.view().scrollY, roll.bench.geometry().rowScrollRange().getStart(), roll.rowPixel()) << "held to the rows";

    roll.path().points.resize (1);
    // The stopped frame comes before the scroll is set, since giving back the kept scroll would
    // otherwise overwrite the 40.
    roll.frame (false);
    roll.view().scrollY = 40.0f;
    roll.frame (true, 30.0);
    EXPECT_FLOAT_EQ (roll.view().scrollY, 40.0f) << "one key is no path to follow";
}

TEST (FollowCamera, FollowNoteGlidesTowardTheNotesSoundingPitchAsSmoothlyAsSet)
{
    PlayingRoll roll;
    glimmerkey::model::NoteData climb;
    climb.noteNumber = 60;
    climb.startBeat = 4.0;
    climb.lengthBeats = 4.0;
    climb.pitchPoints = { glimmerkey::model::PitchPoint {}, glimmerkey::model::PitchPoint {} };
    // Pitch point times are fractions of the note's length: the note climbs 12 semitones over
    // beats 4 to 8, so it sounds 66 at beat 6 and 72 at beat 8.
    climb.pitchPoints[1].time = 1.0;
    climb.pitchPoints[1].pitch = 12.0;
    const int id = roll.bench.sequence().addNote (climb);
    // The tick lets the roll take in the changed sequence before a frame looks up the note.
    roll.bench.tick();
    auto& tool = roll.bench.state().tool;
    const float rows = roll.bench.geometry().visibleRowCount();
    const float start = 60.0f;
    // The row scroll that puts the note's pitch at the playhead in the middle.
    const auto centred = [rows] (double pitch) { return (float) (127.0 - pitch - rows / 2.0); };

    struct Case
    {
        const char* name;
        float smoothing;
        double beat;
        float expected;
    };
    // One frame covers 1 - 0.98 * smoothing of the way to the aim: all of it at 0, 0.51 at a half
    // and 0.02 at 1, so even the smoothest setting keeps moving. Following also holds one beat
    // before the note, at its first pitch, but no longer 1.5 beats after its end.
    const Case cases[] = {
        { "instant", 0.0f, 6.0, centred (66.0) },
        { "half", 0.5f, 6.0, start + 0.51f * (centred (66.0) - start) },
        { "smoothest", 1.0f, 6.0, start + 0.02f * (centred (66.0) - start) },
        { "a beat before it starts", 0.0f, 3.0, centred (60.0) },
        { "more than a beat after it ends", 0.0f, 9.5, start },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        roll.prefs.cameraFollowSmoothing = c.smoothing;
        tool.followMode = fc::followNote;
        tool.followedNoteId = id;
        roll.frame (false); // a new playback from this view
        // Set after the stopped frame, which may still put back the scroll kept from the previous
        // case.
        roll.view().scrollY = start;
        roll.frame (true, c.beat);
        EXPECT_NEAR (roll.view().scrollY, c.expected, roll.rowPixel());
    }

    // The camera settings' slider sets how it glides: pressed at its left end, the view jumps.
    roll.prefs.cameraFollowSmoothing = 1.0f;
    roll.frame (false);
    setModalOpen (roll.bench.state(), "camera", true);
    const auto l = pr::camerasettings::layOut (roll.bench.geometry());
    // Smoothing was put at 1 beforehand, so the 0 checked below can only come from this press on
    // the track.
    roll.bench.pressAt ({ (int) l.smoothingTrack.getX() + 1, (int) l.smoothingTrack.getCentreY() });
    roll.bench.release();
    roll.bench.typeKey ("Escape");
    ASSERT_FLOAT_EQ (roll.prefs.cameraFollowSmoothing, 0.0f);
    roll.view().scrollY = start;
    roll.frame (true, 8.0);
    EXPECT_NEAR (roll.view().scrollY, centred (72.0), roll.rowPixel());

    roll.bench.sequence().removeNote (id);
    roll.bench.tick();
    roll.frame (false);
    roll.view().scrollY = start;
    // With the note no longer in the sequence there is nothing to aim at, so the rows stay where
    // they were set.
    roll.frame (true, 6.0);
    EXPECT_FLOAT_EQ (roll.view().scrollY, start) << "a note that is gone";
}

TEST (FollowCamera, TheShakeWobblesAroundTheCamerasAimWithinItsAmountOnlyWhilePlaying)
{
    double largestRows = 0.0, largestBeats = 0.0;
    for (double t = 0.0; t < 30.0; t += 0.0137)
    {
        const auto full = fc::shakeAt (1.0, t), half = fc::shakeAt (0.5, t);
        EXPECT_LE (std::abs (full.rows), 1.5);
        EXPECT_LE (std::abs (full.beats), 0.8);
        EXPECT_NEAR (half.rows, full.rows / 2.0, 1.0e-12);
        EXPECT_NEAR (half.beats, full.beats / 2.0, 1.0e-12);
        // The peaks are gathered because the limits above would also hold for a shake that never
        // moved.
        largestRows = std::max (largestRows, std::abs (full.rows));
        largestBeats = std::max (largestBeats, std::abs (full.beats));
    }
    EXPECT_GT (largestRows, 1.0) << "it does wobble";
    EXPECT_GT (largestBeats, 0.5);

    // Frame after frame of Play with a full shake, the rows stay around the view playback began
    // from: the wobble is around the aim, it does not add up.
    RollBench bench { { 1000, 600 } };
    auto& state = bench.state();
    state.tool.followMode = fc::play;
    const auto g = bench.geometry();
    const std::vector<AutomationPoint> noPath;
    // The camera is called directly, without a paint, so the test picks the shake's clock itself.
    // The playhead runs two beats a second: at 1 second it is on beat 10.
    const auto frame = [&] (bool playing, double seconds) {
        state.transport.playheadBeat.store (8.0 + seconds * 2.0);
        state.transport.playing.store (playing);
        fc::moveView (state, { g, bench.roll().context().model.notes(), noPath, 0.5f, 1.0f, seconds, true });
    };
    state.view.scrollY = 60.0f;
    double farthest = 0.0;
    for (double t = 0.0; t < 20.0; t += 0.016)
    {
        frame (true, t);
        farthest = std::max (farthest, std::abs (state.view.scrollY - 60.0));
        // Taking the centred scroll away leaves the wobble alone, which must equal the shake for
        // the same time to within half a pixel.
        EXPECT_NEAR (state.view.scrollX - (8.0 + t * 2.0 - g.visibleBeatCount() / 2.0), fc::shakeAt (1.0, t).beats, 0.51 / g.pixelsPerBeat());
    }
    // Play leaves the rows alone, so their distance from 60 is pure shake. If each of the 1250 or
    // so frames added its wobble to the last, it could drift past this limit.
    EXPECT_LE (farthest, 1.5 + 0.51 / g.rowHeight());
    EXPECT_GT (farthest, 1.0);
    frame (false, 20.0);
    EXPECT_FLOAT_EQ (state.view.scrollY, 60.0f) << "after playback the aim comes back, without the wobble";
    frame (false, 20.5);
    EXPECT_FLOAT_EQ (state.view.scrollY, 60.0f) << "stopped, it stays still";
}

TEST (FollowCamera, AViewTheCameraMovesShowsTheBentNotesAsAFreshPaintOfThatViewDoes)
{
    // The moving view draws its notes from pictures kept at other places; a paint of the same
    // view that never kept a picture tells what they must show.
    const auto sketch = [] (glimmerkey::test::RollPaintBench& bench) {
        // Notes start every 0.75 beats but last 1.5, so neighbours overlap, on pitches from 70
        // down to 62.
        for (int i = 0; i < 24; ++i)
        {
            glimmerkey::model::NoteData n;
            n.noteNumber = 70 - i % 9;
            n.startBeat = 4.0 + i * 0.75;
            n.lengthBeats = 1.5;
            n.pitchPoints = { glimmerkey::test::RollPaintBench::pitchPoint (0.0, 0.0), glimmerkey::test::RollPaintBench::pitchPoint (0.5, 1.5),
                              glimmerkey::test::RollPaintBench::pitchPoint (1.0, -0.7) };
            n.fillDefaultExpressionCurves();
            bench.addNote (n);
        }
        bench.state.tool.followMode = fc::followNote;
        bench.state.transport.playing = true;
    };
    glimmerkey::test::RollPaintBench moving (1200, 700);
    sketch (moving);
    moving.state.tool.followedNoteId = moving.sequence.copyNotes().front().id;
    const std::vector<AutomationPoint> noPath;
    juce::Image shown;
    for (int frame = 0; frame < 6; ++frame)
    {
        moving.state.transport.playheadBeat = 6.0 + frame * 0.37;
        // The notes are synced before the camera moves, since it looks for the followed note in
        // the synced list, and the paint comes last so it shows the new view.
        moving.sync.syncNotes();
        fc::moveView (moving.state, { moving.geometry(), moving.sync.notes(), noPath, 0.5f, 0.3f, frame * 0.41, true });
        shown = moving.render();
    }

    glimmerkey::test::RollPaintBench fresh (1200, 700);
    sketch (fresh);
    // The second bench takes over the final view as it is and never runs the camera, so both
    // images show the same place.
    fresh.state.view = moving.state.view;
    fresh.state.transport.playheadBeat = moving.state.transport.playheadBeat.load();
    const auto expected = fresh.render();
    const auto grid = moving.geometry().noteGridArea().toNearestInt();
    // At most one grid pixel in a thousand may differ beyond the tolerance: 500 in a grid of 1000
    // by 500.
    EXPECT_LE (glimmerkey::test::RollPaintBench::pixelsOffBy (shown, expected, grid, 4), grid.getWidth() * grid.getHeight() / 1000);
}

TEST (FollowCamera, TheCycleFollowKeyReachesCamOnlyWithAPathToFollow)
{
    PlayingRoll roll;
    auto& tool = roll.bench.state().tool;
    // The mode carries over from one call to the next: the first four presses end on off, so the
    // second round starts from there.
    const auto modesAfterPresses = [&] {
        std::vector<int> modes;
        for (int i = 0; i < 4; ++i)
        {
            roll.pressF (1);
            modes.push_back (tool.followMode);
        }
        return modes;
    };
    EXPECT_EQ (modesAfterPresses(), (std::vector<int> { fc::play, fc::off, fc::play, fc::off }));
    // Two keys are the fewest that make a path, which puts Cam between Play and off.
    roll.path().points = { key (0, 0), key (4, 2) };
    EXPECT_EQ (modesAfterPresses(), (std::vector<int> { fc::play, fc::cam, fc::off, fc::play }));
    // Following a note is no stop in the key's cycle, so it is set by hand here; one press leaves
    // it for off.
    tool.followMode = fc::followNote;
    tool.followedNoteId = 7;
    roll.pressF (1);
    EXPECT_EQ (tool.followMode, fc::off);
    EXPECT_EQ (tool.followedNoteId, -1) << "the followed note is forgotten";
}
} // namespace followcameratest
