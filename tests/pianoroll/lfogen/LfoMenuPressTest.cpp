// A right-click on a note's pitch LFO opens that LFO's own menu (not the note menu under it), and
// its items act on that LFO; the LFO keys open the generator.
#include "dialogs/lfo/LFODialog.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/lfo/LfoHover.h"
#include "pianoroll/lfogen/LfoMenus.h"
#include "pianoroll/lfogen/LfoSpanSession.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "prefs/ShortcutRegistry.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <utility>

using namespace glimmerkey;
using glimmerkey::test::RollBench;

namespace
{
// Puts one note with one pitch LFO on the roll and takes over the showing of menus. A test reads
// the last menu from shown and picks from it by calling answer with an item's id.
struct LfoMenuRoll : ::testing::Test
{
    RollBench bench;
    int id = -1;
    int menusShown = 0;
    juce::PopupMenu shown;
    std::function<void (int)> answer;

    LfoMenuRoll()
    {
        model::NoteData n;
        n.noteNumber = 60;
        n.startBeat = 4.0;
        n.lengthBeats = 2.0;
        for (int i = 0; i < 3; ++i)
        {
            model::PitchPoint p;
            // The divisor is a double, as i / 2 would give 0, 0 and 1. The points come out at 0,
            // 0.5 and 1 of the note, which is beats 4, 5 and 6.
            p.time = i / 2.0;
            n.pitchPoints.push_back (p);
        }
        auto& sequence = bench.sequence();
        sequence.replaceAllNotesWithNewIds ({ n });
        id = sequence.copyNotes().front().id;
        // An LFO over the note's first half (beats 4 to 5), two semitones deep.
        model::PitchLfo lfo;
        // The times are fractions of the note, the anchors are indexes of pitch points. Anchors 0
        // and 1 are the points at 0 and 0.5, so both pairs describe the same span.
        lfo.startTime = 0.0;
        lfo.endTime = 0.5;
        lfo.startAnchor = 0;
        lfo.endAnchor = 1;
        lfo.cycles = 5.0;
        // The depth is the whole swing from peak to trough: 2.0 goes with generated points at +1
        // and -1, which puts the peaks at pitches 61 and 59.
        lfo.depth = 2.0;
        lfo.shapePoints = { model::PitchPoint {}, model::PitchPoint { 1.0, 0.0 } };
        lfo.generatedPoints = { model::PitchPoint { 0.0, 1.0 }, model::PitchPoint { 0.25, -1.0 }, model::PitchPoint { 0.5, 1.0 } };
        sequence.addPitchLfo (id, lfo);
        sequence.clearHistory();
        bench.showAround (3.5, 60.0);
        bench.tick();
        // No real menu opens. This presenter keeps the menu and its callback instead, so the
        // choice is made when the test calls answer, and no test waits for a window.
        bench.roll().context().registries.folderStates.get<pianoroll::NoteCommandsState>().present =
            [this] (const juce::PopupMenu& menu, std::function<void (int)> callback) {
                ++menusShown;
                shown = menu;
                answer = std::move (callback);
            };
    }

    // The wait at the end is there because tests press the same spot again, and the next press
    // would otherwise count as the second half of a double-click.
    void rightClick (double beat, double pitch)
    {
        bench.pressOnNote (beat, pitch, juce::ModifierKeys::rightButtonModifier);
        bench.release();
        bench.waitPastDoubleClick();
    }

    // Reads the menu shown last, without its separators. The list is empty as long as no menu has
    // been shown.
    juce::StringArray texts() const
    {
        juce::StringArray out;
        for (juce::PopupMenu::MenuItemIterator it (shown); it.next();)
            if (! it.getItem().isSeparator)
                out.add (it.getItem().text);
        return out;
    }
};
} // namespace

