/*
 * Drives the editor for custom chords through real presses, drags, wheel moves and keys on a roll
 * bench, then reads the outcome from the stamp state, the editor state and the note sequence.
 * CustomChordRoll sets up the Stamp tool with four chords, and the tests call the same open and
 * delete functions on its context. Edits are written straight into the editor's state and reach
 * the chord list once Save is pressed. Presses are given relative to the panel, whose bounds are
 * worked out anew from the current geometry and offset.
 */
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/notes/SelectionBoxPainting.h"
#include "pianoroll/notes/WarpHint.h"
#include "pianoroll/stamps/CustomChordEditor.h"
#include "pianoroll/stamps/StampChordChoice.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/core/PanelHostArea.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/transform/TransformStates.h"
#include "pianoroll/transform/FreeTransformState.h"
#include "prefs/Preferences.h"
#include "platform/AppFolders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace
{
/** A roll with four custom chords, their file in a folder of its own. */
struct CustomChordRoll
{
    // Declared ahead of the bench, so it is destroyed after it and the folder outlives the roll.
    glimmerkey::test::TempFolder folder;
    RollBench bench { RollBench::Options { 1400, 800 } };

    CustomChordRoll()
    {
        // Redirects the app folders before a test adds, edits or deletes a chord, so what gets
        // saved lands in the temporary folder.
        glimmerkey::platform::AppFolders::overrideRootForTesting (folder.get());
        bench.state().tool.tool = pr::toolStamp;
        // The four chords go directly into the state and share the intervals 0, 3, 7, so only
        // their names and positions tell them apart.
        auto& chords = stamp().customChords.chords;
        for (const char* name : { "One", "Two", "Three", "Four" })
            chords.push_back ({ name, { 0, 3, 7 }, "Custom", true });
        stamp().chordFamily = pr::StampChordChoice::customFamily;
    }
    // The override is process-wide, so it is cleared here for the tests that follow; this body
    // runs while the folder still exists.
    ~CustomChordRoll() { glimmerkey::platform::AppFolders::overrideRootForTesting ({}); }

    pr::StampState& stamp() { return pr::stampStateOf (bench.roll().context()); }
    const pr::RollContext& context() { return bench.roll().context(); }
    pr::CustomChordEditorState& editor() { return bench.roll().registries().folderStates.get<pr::CustomChordEditorState>(); }
    // The 1400 by 800 passed here must match the bench's size. The result does not depend on the
    // editor being open, so tests can also ask where it would lie.
    juce::Rectangle<float> panel()
    {
        return editor().bounds (1400.0f, 800.0f, pr::panelHostArea (bench.geometry()).toFloat());
    }
    // Presses and releases at an offset from the panel's top left corner; a negative dx lands to
    // the left of the panel.
    void press (float dx, float dy)
    {
        const auto p = panel();
        bench.pressAt ({ (int) (p.getX() + dx), (int) (p.getY() + dy) });
        bench.release();
    }
};
} // namespace

TEST (CustomChordEditor, DeletingAChordKeepsTheChosenChordInsideTheList)
{
    struct Case
    {
        int chosen, deleted, expected;
    };
    // The chosen index is clamped to the shortened list, not shifted with its chord. Chosen 3 with
    // 0 deleted leaves three chords, so it becomes 2; chosen 1 with 0 deleted stays 1, which is
    // now the chord that was at 2. An unset -1 becomes 0, and deleting 9 changes nothing.
    const Case cases[] = { { 3, 0, 2 }, { 1, 0, 1 }, { 1, 3, 1 }, { -1, 0, 0 }, { 2, 9, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.chosen) + " delete " + juce::String (c.deleted));
        CustomChordRoll r;
        r.stamp().chordIndex = c.chosen;
        pr::deleteCustomChord (r.context(), c.deleted);
        EXPECT_EQ (r.stamp().customChords.chords.size(), c.deleted < 4 ? 3u : 4u);
        EXPECT_EQ (r.stamp().chordIndex, c.expected);
    }
    CustomChordRoll r;
    // Index 0 is deleted each time because the remaining chords slide down to it.
    for (int i = 0; i < 4; ++i)
        pr::deleteCustomChord (r.context(), 0);
    EXPECT_TRUE (r.stamp().customChords.chords.empty());
    EXPECT_EQ (r.stamp().chordIndex, 0) << "the last one gone";
}

