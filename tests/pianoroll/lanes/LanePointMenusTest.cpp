// The right-click menus on lane points and curve segments, driven through the roll bench: which
// items a user sees, and that each choice reaches its action (one undo step per edit, the LFO
// generator opened on the right span).
#include "dialogs/lfo/LFODialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanePointMenus.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/lfogen/LfoLaneSession.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/support/RollBench.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace pm = glimmerkey::pianoroll::lanePointMenus;
using Points = std::vector<glimmerkey::model::AutomationPoint>;

namespace lanepointmenustest
{
// Right-clicks lane points, curve segments and LFO spans in a real roll and checks the menus that
// come up and what their choices do. The fixture takes over the hook that shows menus, keeps the
// last menu with its callback, and lets a test answer it later. Some tests skip the mouse and hand
// a choice straight to the menu's action, to try indexes or moments a click could hardly produce.
// The LFO generator is looked up after the posted messages have run, and undo depth is used
// throughout to tell edits from mere openings and cancels.
std::vector<juce::String> texts (const juce::PopupMenu& menu)
{
    std::vector<juce::String> out;
    // The iterator walks the top level of the menu and does not enter submenus. Separators become
    // "--", so a test can compare order and grouping along with the texts.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        out.push_back (it.getItem().isSeparator ? juce::String ("--") : it.getItem().text);
    return out;
}

// Sets up one note with a pressure curve and one CC lane, both of four points, with an empty undo
// history. Whatever undo depth a test then reads comes from its own actions.
class PointMenus : public ::testing::Test
{
protected:
    PointMenus() : bench (RollBench::Options { 1000, 700 })
    {
        bench.roll().setExpressionPanelOpen (true);
        bench.paintReport();
        // The bench catches menus; here the test keeps the last one to read it and answer it.
        bench.roll().registries().folderStates.get<pr::NoteCommandsState>().present =
            [this] (const juce::PopupMenu& m, std::function<void (int)> cb) {
                menu = m;
                answer = std::move (cb);
                ++menusShown;
            };
        // The note starts at beat 2 and lasts 4 beats, so its points at 0, 0.25, 0.5 and 1 stand
        // at beats 2, 3, 4 and 6. The helper that finds a note point repeats these two numbers;
        // change them together.
        noteId = bench.addNote (60, 2.0, 4.0);
        bench.sequence().setPressurePoints (noteId, { { 0.0, 0.5 }, { 0.25, 0.2 }, { 0.5, 0.9 }, { 1.0, 0.1 } });
        bench.roll().context().model.syncNotes();
        auto& selection = bench.state().selection;
        selection.primaryId = noteId;
        selection.notes.insert (noteId);
        laneId = bench.sequence().addCCLane (1, "Mod");
        bench.sequence().setCCLanePoints (laneId, { { 0.0, 0.1 }, { 2.0, 0.3 }, { 4.0, 0.6 }, { 6.0, 0.2 } });
        // Building the note and the lane is not part of what is tested. Clearing the history here
        // lets tests expect a depth of exactly 0 or 1.
        bench.sequence().clearHistory();
        bench.roll().context().model.syncLanes();
        bench.paintReport();
    }
    // Open generators are cancelled and the messages they posted are run while the roll and the
    // stored callback still exist; the members are destroyed after this body has finished.
    ~PointMenus() override
    {
        pr::lfoLaneSession::cancelOpenGenerators (bench.roll().editSessions());
        glimmerkey::test::runPostedMessages();
    }