TEST_F (LfoMenuRoll, RightClickOnThePitchLfoOpensItsMenuAndOnlyIt)
{
    struct Case
    {
        double beat, pitch;
        bool lfoMenu;
    };
    // Inside the LFO's span and depth band, at its edge (one semitone inside the band), and on the
    // note past the LFO's end, where the note menu opens as before.
    for (const auto c : { Case { 4.5, 60.0, true }, Case { 4.2, 61.0, true }, Case { 5.5, 60.0, false } })
    {
        // Reset for each press, so the count of exactly 1 fails both when nothing opens and when
        // the note menu opens along with the LFO's.
        menusShown = 0;
        rightClick (c.beat, c.pitch);
        ASSERT_EQ (menusShown, 1) << "beat " << c.beat;
        const auto items = texts();
        if (c.lfoMenu)
            EXPECT_EQ (items, juce::StringArray ({ "Edit LFO", "Bake LFO to Points", "Delete LFO" })) << "beat " << c.beat;
        else
            EXPECT_FALSE (items.contains ("Bake LFO to Points")) << "the note menu, beat " << c.beat;
        EXPECT_EQ (bench.undoDepth(), 0) << "opening a menu edits nothing";
    }
}

TEST_F (LfoMenuRoll, TheMenusItemsActOnThePressedLfo)
{
    const auto original = *bench.note (id);

    rightClick (4.5, 60.0);
    // An empty std::function throws when it is called, so a press that opened no menu stops the
    // test here.
    ASSERT_TRUE (answer);
    answer (pianoroll::lfoMenus::deleteItem);
    EXPECT_TRUE (bench.note (id)->pitchLfos.empty());
    EXPECT_EQ (bench.undoDepth(), 1) << "Delete is one undo step";
    EXPECT_TRUE (bench.typeKey ("Ctrl+Z"));
    EXPECT_TRUE (*bench.note (id) == original);
    bench.tick();

    rightClick (4.5, 60.0);
    answer (pianoroll::lfoMenus::bakeItem);
    const auto baked = *bench.note (id);
    EXPECT_TRUE (baked.pitchLfos.empty());
    // The span from 0 to 0.5 held the points at 0 and 0.5. These go, three generated ones come in
    // and the point at 1 stays: 3 - 2 + 3 = 4.
    EXPECT_EQ (baked.pitchPoints.size(), 4u) << "the generated points replace the points inside the span";
    EXPECT_EQ (bench.undoDepth(), 1);
    EXPECT_TRUE (bench.typeKey ("Ctrl+Z"));
    bench.tick();

    rightClick (4.5, 60.0);
    // JUCE menus report 0 when they are closed without a choice, which is why no item may use that
    // id.
    answer (0); // dismissed
    EXPECT_TRUE (*bench.note (id) == original);

    auto& sessions = bench.roll().editSessions();
    rightClick (4.5, 60.0);
    answer (pianoroll::lfoMenus::editItem);
    auto* dialog = pianoroll::lfoSpanSession::openDialog (sessions);
    ASSERT_NE (dialog, nullptr) << "Edit opens the generator on that LFO";
    EXPECT_EQ (dialog->cycles(), 5.0);
    // The Delete button tells the edit of an existing LFO from a new one on the same span.
    EXPECT_TRUE (dialog->deleteButton.isVisible());
    dialog->onCancel();
    test::runPostedMessages();
    EXPECT_TRUE (*bench.note (id) == original);
    EXPECT_EQ (bench.undoDepth(), 0);
}

