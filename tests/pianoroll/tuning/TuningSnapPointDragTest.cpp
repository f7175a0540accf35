// A pitch point dragged with the mouse lands on the snap tuning inside the drag's own undo step;
// a handle drag moves no point value and snaps nothing; the selected points moved as a group are
// snapped together. Then the two settings panels reached from the roll's command rows.
#include "TuningSnapFixture.h"

#include "pianoroll/core/KeyboardNotePlayer.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/panels/KeyboardMidiDialog.h"
#include "pianoroll/panels/KeyboardMidiPanel.h"
#include "pianoroll/tuning/ScaleHighlightPanel.h"

#include <cmath>
#include <vector>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
using glimmerkey::test::TuningSnapRoll;

namespace
{
const juce::ModifierKeys ctrlLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys plainLeft (juce::ModifierKeys::leftButtonModifier);

model::PitchPoint snapDragPitchPoint (double time, double pitch, double inX = 0, double inY = 0, double outX = 0, double outY = 0)
{
    model::PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    p.handleInX = inX;
    p.handleInY = inY;
    p.handleOutX = outX;
    p.handleOutY = outY;
    return p;
}

/** One note (key 60, beats 4..6) with a curve, on a roll zoomed so a drag is precise. */
class TuningSnapPointDrag : public TuningSnapRoll
{
protected:
    explicit TuningSnapPointDrag (RollBench::Options options = { 1000, 700 }) : TuningSnapRoll (options) {}
    int id = -1;

    void curve (std::vector<model::PitchPoint> points)
    {
        bench.showAround (3.0, 60.0);
        bench.state().grid.gridSetting = 4; // eighths
        id = bench.addNote (60, 4.0, 2.0);
        bench.sequence().setPitchPoints (id, points);
        bench.tick();
    }
    double pitchOf (int index) { return bench.note (id)->pitchPoints.at ((size_t) index).pitch; }
    juce::Point<int> pointOnScreen (int index)
    {
        const auto n = *bench.note (id);
        const auto& p = n.pitchPoints.at ((size_t) index);
        return bench.pointAt (n.startBeat + p.time * n.lengthBeats, n.noteNumber + p.pitch);
    }
};
} // namespace

// The middle point dragged to an off-grid pitch (Ctrl frees it from the pitch grid) ends on the
// tuning's nearest step; one undo takes back the drag and its snap together.
TEST_F (TuningSnapPointDrag, ADraggedPointLandsOnTheTuningInOneUndoStep)
{
    struct Case
    {
        const char* tuning;
        int divisions;
        double toPitch, expected;
    };
    const double step31 = 12.0 / 31;
    for (const Case& c : { Case { "12-EDO", 12, 62.4, 2.0 }, Case { "31-EDO", 31, 62.3, 6 * step31 } })
    {
        SCOPED_TRACE (c.tuning);
        bench.sequence().rewriteAllNotes ([] (model::NoteSequence::NoteList& list) { list.clear(); });
        chooseTuning (c.tuning, c.divisions);
        curve ({ snapDragPitchPoint (0, 0), snapDragPitchPoint (0.5, 0), snapDragPitchPoint (1, 0) });
        const int depth = bench.undoDepth();

        bench.pressAt (pointOnScreen (1), ctrlLeft);
        bench.dragTo (5.0, c.toPitch, ctrlLeft);
        bench.release();
        EXPECT_NEAR (pitchOf (1), c.expected, 1e-6);
        EXPECT_NEAR (pitchOf (0), 0.0, 1e-9); // the points not dragged stay
        EXPECT_EQ (bench.undoDepth(), depth + 1);

        bench.typeKey ("Ctrl+Z");
        EXPECT_NEAR (pitchOf (1), 0.0, 1e-9);
    }
}

// While the drag runs, not only at its release: the curve shows the tuning's step and the
// audition sounds it (a whole key under 12-EDO: the bend is centred).
class TuningSnapPointDragHeard : public TuningSnapPointDrag
{
protected:
    TuningSnapPointDragHeard() : TuningSnapPointDrag (RollBench::Options { 1000, 700, 1.0f, true }) {}
};

