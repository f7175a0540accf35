// The follow camera: what each paint does to the view while playback runs (the playhead kept in
// the middle, the camera path, the followed note, the shake) and once after it stops, through the
// roll's bench; and the Cycle Follow key that reaches its modes.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/camera/CameraPath.h"
#include "pianoroll/camera/CameraSettingsModal.h"
#include "pianoroll/camera/FollowCamera.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"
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
    RollBench bench { { 1000, 600 } };
    glimmerkey::prefs::Preferences& prefs = glimmerkey::prefs::Preferences::instance();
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
    /** One frame at the playhead beat (or stopped). */
    void frame (bool playing, double beat = 0.0)
    {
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
    const std::vector<AutomationPoint> plain { key (0, 0), key (8, 4), key (12, -2) };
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
    roll.frame (true, 20.0);
    EXPECT_FLOAT_EQ (roll.view().scrollX, 0.0f) << "follow is off";

    roll.pressF (1);
    ASSERT_EQ (roll.bench.state().tool.followMode, fc::play);
    roll.frame (true, 20.0);
    EXPECT_FLOAT_EQ (roll.view().scrollX, 20.0f - roll.visibleBeats() / 2.0f);
    EXPECT_FLOAT_EQ (roll.view().scrollY, startRows) << "Play moves the beats only";
    roll.frame (true, 0.0);
    const float beforeBarOne = -roll.visibleBeats() / 2.0f;
    EXPECT_FLOAT_EQ (roll.view().scrollX, beforeBarOne) << "not clamped while playing";

    // Something moves the view between the last frame and the stop: the kept scroll comes back,
    // clamped to the quarter screen before bar one.
    roll.view().scrollY = startRows + 9.0f;
    roll.frame (false);
    EXPECT_FLOAT_EQ (roll.view().scrollX, -roll.visibleBeats() / 4.0f);
    EXPECT_FLOAT_EQ (roll.view().scrollY, startRows);
    roll.view().scrollX = 10.0f;
    roll.frame (false);
    EXPECT_FLOAT_EQ (roll.view().scrollX, 10.0f) << "only once";
}

TEST (FollowCamera, CamModeLiftsTheViewAlongTheDrawnPath)
{
    PlayingRoll roll;
    roll.bench.state().tool.tool = pr::toolCamera;
    const auto g = roll.bench.geometry();
    const float middle = g.noteGridArea().getCentreY();
    for (const auto& [beat, rows] : { std::pair { 2.0, 0.0 }, std::pair { 10.0, 6.0 } })
    {
        roll.bench.pressAt (juce::Point<float> (g.beatToX (beat), middle - (float) rows * g.rowHeight()).roundToInt());
        roll.bench.release();
    }
    ASSERT_EQ (roll.path().points.size(), 2u);
    ASSERT_NEAR (roll.path().points[1].value, 6.0, 0.05);
    roll.pressF (2);
    ASSERT_EQ (roll.bench.state().tool.followMode, fc::cam);

    roll.frame (true, 0.0);
    const double atStart = roll.middlePitch();
    EXPECT_NEAR (roll.view().scrollY, fc::pathOriginRows, 0.1) << "the first key's height holds before it";
    roll.frame (true, 6.0);
    EXPECT_NEAR (roll.middlePitch() - atStart, 3.0, 0.1) << "half way up the path, the view shows higher rows";
    EXPECT_FLOAT_EQ (roll.view().scrollX, 6.0f - roll.visibleBeats() / 2.0f) << "the beats follow the playhead";
    roll.frame (true, 30.0);
    EXPECT_NEAR (roll.middlePitch() - atStart, 6.0, 0.1) << "the last key's height holds after it";

    roll.path().points[1].value = 1.0e4;
    roll.frame (true, 30.0);
    EXPECT_FLOAT_EQ (roll.view().scrollY, roll.bench.geometry().rowScrollRange().getStart()) << "held to the rows";

    roll.path().points.resize (1);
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
    climb.pitchPoints[1].time = 1.0;
    climb.pitchPoints[1].pitch = 12.0;
    const int id = roll.bench.sequence().addNote (climb);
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
        roll.view().scrollY = start;
        roll.frame (true, c.beat);
        EXPECT_NEAR (roll.view().scrollY, c.expected, 1.0e-3);
    }

    // The camera settings' slider sets how it glides: pressed at its left end, the view jumps.
    roll.prefs.cameraFollowSmoothing = 1.0f;
    roll.frame (false);
    roll.bench.state().panels.modals.camera = true;
    const auto l = pr::camerasettings::layOut (roll.bench.geometry());
    roll.bench.pressAt ({ (int) l.smoothingTrack.getX() + 1, (int) l.smoothingTrack.getCentreY() });
    roll.bench.release();
    roll.bench.typeKey ("Escape");
    ASSERT_FLOAT_EQ (roll.prefs.cameraFollowSmoothing, 0.0f);
    roll.view().scrollY = start;
    roll.frame (true, 8.0);
    EXPECT_NEAR (roll.view().scrollY, centred (72.0), 1.0e-3);

    roll.bench.sequence().removeNote (id);
    roll.bench.tick();
    roll.view().scrollY = start;
    roll.frame (true, 6.0);
    EXPECT_FLOAT_EQ (roll.view().scrollY, start) << "a note that is gone";
}

