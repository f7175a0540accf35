// The Add Pitch Points click: Alt (by default) and a click on a note puts a pitch point where the
// press was, as one undo step; a drag makes nothing and moves nothing.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::test::RollBench;

namespace addpointclicktest
{
using Mods = juce::ModifierKeys;

// The cases below add Shift or Ctrl through withFlags, which returns a new value and leaves this
// one as it is.
const Mods altLeft (Mods::leftButtonModifier | Mods::altModifier);

/** Middle C from beat 4, two beats long, on a one-beat grid with pitch snapping on. */
struct FlatNote
{
    RollBench bench { { 1000, 600 } };
    int id = -1;

    FlatNote()
    {
        // Brings beats 2 to 7 and pitches around 62 into view, since the tests press at real
        // pixels. Adding the note must not count as an undo step: the tests expect a depth of
        // exactly 1 after their own gesture.
        bench.showAround (2.0, 62.0);
        bench.state().grid.gridSetting = 1;
        bench.state().grid.pitchSnap = true;
        id = bench.addNote (60, 4.0, 2.0);
    }

    /** The point of the note lying at curve time `t` (within a pixel's worth of time), if any. */
    std::optional<glimmerkey::model::PitchPoint> pointAtTime (double t)
    {
        // Kept in a local so that the points outlive the loop over them. The note must still
        // exist.
        const auto note = bench.note (id);
        for (const auto& p : note->pitchPoints)
            if (std::abs (p.time - t) < 0.02)
                return p;
        return std::nullopt;
    }
};

TEST (AddPitchPointClick, AClickPlacesThePointWhereItPressedSnappedAsTheModifiersSay)
{
    struct Case
    {
        const char* what;
        Mods mods;
        double beat, pitch;
        // Time is a fraction of the note's length and value is in semitones from the note's own
        // pitch.
        double time, value; ///< the point expected
        bool selected;      ///< the new point joins the point selection
    };
    // Beat 5.3 snaps to 5 and gives 0.5; with Shift it stays 5.3 and gives 1.3 / 2 = 0.65. Pitch
    // 60.3 snaps to 60 and gives 0; with Ctrl it keeps its 0.3.
    const Case cases[] = {
        { "Alt: beat and pitch snapped", altLeft, 5.3, 60.3, 0.5, 0.0, false },
        { "Alt+Shift: the beat as pressed, the point selected", altLeft.withFlags (Mods::shiftModifier), 5.3, 60.0, 0.65, 0.0, true },
        { "Alt+Ctrl: the pitch as pressed", altLeft.withFlags (Mods::ctrlModifier), 5.0, 60.3, 0.5, 0.3, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new bench for each case, so the undo depth and the selection start clean.
        FlatNote f;
        f.bench.pressOnGrid (c.beat, c.pitch, c.mods);
        f.bench.release();
        const auto note = f.bench.note (f.id);
        ASSERT_TRUE (note.has_value());
        EXPECT_EQ (note->noteNumber, 60) << "the note stays where it is";
        EXPECT_DOUBLE_EQ (note->startBeat, 4.0);
        EXPECT_EQ (f.bench.sequence().noteCount(), 1) << "Shift makes no copy on a click";
        const auto point = f.pointAtTime (c.time);
        ASSERT_TRUE (point.has_value());
        // A pixel covers a fraction of a semitone, so the pitch is only near. The tolerance of 0.1
        // still tells 0.3 from a snapped 0.
        EXPECT_NEAR (point->pitch, c.value, 0.1);
        // A note without a curve gets the flat one the press gave it, its own pitch at both ends.
        ASSERT_EQ (note->pitchPoints.size(), 3u);
        EXPECT_DOUBLE_EQ (note->pitchPoints.front().pitch, 0.0);
        EXPECT_DOUBLE_EQ (note->pitchPoints.back().pitch, 0.0);

        const auto& points = f.bench.state().selection.points;
        // The selection names a point by note id and index, so the index is looked up by time
        // first. The ASSERT above has shown that such a point exists.
        int index = -1;
        for (int i = 0; i < (int) note->pitchPoints.size(); ++i)
            if (std::abs (note->pitchPoints[(size_t) i].time - c.time) < 0.02)
                index = i;
        EXPECT_EQ (points.contains (f.id, index), c.selected);

        EXPECT_EQ (f.bench.undoDepth(), 1);
        f.bench.typeKey ("Ctrl+Z");
        EXPECT_TRUE (f.bench.note (f.id)->pitchPoints.empty()) << "one undo takes the whole curve back";
    }
}

TEST (AddPitchPointClick, ADragPastFourPixelsAddsNoPointEvenWhenItComesBack)
{
    {
        FlatNote f;
        const auto press = f.bench.pointAt (5.0, 60.0);
        f.bench.pressAt (press, altLeft);
        // Four pixels on both axes is about 5.7 in a straight line and still counts as a click, so
        // the limit applies to each axis separately.
        f.bench.dragToPoint (press + juce::Point<int> (4, -4), altLeft, 1);
        f.bench.release();
        EXPECT_EQ (f.bench.note (f.id)->pitchPoints.size(), 3u) << "4 px is still a click";
    }
    // Past 4 px the press bends the flat curve it gave the note instead, and adds no point.
    {
        FlatNote f;
        const auto press = f.bench.pointAt (5.0, 60.0);
        f.bench.pressAt (press, altLeft);
        f.bench.dragToPoint (press + juce::Point<int> (0, 5), altLeft, 1);
        // Back at the press position before the release. Having once passed the limit is what
        // counts, not where the pointer ends, so only the curve's two end points remain.
        f.bench.dragToPoint (press, altLeft, 1);
        f.bench.release();
        EXPECT_EQ (f.bench.note (f.id)->pitchPoints.size(), 2u);
    }
    FlatNote f;
    f.bench.pressOnGrid (5.0, 60.0, altLeft);
    // Half a beat and two semitones away, which would move the note in an ordinary drag. Here only
    // its curve may change.
    f.bench.dragTo (5.5, 62.0, altLeft);
    f.bench.release();
    const auto note = f.bench.note (f.id);
    EXPECT_EQ (note->pitchPoints.size(), 2u);
    EXPECT_EQ (note->noteNumber, 60);
    EXPECT_DOUBLE_EQ (note->startBeat, 4.0) << "the modifier's press moves nothing";
    EXPECT_EQ (f.bench.undoDepth(), 1) << "and is one undo step";
    f.bench.typeKey ("Ctrl+Z");
    EXPECT_TRUE (f.bench.note (f.id)->pitchPoints.empty());
}

TEST (AddPitchPointClick, NoteGoneBeforeTheReleaseAddsNothing)
{
    FlatNote f;
    f.bench.pressOnGrid (5.0, 60.0, altLeft);
    // The note disappears while the button is held, so the release has to look the id up again and
    // cope with finding nothing.
    f.bench.sequence().removeNote (f.id);
    f.bench.release();
    EXPECT_FALSE (f.bench.note (f.id).has_value());
}
} // namespace addpointclicktest

namespace addpointgridtest
{
using addpointclicktest::altLeft;
using addpointclicktest::FlatNote;

TEST (AddPitchPointOnEmptyGrid, ExtendsThePrimaryNotesCurveOrStartsAShortNoteOnAPoint)
{
    struct Case
    {
        const char* what;
        bool primary;
        double beat, pitch;
        double start, length, time, value; ///< the note and its selected new point afterwards
    };
    // Beat 7.2 snaps to 7, so the length becomes 7 - 4 = 3 and the point lies at time 1, 62 - 60 =
    // 2 semitones up. Beat 5 is inside the note, so its length stays 2 and the time is 0.5.
    // Without a primary, 2.3 snaps to 2 and the point opens the new note at its own pitch.
    const Case cases[] = {
        { "past the primary's end: the note grows to it", true, 7.2, 62.0, 4.0, 3.0, 1.0, 2.0 },
        { "above the primary, inside its time", true, 5.0, 63.0, 4.0, 2.0, 0.5, 3.0 },
        { "no primary: a 1/32-beat note at the snapped beat", false, 2.3, 64.0, 2.0, 0.03125, 0.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FlatNote f;
        // Adding a note does not make it the primary one, so the last case runs with none.
        if (c.primary)
            f.bench.state().selection.primaryId = f.id;
        f.bench.pressOnGrid (c.beat, c.pitch, altLeft);
        f.bench.release();
        const auto& selection = f.bench.state().selection;
        // Read after the release: it is still the old note when that was extended, and the new
        // note when one was made.
        const int id = selection.primaryId;
        ASSERT_GE (id, 0);
        EXPECT_EQ (id == f.id, c.primary);
        const auto note = f.bench.note (id);
        ASSERT_TRUE (note.has_value());
        EXPECT_NEAR (note->startBeat, c.start, 1e-9);
        EXPECT_NEAR (note->lengthBeats, c.length, 1e-9);
        // Must hold before begin() is dereferenced below.
        ASSERT_EQ (selection.points.size(), 1u) << "the new point alone is selected";
        const int index = selection.points.begin()->second;
        ASSERT_LT (index, (int) note->pitchPoints.size());
        // Beat and pitch are both snapped in these cases, so the values are exact up to
        // floating-point rounding and need no allowance for pixels.
        EXPECT_NEAR (note->pitchPoints[(size_t) index].time, c.time, 1e-9);
        EXPECT_NEAR (note->pitchPoints[(size_t) index].pitch, c.value, 1e-9);
        EXPECT_EQ (f.bench.undoDepth(), 1);

        // One undo has to take back the point together with the growth of the note, or the whole
        // new note, leaving the single note at its length of 2.
        f.bench.typeKey ("Ctrl+Z");
        EXPECT_EQ (f.bench.sequence().noteCount(), 1);
        EXPECT_TRUE (f.bench.note (f.id)->pitchPoints.empty());
        EXPECT_NEAR (f.bench.note (f.id)->lengthBeats, 2.0, 1e-9);
    }
}

TEST (AddPitchPointOnEmptyGrid, ADragPastEightPixelsPullsTheNewPointsHandlesInTheSameStep)
{
    FlatNote f;
    f.bench.state().selection.primaryId = f.id;
    f.bench.pressOnGrid (5.0, 63.0, altLeft);
    // The press has already made the point at time 0.5. Moving on from there shapes its handles
    // and leaves the point where it is, which is why the loop below can look for exactly 0.5.
    f.bench.dragTo (5.5, 64.0, altLeft);
    f.bench.release();
    const auto note = f.bench.note (f.id);
    ASSERT_TRUE (note.has_value());
    bool pulled = false;
    for (const auto& p : note->pitchPoints)
        if (std::abs (p.time - 0.5) < 1e-9)
            pulled = p.handleOutX > 0.0 && std::abs (p.handleOutY) > 0.1;
    EXPECT_TRUE (pulled) << "dragged right, the out handle comes out";
    // Making the point and pulling its handles belong to one gesture, so a single undo empties the
    // curve.
    EXPECT_EQ (f.bench.undoDepth(), 1);
    f.bench.typeKey ("Ctrl+Z");
    EXPECT_TRUE (f.bench.note (f.id)->pitchPoints.empty());
}
} // namespace addpointgridtest