TEST_F (TuningSnapPointDragHeard, ThePointIsOnTheTuningAtEveryStepOfTheDragAndSoIsWhatSounds)
{
    const double step31 = 12.0 / 31;
    struct Case
    {
        const char* tuning;
        int divisions;
        double toPitch, expected;
    };
    for (const Case& c : { Case { "12-EDO", 12, 62.4, 2.0 }, Case { "31-EDO", 31, 62.3, 6 * step31 } })
    {
        SCOPED_TRACE (c.tuning);
        bench.sequence().rewriteAllNotes ([] (model::NoteSequence::NoteList& list) { list.clear(); });
        chooseTuning (c.tuning, c.divisions);
        curve ({ snapDragPitchPoint (0, 0), snapDragPitchPoint (0.5, 0), snapDragPitchPoint (1, 0) });
        bench.pressAt (pointOnScreen (1), ctrlLeft);
        bench.postedMidi();
        bench.dragTo (5.0, c.toPitch, ctrlLeft);
        EXPECT_NEAR (pitchOf (1), c.expected, 1e-6) << "before the release";
        int lastBend = -1, key = -1;
        for (const auto& m : bench.postedMidi())
            if (m.getChannel() == 16 && m.isPitchWheel())
                lastBend = m.getPitchWheelValue();
            else if (m.getChannel() == 16 && m.isNoteOn())
                key = m.getNoteNumber();
        ASSERT_GE (lastBend, 0);
        if (c.divisions == 12)
        {
            EXPECT_EQ (key, 62);
            EXPECT_EQ (lastBend, 8192) << "the tuning's whole key sounds, not the pointer's 62.4";
        }
        bench.release();
        EXPECT_NEAR (pitchOf (1), c.expected, 1e-6);
    }
}

// With snap off the same drag keeps the pitch the pointer gave it.
TEST_F (TuningSnapPointDrag, WithSnapOffTheDraggedPointKeepsItsPitch)
{
    chooseTuning ("12-EDO");
    bench.state().grid.tuningSnap = false;
    curve ({ snapDragPitchPoint (0, 0), snapDragPitchPoint (0.5, 0), snapDragPitchPoint (1, 0) });
    bench.pressAt (pointOnScreen (1), ctrlLeft);
    bench.dragTo (5.0, 62.4, ctrlLeft);
    bench.release();
    EXPECT_GT (std::abs (pitchOf (1) - 2.0), 0.1);
}

// A press on a point without travel is no drag: an off-grid point stays where it is.
TEST_F (TuningSnapPointDrag, APressWithoutTravelSnapsNothing)
{
    chooseTuning ("12-EDO");
    curve ({ snapDragPitchPoint (0, 0), snapDragPitchPoint (0.5, 0.4), snapDragPitchPoint (1, 0) });
    const int depth = bench.undoDepth();
    bench.pressAt (pointOnScreen (1));
    bench.release();
    EXPECT_NEAR (pitchOf (1), 0.4, 1e-9);
    EXPECT_EQ (bench.undoDepth(), depth);
}

// Dragging a point's handle changes its shape, not its value: an off-grid point stays off-grid.
TEST_F (TuningSnapPointDrag, AHandleDragSnapsNothing)
{
    chooseTuning ("12-EDO");
    curve ({ snapDragPitchPoint (0, 0), snapDragPitchPoint (0.5, 0.4, -0.1, -1.0, 0.1, 1.0), snapDragPitchPoint (1, 0) });
    bench.state().selection.points.insert (id, 1);
    bench.tick();
    const auto g = bench.geometry();
    const auto p = pointOnScreen (1);
    const juce::Point<int> handle { p.x + (int) std::lround (g.pixelsPerBeat() * 2.0 * 0.1), p.y - (int) std::lround (g.rowHeight()) };
    bench.pressAt (handle);
    bench.dragToPoint (handle + juce::Point<int> { 0, -(int) std::lround (g.rowHeight()) });
    bench.release();
    const auto q = bench.note (id)->pitchPoints.at (1);
    EXPECT_NEAR (q.handleOutY, 2.0, 0.05); // the handle did move
    EXPECT_NEAR (q.pitch, 0.4, 1e-9);
}