TEST (FollowCamera, TheShakeWobblesWithinItsAmountOnlyWhilePlaying)
{
    RollBench bench { { 1000, 600 } };
    auto& state = bench.state();
    state.tool.followMode = fc::play;
    const auto g = bench.geometry();
    const std::vector<AutomationPoint> noPath;
    const auto wobbleAt = [&] (float amount, double seconds, bool playing) {
        state.view.scrollX = 0.0f;
        state.view.scrollY = 60.0f;
        state.transport.playheadBeat.store (g.visibleBeatCount() / 2.0);
        state.transport.playing.store (playing);
        fc::moveView (state, { g, bench.roll().context().model.notes(), noPath, 0.5f, amount, seconds, true });
        return juce::Point<double> (state.view.scrollX, state.view.scrollY - 60.0);
    };
    const auto shakeAt = [&] (float amount, double seconds) { return wobbleAt (amount, seconds, true) - wobbleAt (0.0f, seconds, true); };
    double largestRows = 0.0, largestBeats = 0.0;
    for (double t = 0.0; t < 30.0; t += 0.0137)
    {
        const auto full = shakeAt (1.0f, t);
        EXPECT_LE (std::abs (full.y), 1.5 + 1.0e-6);
        EXPECT_LE (std::abs (full.x), 0.8 + 1.0e-6);
        largestRows = std::max (largestRows, std::abs (full.y));
        largestBeats = std::max (largestBeats, std::abs (full.x));
        const auto half = shakeAt (0.5f, t);
        EXPECT_NEAR (half.y, full.y / 2.0, 1.0e-4);
        EXPECT_NEAR (half.x, full.x / 2.0, 1.0e-4);
    }
    EXPECT_GT (largestRows, 1.0) << "it does wobble";
    EXPECT_GT (largestBeats, 0.5);
    const auto still = wobbleAt (0.0f, 3.3, true);
    EXPECT_DOUBLE_EQ (still.y, 0.0) << "no shake at 0";
    EXPECT_NEAR (still.x, 0.0, 1.0e-4) << "the playhead in the middle";
    state.view.followRestored = true;
    EXPECT_EQ (wobbleAt (1.0f, 3.3, false), juce::Point<double> (0.0, 0.0)) << "stopped";
}

TEST (FollowCamera, TheCycleFollowKeyReachesCamOnlyWithAPathToFollow)
{
    PlayingRoll roll;
    auto& tool = roll.bench.state().tool;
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
    roll.path().points = { key (0, 0), key (4, 2) };
    EXPECT_EQ (modesAfterPresses(), (std::vector<int> { fc::play, fc::cam, fc::off, fc::play }));
    tool.followMode = fc::followNote;
    tool.followedNoteId = 7;
    roll.pressF (1);
    EXPECT_EQ (tool.followMode, fc::off);
    EXPECT_EQ (tool.followedNoteId, -1) << "the followed note is forgotten";
}
} // namespace followcameratest
