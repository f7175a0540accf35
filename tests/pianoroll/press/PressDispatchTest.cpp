/*
 * Checks the order in which a mouse press is offered to the roll's named steps, and which step
 * ends it. A press goes first through a list of candidates; the one called noteGrid then offers it
 * to a second list, the grid slots. The dispatcher returns the name of the candidate that ended
 * the press, or null, and the registry's last grid slot tells which slot took it. Most tests swap
 * the steps for recorders, so only the order and the dispatcher's own decisions are at work, while
 * the later ones run the real steps and look at state, toasts and the written report. The last
 * test covers how a drag of selected pitch points takes its starting values.
 */
#include "model/EditTransaction.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/press/PointBoxStart.h"
#include "pianoroll/stamps/SaveStampDialog.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/support/RollBench.h"
#include "platform/AppFolders.h"
#include "prefs/ShortcutRegistry.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys right = juce::ModifierKeys::rightButtonModifier;

/** A roll whose press candidates and grid slots (all of them, or a chosen few) only record that
    they were asked; `takers` take the press. */
struct DispatchProbe
{
    RollBench bench { { 1000, 600 } };
    // Holds the names asked during the latest press only. The list of takers below stays as it is
    // from press to press until a test replaces it.
    juce::StringArray asked;
    juce::StringArray takers;

    // Binding under an existing name replaces the real step, so after this a press adds no notes
    // and opens no menus through the bound steps.
    void recordAll()
    {
        auto& presses = bench.roll().registries().presses;
        for (const auto* name : presses.names())
            record (name);
        for (const auto* name : presses.gridSlotNames())
            record (name);
    }
    void record (const char* name)
    {
        // The recorder keeps the probe's address and the name's pointer, so the probe must not be
        // moved or destroyed while its registry can still dispatch. A name that is not among the
        // takers answers false, which passes the press on to the next step.
        bench.roll().registries().presses.bind (name, [this, name] (const RollContext&, const RollPress&) {
            asked.add (name);
            return takers.contains (name);
        });
    }
    // Goes straight to the registry, not through the bench's own press, so a test can choose the
    // buttons and the click count and read the returned name. The result is null when no candidate
    // ended the press.
    const char* press (juce::Point<int> at, juce::ModifierKeys mods = left, int clicks = 1)
    {
        asked.clear();
        return bench.roll().registries().presses.dispatch (bench.roll().context(),
                                                    { (float) at.x, (float) at.y, mods, clicks });
    }
    // Beat 8 on pitch 60 is empty grid unless a test adds a note there.
    juce::Point<int> inGrid() { return bench.pointAt (8.0, 60.0); }
    juce::Point<int> inRuler()
    {
        // Four pixels above the grid's top edge, which is ruler and no longer grid.
        const auto grid = bench.geometry().noteGridArea();
        return { (int) grid.getCentreX(), (int) grid.getY() - 4 };
    }
};

} // namespace

