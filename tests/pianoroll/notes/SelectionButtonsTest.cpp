// The selection's LFO and Chop buttons under its box: where they stand, what they say under the
// pointer, and the generators they open on the selection.
#include "dialogs/chop/ChopDialog.h"
#include "dialogs/lfo/LFODialog.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/lfogen/LfoSpanSession.h"
#include "pianoroll/notes/SelectionButtons.h"
#include "pianoroll/support/RollBench.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace selectionbuttons
{
// A roll with two overlapping notes, both selected, ready for its buttons to be asked for. The
// notes must exist before Ctrl+A, which selects what is there, and the tick and the paint come
// last so that they see the finished selection.
struct SelectedRoll
{
    RollBench bench { { 1000, 600 } };
    int a = -1, b = -1;

    SelectedRoll()
    {
        bench.showAround (0.0, 62.0);
        a = bench.addNote (60, 1.0, 2.0);
        b = bench.addNote (64, 2.0, 2.0);
        bench.state().tool.tool = pr::toolSelect;
        bench.typeKey ("Ctrl+A");
        bench.tick();
        bench.paintReport();
    }
    // Asks the roll anew at each call, so the answer follows the selection. A test that needs the
    // old places after a change must keep its own copy.
    pr::selectionButtons::Boxes buttons() { return pr::selectionButtons::shown (bench.roll().context()); }
};

TEST (SelectionButtons, TheyStandUnderTheSelectionAndSayWhatTheyDo)
{
    SelectedRoll r;
    const auto b = r.buttons();
    ASSERT_FALSE (b.lfo.isEmpty());
    ASSERT_FALSE (b.chop.isEmpty());
    // The smallest box around both notes, worked out from the notes alone; the buttons must start
    // below its lower edge.
    const auto box = r.bench.noteBox (r.a).getUnion (r.bench.noteBox (r.b));
    EXPECT_GT (b.lfo.getY(), box.getBottom()) << "under the selection";
    EXPECT_LT (b.lfo.getRight(), b.chop.getX());
    EXPECT_TRUE (r.bench.paintReport().contains ("drawSelectionBoundingBox"));
    const auto shown = r.bench.render();
    glimmerkey::test::writeReviewPicture (shown, "selection-buttons.png");

    const struct
    {
        juce::Rectangle<float> button;
        const char* hint;
    } cases[] = { { b.lfo, "LFO  |  Add an LFO to this selection" }, { b.chop, "Chop  |  Slice this selection" } };
    for (const auto& c : cases)
    {
        // The hint doubles as the trace's name, so a failure tells which button was under the
        // pointer.
        SCOPED_TRACE (c.hint);
        r.bench.moveToPoint (c.button.getCentre().roundToInt());
        EXPECT_EQ (r.bench.state().hover.controlHint, c.hint);
        EXPECT_EQ (r.bench.roll().getMouseCursor(), pr::rollcursors::forStandard (r.bench.roll().context(), juce::MouseCursor::PointingHandCursor));
    }
    glimmerkey::test::writeReviewPicture (r.bench.render(), "selection-buttons-chop-hovered.png");

    // Nothing selected: no buttons, and where they stood the grid shows again.
    r.bench.state().selection.clear();
    // The copy in b still holds the old places, which the comparison of pictures below needs.
    EXPECT_TRUE (r.buttons().lfo.isEmpty());
    // The pointer still rests where the Chop button was; it leaves first so that no hover is
    // painted into the second picture.
    r.bench.leave();
    const auto gone = r.bench.render();
    int changed = 0;
    // Compares one row of pixels through the middle of each button, two pixels in from either
    // side, with the picture taken before any hover.
    for (const auto& button : { b.lfo, b.chop })
        for (int x = (int) button.getX() + 2; x < (int) button.getRight() - 2; ++x)
            changed += shown.getPixelAt (x, (int) button.getCentreY()) != gone.getPixelAt (x, (int) button.getCentreY()) ? 1 : 0;
    EXPECT_GT (changed, 20) << "the buttons are drawn";
}

TEST (SelectionButtons, TheyOpenTheirGeneratorsOnTheSelection)
{
    SelectedRoll r;
    // Both generators are looked up in the same sessions object, each by its own openDialog, which
    // gives null when none is open.
    auto& sessions = r.bench.roll().editSessions();
    r.bench.pressAt (r.buttons().lfo.getCentre().roundToInt());
    r.bench.release();
    auto* lfo = pr::lfoSpanSession::openDialog (sessions);
    ASSERT_NE (lfo, nullptr);
    lfo->onCancel();
    // The first dialog's closing may leave posted messages; they run before the second button is
    // pressed.
    glimmerkey::test::runPostedMessages();

    // Selects both notes again, so the Chop button has a selection to stand under whatever the
    // first dialog left.
    r.bench.typeKey ("Ctrl+A");
    r.bench.pressAt (r.buttons().chop.getCentre().roundToInt());
    r.bench.release();
    auto* chop = pr::chopSession::openDialog (sessions);
    ASSERT_NE (chop, nullptr);
    chop->onCancel();
    glimmerkey::test::runPostedMessages();
    // Opening and cancelling both generators must leave nothing to undo; a preview that stayed
    // behind as an edit would count here.
    EXPECT_EQ (r.bench.undoDepth(), 0);
}
} // namespace selectionbuttons