    pr::LanesState& lanes() { return bench.roll().registries().folderStates.get<pr::LanesState>(); }
    juce::Rectangle<float> laneArea() { return bench.geometry().expressionLaneArea().toFloat(); }
    // Clicks need whole pixels, so positions are rounded to the nearest one. The result can be off
    // the exact curve by up to half a pixel each way.
    juce::Point<int> laneAt (double beat, double value)
    {
        return { juce::roundToInt (bench.geometry().beatToX (beat)), juce::roundToInt (pr::expressionValueToY (value, laneArea())) };
    }
    /** A point of the note's pressure curve at its relative time. */
    juce::Point<int> notePoint (double time, double value) { return laneAt (2.0 + 4.0 * time, value); }
    // A lane id is set for the CC tab alone; the other tabs get -1. The paint that follows lets
    // the lane be drawn for the new tab before the next press.
    void showTab (int tab)
    {
        auto& panel = bench.state().panels.expression;
        panel.laneKind = tab;
        panel.laneId = tab == 4 ? laneId : -1;
        bench.paintReport();
    }
    void rightPress (juce::Point<int> at)
    {
        bench.pressAt (at, juce::ModifierKeys::rightButtonModifier);
        bench.release();
    }
    // The callback is moved out and cleared before it runs, so a menu opened by the choice itself
    // can store a new one. Answering twice without a new menu fails the assertion, which leaves
    // this helper but not the calling test.
    void choose (int item)
    {
        ASSERT_TRUE (answer != nullptr);
        auto cb = std::move (answer);
        answer = nullptr;
        cb (item);
    }
    // Reads the curve from the note at each call, so it shows the state after the latest edit. The
    // note must still exist.
    Points pressure() { return bench.note (noteId)->pressurePoints; }
    Points ccPoints()
    {
        for (const auto& l : bench.sequence().copyCCLanes())
            if (l.laneId == laneId)
                return l.points;
        return {};
    }
    // Gives the open generator, or null when there is none. Ask again after each choice or cancel
    // rather than keeping the pointer, since another dialog may have taken its place.
    glimmerkey::dialogs::LFODialog* generator() { return pr::lfoLaneSession::openDialog (bench.roll().editSessions()); }

