/*
 * Runs right-button presses on notes and pitch points and checks what a short tap deletes, when a
 * hold opens a menu instead, and which tools and lanes leave a point alone. The first fixture arms
 * the roll's QuickDeleteState by hand and sends only the release, while the one derived from it
 * presses through the bench with a chosen tool and preference. Time is the bench's own clock,
 * which the tests move on by hand and which each tick also advances, so the hold limit can be met
 * to the millisecond. A hold may end in a timer tick or in the release, and both routes are
 * covered.
 */
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/lanes/GridLanePresses.h"
#include "pianoroll/notes/QuickDelete.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace
{
// A roll with one note on key 60 from beat 4 to beat 6. The flash hook it installs keeps a pointer
// to this object, so the object has to stay where it was built.
struct QuickDeleteRoll
{
    RollBench bench;
    int note = -1;

    QuickDeleteRoll()
    {
        note = bench.addNote (60, 4.0, 2.0);
        bench.showAround (3.5, 60.0);
        // The flash draws only in a window on screen: the request is what the bench can see.
        auto& flash = bench.roll().context().hooks.flashNotes;
        // The capture copies the earlier hook before the assignment replaces it. A reference to it
        // would make the wrapper call itself without end.
        flash = [this, drawn = flash] (const std::vector<int>& ids) {
            flashed.insert (flashed.end(), ids.begin(), ids.end());
            drawn (ids);
        };
    }

    // Note ids in the order their flashes were asked for, added up over all calls.
    std::vector<int> flashed;

    // Gives the state object that the roll's release chain itself works on, so a test can arm a
    // press here and read afterwards what the release left.
    pr::QuickDeleteState& quick() { return bench.roll().registries().folderStates.get<pr::QuickDeleteState>(); }

    /** The release of a right-button press: the press that arms a quick delete (in the user's
        right-click mode) is another part's, so the test arms it and lets the roll's release chain
        run as the mouse-up does. */
    void releaseRightButton()
    {
        const auto at = bench.pointAt (5.0, 60.0);
        bench.roll().registries().releases.dispatch (bench.roll().context(),
                                                     { (float) at.x, (float) at.y, juce::ModifierKeys::rightButtonModifier, 1 });
    }

    /** A right-button press armed for a quick delete of the note, let go after `heldMs`. */
    void tapNote (int id, std::uint32_t heldMs)
    {
        // The id is taken as given, so a test can also arm a note that does not exist.
        auto& q = quick();
        q.noteArmed = true;
        q.noteId = id;
        q.notePressMs = bench.clock().ms;
        q.noteX = 10.0f;
        q.noteY = 20.0f;
        // The press time was read before this step, so the release finds the button held for
        // exactly `heldMs`. No tick runs in between, which leaves the decision to the release.
        bench.clock().ms += heldMs;
        releaseRightButton();
    }

    /** The same for a pitch point of the note. */
    void tapPoint (int index, std::uint32_t heldMs)
    {
        // The index is not checked against the curve, which lets a test tap past its end.
        auto& q = quick();
        q.pointArmed = true;
        q.pointNoteId = note;
        q.pointIndex = index;
        q.pointPressMs = bench.clock().ms;
        bench.clock().ms += heldMs;
        releaseRightButton();
    }

    // Spreads the points evenly over the note and gives each a pitch that tells it apart. Five
    // points get the times 0, 0.25, 0.5, 0.75 and 1 and the pitches 0, 0.1, 0.2, 0.3 and 0.4, so
    // the pitches left after a deletion show which point went.
    void givePoints (int count)
    {
        std::vector<glimmerkey::model::PitchPoint> points;
        for (int i = 0; i < count; ++i)
        {
            glimmerkey::model::PitchPoint p;
            // A single point goes to the start, since count - 1 would divide by zero.
            p.time = count > 1 ? i / (double) (count - 1) : 0.0;
            p.pitch = 0.1 * i;
            points.push_back (p);
        }
        // The tests that expect an undo depth of 0 rely on this set-up adding no step of its own.
        bench.sequence().setPitchPoints (note, points);
    }

    // For use while the note still exists, as its curve is read without asking.
    std::vector<double> pointPitches()
    {
        std::vector<double> out;
        const auto n = bench.note (note);
        for (const auto& p : n->pitchPoints)
            out.push_back (p.pitch);
        return out;
    }
};
} // namespace