TEST (PressDispatch, CandidatesAreAskedInTheirOrderAndTheFirstThatTakesThePressEndsIt)
{
    DispatchProbe probe;
    probe.recordAll();
    const auto& presses = probe.bench.roll().registries().presses;
    EXPECT_FALSE (probe.bench.roll().registries().presses.isBound ("focus")); // the router runs it
    // Pins the size of the candidate list, so adding or removing a step fails here and the order
    // below gets looked at again.
    EXPECT_EQ (presses.names().size(), 40u);

    // A plain Pencil press in the grid: every candidate before the grid (the help card only hears
    // of presses on itself), then every grid slot but the expression curve, in order.
    EXPECT_STREQ (probe.press (probe.inGrid()), "noteGrid");
    // Built from the registry's own lists, so this compares what was asked with the registered
    // order. The names left out are those that a plain grid press does not bring to a recorder;
    // noteGrid is replaced by its slots, which are appended after the candidates.
    juce::StringArray expected;
    for (const auto* name : presses.names())
        if (juce::StringArray { "focus", "hover", "scanAudioModal", "inRollModals", "exportAndDesign", "noteGrid",
                                "rulerAndKeys", "helpOverlay" }
                .contains (name)
            == false)
            expected.add (name);
    for (const auto* name : presses.gridSlotNames())
        if (juce::String (name) != "expressionCurve")
            expected.add (name);
    EXPECT_EQ (probe.asked.joinIntoString (","), expected.joinIntoString (","));
    // No slot took the press, yet noteGrid was returned: a press inside the grid ends there either
    // way, which is why rulerAndKeys is not asked.
    EXPECT_EQ (presses.lastGridSlot(), nullptr);

    // The first that takes it ends it; the grid's slot says which took it.
    probe.takers = { "smartCopies" };
    EXPECT_STREQ (probe.press (probe.inGrid()), "noteGrid");
    EXPECT_STREQ (presses.lastGridSlot(), "smartCopies");
    // The slot rightPress comes after smartCopies, so it must not hear of a press that has already
    // been taken.
    EXPECT_FALSE (probe.asked.contains ("rightPress"));
    probe.takers = { "warpHint" };
    EXPECT_STREQ (probe.press (probe.inGrid()), "warpHint");
    // Spelled out by hand, unlike the list above, so a change in the registered order of these
    // first steps fails here.
    EXPECT_EQ (probe.asked.joinIntoString (","), "paintProbe,scrub,freeTransform,quickDetune,holdErase,warpHint");

    // Above the grid the note grid takes nothing and the ruler is the last candidate.
    probe.takers = {};
    EXPECT_EQ (probe.press (probe.inRuler()), nullptr);
    EXPECT_TRUE (probe.asked.contains ("rulerAndKeys"));
    // entryChecks is a grid slot, so its absence shows that the slots are not offered a press
    // above the grid.
    EXPECT_FALSE (probe.asked.contains ("entryChecks"));
}

