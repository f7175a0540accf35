/*
 * Drives the piano roll through its calls and checks the state it leaves: restored views, scroll
 * limits, hints, floating dialogs, and the notes and groove put back when edit sessions close.
 * Most tests build a RollBench, change its sequence or state, let a tick or a render bring the
 * roll up to date, and then read the geometry, the notes or the view. Preferences are shared by
 * the whole process, so a test that changes one puts it back. The closing test builds the editor
 * directly on a sequence that outlives it, so the notes can be inspected after the editor is gone.
 */
#include "pianoroll/core/GrooveLink.h"
#include "pianoroll/sessions/NoteEditSessions.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/support/RollBench.h"

#include "prefs/Preferences.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/ViewStateValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using glimmerkey::test::RollBench;
namespace keys = glimmerkey::processor::state::viewkeys;

namespace
{
// Comparisons with a NaN are false, so a limit made of plain less-than tests can let it through.
// The tests feed it in as a damaged stored value.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// Reads the middle of the grid back through the geometry, so the result depends on row scroll and
// row zoom together. Callers allow 0.51, just over half a row.
double pitchAtGridCentre (RollBench& bench)
{
    const auto g = bench.geometry();
    return g.yToPitch (g.noteGridArea().getCentreY());
}
} // namespace

// The counts follow from the zooms: 128 pitches at row zoom 5.12 give 25 rows, and 64 content
// beats at beat zoom 2 give 32 beats.
TEST (PianoRollEditor, FirstLayoutShows25RowsAroundPitch72And32BeatsFromZero)
{
    RollBench bench ({ 1046, 688 });
    const auto g = bench.geometry();
    EXPECT_FLOAT_EQ (g.visibleRowCount(), 25.0f);
    EXPECT_NEAR (pitchAtGridCentre (bench), 72.0, 0.51);
    EXPECT_FLOAT_EQ (bench.roll().scrollX, 0.0f);
    EXPECT_NEAR (g.xToBeat (g.noteGridArea().getRight()), 32.0, 1.0e-3);
    EXPECT_TRUE (bench.state().view.firstLayoutDone);
}