TEST (QuickDelete, ATapDeletesTheNoteWithTheFlashAndAHoldAsksForTheMenu)
{
    struct Case
    {
        std::uint32_t heldMs;
        bool deleted;
    };
    // The limit is 250 ms: 249 is still a tap, and 250 is already a hold.
    for (const auto& c : { Case { 200, true }, Case { 249, true }, Case { 250, false }, Case { 300, false } })
    {
        SCOPED_TRACE (c.heldMs);
        QuickDeleteRoll r;
        r.bench.state().selection.notes.insert (r.note);
        r.bench.state().selection.primaryId = r.note;
        r.tapNote (r.note, c.heldMs);
        EXPECT_EQ (r.bench.note (r.note).has_value(), ! c.deleted);
        EXPECT_EQ (r.bench.undoDepth(), c.deleted ? 1 : 0);
        EXPECT_EQ (r.flashed, c.deleted ? std::vector<int> { r.note } : std::vector<int> {});
        EXPECT_EQ (r.bench.state().selection.notes.contains (r.note), ! c.deleted);
        // Deleting the note also takes it out of the selection, so that no later action works on
        // an id that is gone.
        EXPECT_EQ (r.bench.state().selection.primaryId, c.deleted ? -1 : r.note);
        // The hold's menu opens for the note at once, in the same release.
        EXPECT_EQ (r.bench.state().gesture.contextMenuTargetId, c.deleted ? -1 : r.note);
        EXPECT_EQ (r.bench.noteMenusCaught, c.deleted ? 0 : 1);
        EXPECT_FALSE (r.quick().noteArmed);
        EXPECT_FALSE (r.quick().noteMenuPending);
    }
}

TEST (QuickDelete, ANoteGoneBeforeTheReleaseIsNoUndoStep)
{
    QuickDeleteRoll r;
    // No note has this id. The tap is short enough to delete, yet it must leave the real note and
    // the undo history as they were.
    r.tapNote (r.note + 1000, 100);
    EXPECT_TRUE (r.bench.note (r.note).has_value());
    EXPECT_EQ (r.bench.undoDepth(), 0);
}