TEST (PressDispatch, GridSlotsFollowTheToolTheButtonsAndTheCurveInEdit)
{
    const struct
    {
        const char* name;
        int tool;
        juce::ModifierKeys mods;
        // Zero means that no expression lane is in edit. In these cases a lane shuts out the other
        // slots only for a left press with the Pencil; the right button and the Select tool still
        // reach them.
        int laneInEdit;
        // Expected outcome of each case: whether the expression curve is asked in place of the
        // other slots, and whether the handles of the selection box and of the point box are
        // asked.
        bool curveOnly, boxHandles, pointBoxHandles;
    } cases[] = {
        { "pencil left", toolPencil, left, 0, false, true, true },
        { "pencil right", toolPencil, right, 0, false, false, false },
        { "pencil middle", toolPencil, juce::ModifierKeys::middleButtonModifier, 0, false, true, true },
        // The Point tool scales and moves points by their box too (its right-button menus first).
        { "point tool left", toolPoint, left, 0, false, false, true },
        { "point tool right", toolPoint, right, 0, false, false, false },
        { "pencil left, pressure in edit", toolPencil, left, 2, true, false, false },
        { "pencil right, pan in edit", toolPencil, right, 1, false, false, false },
        { "highlight left, slide in edit", toolSelect, left, 3, false, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new probe for each case, so the tool and the lane of one case cannot carry over into
        // the next.
        DispatchProbe probe;
        probe.recordAll();
        probe.bench.state().tool.tool = c.tool;
        probe.bench.state().tool.expressionLaneInEdit = c.laneInEdit;
        probe.press (probe.inGrid(), c.mods);
        // Nothing is listed as a taker, so a slot that was not asked was left out because of the
        // tool, button or lane, and not because an earlier step took the press. For example, lane
        // 2 with the Pencil and the left button asks expressionCurve but neither entryChecks nor
        // pencilEmptyGrid.
        EXPECT_EQ (probe.asked.contains ("expressionCurve"), c.curveOnly);
        EXPECT_EQ (probe.asked.contains ("entryChecks"), ! c.curveOnly);
        EXPECT_EQ (probe.asked.contains ("pencilEmptyGrid"), ! c.curveOnly);
        EXPECT_EQ (probe.asked.contains ("selectionBoxHandles"), c.boxHandles);
        EXPECT_EQ (probe.asked.contains ("pointBoxHandles"), c.pointBoxHandles);
    }
}

TEST (PressDispatch, ADoubleClickInTheGridIsLeftToTheDoubleClickButTheRightDoubleClickStepStillSeesIt)
{
    DispatchProbe probe;
    probe.recordAll();
    // The click count of 2 still ends at noteGrid, but its slots are not run, so the first half of
    // a double click is not followed by a second ordinary press.
    EXPECT_STREQ (probe.press (probe.inGrid(), left, 2), "noteGrid");
    EXPECT_FALSE (probe.asked.contains ("entryChecks"));
    EXPECT_FALSE (probe.asked.contains ("pencilEmptyGrid"));

    probe.takers = { "middleButton" };
    // The returned name is middleButton itself and not noteGrid, so this step is a candidate that
    // runs ahead of the grid and its double-click rule.
    EXPECT_STREQ (probe.press (probe.inGrid(), right, 2), "middleButton");
}

TEST (PressDispatch, AnOpenModalTakesThePressBeforePanelsAndToolsButNotBeforeTheProbe)
{
    DispatchProbe probe;
    probe.recordAll();
    auto& state = probe.bench.state();
    // A made-up id, there only to show that a press taken by the modal clears the hovered note to
    // -1.
    state.hover.hoveredNoteId = 4;
    setModalOpen (state, "preferences", true);

    // Alt with the right button in the grid would scrub; the modal takes the press first.
    EXPECT_STREQ (probe.press (probe.inGrid(), juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::altModifier)),
                  "inRollModals");
    // The modal's name is returned but was not recorded, so the dispatcher settles an open modal
    // itself. The recorder for scrub was asked and declined, which lets the press get as far as
    // the modal.
    EXPECT_EQ (probe.asked.joinIntoString (","), "paintProbe,scrub");
    EXPECT_EQ (state.hover.hoveredNoteId, -1);

    // The playback settings modal takes presses too (it once did not count as open).
    setModalOpen (state, "preferences", false);
    setModalOpen (state, "playbackSettings", true);
    EXPECT_STREQ (probe.press (probe.inGrid()), "inRollModals");
    setModalOpen (state, "playbackSettings", false);

    // The export modal and the Design panel come after the note bookkeeping.
    setModalOpen (state, "design", true);
    EXPECT_STREQ (probe.press (probe.inGrid()), "exportAndDesign");
    // With preferences open the list stopped at scrub. Here pressedNote has been asked as well,
    // which places the Design panel one stage later.
    EXPECT_EQ (probe.asked.joinIntoString (","), "paintProbe,scrub,pressedNote");
    setModalOpen (state, "design", false);

    // "Save as Pattern" dims the whole roll: it takes the press before the selection's buttons,
    // the warp hint and every other step.
    auto& dialog = probe.bench.roll().registries().folderStates.get<SaveStampDialogState>();
    // Opened through its state and not by the command. Its closing below is real behaviour, since
    // the steps bound by the probe only record.
    dialog.open = true;
    EXPECT_STREQ (probe.press (probe.inGrid()), "inRollModals");
    EXPECT_EQ (probe.asked.joinIntoString (","), "paintProbe,scrub");
    EXPECT_FALSE (dialog.open) << "a press beside its panel closes it";
}