    RollBench bench;
    juce::PopupMenu menu;
    std::function<void (int)> answer;
    int menusShown = 0;
    int noteId = -1, laneId = -1;
};

TEST (LanePointMenuItems, ItemsFollowTheSelectionSizeAndTheClipboard)
{
    struct Case
    {
        int n;
        double value, clipboard;
        bool simplify;
        std::vector<juce::String> expected;
    };
    // Values are shown in MIDI steps: 0.5 x 127 = 63.5 becomes 64, 0.25 gives 32 and 1 gives 127.
    // A value of -1 stands for nothing to copy or an empty clipboard. Copy appears for a single
    // point, Add LFO from two points, and Simplify at three when it is allowed.
    const Case cases[] = {
        { 1, 0.5, -1.0, true, { "Delete 1 point", "--", "Copy value (64)" } },
        { 1, 0.5, 0.25, true, { "Delete 1 point", "--", "Copy value (64)", "Paste value (32) to 1 point" } },
        { 2, -1.0, -1.0, true, { "Delete 2 points", "--", "--", "Add LFO..." } },
        { 3, -1.0, 1.0, true, { "Delete 3 points", "--", "Paste value (127) to 3 points", "--", "Add LFO...", "Simplify 3 points  (Ctrl+Q)" } },
        { 3, -1.0, -1.0, false, { "Delete 3 points", "--", "--", "Add LFO..." } },
    };
    for (const auto& c : cases)
    {
        auto got = texts (pm::buildPointMenu (c.n, c.value, c.clipboard, c.simplify));
        // JUCE folds a separator that follows another one; compare without doubled rules.
        auto fold = [] (std::vector<juce::String> v) {
            // The test for equality is true just for two separators in a row, so a doubled rule
            // shrinks to one while a repeated item text would stay and fail the comparison.
            v.erase (std::unique (v.begin(), v.end(), [] (const auto& a, const auto& b) { return a == "--" && b == "--"; }), v.end());
            return v;
        };
        EXPECT_EQ (fold (got), fold (c.expected)) << "n " << c.n;
    }
}

TEST_F (PointMenus, ARightPressOnANotePointOpensItsMenuAndCopyFillsOnlyTheNoteClipboard)
{
    showTab (1);
    rightPress (notePoint (0.0, 0.5));
    ASSERT_EQ (menusShown, 1);
    EXPECT_EQ (texts (menu)[0], "Delete 1 point");
    EXPECT_EQ (texts (menu).back(), "Copy value (64)");
    // The press itself selected the point, as no selection was made beforehand; the menu then
    // works on that selection.
    EXPECT_TRUE (lanes().exprSelection.holds (noteId, 0));
    choose (pm::copyItem);
    EXPECT_DOUBLE_EQ (lanes().copiedExprValue, 0.5);
    // A clipboard below 0 is empty. The copy went to the note lanes' value, and this one must
    // still be at its empty mark.
    EXPECT_LT (lanes().copiedCcValue, 0.0) << "the CC lanes keep their own clipboard";
    EXPECT_EQ (pressure().size(), 4u) << "the first point is never quick-deleted";
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST_F (PointMenus, DeletingEveryPointOfACurveKeepsTheTwoLowestInOneStep)
{
    showTab (1);
    lanes().exprSelection.owner = noteId;
    // The press that follows hits point 2, which is in this selection, so the menu must speak for
    // all four points and not narrow the selection to the one under the mouse.
    lanes().exprSelection.indexes = { 0, 1, 2, 3 };
    rightPress (notePoint (0.5, 0.9));
    ASSERT_EQ (menusShown, 1);
    EXPECT_EQ (texts (menu)[0], "Delete 4 points");
    EXPECT_EQ (texts (menu).back(), "Simplify 4 points  (Ctrl+Q)");
    ASSERT_EQ (pressure().size(), 4u) << "a right press inside a multi-point selection does not quick-delete";
    choose (pm::deleteItem);
    const auto after = pressure();
    // A note curve keeps at least two points. Asked to delete all four, the action spares the two
    // with the lowest indexes, at 0 and 0.25, and still makes a single undo step.
    ASSERT_EQ (after.size(), 2u);
    EXPECT_DOUBLE_EQ (after[0].time, 0.0);
    EXPECT_DOUBLE_EQ (after[1].time, 0.25);
    EXPECT_EQ (bench.undoDepth(), 1);
    EXPECT_TRUE (lanes().exprSelection.indexes.empty());
}

TEST_F (PointMenus, PasteChangesValuesOnlyAndAGoneNoteMakesTheMenuDoNothing)
{
    showTab (1);
    lanes().copiedExprValue = 0.75;
    const auto before = pressure();
    // Index 9 does not exist in a curve of four points, as can happen when the curve shrinks while
    // a menu is open. It must be skipped while 1 and 3 still take the pasted value.
    pm::applyNotePointChoice (bench.roll().context(), noteId, 1, { 1, 3, 9 }, pm::pasteItem);
    const auto after = pressure();
    ASSERT_EQ (after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_DOUBLE_EQ (after[i].time, before[i].time);
        EXPECT_DOUBLE_EQ (after[i].value, (i == 1 || i == 3) ? 0.75 : before[i].value);
    }
    EXPECT_EQ (bench.undoDepth(), 1);

    bench.sequence().removeNote (noteId);
    bench.roll().context().model.syncNotes();
    // The depth is read after the note has been removed, so that a step made by the removal is not
    // mistaken for one made by the menu.
    const int depth = bench.undoDepth();
    pm::applyNotePointChoice (bench.roll().context(), noteId, 1, { 0, 1, 2 }, pm::deleteItem);
    EXPECT_EQ (bench.undoDepth(), depth) << "a menu answered after its note is gone does nothing";
}

TEST_F (PointMenus, AddLfoOpensTheGeneratorOnTheSelectedSpanOfTheNoteCurve)
{
    showTab (1);
    lanes().exprSelection.owner = noteId;
    // The two chosen points are not neighbours; point 2 lies between them. The generator must take
    // the span from the lower index to the higher one.
    lanes().exprSelection.indexes = { 1, 3 };
    rightPress (notePoint (0.25, 0.2));
    ASSERT_EQ (menusShown, 1);
    EXPECT_EQ (texts (menu).back(), "Add LFO...");
    choose (pm::lfoItem);
    // The dialog is looked up after the posted messages have run, so an opening that is finished
    // by a message counts as well.
    glimmerkey::test::runPostedMessages();
    ASSERT_NE (generator(), nullptr);
    // The generator works in pitch, with lane values 0 to 1 spread over -6 to 6. The value 0.2
    // becomes 0.2 x 12 - 6 = -3.6.
    EXPECT_NEAR (generator()->startPitch, 0.2 * 12.0 - 6.0, 1e-9) << "the span starts at the lowest selected point";
}

TEST_F (PointMenus, ARightPressOnANoteSegmentOffersAddLfoAndAwayFromItNothing)
{
    showTab (1);
    rightPress (notePoint (0.75, 0.5)); // halfway between 0.9 and 0.1
    ASSERT_EQ (menusShown, 1);
    EXPECT_EQ (texts (menu), std::vector<juce::String> { "Add LFO..." });
    choose (1);
    glimmerkey::test::runPostedMessages();
    ASSERT_NE (generator(), nullptr);
    // The segment runs from 0.9 at time 0.5 to 0.1 at time 1. Its start gives 0.9 x 12 - 6 = 4.8,
    // which tells it from the segment before, which starts at 0.2.
    EXPECT_NEAR (generator()->startPitch, 0.9 * 12.0 - 6.0, 1e-9) << "the span is the segment under the press";
    EXPECT_EQ (bench.undoDepth(), 0) << "opening the generator is no edit";

    pr::lfoLaneSession::cancelOpenGenerators (bench.roll().editSessions());
    // The same time but far above the line, which passes there at 0.5. The count of menus must
    // stay at 1.
    rightPress (notePoint (0.75, 0.95));
    EXPECT_EQ (menusShown, 1);
}

TEST_F (PointMenus, TheCcPointMenuDeletesPastesAndKeepsOnePoint)
{
    showTab (4);
    lanes().ccSelection.owner = laneId;
    lanes().ccSelection.indexes = { 1, 2 };
    rightPress (laneAt (4.0, 0.6));
    ASSERT_EQ (menusShown, 1);
    EXPECT_EQ (texts (menu)[0], "Delete 2 points");
    EXPECT_EQ (texts (menu).back(), "Add LFO...");
    EXPECT_EQ (ccPoints().size(), 4u) << "a selected point is not quick-deleted";

    // The value is put in the CC clipboard directly, and the action is called without a click. The
    // paste changes values and leaves the times at 2 and 4.
    lanes().copiedCcValue = 0.5;
    pm::applyCcPointChoice (bench.roll().context(), laneId, { 1, 2 }, pm::pasteItem);
    auto pts = ccPoints();
    ASSERT_EQ (pts.size(), 4u);
    EXPECT_DOUBLE_EQ (pts[1].time, 2.0);
    EXPECT_DOUBLE_EQ (pts[1].value, 0.5);
    EXPECT_DOUBLE_EQ (pts[2].time, 4.0);
    EXPECT_DOUBLE_EQ (pts[2].value, 0.5);
    EXPECT_EQ (bench.undoDepth(), 1);

    // Asks for all four points and one index that does not exist. Unlike a note curve, a CC lane
    // may shrink to one point, and the one with the lowest index is kept.
    pm::applyCcPointChoice (bench.roll().context(), laneId, { 0, 1, 2, 3, 7 }, pm::deleteItem);
    pts = ccPoints();
    ASSERT_EQ (pts.size(), 1u);
    EXPECT_DOUBLE_EQ (pts[0].time, 0.0);
    EXPECT_EQ (bench.undoDepth(), 2);
    pm::applyCcPointChoice (bench.roll().context(), laneId, { 0 }, pm::deleteItem);
    EXPECT_EQ (ccPoints().size(), 1u);
    // The refused delete must not leave an empty undo step behind, so the depth stays at 2: one
    // for the paste and one for the delete before.
    EXPECT_EQ (bench.undoDepth(), 2) << "a lane of one point is left as it is";
}

TEST_F (PointMenus, CcAddLfoFromThePointMenuAndFromASegmentOpenTheGenerator)
{
    showTab (4);
    lanes().ccSelection.owner = laneId;
    lanes().ccSelection.indexes = { 2, 3 };
    rightPress (laneAt (6.0, 0.2));
    ASSERT_EQ (menusShown, 1);
    choose (pm::lfoItem);
    glimmerkey::test::runPostedMessages();
    ASSERT_NE (generator(), nullptr);
    // The chosen points are 4 and 6 beats in, and the first has the value 0.6, so the start is 0.6
    // x 12 - 6 = 1.2.
    EXPECT_NEAR (generator()->startPitch, 0.6 * 12.0 - 6.0, 1e-9);
    pr::lfoLaneSession::cancelOpenGenerators (bench.roll().editSessions());
    glimmerkey::test::runPostedMessages();
    // The first generator has to be gone before the second half begins; otherwise the dialog found
    // later could be the old one.
    ASSERT_EQ (generator(), nullptr);

    lanes().ccSelection.clear();
    rightPress (laneAt (3.0, 0.45)); // on the line from (2, 0.3) to (4, 0.6)
    ASSERT_EQ (menusShown, 2);
    EXPECT_EQ (texts (menu), std::vector<juce::String> { "Add LFO..." });
    choose (1);
    glimmerkey::test::runPostedMessages();
    ASSERT_NE (generator(), nullptr);
    EXPECT_NEAR (generator()->startPitch, 0.3 * 12.0 - 6.0, 1e-9);
    // The generator previews in the lane; cancelling it leaves the lane as it was, with no step.
    pr::lfoLaneSession::cancelOpenGenerators (bench.roll().editSessions());
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (ccPoints().size(), 4u);
    EXPECT_EQ (bench.undoDepth(), 0);
}
// Add LFO from a point or segment menu while the generator previews on the same curve: the
// preview splices its own points into the curve the user picks from, so the picked points must
// be found again once it is cancelled, or the LFO lands on other points (or on none).
TEST_F (PointMenus, AddLfoWhileAGeneratorPreviewsOnTheCurveOpensOnThePointsChosen)
{
    // The pan curve gets the same four points that the pressure curve has, and the history is
    // cleared again so that this setup does not count as an edit.
    bench.sequence().setPanPoints (noteId, { { 0.0, 0.5 }, { 0.25, 0.2 }, { 0.5, 0.9 }, { 1.0, 0.1 } });
    bench.sequence().clearHistory();
    bench.roll().context().model.syncNotes();
    enum class Menu
    {
        points,
        segment
    };
    struct Case
    {
        const char* name;
        int laneType; // 3 pan, 4 the CC lane
        Menu menu;
        /** The chosen indexes of the previewed curve of n points (preview on points 0..1). */
        std::function<std::pair<int, int> (int n)> chosen;
        std::pair<int, int> expected; // on the curve without the preview
    };
    // The points behind the preview move up by as many places as it adds. If it added 8 points to
    // a curve of 4, the last two would be 10 and 11, which are 2 and 3 once it is gone.
    const auto lastTwo = [] (int n) { return std::pair { n - 2, n - 1 }; };
    // Points inside the preview have no counterpart of their own on the bare curve. Such a choice
    // grows to the ends of the previewed segment: 1 and 2 become 0 and 1, and a choice from 1 to
    // the end becomes 0 to 3.
    const Case cases[] = {
        { "pan points after the preview", 3, Menu::points, lastTwo, { 2, 3 } },
        { "pan segment after the preview", 3, Menu::segment, lastTwo, { 2, 3 } },
        { "pan points inside the preview", 3, Menu::points, [] (int) { return std::pair { 1, 2 }; }, { 0, 1 } },
        { "pan from inside the preview to the end", 3, Menu::points, [] (int n) { return std::pair { 1, n - 1 }; }, { 0, 3 } },
        { "CC points after the preview", 4, Menu::points, lastTwo, { 2, 3 } },
        { "CC segment after the preview", 4, Menu::segment, lastTwo, { 2, 3 } },
        { "CC points inside the preview", 4, Menu::points, [] (int) { return std::pair { 1, 2 }; }, { 0, 1 } },
    };
    auto& context = bench.roll().context();
    auto& sessions = bench.roll().editSessions();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const bool cc = c.laneType == 4;
        const auto shown = [&] { return cc ? ccPoints() : bench.note (noteId)->panPoints; };
        // This is a copy taken before the preview starts. It is the measure for the expected span
        // and for the curve being restored at the end of each case.
        const auto own = shown();
        auto* previewing = cc ? pr::lfoLaneSession::openOnCcLane (sessions, context, laneId, 0, 1)
                              : pr::lfoLaneSession::openOnExpression (sessions, context, noteId, 3, 0, 1);
        ASSERT_NE (previewing, nullptr);
        glimmerkey::test::runPostedMessages();
        // The slider sends its change at once, which makes the generator write a preview into the
        // curve; this is the state the choices below have to cope with.
        previewing->depthSlider.setValue (5.0, juce::sendNotificationSync);
        glimmerkey::test::runPostedMessages();
        const int n = (int) shown().size();
        // With two or more added points, the indexes 1 and 2 are both inside the preview, as the
        // cases that use them take for granted.
        ASSERT_GE (n, (int) own.size() + 2) << "the preview's points are in the curve";

        const auto [first, last] = c.chosen (n);
        const int owner = cc ? laneId : noteId;
        // A segment is named by its first point alone, while the point menus get both ends. Both
        // must arrive at the same span.
        if (c.menu == Menu::segment)
            pm::applySegmentChoice (context, owner, c.laneType, first, 1);
        else if (cc)
            pm::applyCcPointChoice (context, laneId, { first, last }, pm::lfoItem);
        else
            pm::applyNotePointChoice (context, noteId, c.laneType, { first, last }, pm::lfoItem);
        glimmerkey::test::runPostedMessages();
        // Fetched anew instead of using the earlier pointer, because the choice cancels the
        // generator that was previewing.
        auto* dialog = generator();
        ASSERT_NE (dialog, nullptr);
        const auto& a = own[(size_t) c.expected.first];
        const auto& b = own[(size_t) c.expected.second];
        EXPECT_DOUBLE_EQ (dialog->startPitch, a.value * 12.0 - 6.0);
        EXPECT_DOUBLE_EQ (dialog->endPitch, b.value * 12.0 - 6.0);
        // The CC generator is given the length in beats: points 2 and 3 are at 4 and 6, so it is
        // 2. The note generator gets fractions of the note, 0.5 and 1 for the same two indexes.
        if (cc)
            EXPECT_DOUBLE_EQ (dialog->noteBeats, b.time - a.time);
        else
        {
            EXPECT_DOUBLE_EQ (dialog->spanStart, a.time);
            EXPECT_DOUBLE_EQ (dialog->spanEnd, b.time);
        }
        dialog->onCancel();
        glimmerkey::test::runPostedMessages();
        // Each case relies on this, as the next one takes its own copy of the curve. A leftover
        // preview would make all later expectations wrong.
        ASSERT_TRUE (shown() == own) << "cancelled, the curve is its own again";
    }
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST_F (PointMenus, TheWheelScrollsTheLaneTabStripOnlyWhenItsChipsDoNotFit)
{
    showTab (0);
    const auto strip = lanes().areas.tabViewport;
    ASSERT_FALSE (strip.isEmpty());
    const juce::Point<int> over { juce::roundToInt (strip.getCentreX()), juce::roundToInt (strip.getCentreY()) };
    ASSERT_LT (lanes().areas.tabMaxScroll, 0.5f) << "two lanes fit";
    // Remembers which beat lies at x 500. If a wheel turn reached the grid and scrolled or zoomed
    // it there, this beat would change.
    const double viewBefore = bench.geometry().xToBeat (500.0f);
    bench.input().wheel (over, glimmerkey::test::wheelOf (0.0f, -1.0f));
    EXPECT_EQ (lanes().laneTabScroll, 0.0f);

    // Twenty more lanes add as many chips to the strip, more than it can hold, so there is now
    // something to scroll.
    for (int i = 0; i < 20; ++i)
        bench.sequence().addCCLane (20 + i, "");
    bench.roll().context().model.syncLanes();
    bench.paintReport();
    const float maxScroll = lanes().areas.tabMaxScroll;
    ASSERT_GT (maxScroll, 200.0f);
    // One unit of wheel moves the strip by 90 pixels. The next turn has -2 on one axis and 0.5 on
    // the other; the larger one wins and adds 180, which makes 270.
    bench.input().wheel (over, glimmerkey::test::wheelOf (0.0f, -1.0f));
    EXPECT_FLOAT_EQ (lanes().laneTabScroll, 90.0f);
    bench.input().wheel (over, glimmerkey::test::wheelOf (-2.0f, 0.5f)); // the dominant axis counts
    EXPECT_FLOAT_EQ (lanes().laneTabScroll, 270.0f);
    bench.paintReport();
    EXPECT_FLOAT_EQ (lanes().laneTabScroll, 270.0f) << "a paint keeps the user's scroll";
    // Far more than the strip can scroll, so the result must stop at its limit; the opposite turn
    // must stop at 0 and not go negative.
    bench.input().wheel (over, glimmerkey::test::wheelOf (0.0f, -100.0f));
    EXPECT_FLOAT_EQ (lanes().laneTabScroll, maxScroll);
    bench.input().wheel (over, glimmerkey::test::wheelOf (0.0f, 100.0f));
    EXPECT_FLOAT_EQ (lanes().laneTabScroll, 0.0f);
    EXPECT_DOUBLE_EQ (bench.geometry().xToBeat (500.0f), viewBefore) << "the strip took the wheel, not the grid";
}

TEST_F (PointMenus, ARightPressOverALaneLfoOpensThatLfosMenu)
{
    glimmerkey::model::ExpressionLfo pressureLfo;
    pressureLfo.type = 0;
    // This LFO covers the note's second segment, between points 1 and 2. The note's times are
    // fractions, while the CC LFO below uses beats 2 to 4. The different cycle counts, 5 and 3,
    // show later whose settings the generator took.
    pressureLfo.startTime = 0.25;
    pressureLfo.endTime = 0.5;
    pressureLfo.startAnchor = 1;
    pressureLfo.endAnchor = 2;
    pressureLfo.cycles = 5.0;
    pressureLfo.generatedPoints = { { 0.25, 0.2 }, { 0.375, 0.6 }, { 0.5, 0.9 } };
    bench.sequence().addExpressionLfo (noteId, pressureLfo);
    bench.sequence().changeCCLane (laneId, [] (glimmerkey::model::CCAutomationLane& lane) {
        glimmerkey::model::CCLaneLfo ccLfo;
        ccLfo.startTime = 2.0;
        ccLfo.endTime = 4.0;
        ccLfo.startAnchor = 1;
        ccLfo.endAnchor = 2;
        ccLfo.cycles = 3.0;
        ccLfo.generatedPoints = { { 2.0, 0.3 }, { 3.0, 0.9 }, { 4.0, 0.6 } };
        lane.lfos.push_back (ccLfo);
    });
    bench.sequence().clearHistory();
    bench.roll().context().model.syncNotes();
    bench.roll().context().model.syncLanes();
    const std::vector<juce::String> pitchOrExpression { "Edit LFO", "Bake LFO to Points", "--", "Delete LFO" };

    showTab (1);
    // At this time the curve is near 0.55, so a press at 0.02 hits neither a point nor a line, and
    // the menu can come just from the LFO's time range.
    rightPress (notePoint (0.375, 0.02)); // inside the LFO's range, clear of the curve and its points
    ASSERT_EQ (menusShown, 1);
    EXPECT_EQ (texts (menu), pitchOrExpression);
    EXPECT_EQ (bench.undoDepth(), 0);
    choose (3);
    EXPECT_TRUE (bench.note (noteId)->expressionLfos.empty()) << "Delete removes that LFO";
    EXPECT_EQ (bench.undoDepth(), 1);
    // The undo is needed by the checks that follow: the pan lane must be tested while the pressure
    // LFO exists. It also brings the undo depth back to 0 for the last check.
    EXPECT_TRUE (bench.typeKey ("Ctrl+Z"));
    ASSERT_EQ (bench.note (noteId)->expressionLfos.size(), 1u);

    rightPress (notePoint (0.8, 0.02)); // past the LFO's range, away from the curve
    EXPECT_EQ (menusShown, 1) << "no LFO there, no menu";
    showTab (3);
    rightPress (notePoint (0.375, 0.02));
    EXPECT_EQ (menusShown, 1) << "the pan lane does not offer the pressure LFO";

    showTab (4);
    // Beat 3 is inside the CC LFO's range, and 0.97 lies above its highest value of 0.9.
    rightPress (laneAt (3.0, 0.97));
    ASSERT_EQ (menusShown, 2);
    EXPECT_EQ (texts (menu), (std::vector<juce::String> { "Edit LFO...", "Bake LFO to Points", "--", "Delete LFO" }));
    choose (1);
    glimmerkey::test::runPostedMessages();
    ASSERT_NE (generator(), nullptr) << "Edit opens the generator on the segment";
    // A count of 3 belongs to the CC segment; the pressure LFO would have given 5.
    EXPECT_NEAR (generator()->cycles(), 3.0, 1e-9) << "with the segment's settings";
    generator()->onCancel();
    glimmerkey::test::runPostedMessages();
    ASSERT_EQ (bench.sequence().copyCCLanes().front().lfos.size(), 1u) << "Cancel keeps the segment";
    EXPECT_EQ (bench.undoDepth(), 0);
}
} // namespace lanepointmenustest