TEST (QuickDelete, PointDeletionKeepsTheEndPoints)
{
    struct Case
    {
        const char* name;
        std::vector<int> selected; // points selected before the tap
        int tapped;
        std::vector<double> left;
        const char* toast;
        int undoSteps;
    };
    // Tapping a selected point takes the whole selection except the end points: with 0 and 2
    // selected, 2 goes, 0 stays and the toast says why, all in one undo step. Tapping an
    // unselected point takes that point alone. An index past the curve is answered like an end
    // point.
    const Case cases[] = {
        { "the first point", {}, 0, { 0.0, 0.1, 0.2, 0.3, 0.4 }, "End points define the note - delete the note instead", 0 },
        { "the last point", {}, 4, { 0.0, 0.1, 0.2, 0.3, 0.4 }, "End points define the note - delete the note instead", 0 },
        { "an inner point", {}, 2, { 0.0, 0.1, 0.3, 0.4 }, "", 1 },
        { "the first and third selected", { 0, 2 }, 2, { 0.0, 0.1, 0.3, 0.4 }, "End points stay - they are the note's start and end", 1 },
        { "two inner points selected", { 1, 3 }, 1, { 0.0, 0.2, 0.4 }, "", 1 },
        { "an unselected point with others selected", { 1, 3 }, 2, { 0.0, 0.1, 0.3, 0.4 }, "", 1 },
        { "an index past the curve", {}, 9, { 0.0, 0.1, 0.2, 0.3, 0.4 }, "End points define the note - delete the note instead", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuickDeleteRoll r;
        r.givePoints (5);
        for (int i : c.selected)
            r.bench.state().selection.points.insert (r.note, i);
        r.tapPoint (c.tapped, 100);
        EXPECT_EQ (r.pointPitches().size(), c.left.size());
        const auto pitches = r.pointPitches();
        // The loop stops at the shorter list, so a wrong count is reported by the check above and
        // not by a read past the end.
        for (size_t i = 0; i < std::min (pitches.size(), c.left.size()); ++i)
            EXPECT_NEAR (pitches[i], c.left[i], 1.0e-9);
        EXPECT_EQ (r.bench.toast(), c.toast);
        EXPECT_EQ (r.bench.undoDepth(), c.undoSteps);
    }
}

TEST (QuickDelete, AHeldPointPressEndsItsMenuRequestWithoutDeleting)
{
    QuickDeleteRoll r;
    r.givePoints (5);
    // Point 2 is an inner point that a tap would delete, so only the length of the hold keeps it.
    // With no tick before the release, the release has to finish the menu request itself.
    r.tapPoint (2, 400);
    EXPECT_EQ (r.pointPitches().size(), 5u);
    EXPECT_FALSE (r.quick().pointMenuPending);
    EXPECT_EQ (r.bench.undoDepth(), 0);
}



namespace
{
/** A roll whose note has a five-point curve (point 2 at the note's middle), point 4 selected, the
    given tool and point right-click mode, and the point menu's openings caught. */
struct PointRightPressRoll : QuickDeleteRoll
{
    // One pair of note id and point index for each opening. The entry at the same position in
    // pointMenuPlaces tells where that menu was asked for.
    std::vector<std::pair<int, int>> pointMenus;
    std::vector<juce::Point<float>> pointMenuPlaces;
    // Stays null if the roll has no preferences. The tests assert that it is set, because the mode
    // they ask for would otherwise not apply.
    glimmerkey::prefs::Preferences* prefs = nullptr;
    int modeBefore = 0;

    PointRightPressRoll (int tool, int pointsMode)
    {
        givePoints (5);
        bench.tick();
        bench.state().tool.tool = tool;
        bench.state().selection.points.insert (note, 4);
        // Stands in for the roll's own menu opener, so the openings are recorded and no menu
        // appears.
        quick().showPointMenu = [this] (const pr::RollContext&, int id, int index, float x, float y) {
            pointMenus.emplace_back (id, index);
            pointMenuPlaces.push_back ({ x, y });
        };
        prefs = bench.roll().context().services.preferences;
        if (prefs != nullptr)
        {
            modeBefore = prefs->rightClickPointsMode;
            prefs->rightClickPointsMode = pointsMode;
        }
    }

    // The preferences are shared beyond this roll, so the old mode is put back here. As a
    // destructor it also runs when a failed ASSERT leaves the test early.
    ~PointRightPressRoll()
    {
        if (prefs != nullptr)
            prefs->rightClickPointsMode = modeBefore;
    }

    void pressPoint2()
    {
        // Point 2 lies at 4.0 + 0.5 * 2.0 = beat 5 and at 60 + 0.2 = pitch 60.2. That is also over
        // the note itself, so the press has to choose the point before the note.
        pressedAt = bench.pointAt (5.0, 60.2);
        bench.pressAt (pressedAt, juce::ModifierKeys::rightButtonModifier);
    }
    // Kept so that a test can compare the menu's place with the press.
    juce::Point<int> pressedAt;
};

struct NamedTool
{
    const char* name;
    int tool;
};
} // namespace

TEST (QuickDelete, ARightPressOnAPitchPointDeletesItOnATapOrOpensItsMenuWithEveryDrawingTool)
{
    struct Case
    {
        const char* what;
        int pointsMode;     ///< the preference: 1 quick delete, 0 menu
        std::uint32_t heldMs;
        bool tickWhileHeld; ///< the timer runs before the release
        bool deleted;
        bool menuBeforeRelease, menuAtAll;
    };
    // A tick adds 33 ms of its own. The tap is therefore 133 ms old at its release, under the 250
    // ms limit, while the second case is 283 ms old at the tick and opens its menu there. The
    // third has no tick, so its menu waits for the release. In the menu mode the time does not
    // matter.
    const Case cases[] = {
        { "a tap deletes", 1, 100, true, true, false, false },
        { "a hold opens the menu while held", 1, 250, true, false, true, true },
        { "a hold let go before the timer ran", 1, 300, false, false, false, true },
        { "the menu mode opens it at the release", 0, 50, true, false, false, true },
    };
    const NamedTool tools[] = {
        { "Point", pr::toolPoint },     { "Pencil", pr::toolPencil },   { "Brush", pr::toolBrush },
        { "Highlight", pr::toolSelect }, { "Perform", pr::toolPerform },
    };
    for (const auto& t : tools)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (t.name) + ": " + c.what);
            PointRightPressRoll r (t.tool, c.pointsMode);
            ASSERT_NE (r.prefs, nullptr);
            auto& state = r.bench.state();

            r.pressPoint2();
            r.bench.clock().ms += c.heldMs;
            if (c.tickWhileHeld)
                r.bench.tick();
            // Before the release only the timer can have opened the menu.
            EXPECT_EQ (r.pointMenus.size(), c.menuBeforeRelease ? 1u : 0u);
            r.bench.release();

            EXPECT_EQ (r.pointPitches().size(), c.deleted ? 4u : 5u);
            EXPECT_EQ (r.bench.undoDepth(), c.deleted ? 1 : 0);
            EXPECT_TRUE (r.bench.note (r.note).has_value()) << "the note under the point stays";
            // This has to be an ASSERT, since the lines below read the first entry.
            ASSERT_EQ (r.pointMenus.size(), c.menuAtAll ? 1u : 0u);
            if (c.menuAtAll)
            {
                EXPECT_EQ (r.pointMenus[0], std::make_pair (r.note, 2));
                EXPECT_EQ (r.pointMenuPlaces[0], r.pressedAt.toFloat()) << "the menu opens at the press";
            }
            // The fixture selected point 4, so finding it gone shows that the menu mode replaces
            // the selection and does not add to it.
            if (c.pointsMode == 0)
            {
                EXPECT_TRUE (state.selection.points.contains (r.note, 2)) << "the menu's point is selected alone";
                EXPECT_FALSE (state.selection.points.contains (r.note, 4));
                EXPECT_EQ (state.selection.primaryId, r.note);
            }
            else if (! c.deleted)
            {
                EXPECT_TRUE (state.selection.points.contains (r.note, 4)) << "a hold leaves the selection as it was";
            }
            EXPECT_EQ (r.bench.noteMenusCaught, 0) << "no note menu";
        }
}