// Finite beat zooms are limited to 1 to 128, so 0.5 becomes 1 and 5000 becomes 128. Values that
// are not finite take the default instead: an infinite zoom gives 2, not 128. One bad value does
// not reset the others, as the kept row zoom of 5.12 beside a bad beat zoom shows.
TEST (PianoRollEditor, RestoredViewIsClampedValueByValue)
{
    struct Case
    {
        const char* name;
        float scrollX, scrollY, zoomX, zoomY;
        float wantZoomX, wantZoomY;
        // Set for rows where the stored row scroll is unusable and the view must go back to pitch
        // 72 in the middle.
        bool centred;
    };
    const Case cases[] = {
        { "zoom below one", 0, 40, 0.5f, 5.12f, 1.0f, 5.12f, false },
        { "zoom above the largest", 0, 40, 5000.0f, 5.12f, 128.0f, 5.12f, false },
        { "unplaced row scroll", 0, 55.0f, 2.0f, 5.12f, 2.0f, 5.12f, true },
        { "not finite", notANumber, notANumber, notANumber, notANumber, 2.0f, 5.12f, true },
        { "infinite zoom", 0, 40, std::numeric_limits<float>::infinity(), -3.0f, 2.0f, 5.12f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RollBench bench;
        bench.roll().restoreView (c.scrollX, c.scrollY, c.zoomX, c.zoomY);
        auto& view = bench.state().view;
        EXPECT_FLOAT_EQ (view.zoomX, c.wantZoomX);
        EXPECT_FLOAT_EQ (view.zoomY, c.wantZoomY);
        EXPECT_TRUE (std::isfinite (view.scrollX) && std::isfinite (view.scrollY));
        if (c.centred)
        {
            EXPECT_NEAR (pitchAtGridCentre (bench), 72.0, 0.51);
        }
        // The scroll range depends on the row zoom, so it is read after the restore has settled
        // the zoom.
        const auto range = bench.geometry().rowScrollRange();
        EXPECT_GE (view.scrollY, range.getStart());
        EXPECT_LE (view.scrollY, range.getEnd());
    }
}

TEST (PianoRollEditor, BeatScrollGoesBeforeBarOneOnlyWhenAllowed)
{
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    // The stepping test below reads the same preference, so the old value has to be back before
    // this one ends. The checks in the loop are EXPECT and not ASSERT, because a failed ASSERT
    // would return before the restore.
    const bool saved = prefs.viewBeforeBarOne;
    for (bool allowed : { false, true })
    {
        SCOPED_TRACE (allowed);
        prefs.viewBeforeBarOne = allowed;
        // The bench is built after the preference is set, so its first layout already runs under
        // the setting being tested.
        RollBench bench;
        bench.roll().restoreView (-100.0f, 40.0f, 2.0f, 5.12f);
        // 64 content beats at zoom 2 show 32 beats: a quarter of them before bar one.
        EXPECT_FLOAT_EQ (bench.roll().scrollX, allowed ? -8.0f : 0.0f);
        EXPECT_FLOAT_EQ (bench.roll().clampBeatScroll (-100.0, 10.0), allowed ? -8.0f : 0.0f);
        // The second argument is the upper limit, and it holds with either setting: 50 comes back
        // as 10.
        EXPECT_FLOAT_EQ (bench.roll().clampBeatScroll (50.0, 10.0), 10.0f);
    }
    prefs.viewBeforeBarOne = saved;
}

TEST (PianoRollEditor, ViewStateRoundTripsAndDamagedValuesFallBackOneByOne)
{
    // The mirror is declared outside both blocks. The first roll is destroyed before the second
    // exists, so what the second shows can have come only through the mirror.
    glimmerkey::processor::state::ViewStateValues mirror;
    {
        RollBench bench;
        auto& s = bench.state();
        bench.roll().restoreView (8.0f, 30.0f, 4.0f, 8.0f);
        s.tool.tool = 2;
        s.grid.gridSetting = 3;
        s.quick.noteLength = 0.5;
        s.look.playheadColour = 0xff112233;
        bench.roll().setExpressionPanelOpen (true);
        bench.roll().storeViewState (mirror);
    }
    {
        RollBench bench;
        bench.roll().applyViewState (mirror);
        const auto& s = bench.state();
        EXPECT_FLOAT_EQ (s.view.scrollX, 8.0f);
        EXPECT_FLOAT_EQ (s.view.scrollY, 30.0f);
        EXPECT_FLOAT_EQ (s.view.zoomX, 4.0f);
        EXPECT_FLOAT_EQ (s.view.zoomY, 8.0f);
        EXPECT_EQ (s.tool.tool, 2);
        EXPECT_EQ (s.grid.gridSetting, 3);
        EXPECT_DOUBLE_EQ (s.quick.noteLength, 0.5);
        EXPECT_EQ (s.look.playheadColour, 0xff112233u);
        EXPECT_TRUE (s.panels.expression.open);
        // A restored panel stands fully open at once, with no tick run by the test to animate it.
        EXPECT_FLOAT_EQ (s.panels.expression.progress, 1.0f);
    }

    // Five keys are overwritten in the mirror filled above, and the rest keep their stored values,
    // so a third roll gets good and damaged values side by side.
    mirror.set (keys::uiTool, 42);
    mirror.set (keys::uiNoteLen, std::numeric_limits<double>::quiet_NaN());
    mirror.set (keys::uiGridOp, 7.0f);
    mirror.set (keys::uiEDO, 0);
    mirror.set (keys::viewZoomY, notANumber);
    RollBench bench;
    bench.roll().applyViewState (mirror);
    const auto& s = bench.state();
    EXPECT_EQ (s.tool.tool, 0);
    EXPECT_DOUBLE_EQ (s.quick.noteLength, 1.0);
    // An opacity of 7 falls back to 0.65 and is not cut to the nearest limit.
    EXPECT_FLOAT_EQ (s.grid.gridOpacity, 0.65f);
    EXPECT_EQ (s.grid.edo, 1);
    EXPECT_FLOAT_EQ (s.view.zoomY, 5.12f);
    EXPECT_EQ (s.grid.gridSetting, 3) << "an undamaged value next to damaged ones is kept";
}

TEST (PianoRollEditor, AReopenedSketchGivesTheExpressionPanelAtLeastItsDefaultHeight)
{
    // The panel's edge drags between 60 and 400 px; a sketch opened again shows at least 150.
    const int cases[][2] = { { 60, 150 }, { 149, 150 }, { 150, 150 }, { 260, 260 }, { 400, 400 } };
    // Each pair holds the stored height and the height after reopening: 149 is raised to 150,
    // while 260 comes back unchanged.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c[0]);
        glimmerkey::processor::state::ViewStateValues mirror;
        {
            RollBench bench;
            // The height is written straight into the state, without a drag of the panel's edge.
            bench.state().panels.expression.height = c[0];
            bench.roll().storeViewState (mirror);
        }
        RollBench bench;
        bench.roll().applyViewState (mirror);
        EXPECT_EQ (bench.state().panels.expression.height, c[1]);
    }
}