TEST (PressDispatch, TheShortcutsPanelKeepsPressesOnItAndLetsTheRestGoInOrder)
{
    DispatchProbe probe;
    probe.recordAll();
    auto& state = probe.bench.state();
    state.panels.helpShown = true;
    // The panel was switched on directly in the state, so the layout has to be marked stale before
    // its bounds are read; otherwise helpPanel could still be empty.
    state.layoutStale = true;
    const auto panel = probe.bench.roll().surface().layout().boundsOf ("helpPanel");
    ASSERT_FALSE (panel.isEmpty());

    // On the panel: straight to the panel's step, which always ends the press, bound or not.
    EXPECT_STREQ (probe.press (panel.getCentre().toInt()), "shortcutsPanel");
    EXPECT_EQ (probe.asked.joinIntoString (","), "paintProbe,scrub,shortcutsPanel");
    // An empty function removes the recorder. The press must still end at the panel, or it would
    // fall through to the controls drawn beneath it.
    probe.bench.roll().registries().presses.bind ("shortcutsPanel", {});
    EXPECT_STREQ (probe.press (panel.getCentre().toInt()), "shortcutsPanel");

    // Beside it: every step in order, the panel's among them (it closes the panel there).
    probe.record ("shortcutsPanel");
    // With no takers the press runs through the list and returns null. The recorder had to be
    // bound again first, or the list could not show that the panel's step was asked.
    EXPECT_STREQ (probe.press ({ 2, 2 }), nullptr);
    EXPECT_TRUE (probe.asked.contains ("freeTransform"));
    EXPECT_TRUE (probe.asked.contains ("shortcutsPanel"));
    EXPECT_TRUE (probe.asked.contains ("toolPills"));
}

TEST (PressDispatch, EveryPressStartsWithThePrologueAndUpdatesTheHoveredNote)
{
    // The recorders are left out here on purpose: the real steps run, and the checks read what
    // they and the prologue leave in the state.
    DispatchProbe probe;
    auto& state = probe.bench.state();
    auto& stamp = stampStateOf (probe.bench.roll().context());
    int tipsCleared = 0;
    probe.bench.roll().context().hooks.clearModifierTip = [&tipsCleared] { ++tipsCleared; };
    const int id = probe.bench.addNote (60, 8.0, 2.0);
    stamp.auditionKeyCapture = true;
    stamp.auditionKeyChip = { 10.0f, 10.0f, 20.0f, 10.0f };
    // Leftovers of an earlier gesture, set to values other than zero so that the reset at the
    // start of a press can be seen.
    state.gesture.maxDragDistance = 9.0f;
    state.gesture.hold.kind = 2;

    // A press inside the audition-key chip keeps the capture waiting for its key.
    probe.press ({ 15, 15 });
    // The chip spans x 10 to 30 and y 10 to 20, so the press at 15, 15 falls inside it and the
    // capture goes on waiting.
    EXPECT_TRUE (stamp.auditionKeyCapture);
    EXPECT_EQ (tipsCleared, 1);
    EXPECT_EQ (state.gesture.maxDragDistance, 0.0f);
    EXPECT_EQ (state.gesture.hold.kind, 0);
    EXPECT_EQ (state.hover.lastPointer, juce::Point<float> (15.0f, 15.0f));
    EXPECT_TRUE (state.hover.lastPointerValid);
    EXPECT_EQ (state.hover.hoveredNoteId, -1); // above the grid

    // Anywhere else cancels it; a press on the note makes it the hovered note.
    const auto onNote = probe.bench.pointAt (9.0, 60.0);
    probe.press (onNote);
    EXPECT_FALSE (stamp.auditionKeyCapture);
    EXPECT_EQ (state.hover.hoveredNoteId, id);
}