TEST (QuickDelete, ARightPressOnAPitchPointLeavesItAloneWithALaneInEditOrTheCutAndCameraTools)
{
    struct Case
    {
        const char* what;
        int tool;
        int laneInEdit;
    };
    // A lane in edit is tried with tools that would otherwise take the point, so the lane is what
    // makes the difference. Cut and Camera need no lane to leave it alone.
    const Case cases[] = {
        { "Pencil, lane 1 in edit", pr::toolPencil, 1 },
        { "Brush, lane 3 in edit", pr::toolBrush, 3 },
        { "Perform, lane 2 in edit", pr::toolPerform, 2 },
        { "Cut", pr::toolCut, 0 },
        { "Camera", pr::toolCamera, 0 },
    };
    for (const int pointsMode : { 0, 1 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.what) + (pointsMode == 1 ? ", quick delete" : ", menu mode"));
            PointRightPressRoll r (c.tool, pointsMode);
            ASSERT_NE (r.prefs, nullptr);
            r.bench.state().tool.expressionLaneInEdit = c.laneInEdit;

            r.pressPoint2();
            if (c.laneInEdit != 0)
            {
                // Gesture kinds are told apart by address, so the pointer is compared with the one
                // kind object of the lane's eraser.
                const auto* kind = r.bench.roll().context().gestures.activeKind();
                EXPECT_EQ (kind, &pr::gridLaneEraseKind) << "the lane in edit takes the press";
            }
            // With the tick this is 333 ms, well past the limit. A point armed by mistake would
            // open its menu here and be caught below.
            r.bench.clock().ms += 300;
            r.bench.tick();
            r.bench.release();

            EXPECT_TRUE (r.pointMenus.empty());
            EXPECT_EQ (r.pointPitches().size(), 5u);
            EXPECT_EQ (r.bench.undoDepth(), 0);
            EXPECT_FALSE (r.bench.state().selection.points.contains (r.note, 2)) << "the pressed point was not selected";
            EXPECT_FALSE (r.quick().pointArmed || r.quick().pointMenuPending);
        }
}