// Two selected points: dragged together from their selected segment both are snapped; pressed on
// one of them, only that one moves and only that one is snapped.
TEST_F (TuningSnapPointDrag, TwoSelectedPointsMovedTogetherAreBothSnapped)
{
    struct Case
    {
        const char* what;
        bool fromSegment;
        double second;
    };
    for (const Case& c : { Case { "from the segment", true, 2.0 }, Case { "from the point", false, 0.3 } })
    {
        SCOPED_TRACE (c.what);
        bench.sequence().rewriteAllNotes ([] (model::NoteSequence::NoteList& list) { list.clear(); });
        chooseTuning ("12-EDO");
        curve ({ snapDragPitchPoint (0, 0), snapDragPitchPoint (0.5, 0.2), snapDragPitchPoint (1, 0.3) });
        auto& selection = bench.state().selection;
        selection.clearPoints();
        selection.segments.clear();
        selection.points.insert (id, 1);
        selection.points.insert (id, 2);
        selection.segments.insert (id, 1);
        selection.primaryId = id;
        bench.tick();
        const int depth = bench.undoDepth();

        // The segment between points 1 and 2 is straight: at beat 5.5 it passes 60.25.
        const auto from = c.fromSegment ? bench.pointAt (5.5, 60.25) : pointOnScreen (1);
        bench.pressAt (from, ctrlLeft);
        bench.dragToPoint (from + juce::Point<int> { 0, -(int) std::lround (2.0 * bench.geometry().rowHeight()) }, ctrlLeft);
        bench.release();
        EXPECT_NEAR (pitchOf (1), 2.0, 1e-6);
        EXPECT_NEAR (pitchOf (2), c.second, c.fromSegment ? 1e-6 : 1e-9);
        EXPECT_NEAR (pitchOf (0), 0.0, 1e-9);
        EXPECT_EQ (bench.undoDepth(), depth + 1);
    }
}

// The two settings panels open from the roll's command rows, which the roll's menus list.
TEST_F (TuningSnapPointDrag, TheSettingsPanelsOpenFromTheirCommandRows)
{
    auto& commands = bench.roll().registries().commands;
    juce::PopupMenu menu;
    commands.addMenuItem (menu, ctx(), "computerKeyboard");
    commands.addMenuItem (menu, ctx(), "scaleHighlight");
    std::vector<juce::String> texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.push_back (it.getItem().text);
    ASSERT_EQ (texts.size(), 2u);
    EXPECT_EQ (texts[0], "Computer Keyboard");
    EXPECT_EQ (texts[1], "Scale Highlight");

    EXPECT_TRUE (commands.perform (ctx(), "computerKeyboard"));
    auto* keyboard = pianoroll::keyboardmidipanel::openPanel (ctx());
    ASSERT_NE (keyboard, nullptr);
    EXPECT_TRUE (keyboard->isVisible());
    EXPECT_EQ (keyboard->getParentComponent(), &bench.roll());

    EXPECT_TRUE (commands.perform (ctx(), "scaleHighlight"));
    EXPECT_TRUE (pianoroll::scalehighlight::isOpen (ctx()));
    ASSERT_NE (folder().scaleDialog, nullptr);
    EXPECT_TRUE (folder().scaleDialog->isVisible());
    EXPECT_EQ (folder().scaleDialog->getParentComponent(), &bench.roll());
}

namespace
{
bool zHeld = false;

/** A roll that sounds computer keys, and a Z key the test holds and lets go. */
class KeyboardPanelWithProcessor : public TuningSnapRoll
{
protected:
    KeyboardPanelWithProcessor() : TuningSnapRoll (RollBench::Options { 1000, 700, 1.0f, true })
    {
        zHeld = false;
        pianoroll::keyboardnotes::keyIsDown = [] (int keyCode) {
            return zHeld && juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) keyCode) == 'Z';
        };
    }
    ~KeyboardPanelWithProcessor() override { pianoroll::keyboardnotes::keyIsDown = saved; }

    pianoroll::keyboardnotes::KeyStateFn saved = pianoroll::keyboardnotes::keyIsDown;
};
} // namespace

// A computer key held while the panel is open shows lit on the next tick, and goes dark when it
// is let go, without touching the panel's switch or octave.
TEST_F (KeyboardPanelWithProcessor, TheOpenPanelFollowsTheHeldKeys)
{
    bench.roll().registries().commands.perform (ctx(), "computerKeyboard");
    auto* panel = pianoroll::keyboardmidipanel::openPanel (ctx());
    ASSERT_NE (panel, nullptr);
    panel->onToggle (true);
    ASSERT_NE (panel->heldKeys, nullptr);

    zHeld = true;
    EXPECT_TRUE (bench.typeKey ("Z"));
    bench.tick();
    EXPECT_EQ (panel->heldKeys->count ('Z'), 1u);

    zHeld = false;
    bench.tick();
    EXPECT_TRUE (panel->heldKeys->empty());
}