TEST (PressDispatch, PressesOutsideThePlayableAreaAreRefusedWithTheirToast)
{
    RollBench bench { { 1000, 600 } };
    bench.roll().restoreView (-8.0f, -5.0f, 2.0f, 5.12f); // bar 1 and the top row in view
    const auto g = bench.geometry();
    // Row 127 is the top one, so two row heights above it is clearly past the keyboard.
    const float aboveTop = g.noteRowToY (127) - g.rowHeight() * 2.0f;
    const auto& registry = glimmerkey::prefs::ShortcutRegistry::instance();
    // The Highlight Select modifier is a user setting, so the test asks the registry which single
    // key counts as held and adds it to the left button. If none matched, the value would stay
    // plain left and its case below would only repeat the first, hence the assertion.
    juce::ModifierKeys highlight = left;
    for (const auto m : { juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier, juce::ModifierKeys::shiftModifier })
        if (registry.isModifierHeld (0, m == juce::ModifierKeys::ctrlModifier, m == juce::ModifierKeys::altModifier,
                                     m == juce::ModifierKeys::shiftModifier))
            highlight = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | m);
    ASSERT_NE (highlight, left);

    const juce::String barOne = "Before bar 1 - the song starts at the bright line";
    const juce::String keyboard = "Past the end of the keyboard - no notes out here";
    // An empty toast means that the press is let through. The third case breaks both limits at
    // once and shows that the bar 1 message wins over the keyboard one; the fourth shows that the
    // modifier lifts the bar 1 limit.
    const struct
    {
        const char* name;
        float x, y;
        juce::ModifierKeys mods;
        juce::String toast;
    } cases[] = {
        { "half a beat before bar 1 on a row", g.beatToX (-0.5), g.pitchToY (100.0) + 2.0f, left, barOne },
        { "above the top row", g.beatToX (3.0), aboveTop, left, keyboard },
        { "above the top row and before bar 1", g.beatToX (-0.5), aboveTop, left, barOne },
        { "before bar 1 with the Highlight Select modifier", g.beatToX (-0.5), g.pitchToY (100.0) + 2.0f, highlight, "" },
        { "on a row after bar 1", g.beatToX (3.0), g.pitchToY (100.0) + 2.0f, left, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bench.clock().ms += 10000; // the last toast has gone
        const int notesBefore = bench.sequence().noteCount();
        // Rounded to whole pixels like a real pointer. The 2 pixels added to the row's y in the
        // cases keep the point inside the row after rounding.
        bench.roll().registries().presses.dispatch (bench.roll().context(), { std::round (c.x), std::round (c.y), c.mods, 1 });
        EXPECT_EQ (bench.toast(), c.toast);
        // Only refused presses must leave the note count alone and end at entryChecks; an accepted
        // one may go on to add a note.
        if (c.toast.isNotEmpty())
        {
            EXPECT_EQ (bench.sequence().noteCount(), notesBefore);
            EXPECT_STREQ (bench.roll().registries().presses.lastGridSlot(), "entryChecks");
        }
    }
}

TEST (PressDispatch, TheProbeWritesItsReportEvenWithAModalOpen)
{
    glimmerkey::test::TempFolder folder;
    // Sends the report into the temporary folder, and has to be in place before the press that
    // writes it.
    glimmerkey::platform::AppFolders::overrideRootForTesting (folder.get());
    RollBench bench { { 900, 500 } };
    juce::String clipboard;
    // Catches the text for comparison in place of the system clipboard.
    bench.roll().context().hooks.copyToClipboard = [&clipboard] (const juce::String& text) { clipboard = text; };
    setModalOpen (bench.state(), "camera", true);
    bench.addNote (60, 2.0, 1.0);

    // Beat 2.5 lies within the note from 2 to 3, so the probed pixel is one that the note drawing
    // covers.
    const auto at = bench.pointAt (2.5, 60.0);
    const juce::ModifierKeys all (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier
                                  | juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier);
    EXPECT_STREQ (bench.roll().registries().presses.dispatch (bench.roll().context(), { (float) at.x, (float) at.y, all, 1 }), "paintProbe");

    const auto file = glimmerkey::platform::AppFolders::documents().getChildFile ("paint_probe.txt");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (bench.toast(), "Paint probe: copied to clipboard + " + file.getFullPathName());
    const auto written = file.loadFileAsString();
    EXPECT_TRUE (written.startsWith ("Glimmerkey paint probe  "));
    EXPECT_TRUE (written.contains ("\r\nroll point " + juce::String (at.x) + ", " + juce::String (at.y) + "   roll size 900x500"));
    EXPECT_TRUE (written.contains ("[1] roll paint passes, in order (* = this pass CHANGED the pixel)\r\n"));
    EXPECT_TRUE (written.contains ("drawNotes"));
    EXPECT_TRUE (written.contains ("    roll final: "));
    // With the CR LF pairs removed no LF may remain, which proves that the file has no bare line
    // ends.
    EXPECT_FALSE (written.replace ("\r\n", "").containsChar ('\n'));
    // The clipboard gets the same text with plain LF ends. Had it held CR LF already, this
    // replacement would double the CR and the comparison would fail.
    EXPECT_EQ (clipboard.replace ("\n", "\r\n"), written);
    // The override is static and outlasts the test unless it is cleared.
    glimmerkey::platform::AppFolders::overrideRootForTesting ({});
}