// On a note the Cut and Camera tools' right press only lets go of the selection; off the notes a
// right press with notes selected also arms the eraser, as with every tool.
TEST (QuickDelete, ACutOrCameraRightPressOnANoteOnlyLetsGoOfTheSelectionOffTheNotesItArmsTheEraser)
{
    for (const int tool : { pr::toolCut, pr::toolCamera })
        for (const int noteMode : { 0, 1 })
            for (const bool onNote : { true, false })
            {
                SCOPED_TRACE ((tool == pr::toolCut ? std::string ("Cut") : std::string ("Camera")) + (noteMode == 1 ? ", quick delete" : ", menu mode")
                              + (onNote ? ", on the note" : ", on the grid"));
                QuickDeleteRoll r;
                auto* prefs = r.bench.roll().context().services.preferences;
                ASSERT_NE (prefs, nullptr);
                const int modeBefore = prefs->rightClickMode; // the preferences outlive the roll
                prefs->rightClickMode = noteMode;
                // The selected note is a different one, at beats 0 to 1 on key 64 and out of the
                // drag's way. Clearing the selection can then be told apart from deleting the note
                // that the drag crosses.
                const int other = r.bench.addNote (64, 0.0, 1.0);
                r.bench.state().tool.tool = tool;
                r.bench.state().selection.notes.insert (other);
                r.bench.state().selection.primaryId = other;
                r.bench.tick();

                if (onNote)
                    r.bench.pressOnNote (5.0, 60.0, juce::ModifierKeys::rightButtonModifier);
                else
                    r.bench.pressOnGrid (9.0, 70.0, juce::ModifierKeys::rightButtonModifier);
                // An armed eraser would take the note this drag crosses.
                r.bench.dragTo (5.5, 60.0, juce::ModifierKeys::rightButtonModifier);
                // Long enough for an armed note hold to ripen, so the check for no note menu means
                // something.
                r.bench.clock().ms += 300;
                r.bench.tick();
                r.bench.release();

                EXPECT_TRUE (r.bench.state().selection.notes.empty());
                EXPECT_EQ (r.bench.state().selection.primaryId, -1);
                EXPECT_EQ (r.bench.noteMenusCaught, 0) << "no note menu";
                EXPECT_FALSE (r.quick().noteArmed);
                // The drag ends at beat 5.5 on key 60, inside the note. Started on the grid, it
                // erases the note in one undo step; started on the note, it changes nothing.
                EXPECT_EQ (r.bench.note (r.note).has_value(), onNote) << "only the eraser deletes, and only off the notes";
                EXPECT_EQ (r.bench.undoDepth(), onNote ? 0 : 1);
                EXPECT_EQ (r.bench.roll().context().gestures.activeKind(), nullptr);
                // Put back at the end of each round, so the next one reads the user's mode and not
                // this round's.
                prefs->rightClickMode = modeBefore;
            }
}

TEST (QuickDelete, WhenANoteHoldAndAPointHoldRipenInOneTickTheNoteMenuOpensFirst)
{
    QuickDeleteRoll r;
    r.givePoints (3);
    r.bench.tick();
    auto& q = r.quick();
    // Stays -1 until the point's menu opens, and then holds the number of note menus opened by
    // that moment: 1 if the note's came first, 0 if the point's did.
    int noteMenusBeforePointMenu = -1;
    q.showPointMenu = [&] (const pr::RollContext&, int, int, float, float) { noteMenusBeforePointMenu = r.bench.noteMenusCaught; };
    q.noteArmed = q.pointArmed = true;
    q.noteId = q.pointNoteId = r.note;
    q.pointIndex = 1;
    // Both presses get the same time, so neither hold can ripen a tick before the other and only
    // the order within the tick is tested.
    q.notePressMs = q.pointPressMs = r.bench.clock().ms;
    r.bench.clock().ms += 249 - 33;
    r.bench.tick(); // 249 ms after the presses
    EXPECT_EQ (r.bench.noteMenusCaught, 0) << "not ripe yet";
    EXPECT_EQ (noteMenusBeforePointMenu, -1);
    // Another 33 ms makes 282 ms, past the limit for both holds at once.
    r.bench.tick();
    EXPECT_EQ (r.bench.noteMenusCaught, 1);
    EXPECT_EQ (noteMenusBeforePointMenu, 1) << "the point's menu came second";
    // A hold still armed here would be handled a second time when the button is let go.
    EXPECT_FALSE (q.noteArmed || q.pointArmed) << "the releases find both holds disarmed";
}