TEST (CustomChordEditor, EditingAChordReplacesItInPlaceAndChoosesIt)
{
    CustomChordRoll r;
    pr::openCustomChordEditor (r.context(), 2);
    ASSERT_TRUE (r.editor().open);
    EXPECT_EQ (r.editor().editIndex, 2);
    EXPECT_EQ (r.editor().name, juce::String ("Three"));
    EXPECT_EQ (r.editor().intervals, (std::vector<int> { 0, 3, 7 }));

    r.editor().name = "Three Sus";
    r.editor().intervals = { 0, 5, 7 };
    r.editor().allowInversions = false;
    // A non-zero inversion beforehand, so that the 0 checked after Save shows a reset.
    r.stamp().inversion = 2;
    r.press (290.0f, 242.0f); // Save
    EXPECT_FALSE (r.editor().open);
    const auto& chords = r.stamp().customChords.chords;
    ASSERT_EQ (chords.size(), 4u) << "replaced, not added";
    EXPECT_EQ (chords[2].name, juce::String ("Three Sus"));
    EXPECT_EQ (chords[2].intervals, (std::vector<int> { 0, 5, 7 }));
    EXPECT_FALSE (chords[2].allowInversions);
    EXPECT_EQ (r.stamp().chordIndex, 2);
    EXPECT_EQ (r.stamp().inversion, 0);

    // A new chord is added at the end and chosen there.
    pr::openCustomChordEditor (r.context(), -1);
    EXPECT_EQ (r.editor().editIndex, -1);
    // Index -1 stands for a new chord, which starts with the root alone.
    EXPECT_EQ (r.editor().intervals, (std::vector<int> { 0 }));
    r.editor().name = "Five";
    r.press (290.0f, 242.0f);
    EXPECT_TRUE (r.editor().open) << "a lone root cannot be saved";
    r.editor().intervals = { 0, 4 };
    r.press (290.0f, 242.0f);
    ASSERT_EQ (r.stamp().customChords.chords.size(), 5u);
    EXPECT_EQ (r.stamp().chordIndex, 4);

    // The check box, Cancel, Escape and a press outside.
    pr::openCustomChordEditor (r.context(), 0);
    const bool before = r.editor().allowInversions;
    r.press (30.0f, 211.0f);
    EXPECT_NE (r.editor().allowInversions, before);
    r.press (170.0f, 242.0f); // Cancel
    EXPECT_FALSE (r.editor().open);
    EXPECT_EQ (r.editor().editIndex, -1);
    pr::openCustomChordEditor (r.context(), 1);
    r.editor().name = "Renamed";
    r.bench.typeKey ("Escape");
    EXPECT_FALSE (r.editor().open) << "Escape leaves the editor as Cancel does";
    EXPECT_EQ (r.editor().editIndex, -1);
    // The changed name lived only in the editor's state, so leaving without Save keeps the stored
    // one.
    EXPECT_EQ (r.stamp().customChords.chords[1].name, juce::String ("Two"));
    pr::openCustomChordEditor (r.context(), 0);
    r.press (-20.0f, 10.0f);
    EXPECT_FALSE (r.editor().open);
    EXPECT_EQ (r.stamp().customChords.chords[0].name, juce::String ("One")) << "nothing saved";
}

TEST (CustomChordEditor, ThePanelDragsByItsTitleAndStaysInsideTheRoll)
{
    CustomChordRoll r;
    pr::openCustomChordEditor (r.context(), -1);
    // Kept as a copy, since later calls to panel() follow the offset.
    const auto home = r.panel();
    EXPECT_FLOAT_EQ (home.getWidth(), 340.0f);
    EXPECT_FLOAT_EQ (home.getHeight(), 360.0f);
    const auto title = juce::Point<int> ((int) home.getX() + 100, (int) home.getY() + 10);
    r.bench.pressAt (title);
    r.bench.dragToPoint (title + juce::Point<int> (60, 30));
    r.bench.release();
    EXPECT_FLOAT_EQ (r.panel().getX(), home.getX() + 60.0f);
    EXPECT_FLOAT_EQ (r.panel().getY(), home.getY() + 30.0f);

    const auto host = pr::panelHostArea (r.bench.geometry()).toFloat();
    // Far beyond the roll in both directions, so the bounds returned are the limits themselves and
    // not the offset.
    r.editor().offset = { -5000.0f, -5000.0f };
    EXPECT_FLOAT_EQ (r.panel().getX(), 0.0f);
    EXPECT_FLOAT_EQ (r.panel().getY(), host.getY()) << "never above the panel area";
    r.editor().offset = { 5000.0f, 5000.0f };
    EXPECT_FLOAT_EQ (r.panel().getRight(), host.getRight()) << "short of the navigation bar";
    EXPECT_LT (host.getRight(), 1400.0f);
    EXPECT_FLOAT_EQ (r.panel().getBottom(), 800.0f);
    // Opening again starts centred.
    pr::openCustomChordEditor (r.context(), -1);
    // Equal to the first bounds only if opening also clears the 5000 pixel offset left above.
    EXPECT_EQ (r.panel(), home);
}