TEST (PointBoxStart, PointsNeverSetByHandTakeTheCurvesValueBeforeTheBoxIsTaken)
{
    RollBench bench;
    glimmerkey::model::NoteData n;
    n.noteNumber = 60;
    n.startBeat = 2.0;
    n.lengthBeats = 4.0;
    glimmerkey::model::PitchPoint end { 1.0, 0.0 };
    end.original = true; // an automatic end point: the curve holds its last value up to it
    // Point positions are fractions of the note's length and pitches are offsets from its key. The
    // end point stores 0, but the curve stands at 3 there, so the two values can be told apart.
    n.pitchPoints = { { 0.0, 0.0 }, { 0.5, 3.0 }, end };
    const int id = bench.sequence().addNote (n);
    const int other = bench.addNote (72, 0.0, 1.0);
    auto& selection = bench.state().selection;
    // The points are selected by index: the middle one and the automatic end, but not the first.
    selection.points.insert (id, 1);
    selection.points.insert (id, 2);

    glimmerkey::model::EditTransaction transaction (bench.sequence()); // the press's one undo step
    const auto start = takePointBoxStart (bench.roll().context());
    transaction.commit();

    const auto fixedEnd = bench.note (id)->pitchPoints[2];
    // Taking the start writes the curve's value into the note and clears the automatic mark, so
    // the point moves from where it was seen and not from its stored 0.
    EXPECT_DOUBLE_EQ (fixedEnd.pitch, 3.0);
    EXPECT_FALSE (fixedEnd.original);
    EXPECT_EQ (bench.undoDepth(), 1);
    ASSERT_EQ (start.notes.size(), 1u);
    EXPECT_EQ (start.notes[0].noteId, id);
    // One flag for each point of the note, in order, so the unselected first point is kept in the
    // start as well.
    EXPECT_EQ (start.notes[0].selected, (std::vector<bool> { false, true, true }));
    EXPECT_DOUBLE_EQ (start.notes[0].points[2].pitch, 3.0);
    // Only selected points shape the box. In beats it runs from 2 + 0.5 x 4 = 4 to 2 + 1 x 4 = 6.
    // Both pitches are 60 + 3 = 63, so the box has no height; the stored 0 would have put its
    // lowest pitch at 60.
    EXPECT_DOUBLE_EQ (start.earliestBeat, 4.0);
    EXPECT_DOUBLE_EQ (start.latestBeat, 6.0);
    EXPECT_DOUBLE_EQ (start.lowestPitch, 63.0);
    EXPECT_DOUBLE_EQ (start.highestPitch, 63.0);

    // Nothing selected (or only points of notes that are gone): no box.
    selection.points.clear();
    selection.points.insert (other, 0);
    EXPECT_TRUE (takePointBoxStart (bench.roll().context()).isEmpty());
}