TEST (PianoRollEditor, FollowsEditsAndPatternSwitches)
{
    RollBench bench;
    const int id = bench.sequence().createNote (64, 1.0, 2.0);
    // The roll reads its own list of notes, which the tick brings into line with the sequence.
    bench.tick();
    ASSERT_EQ (bench.roll().notes().size(), 1u);

    // The test sets just the primary id and leaves the set of selected notes alone; that is enough
    // for a time range. The note starts at 1 and lasts 2 beats, so the range ends at 3.
    bench.state().selection.primaryId = id;
    double start = 0, end = 0;
    EXPECT_TRUE (bench.roll().selectionTimeRange (start, end));
    EXPECT_DOUBLE_EQ (start, 1.0);
    EXPECT_DOUBLE_EQ (end, 3.0);

    bench.sequence().removeNote (id);
    bench.tick();
    EXPECT_TRUE (bench.roll().notes().empty());
    EXPECT_FALSE (bench.roll().selectionTimeRange (start, end)) << "only deleted ids are selected";

    glimmerkey::model::NoteSequence pattern;
    pattern.createNote (40, 0.0, 1.0);
    pattern.createNote (41, 1.0, 1.0);
    bench.roll().setCurrentModel (&pattern, 16.0);
    // Switching the model reloads the notes at once, with no tick in between.
    EXPECT_EQ (bench.roll().notes().size(), 2u);
    EXPECT_EQ (bench.state().selection.primaryId, -1) << "the sketch's selection does not carry over";
    EXPECT_DOUBLE_EQ (bench.roll().originBeat(), 16.0);
    // The roll was given a pointer to the local pattern, which is destroyed before the bench.
    // Switching back first keeps the roll from pointing at a dead sequence.
    bench.roll().setCurrentModel (&bench.sequence(), 0.0);
    EXPECT_TRUE (bench.roll().notes().empty());
}

TEST (PianoRollEditor, APaintBetweenTwoTicksShowsAnEditMadeElsewhere)
{
    RollBench bench;
    // The view is placed before the point is worked out, because a later scroll or zoom would move
    // beat 1.5 to another pixel. That beat lies inside the note added below, which covers 1 to 3.
    bench.showAround (0.0, 64.0);
    const auto at = bench.pointAt (1.5, 64.0);
    const auto empty = bench.render().getPixelAt (at.x, at.y);
    // Another view adds a note and asks for a repaint: no timer tick runs in between.
    bench.sequence().createNote (64, 1.0, 2.0);
    EXPECT_NE (bench.render().getPixelAt (at.x, at.y), empty) << "the new note is drawn";
    // The paint has refreshed the roll's note list as well as the picture, so later reads agree
    // with what is shown.
    EXPECT_EQ (bench.roll().notes().size(), 1u);
}

TEST (PianoRollEditor, ToastShowsInTheHintLineUntilItExpires)
{
    RollBench bench;
    bench.roll().showToast ("Copied 3 notes", 1500);
    EXPECT_EQ (bench.roll().statusLine().text, "Copied 3 notes");
    // The bench's clock is moved by hand: 1400 ms is inside the 1500 ms of the toast, and the next
    // 200 ms bring it to 1600. The text is worked out when asked for, so no tick is needed for it
    // to expire.
    bench.clock().ms += 1400;
    EXPECT_EQ (bench.roll().statusLine().text, "Copied 3 notes");
    bench.clock().ms += 200;
    EXPECT_NE (bench.roll().statusLine().text, "Copied 3 notes");
    EXPECT_EQ (bench.roll().currentToast(), "");
}