TEST (CustomChordEditor, ItTakesThePressesOverWhatTheRollDrawsUnderIt)
{
    // A selected note placed so that its "Ctrl+T to Warp" hint lies under the editor's Cancel: the
    // editor dims the roll and lies over the hint, so the press is the Cancel's and no warp opens.
    CustomChordRoll r;
    const auto cancel = r.panel().getTopLeft() + juce::Point<float> (173.0f, 242.0f);
    const auto g = r.bench.geometry();
    // Starting 20 pixels left of the Cancel point lines the note up horizontally; the loop below
    // then finds the row.
    const int id = r.bench.addNote (60, g.xToBeat (cancel.x - 20.0f), 4.0);
    r.bench.state().selection.notes.insert (id);
    r.bench.state().selection.primaryId = id;
    const auto* preferences = r.context().services.preferences;
    ASSERT_NE (preferences, nullptr);
    // Worked out afresh on each call, because the hint moves with the note.
    const auto hintNow = [&] {
        return pr::warpHint::place (g, r.bench.state(), *preferences,
                                    pr::selectionBoxPainting::shownSelectionBox (r.bench.state(), g, r.context().model.notes()));
    };
    // The row whose hint (drawn above the selection) covers the Cancel.
    for (float below = 0.0f; below < 90.0f && ! hintNow().pill.contains (cancel); below += 2.0f)
    {
        // Tries rows from the Cancel's height downwards in 2 pixel steps, up to 90 pixels, and
        // stops at the first whose hint covers the point.
        auto note = *r.bench.note (id);
        note.noteNumber = (int) std::floor (g.yToPitch (cancel.y + below));
        r.bench.sequence().replaceNote (id, note);
        // The hint is placed from the roll's own notes, so they must catch up with the sequence
        // before the next check.
        r.bench.roll().syncModelSnapshot();
    }
    // Without this overlap the press below would prove nothing about which of the two takes it.
    ASSERT_TRUE (hintNow().pill.contains (cancel)) << "the hint " << hintNow().pill.toString() << " lies under the Cancel";

    pr::openCustomChordEditor (r.context(), 0);
    r.press (173.0f, 242.0f);
    EXPECT_FALSE (r.editor().open) << "Cancel closes the editor";
    EXPECT_FALSE (pr::freeTransformOf (r.context()).open) << "the hint under it took the press";

    // A press beside the panel closes it as well, and nothing under it sees that press either.
    pr::openCustomChordEditor (r.context(), 0);
    const auto beside = r.panel().getBottomLeft() + juce::Point<float> (-20.0f, -20.0f);
    r.bench.pressAt (beside.roundToInt());
    r.bench.release();
    EXPECT_FALSE (r.editor().open);
    // The one note is the one added above.
    EXPECT_EQ (r.bench.sequence().noteCount(), 1) << "the press beside drew nothing";
}

TEST (CustomChordEditor, UnderAnotherToolItWaitsAndTakesNothing)
{
    // The editor is drawn with the Stamp tool only: switched to the Pencil it must not stay over
    // the roll unseen, taking the presses and the wheel.
    CustomChordRoll r;
    pr::openCustomChordEditor (r.context(), 0);
    r.bench.state().tool.tool = pr::toolPencil;
    const auto scrollBefore = r.bench.state().view.scrollY;
    r.bench.input().wheel ({ 700, 400 }, 0.0f, -0.5f);
    EXPECT_NE (r.bench.state().view.scrollY, scrollBefore) << "the wheel scrolls the roll";
    // The spot where Cancel would be; the roll starts empty, so a count of 1 is the Pencil's note.
    r.press (173.0f, 242.0f);
    EXPECT_EQ (r.bench.sequence().noteCount(), 1) << "the Pencil drew where the editor would lie";
    r.bench.state().tool.tool = pr::toolStamp;
    // Also shows that the press did not reach Cancel, which would have cleared the flag.
    EXPECT_TRUE (r.editor().open) << "back on the Stamp tool, the editor shows again";
}