// A smart copy shares its note's curves: deleting or baking the LFO on one member, with another
// member the primary selected note, changes the whole group in one step (the group's upkeep once
// copied the primary's LFO back over the edit on the next tick).
TEST_F (LfoMenuRoll, DeletingOrBakingAnLfoReachesTheNotesSmartCopies)
{
    auto& sequence = bench.sequence();
    const int group = sequence.ensureGroupId (id);
    auto copy = *bench.note (id);
    copy.startBeat = 8.0;
    copy.groupId = group;
    const int copyId = sequence.addNote (copy);
    sequence.clearHistory();
    // The note was added to the sequence directly, past the roll, so the roll's snapshot is
    // brought up to date before the tick.
    bench.roll().syncModelSnapshot();
    bench.tick();
    auto& selection = bench.state().selection;
    selection.notes = { copyId };
    selection.primaryId = copyId;

    for (const int item : { pianoroll::lfoMenus::deleteItem, pianoroll::lfoMenus::bakeItem })
    {
        SCOPED_TRACE (item == pianoroll::lfoMenus::deleteItem ? "delete" : "bake");
        rightClick (4.5, 60.0);
        ASSERT_TRUE (answer);
        answer (item);
        // The group's upkeep runs on the tick, so an edit that it copied over would show only
        // after this call.
        bench.tick();
        EXPECT_TRUE (bench.note (id)->pitchLfos.empty()) << "the pressed note keeps the edit";
        EXPECT_TRUE (bench.note (copyId)->pitchLfos.empty()) << "its smart copy follows";
        EXPECT_EQ (bench.note (copyId)->pitchPoints.size(), bench.note (id)->pitchPoints.size());
        EXPECT_EQ (bench.undoDepth(), 1);
        EXPECT_TRUE (bench.typeKey ("Ctrl+Z"));
        bench.tick();
        EXPECT_EQ (bench.note (id)->pitchLfos.size(), 1u);
        EXPECT_EQ (bench.note (copyId)->pitchLfos.size(), 1u);
        // Gives the bake the same start as the delete had: no history, and the copy as the primary
        // note.
        sequence.clearHistory();
        selection.notes = { copyId };
        selection.primaryId = copyId;
    }
}

TEST_F (LfoMenuRoll, TheStampToolKeepsItsRightPress)
{
    // With this tool the right press belongs to the tool, even in the middle of the LFO's band.
    // The check below also holds when no menu opens, as texts() is then empty.
    bench.state().tool.tool = pianoroll::toolStamp;
    rightClick (4.5, 60.0);
    EXPECT_FALSE (texts().contains ("Bake LFO to Points"));
}

TEST_F (LfoMenuRoll, TheLfoKeysOpenTheGenerator)
{
    prefs::ShortcutRegistry::instance().resetForTesting(); // earlier tests may have rebound keys
    auto& sessions = bench.roll().editSessions();
    // The rounds end in Cancel, not in Apply, so the generator has made no LFO yet when L is typed
    // in the second round.
    for (const char* key : { "Ctrl+L", "L" }) // the dialog, and quick LFO before there is a last LFO
    {
        SCOPED_TRACE (key);
        bench.state().selection.clear();
        bench.state().selection.notes.insert (id);
        bench.state().selection.primaryId = id;
        EXPECT_TRUE (bench.typeKey (key));
        auto* dialog = pianoroll::lfoSpanSession::openDialog (sessions);
        ASSERT_NE (dialog, nullptr);
        dialog->onCancel();
        test::runPostedMessages();
        // The dialog has to be gone before the next round. One left open would be found there and
        // would hide a key that does nothing.
        EXPECT_EQ (pianoroll::lfoSpanSession::openDialog (sessions), nullptr);
        EXPECT_EQ (bench.undoDepth(), 0);
    }
}