TEST (PianoRollEditor, FloatingDialogsAreKeptInsideTheRoll)
{
    RollBench bench ({ 800, 600 });
    juce::Component dialog;
    // This property is what marks a component for the roll to keep inside; the docked one below
    // goes without it.
    dialog.getProperties().set ("rollFloatingDialog", true);
    dialog.setBounds (100, 200, 200, 100);
    bench.roll().addAndMakeVisible (dialog);
    const int header = bench.state().header.headerHeight;

    dialog.setTopLeftPosition (100, 5);
    EXPECT_EQ (dialog.getY(), header) << "dragged above the header";
    dialog.setTopLeftPosition (790, 300);
    // The free area ends at 748. A dialog 200 wide placed at 790 is therefore moved back to 548.
    EXPECT_EQ (dialog.getRight(), 800 - 52) << "dragged off the right edge";
    // At 780 wide the dialog cannot fit into 748, so no position would satisfy both edges.
    dialog.setBounds (-50, 300, 780, 100);
    EXPECT_EQ (dialog.getX(), -50) << "wider than the free area: left alone";

    juce::Component docked;
    docked.setBounds (-20, 0, 50, 50);
    bench.roll().addAndMakeVisible (docked);
    docked.setTopLeftPosition (-30, 0);
    EXPECT_EQ (docked.getX(), -30) << "only the roll's floating dialogs are moved";
    // Both components are locals that the roll does not own, so they are taken out before they are
    // destroyed.
    bench.roll().removeChildComponent (&dialog);
    bench.roll().removeChildComponent (&docked);
}

