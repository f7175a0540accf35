// The menu over a pitch point: which items it offers for the selection, and what each does when
// chosen (one undo step each; the points it acts on are those selected when it opened).
#include "model/NoteSequence.h"
#include "pianoroll/commands/NoteCommands.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/curves/PointMenu.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
using glimmerkey::model::PitchPoint;
namespace pointMenu = glimmerkey::pianoroll::pointMenu;

namespace pointmenutest
{
// Builds a plan for a clicked point, lists the menu's texts from it and runs chosen items by
// number, without showing a menu. The plan captures the state at the time it is made, so tests
// take a new one after an edit when labels or targets should be fresh, and reuse an old one to
// show what happens when its note has gone. Item 1 deletes, and item 2 deletes the selection where
// that is offered. The later items are counted from plan.base: set pitch, then copy at +1, paste
// at +2, smoothing at +4 and the LFO at +5.
PitchPoint pp (double time, double pitch)
{
    PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    return p;
}

// One note at pitch 60 starting at beat 4, with the given curve. Point pitches are offsets from
// the note, so a point of 3 sounds at 63; the copy and paste tests rely on that.
struct Menu
{
    RollBench bench { { 1000, 600 } };
    int id = -1;

    explicit Menu (std::vector<PitchPoint> points, double length = 2.0)
    {
        bench.showAround (3.0, 60.0);
        id = bench.addNote (60, 4.0, length);
        bench.sequence().setPitchPoints (id, points);
        bench.tick();
    }
    const glimmerkey::pianoroll::RollContext& context() { return bench.roll().context(); }
    // Lists the texts in the order shown, without separators. A position in this list is not the
    // number that choose() takes: the last text may be "Smooth" while its number is plan.base + 4.
    std::vector<juce::String> itemsOf (const pointMenu::Plan& plan)
    {
        std::vector<juce::String> texts;
        const auto menu = pointMenu::menuOf (plan, -1.0);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
                texts.push_back (it.getItem().text);
        return texts;
    }
};

TEST (PointMenu, FivePointsWithThePointToolAreDeletedTogether)
{
    Menu m ({ pp (0, 0), pp (0.2, 1), pp (0.4, 2), pp (0.6, 1), pp (0.8, 0), pp (1, 0) });
    m.bench.state().tool.tool = glimmerkey::pianoroll::toolPoint;
    // Selects the first five of six points, so that deleting the selection leaves exactly one.
    for (int i = 0; i < 5; ++i)
        m.bench.state().selection.points.insert (m.id, i);
    const auto plan = pointMenu::planFor (m.context(), m.id, 2);
    const auto items = m.itemsOf (plan);
    ASSERT_FALSE (items.empty());
    EXPECT_EQ (items[0], "Delete 5 Points");
    // The first item already covers the whole selection, so a second item for the same thing must
    // not appear.
    EXPECT_EQ (std::count (items.begin(), items.end(), juce::String ("Delete the 5 selected points")), 0);
    pointMenu::choose (m.context(), plan, 1);
    EXPECT_EQ (m.bench.note (m.id)->pitchPoints.size(), 1u);
    // The selection holds point indices, which would no longer fit the curve once the points are
    // deleted.
    EXPECT_TRUE (m.bench.state().selection.points.empty());
    EXPECT_EQ (m.bench.undoDepth(), 1);
}

// A selected segment splits the deletion in two: item 1 takes just the clicked point and leaves 6
// - 1 = 5, item 2 takes the selected ones and leaves 6 - 5 = 1. Each choice runs on a new note, as
// both change the curve.
TEST (PointMenu, WithASelectedSegmentTheClickedPointAloneOrTheSelection)
{
    for (const bool all : { false, true })
    {
        Menu m ({ pp (0, 0), pp (0.2, 1), pp (0.4, 2), pp (0.6, 1), pp (0.8, 0), pp (1, 0) });
        m.bench.state().tool.tool = glimmerkey::pianoroll::toolPoint;
        for (int i = 0; i < 5; ++i)
            m.bench.state().selection.points.insert (m.id, i);
        m.bench.state().selection.segments.insert (m.id, 1);
        const auto plan = pointMenu::planFor (m.context(), m.id, 2);
        const auto items = m.itemsOf (plan);
        EXPECT_EQ (items[0], "Delete Point");
        EXPECT_EQ (items[1], "Delete the 5 selected points");
        pointMenu::choose (m.context(), plan, all ? 2 : 1);
        EXPECT_EQ (m.bench.note (m.id)->pitchPoints.size(), all ? 1u : 5u);
    }
}

// The note is cut back to the last point that remains, with a floor of 1/8 beat. A point at 0.5 in
// a 2 beat note gives 1.0. In a 0.2 beat note it would give 0.1 and is raised to 0.125, and a lone
// point at 0 would give no length at all and is raised as well.
TEST (PointMenu, DeletingTheLastPointKeepsTheNoteEndingOnItsCurve)
{
    struct Case
    {
        const char* what;
        std::vector<PitchPoint> points;
        double length;
        int index;
        double newLength;
    };
    const Case cases[] = {
        { "three points", { pp (0, 0), pp (0.5, 1), pp (1, 0) }, 2.0, 2, 1.0 },
        { "short note: at least 1/8", { pp (0, 0), pp (0.5, 1), pp (1, 0) }, 0.2, 2, 0.125 },
        { "two points", { pp (0, 0), pp (1, 2) }, 2.0, 1, 0.125 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Menu m (c.points, c.length);
        pointMenu::choose (m.context(), pointMenu::planFor (m.context(), m.id, c.index), 1);
        EXPECT_NEAR (m.bench.note (m.id)->lengthBeats, c.newLength, 1e-9);
    }
}

// The handles follow the line between the two neighbours and reach a third of the way to each.
// With gaps of 0.5 that is 1/6 in time; rising from 0 to 2 over the whole note is a slope of 2, so
// the height is 2 * 1/6 = 1/3. Between equal neighbours the slope is 0.
TEST (PointMenu, SmoothFollowsTheSlopeAndIsFlatOnAPeak)
{
    struct Case
    {
        const char* what;
        double last;
        double inY, outY;
    };
    const Case cases[] = { { "rising", 2.0, -1.0 / 3.0, 1.0 / 3.0 }, { "peak", 0.0, 0.0, 0.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Menu m ({ pp (0, 0), pp (0.5, 1), pp (1, c.last) });
        const auto plan = pointMenu::planFor (m.context(), m.id, 1);
        EXPECT_EQ (m.itemsOf (plan).back(), "Smooth");
        pointMenu::choose (m.context(), plan, plan.base + 4);
        const auto p = m.bench.note (m.id)->pitchPoints[1];
        EXPECT_NEAR (p.handleInX, -1.0 / 6.0, 1e-9);
        EXPECT_NEAR (p.handleInY, c.inY, 1e-9);
        EXPECT_NEAR (p.handleOutX, 1.0 / 6.0, 1e-9);
        EXPECT_NEAR (p.handleOutY, c.outY, 1e-9);
        EXPECT_EQ (m.bench.undoDepth(), 1);
        // A new plan is needed to see the changed label. On the peak the handles have width but no
        // height, and that still has to count as smoothed. The same item number now removes the
        // handles.
        const auto again = pointMenu::planFor (m.context(), m.id, 1);
        EXPECT_EQ (m.itemsOf (again).back(), "Remove Smoothing");
        pointMenu::choose (m.context(), again, again.base + 4);
        const auto q = m.bench.note (m.id)->pitchPoints[1];
        EXPECT_EQ (q.handleInX, 0.0);
        EXPECT_EQ (q.handleOutY, 0.0);
        EXPECT_FALSE (q.broken);
    }
}

// What is copied is the sounding pitch, not the offset. The copied 63 becomes 63 - 60 = 3 on the
// first note and 63 - 64 = -1 on the other. The menu is opened on the other note, which shows that
// the clicked point does not decide the source.
TEST (PointMenu, CopyPitchTakesTheLowerNoteAndPasteGivesEveryPointThatPitch)
{
    Menu m ({ pp (0, 0), pp (0.5, 3), pp (1, 0) });
    const int other = m.bench.addNote (64, 8.0, 1.0);
    m.bench.sequence().setPitchPoints (other, { pp (0, 0), pp (1, 1) });
    m.bench.tick();
    auto& selection = m.bench.state().selection;
    selection.points.insert (m.id, 1);
    selection.points.insert (other, 1);
    const auto plan = pointMenu::planFor (m.context(), other, 1);
    pointMenu::choose (m.context(), plan, plan.base + 1); // Copy: the lower id's point, 63
    EXPECT_EQ (m.bench.undoDepth(), 0);
    pointMenu::choose (m.context(), plan, plan.base + 2); // Paste
    EXPECT_NEAR (m.bench.note (m.id)->pitchPoints[1].pitch, 3.0, 1e-9);
    EXPECT_NEAR (m.bench.note (other)->pitchPoints[1].pitch, -1.0, 1e-9);
    // Copying left the history empty, so this one step is the paste, which covers the points of
    // both notes.
    EXPECT_EQ (m.bench.undoDepth(), 1);
}

// The note menu and the point menu share one copied pitch, and the test passes it in both
// directions. Points take it as an offset from their note and may hold fractions; a note has to
// round it to a whole number.
TEST (PointMenu, APitchCopiedInTheNoteMenuPastesOntoPointsAndAPointsPitchOntoNotes)
{
    namespace pr = glimmerkey::pianoroll;
    Menu m ({ pp (0, 0), pp (0.5, 3), pp (1, 0) });
    const int plain = m.bench.addNote (67, 8.0, 1.0);
    m.bench.tick();
    auto& selection = m.bench.state().selection;
    selection.points.insert (m.id, 1);

    // The note menu's Copy Pitch on the plain note, then the point menu's Paste Pitch.
    pr::notecommands::run (m.context(), pr::NoteMenuContext { plain }, pr::notemenu::copyPitch);
    auto plan = pointMenu::planFor (m.context(), m.id, 1);
    pointMenu::choose (m.context(), plan, plan.base + 2);
    EXPECT_NEAR (m.bench.note (m.id)->pitchPoints[1].pitch, 7.0, 1e-9) << "pitch 67 on a note at 60";

    // The point menu's Copy Pitch; the note menu's Paste Pitch moves the plain note to it.
    m.bench.sequence().movePitchPoint (m.id, 1, 0.5, 2.5);
    m.bench.tick();
    plan = pointMenu::planFor (m.context(), m.id, 1);
    pointMenu::choose (m.context(), plan, plan.base + 1);
    // Empties the selection, so the paste is aimed at the plain note named in the menu context.
    selection.clear();
    pr::notecommands::run (m.context(), pr::NoteMenuContext { plain }, pr::notemenu::pastePitch);
    EXPECT_EQ (m.bench.note (plain)->noteNumber, 63) << "62.5 rounds away from zero";
}

TEST (PointMenu, SetPitchOpensThePanelOnTheCapturedPointsAndAGonePointIsSkipped)
{
    Menu m ({ pp (0, 0), pp (0.5, 3), pp (1, 0) });
    m.bench.state().selection.points.insert (m.id, 1);
    const auto plan = pointMenu::planFor (m.context(), m.id, 1);
    pointMenu::choose (m.context(), plan, plan.base);
    EXPECT_TRUE (isModalOpen (m.bench.state(), "setPitch"));
    // The note went before the answer came: nothing happens.
    m.bench.sequence().removeNote (m.id);
    m.bench.tick();
    // The plan still names the removed note. Deleting and smoothing both have to cope with an id
    // that no longer leads to a note, and 0 is what a JUCE menu returns when it is closed without
    // a choice.
    pointMenu::choose (m.context(), plan, 1);
    pointMenu::choose (m.context(), plan, plan.base + 4);
    pointMenu::choose (m.context(), plan, 0);
    SUCCEED();
}
} // namespace pointmenutest

namespace pointmenutest
{
// "Add LFO..." opens the generator over the selected points of one note (or the first run of its
// selected segments); it is not offered for one point or for points of two notes.
TEST (PointMenu, AddLfoOpensTheGeneratorOverTheSelectedPointsOfOneNote)
{
    struct Case
    {
        const char* what;
        std::vector<int> points;
        std::vector<int> segments;
        bool otherNote;
        int first, last; ///< -1: no item
    };
    // A segment k joins points k and k + 1. Of segments 1, 2 and 4 the first unbroken run is 1 to
    // 2, which covers points 1 to 3, even though points 0 to 4 are selected. Without segments the
    // range spans the lowest to the highest selected point, so 3, 1 and 4 give 1 to 4 in whatever
    // order they were added, with the unselected point 2 inside.
    const Case cases[] = {
        { "one point", { 2 }, {}, false, -1, -1 },
        { "points of two notes", { 1, 3 }, {}, true, -1, -1 },
        { "lowest to highest point", { 3, 1, 4 }, {}, false, 1, 4 },
        { "the first run of selected segments", { 0, 1, 2, 3, 4 }, { 1, 2, 4 }, false, 1, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Menu m ({ pp (0, 0), pp (0.2, 1), pp (0.4, 2), pp (0.6, 1), pp (0.8, 0), pp (1, 0) });
        const int other = m.bench.addNote (64, 8.0, 1.0);
        m.bench.sequence().setPitchPoints (other, { pp (0, 0), pp (1, 1) });
        m.bench.tick();
        auto& selection = m.bench.state().selection;
        for (const int i : c.points)
            selection.points.insert (m.id, i);
        for (const int k : c.segments)
            selection.segments.insert (m.id, k);
        if (c.otherNote)
            selection.points.insert (other, 0);
        const auto plan = pointMenu::planFor (m.context(), m.id, c.points.front());
        const auto items = m.itemsOf (plan);
        const bool offered = std::count (items.begin(), items.end(), juce::String ("Add LFO...")) == 1;
        EXPECT_EQ (offered, c.first >= 0);
        // Where the item is not offered there is nothing to choose, so the case ends with the
        // check of the menu.
        if (! offered)
            continue;
        EXPECT_EQ (items.back(), "Add LFO...");
        pointMenu::choose (m.context(), plan, plan.base + 5);
        const auto& range = m.bench.state().curveEdit.lfoRange;
        EXPECT_TRUE (range.open);
        EXPECT_EQ (range.noteId, m.id);
        EXPECT_EQ (range.first, c.first);
        EXPECT_EQ (range.last, c.last);
        EXPECT_EQ (m.bench.undoDepth(), 0) << "opening the generator changes nothing yet";
    }
}
} // namespace pointmenutest