TEST_F (LfoMenuRoll, EditingAnLfoWhosePointsLieBeforeItEditsThatLfoOverTheWholeCurve)
{
    auto& sequence = bench.sequence();
    const int other = sequence.createNote (64, 8.0, 2.0);
    // The points end at 0.4, while the LFO below runs from 0.6 to 0.9 and is given no anchors, so
    // neither points nor anchors can tell the generator its span.
    sequence.setPitchPoints (other, { model::PitchPoint { 0.0, 0.0 }, model::PitchPoint { 0.2, 1.0 }, model::PitchPoint { 0.4, 0.0 } });
    model::PitchLfo late;
    late.startTime = 0.6;
    late.endTime = 0.9;
    late.cycles = 11.0;
    late.depth = 1.0;
    late.shapePoints = { model::PitchPoint {}, model::PitchPoint { 1.0, 0.0 } };
    sequence.addPitchLfo (other, late);
    sequence.clearHistory();
    bench.tick();
    const auto original = *bench.note (other);

    auto& sessions = bench.roll().editSessions();
    pianoroll::lfoMenus::handle (sessions, bench.roll().context(), pianoroll::lfoMenus::Kind::pitch, other, 0,
                                 pianoroll::lfoMenus::editItem);
    auto* dialog = pianoroll::lfoSpanSession::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    test::runPostedMessages();
    EXPECT_TRUE (dialog->deleteButton.isVisible()) << "that LFO is edited, though no point lies on its range";
    EXPECT_EQ (dialog->cycles(), 11.0);
    // With nothing to hold on to, the span falls back to the whole curve, 0 to 0.4, and not to the
    // record's own 0.6 to 0.9.
    EXPECT_EQ (dialog->spanStart, 0.0);
    EXPECT_EQ (dialog->spanEnd, 0.4) << "from the first to the last point";
    dialog->onCancel();
    test::runPostedMessages();
    EXPECT_TRUE (*bench.note (other) == original);

    pianoroll::lfoMenus::handle (sessions, bench.roll().context(), pianoroll::lfoMenus::Kind::pitch, other, 0,
                                 pianoroll::lfoMenus::editItem);
    dialog = pianoroll::lfoSpanSession::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    test::runPostedMessages();
    dialog->onApply();
    test::runPostedMessages();
    const auto applied = *bench.note (other);
    ASSERT_EQ (applied.pitchLfos.size(), 1u) << "the edited LFO is replaced, not joined by a second";
    EXPECT_EQ (applied.pitchLfos[0].cycles, 11.0);
    // Apply writes the dialog's span into the record, so the LFO moves from 0.6 to 0.9 onto 0 to
    // 0.4.
    EXPECT_EQ (applied.pitchLfos[0].endTime, 0.4);
    EXPECT_EQ (bench.undoDepth(), 1);
}

TEST_F (LfoMenuRoll, ADoubleClickOnTheLfosLabelOrDepthLineOpensTheGeneratorOnIt)
{
    auto& sessions = bench.roll().editSessions();
    const auto original = *bench.note (id);
    bench.state().selection.primaryId = id;
    // The labels are part of the layout, which the tick rebuilds once it is marked stale. Without
    // this the targets could still be those from before the note was selected.
    bench.state().layoutStale = true;
    bench.tick();
    std::optional<juce::Point<int>> label, onLine;
    // Looks the label up by target id, note and LFO index, so the test clicks where the roll has
    // put it, whatever the zoom.
    for (const auto& t : bench.roll().surface().layout().targets)
        if (juce::String (t.id) == "lfoSpeedHandle" && t.noteId == id && t.index == 0)
        {
            label = t.bounds.getCentre().roundToInt();
            // The label stands on the depth line, which runs flat without an envelope.
            onLine = juce::Point<float> (t.bounds.getCentreX() + 12.0f, t.bounds.getBottom()).roundToInt();
        }
    ASSERT_TRUE (label.has_value()) << "a selected note's LFO shows its label";

    bench.doubleClickAt (*label);
    auto* dialog = pianoroll::lfoSpanSession::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    test::runPostedMessages();
    EXPECT_TRUE (dialog->deleteButton.isVisible()) << "the LFO clicked is the one edited";
    EXPECT_EQ (dialog->cycles(), 5.0);
    EXPECT_EQ (dialog->spanStart, 0.0) << "over its anchor points";
    EXPECT_EQ (dialog->spanEnd, 0.5);
    dialog->onCancel();
    test::runPostedMessages();
    EXPECT_TRUE (*bench.note (id) == original);

    // The depth line counts once a segment under the LFO is selected. (The label's first click
    // opened the LFO on its note, where a double-click on its line adds a depth point: a press
    // away closes it first.)
    ASSERT_TRUE (bench.state().lfo.envelopeEdit.isSet());
    // Beat 7.5 lies past the note's end at beat 6, and pitch 66 well above the band, so this press
    // touches neither the note nor its LFO.
    bench.pressOnGrid (7.5, 66.0);
    bench.release();
    bench.waitPastDoubleClick();
    ASSERT_FALSE (bench.state().lfo.envelopeEdit.isSet());
    bench.state().selection.primaryId = id; // the press away let the note go too
    bench.state().layoutStale = true;
    bench.tick();
    bench.doubleClickAt (*onLine);
    EXPECT_EQ (pianoroll::lfoSpanSession::openDialog (sessions), nullptr);
    // Segment 0 runs from point 0 to point 1, which is the LFO's span. Selecting it is the one
    // thing the test changes between the two double-clicks, so it alone makes the line count.
    bench.state().selection.segments.insert (id, 0);
    bench.doubleClickAt (*onLine);
    dialog = pianoroll::lfoSpanSession::openDialog (sessions);
    ASSERT_NE (dialog, nullptr) << "the depth line of a highlighted LFO";
    dialog->onCancel();
    test::runPostedMessages();
    EXPECT_TRUE (*bench.note (id) == original);
    EXPECT_EQ (bench.undoDepth(), 0);
}