TEST (PianoRollEditor, StaysUsableWithHostileSizesScalesAndNotes)
{
    struct Case
    {
        const char* name;
        int width, height;
        float scale;
    };
    const Case cases[] = {
        { "zero size", 0, 0, 1.0f },
        { "smaller than the header", 30, 40, 1.0f },
        { "scale 0.5", 900, 500, 0.5f },
        { "scale 4", 900, 500, 4.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RollBench bench ({ c.width, c.height, c.scale });
        auto& sequence = bench.sequence();
        sequence.createNote (0, 0.0, 1.0);
        // A note of zero length, and the one after it with a length that is not a number, still
        // count as notes: the roll lists all three and must draw and scroll around them.
        sequence.createNote (127, 2.0, 0.0);
        sequence.createNote (64, 4.0, std::numeric_limits<double>::quiet_NaN());
        bench.tick (2);
        EXPECT_EQ (bench.roll().notes().size(), 3u);
        bench.roll().restoreView (4.0f, 10.0f, 3.0f, 6.0f);
        // A roll of zero size has no picture to render, but its coordinate conversions below must
        // still give finite numbers, although they have no width or height to divide by.
        if (c.width > 0 && c.height > 0)
        {
            EXPECT_TRUE (bench.render().isValid());
        }
        const auto g = bench.geometry();
        EXPECT_TRUE (std::isfinite (g.xToBeat (10.0f)));
        EXPECT_TRUE (std::isfinite (g.yToPitch (10.0f)));
        EXPECT_TRUE (std::isfinite (bench.roll().beatToX (8.0)));
    }
}

TEST (PianoRollEditor, ScrollExtentFollowsTheContentAndTheBar)
{
    {
        RollBench bench;
        bench.sequence().createNote (60, 96.0, 4.0);
        bench.tick();
        // The note ends at 100, and a view of 32 beats after it gives 132.
        EXPECT_GE (bench.roll().scrollEndBeat(), 132.0f);
    }
    {
        RollBench bench;
        auto& s = bench.state();
        // A bar of 1/16 lasts a quarter of a beat. The note ends at 70, beyond the 68 that four
        // beats past a view of 64 would give, so the content decides the extent here and not the
        // view.
        s.time.numerator = 1;
        s.time.denominator = 16;
        bench.sequence().createNote (60, 69.0, 1.0);
        bench.tick();
        // These values are written after the tick, so the extents are read from exactly this view.
        s.view.contentBeats = 64;
        s.view.zoomX = 1.0f;
        s.view.scrollX = 0.0f;
        EXPECT_EQ (bench.roll().songEndBeat(), 72);
        EXPECT_FLOAT_EQ (bench.roll().scrollEndBeat(), 74.0f);
    }
}

TEST (PianoRollEditor, SteppingStopsAtTheExtentsAndWhileFollowingPlayback)
{
    RollBench bench;
    auto& roll = bench.roll();
    auto& view = bench.state().view;
    const float visible = (float) view.contentBeats / view.zoomX;

    // The extent reaches four beats past the view's right edge, up to 1024 bars.
    roll.scrollByBeats (4.0f);
    EXPECT_FLOAT_EQ (view.scrollX, 4.0f);
    // 1100 steps of 4 beats make 4400, more than the 4096 beats that 1024 bars of four hold, so
    // the loop is sure to run into the limit. With 32 beats visible, the scroll stops at 4064.
    for (int i = 0; i < 1100; ++i)
        roll.scrollByBeats (4.0f);
    EXPECT_FLOAT_EQ (roll.scrollEndBeat(), 4096.0f);
    EXPECT_FLOAT_EQ (view.scrollX, 4096.0f - visible);
    for (int i = 0; i < 1100; ++i)
        roll.scrollByBeats (-4.0f);
    // The left limit depends on the user's preference, so the test reads it and does not assume
    // either setting.
    const float before = glimmerkey::prefs::Preferences::instance().viewBeforeBarOne ? -0.25f * visible : 0.0f;
    EXPECT_FLOAT_EQ (view.scrollX, before);

    // A quarter of the visible rows may show past either end. With 25 rows visible, the row scroll
    // runs from -6.25 to 109.25.
    const float rows = 128.0f / view.zoomY;
    for (int i = 0; i < 100; ++i)
        roll.scrollRowsBy (1.0f);
    EXPECT_FLOAT_EQ (view.scrollY, 128.0f - rows + 0.25f * rows);
    for (int i = 0; i < 100; ++i)
        roll.scrollRowsBy (-1.0f);
    EXPECT_FLOAT_EQ (view.scrollY, -0.25f * rows);

    // While the roll follows playback, manual steps in both directions are ignored, so the view
    // stays where the loops above left it.
    roll.followMode = 1;
    roll.setPlaying (true);
    roll.scrollByBeats (8.0f);
    roll.scrollRowsBy (3.0f);
    EXPECT_FLOAT_EQ (view.scrollX, before);
    EXPECT_FLOAT_EQ (view.scrollY, -0.25f * rows);
    roll.setPlaying (false);
}

// Destroying the editor with sessions open must act like a cancel for the notes and groove those
// sessions previewed, while leaving other edits to the sequence alone.
TEST (PianoRollEditor, ClosingWithQuantizeOrGrooveOpenPutsTheNotesAndGrooveBack)
{
    namespace kinds = glimmerkey::pianoroll::noteEditSessions;
    // The sequence is declared outside the block because the editor holds a pointer to it and puts
    // the notes back during its destruction.
    glimmerkey::model::NoteSequence sequence;
    const int id = sequence.createNote (60, 1.0, 1.0);
    const int removed = sequence.createNote (62, 2.0, 1.0);
    int added = -1;
    {
        PianoRollEditor roll (&sequence);
        // Just the first note is selected, so the quantize session has that one note to put back.
        roll.state.selection.notes = { id };
        auto* quantize = kinds::openQuantize (roll.editSessions(), roll.context());
        ASSERT_NE (quantize, nullptr);
        ASSERT_NE (glimmerkey::test::sessions::openGrooveAsThePillDoes (roll.editSessions(), roll.context()), nullptr);
        glimmerkey::engines::GrooveSettings preview;
        preview.enabled = true;
        preview.amount = 1.0f;
        preview.swing = 0.4f;
        glimmerkey::pianoroll::grooveLink::setGroove (roll.context(), preview); // the dialogs' live previews
        // The preview has to reach the sequence itself; otherwise finding the groove inactive
        // after the close would prove nothing.
        ASSERT_TRUE (sequence.groove().active);
        roll.editSessions().preview (*quantize, [] (std::vector<glimmerkey::model::NoteData> notes) {
            for (auto& n : notes)
            {
                n.noteNumber = 64;
                n.startBeat = 3.0;
            }
            return notes;
        }, true);
        // Confirms that the sequence holds the previewed pitch before the close, so the 60 found
        // later is a real restore.
        ASSERT_EQ (sequence.findNote (id)->noteNumber, 64);
        // Edits made elsewhere meanwhile (a take recorded, a note deleted) are not undone.
        added = sequence.createNote (70, 0.0, 1.0);
        sequence.removeNote (removed);
    }
    const auto notes = sequence.copyNotes();
    // Two notes remain: the restored one and the one added meanwhile. Writing back the whole
    // sequence as it was on opening would bring the deleted note back and lose the added one.
    ASSERT_EQ (notes.size(), 2u);
    const auto moved = sequence.findNote (id);
    ASSERT_TRUE (moved.has_value());
    EXPECT_EQ (moved->noteNumber, 60);
    EXPECT_DOUBLE_EQ (moved->startBeat, 1.0);
    EXPECT_TRUE (sequence.findNote (added).has_value());
    EXPECT_FALSE (sequence.findNote (removed).has_value());
    EXPECT_FALSE (sequence.groove().active) << "the groove the sequence plays is put back too";

    // A cancel puts the groove of the moment the dialog opened back and closes the session.
    PianoRollEditor roll (&sequence);
    auto* groove = glimmerkey::test::sessions::openGrooveAsThePillDoes (roll.editSessions(), roll.context());
    ASSERT_NE (groove, nullptr);
    // The swing is changed directly in the state, as an open dialog's edit would leave it. Cancel
    // returns to the value of the moment of opening, which is 0.
    roll.state.groove.current.swing = 0.4f;
    roll.editSessions().cancel (*groove);
    EXPECT_FLOAT_EQ (roll.state.groove.current.swing, 0.0f);
    EXPECT_EQ (roll.editSessions().openCount(), 0u);
}

TEST (PianoRollEditor, HoldingAltOrCtrlShowsTheSnapPillsOffUntilReleased)
{
    RollBench bench { { 1200, 700 } };
    bench.state().grid.timeSnap = true;
    bench.state().grid.pitchSnap = true;
    constexpr int timeSnapPill = 1, pitchSnapPill = 2;
    // The strip is right-aligned: a pill that grows moves the others, so each look renders first
    // and then reads where the layout put the pill.
    auto look = [&bench]
    {
        struct Look
        {
            juce::Image image;
            juce::Rectangle<float> time, pitch;
        } l;
        l.image = bench.render();
        l.time = bench.roll().surface().layout().boundsOf ("modePill", timeSnapPill);
        l.pitch = bench.roll().surface().layout().boundsOf ("modePill", pitchSnapPill);
        return l;
    };
    auto samePixels = [] (const juce::Image& a, const juce::Image& b)
    {
        // Images of different size count as different, so the loops below can use one size for
        // both.
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    // Labels come from kept pictures from the second paint on, which rounds their ink a level
    // differently from a first, direct paint: the look compared is the steady one.
    bench.render();
    bench.render();
    const auto before = look();
    ASSERT_FALSE (before.time.isEmpty());
    ASSERT_FALSE (before.pitch.isEmpty());

    // The handler is called directly with the modifier state, so the test needs no real keyboard
    // or focus.
    bench.roll().modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::altModifier));
    const auto alt = look();
    EXPECT_GT (alt.time.getWidth(), before.time.getWidth()) << "Alt: the time pill reads Time Snap OFF";
    // The widths are compared and not the positions, because the wider time pill may shift its
    // neighbour in the right-aligned strip.
    EXPECT_EQ (alt.pitch.getWidth(), before.pitch.getWidth());

    bench.roll().modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    const auto ctrl = look();
    // This call carries Ctrl without Alt, so the time pill must go back to its normal width in the
    // same step.
    EXPECT_EQ (ctrl.time.getWidth(), before.time.getWidth());
    EXPECT_GT (ctrl.pitch.getWidth(), before.pitch.getWidth()) << "Ctrl: the pitch pill reads Pitch Snap OFF";

    bench.roll().modifierKeysChanged (juce::ModifierKeys());
    const auto after = look();
    // With both pills at normal width the layout must match completely, so position and size are
    // compared here.
    EXPECT_EQ (after.time, before.time);
    EXPECT_TRUE (samePixels (after.image, before.image)) << "released: the roll looks as before";
}