// A double-click on a second LFO's label while the generator is open on the first: that preview
// splices its points into the curve and moves the anchors after its span, so the second LFO's
// span has to be read on the curve without it, by its anchors or, without valid ones, over the
// whole curve.
TEST_F (LfoMenuRoll, ADoubleClickOnASecondLfoWhileTheFirstIsOpenOpensOnTheSecondsSpan)
{
    struct Case
    {
        const char* name;
        int startAnchor, endAnchor;
        double spanStart, spanEnd;
    };
    // Anchors 1 and 2 are the points at 0.5 and 1. With -1 there is no anchor and the whole curve
    // is expected, though the record's own times are 0.5 to 1 in both cases.
    const Case cases[] = {
        { "anchored on the second half", 1, 2, 0.5, 1.0 },
        { "without anchors", -1, -1, 0.0, 1.0 },
    };
    auto& sequence = bench.sequence();
    auto& sessions = bench.roll().editSessions();
    const auto& context = bench.roll().context();
    const auto withFirstOnly = *bench.note (id);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Back to one LFO in each round. Otherwise the second case's LFO would be added at index
        // 2, and index 1 would still be the first case's.
        sequence.replaceNote (id, withFirstOnly);
        model::PitchLfo second = withFirstOnly.pitchLfos.front();
        second.startTime = 0.5;
        second.endTime = 1.0;
        second.startAnchor = c.startAnchor;
        second.endAnchor = c.endAnchor;
        second.cycles = 9.0;
        second.generatedPoints = { model::PitchPoint { 0.5, 1.0 }, model::PitchPoint { 0.75, -1.0 }, model::PitchPoint { 1.0, 1.0 } };
        sequence.addPitchLfo (id, second);
        sequence.clearHistory();
        bench.tick();
        const auto original = *bench.note (id);

        auto* first = pianoroll::lfoSpanSession::open (sessions, context, id, 0, 1, {}, 0);
        ASSERT_NE (first, nullptr);
        test::runPostedMessages();
        first->depthSlider.setValue (5.0, juce::sendNotificationSync);
        test::runPostedMessages();
        // The preview has to be in the curve for the test to prove anything: with extra points
        // before it, the point at 0.5 is no longer number 1, the second LFO's start anchor.
        ASSERT_GT (bench.note (id)->pitchPoints.size(), original.pitchPoints.size()) << "the first LFO's preview is in the curve";

        bench.state().selection.primaryId = id;
        // The label is looked up only now, after the preview, because the click has to land where
        // the second LFO's label stands while the first is open.
        bench.state().layoutStale = true;
        bench.tick();
        std::optional<juce::Point<int>> label;
        for (const auto& t : bench.roll().surface().layout().targets)
            if (juce::String (t.id) == "lfoSpeedHandle" && t.noteId == id && t.index == 1)
                label = t.bounds.getCentre().roundToInt();
        ASSERT_TRUE (label.has_value()) << "the second LFO shows its label";

        bench.doubleClickAt (*label);
        test::runPostedMessages();
        auto* dialog = pianoroll::lfoSpanSession::openDialog (sessions);
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->cycles(), 9.0) << "the second LFO's settings";
        EXPECT_EQ (dialog->spanStart, c.spanStart);
        EXPECT_EQ (dialog->spanEnd, c.spanEnd);
        dialog->onCancel();
        test::runPostedMessages();
        EXPECT_TRUE (*bench.note (id) == original) << "both cancelled, the note is as it was";
        // Keeps this round's clicks and the next round's from being joined into one multiple
        // click.
        bench.waitPastDoubleClick();
    }
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST_F (LfoMenuRoll, TheHoverMarksTheLfoWhoseLabelOrElseDepthLineIsUnderThePointer)
{
    bench.state().selection.primaryId = id;
    bench.state().layoutStale = true;
    bench.tick();
    std::optional<juce::Point<int>> label, onLine;
    for (const auto& t : bench.roll().surface().layout().targets)
        if (juce::String (t.id) == "lfoSpeedHandle" && t.noteId == id && t.index == 0)
        {
            label = t.bounds.getCentre().roundToInt();
            onLine = juce::Point<float> (t.bounds.getCentreX() + 12.0f, t.bounds.getBottom()).roundToInt();
        }
    ASSERT_TRUE (label.has_value());
    bench.state().selection.segments.insert (id, 0); // the depth line counts once highlighted
    const auto& marks = bench.roll().context().registries.folderStates.get<pianoroll::LfoHoverMarks>();
    struct Case
    {
        const char* name;
        juce::Point<int> at;
        int label, line;
    };
    // The expected values are the id of the note whose label or line is marked, or -1 for none. In
    // no case are both set: the label goes before the line where they meet, and the pitch point at
    // beat 5, the LFO's end, goes before both.
    const Case cases[] = {
        { "its label: the label, not the line under it", *label, id, -1 },
        { "its depth line", *onLine, -1, id },
        { "a pitch point hides both", bench.pointAt (5.0, 60.0), -1, -1 },
        { "empty grid", bench.pointAt (8.5, 66.0), -1, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bench.moveToPoint (c.at);
        EXPECT_EQ (marks.labelNoteId, c.label);
        EXPECT_EQ (marks.lineNoteId, c.line);
    }
}

// The marks are drawn as the glow the LFO's controls have while dragged: the speed handle under
// the pointer, or else the depth line; neither stays lit once the pointer leaves the roll.
TEST_F (LfoMenuRoll, TheMarkedLabelOrDepthLineGlowsUntilThePointerLeaves)
{
    bench.state().selection.primaryId = id;
    bench.state().selection.segments.insert (id, 0);
    bench.state().selection.points.insert (id, 1); // the LFO's end point: its depth line is drawn
    bench.state().layoutStale = true;
    bench.tick();
    juce::Rectangle<int> handle;
    for (const auto& t : bench.roll().surface().layout().targets)
        if (juce::String (t.id) == "lfoSpeedHandle" && t.noteId == id && t.index == 0)
            handle = t.bounds.getSmallestIntegerContainer();
    ASSERT_FALSE (handle.isEmpty());
    const auto onLabel = handle.getCentre();
    const juce::Point<int> onLine (handle.getCentreX() + 12, handle.getBottom());
    // Pixels that differ between two pictures within `box`.
    const auto changedIn = [] (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> box) {
        // getBottom() and getRight() lie one past the last pixel, hence the < in both loops. A
        // pixel counts however slight its difference is.
        int count = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return count;
    };
    // Four pixels more on either side leave room for a glow wider than the handle. Six fewer at
    // the bottom keep the line's glow from being counted as the handle's.
    const auto aroundHandle = handle.expanded (4, 0).withTrimmedBottom (6); // above the line
    // Reaches from 5 to 14 pixels right of the handle's centre and 5 pixels above and below the
    // line, so the pointer's spot at 12 is inside it.
    const auto aroundLine = juce::Rectangle<int> (handle.getCentreX() + 5, onLine.y - 5, 9, 10); // clear of the handle
    struct Case
    {
        const char* name;
        juce::Point<int> at;
        bool handleGlows, lineGlows;
    };
    const Case cases[] = {
        { "over the label: its speed handle glows", onLabel, true, false },
        { "over the depth line: the line glows", onLine, false, true },
    };
    auto& lfo = bench.state().lfo;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bench.moveToPoint (c.at);
        bench.tick();
        EXPECT_EQ (lfo.envelopeGlowNoteId, c.lineGlows ? id : -1);
        EXPECT_EQ (lfo.speedGlowNoteId, c.handleGlows ? id : -1);
        const auto shown = bench.render();
        // The same hover without the marks' glow: what the marks themselves draw.
        const auto keep = std::make_pair (lfo.envelopeGlowNoteId, lfo.speedGlowNoteId);
        // With only these two ids changed between the pictures, whatever else the hover draws is
        // in both and cancels out in the comparison.
        lfo.envelopeGlowNoteId = lfo.speedGlowNoteId = -1;
        const auto unlit = bench.render();
        // Put back so that the roll, not the test, has to clear them. Left at -1, the checks after
        // leave() would pass whatever leave() did.
        std::tie (lfo.envelopeGlowNoteId, lfo.speedGlowNoteId) = keep;
        // Up to 6 changed pixels are let pass as stray ones, so a box has to change clearly where
        // a glow is expected and hardly at all where none is.
        EXPECT_EQ (changedIn (shown, unlit, aroundHandle) > 6, c.handleGlows);
        EXPECT_EQ (changedIn (shown, unlit, aroundLine) > 6, c.lineGlows);
    }
    bench.leave();
    EXPECT_EQ (lfo.envelopeGlowNoteId, -1);
    EXPECT_EQ (lfo.speedGlowNoteId, -1);
}

// However far the band is dragged, the depth stays within 8 times and 1/50 of what it was.
TEST_F (LfoMenuRoll, DraggingTheBandScalesTheDepthAtMostEightfoldAndDownToOneFiftieth)
{
    // Screen y grows downwards, so -4000 drags up, away from the middle of the swing, and 4000
    // drags down.
    for (const int by : { -4000, 4000 })
    {
        SCOPED_TRACE (by < 0 ? "far up" : "far down");
        bench.pressOnGrid (4.2, 61.0);
        const auto from = bench.pointAt (4.2, 61.0);
        bench.dragToPoint ({ from.x, from.y + by });
        bench.release();
        ASSERT_EQ (bench.note (id)->pitchLfos.size(), 1u);
        // From a depth of 2 the limits are 2 * 8 = 16 and 2 / 50 = 0.04. The lower one keeps the
        // depth above zero, where no later scaling could bring it back.
        EXPECT_NEAR (bench.note (id)->pitchLfos[0].depth, by < 0 ? 16.0 : 0.04, 1e-9);
        // Undone so that the second round starts from a depth of 2 as well.
        bench.typeKey ("Ctrl+Z");
        EXPECT_NEAR (bench.note (id)->pitchLfos[0].depth, 2.0, 1e-9);
    }
}

TEST_F (LfoMenuRoll, APressInsideTheLfosBandOffTheNoteDragsItsDepth)
{
    const int notesBefore = (int) bench.sequence().copyNotes().size();
    bench.pressOnGrid (4.2, 61.0);
    // The middle of the swing is at pitch 60, so the pointer goes from 1 to 2 semitones away from
    // it. The depth grows by that ratio: 2 * 2 / 1 = 4.
    bench.dragTo (4.2, 62.0);
    bench.release();
    EXPECT_EQ ((int) bench.sequence().copyNotes().size(), notesBefore) << "no note is made in the band";
    ASSERT_EQ (bench.note (id)->pitchLfos.size(), 1u);
    EXPECT_NEAR (bench.note (id)->pitchLfos[0].depth, 4.0, 1e-6) << "a semitone up doubles a one-semitone peak";
    EXPECT_EQ (bench.undoDepth(), 1);
    bench.typeKey ("Ctrl+Z");
    EXPECT_NEAR (bench.note (id)->pitchLfos[0].depth, 2.0, 1e-9);
}
