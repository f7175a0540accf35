// The repeat span over the selection: its Duplicate button places copies after the span (a click
// one, a drag right more) or before it (a drag left, as many as fit after beat 0), its handles set
// a gap or an overlap between copies, and each placement is one undo step that leaves the copies
// of the last pass selected so the next click goes on from there.
#include "model/NoteSequence.h"
#include "pianoroll/commands/RepeatSpanControl.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/paint/RepeatSpan.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace repeatspan = glimmerkey::pianoroll::repeatspan;

namespace repeatspantest
{
// Holds a roll with its two notes and turns places on the span into pixels. Nothing about the span
// is cached: each helper asks view() again, so a point taken before a placement or a handle drag
// no longer fits the span after it.
struct SpanRoll
{
    RollBench bench { RollBench::Options { 1400, 600 } };
    std::vector<int> ids;

    /** Two notes from beat `start` to start + 2, selected with Ctrl+A: the Pencil shows them as a
        box of whole notes, which carries the span. */
    explicit SpanRoll (double start = 4.0)
    {
        // Clamped because a start of 0.0 would otherwise ask for a view around beat -1.
        bench.showAround (std::max (0.0, start - 1.0), 61);
        ids = { bench.addNote (60, start, 1.0), bench.addNote (62, start + 1.0, 1.0) };
        // Has to follow the two adds, so that the undoDepth() the tests read counts only what the
        // span's gestures did.
        bench.sequence().clearHistory();
        bench.typeKey ("Ctrl+A");
        EXPECT_TRUE (bench.state().selection.wholeNoteSelection);
        EXPECT_EQ (bench.state().selection.primaryId, ids[0]);
        bench.render();
    }
    pr::RepeatSpanView view()
    {
        return pr::repeatSpanView (bench.state(), bench.geometry(), bench.roll().context().model.notes(),
                                   bench.roll().surface().layout().grid);
    }
    juce::Point<int> button() { return view().duplicateButton.getCentre().toInt(); }
    juce::Point<int> endHandle() { return view().rightHandle.getCentre().toInt(); }
    // Sorted, so the comparisons don't depend on the order in which the sequence stores originals
    // and copies. The doubles are compared exactly, which suits whole beats.
    std::vector<double> starts()
    {
        std::vector<double> out;
        for (const auto& n : bench.sequence().copyNotes())
            out.push_back (n.startBeat);
        std::sort (out.begin(), out.end());
        return out;
    }
    // A distance, not a position: it leaves out the scroll offset, so it can be added to a pixel
    // point, whereas beatToX gives the place of a beat.
    float beatsToPx (double beats) { return (float) beats * bench.geometry().pixelsPerBeat(); }
};

// The span runs from beat 4 to 6, so the copy lands two beats on, at 6 and 7. The copies then
// carry the span from 6 to 8, and the second click adds 8 and 9.
TEST (RepeatSpan, ClickingDuplicatePlacesOneCopyAfterTheSpanAndGoesOnFromIt)
{
    SpanRoll roll;
    ASSERT_TRUE (roll.view().shown);
    // partAt answers 3 over the Duplicate button and 2 over the end handle.
    EXPECT_EQ (repeatspan::partAt (roll.bench.roll().context(), (float) roll.button().x, (float) roll.button().y), 3);
    roll.bench.pressAt (roll.button());
    roll.bench.release();
    EXPECT_EQ (roll.starts(), (std::vector<double> { 4.0, 5.0, 6.0, 7.0 }));
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    const auto& selection = roll.bench.state().selection;
    EXPECT_EQ (selection.notes.size(), 2u);
    // The copies' ids aren't known here, so they are recognised by exclusion: two notes are
    // selected and neither is an original.
    for (int id : roll.ids)
        EXPECT_FALSE (selection.notes.contains (id));

    // The span now lies over the copies, so the button's point must be worked out again; the first
    // one is out of date.
    roll.bench.render();
    roll.bench.pressAt (roll.button());
    roll.bench.release();
    EXPECT_EQ (roll.starts(), (std::vector<double> { 4.0, 5.0, 6.0, 7.0, 8.0, 9.0 }));
    EXPECT_EQ (roll.bench.undoDepth(), 2);
    roll.bench.typeKey ("Ctrl+Z");
    roll.bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (roll.starts(), (std::vector<double> { 4.0, 5.0 }));
}

TEST (RepeatSpan, DraggingTheButtonPlacesCopiesAfterOrBefore)
{
    struct Case
    {
        const char* name;
        // Counted in span lengths of two beats, negative to the left. For -5.0 the pointer asks
        // for five copies, but from beat 4 only 4 / 2 = 2 fit, starting at 2 and 0. For 0.2 the
        // drag is 0.4 beats, too little for a copy.
        double unitsDragged;
        const char* hint;
        std::vector<double> starts;
    };
    const Case cases[] = {
        { "three after", 3.0, "Release: 3 copies", { 4, 5, 6, 7, 8, 9, 10, 11 } },
        { "one before", -1.0, "Release: 1 copy before", { 2, 3, 4, 5 } },
        { "no more before than fit after beat 0", -5.0, "Release: 2 copies before", { 0, 1, 2, 3, 4, 5 } },
        { "back to the press: none", 0.2, "Drag right: copies after  |  Drag left: copies before  |  Back here: none", { 4, 5 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SpanRoll roll;
        const auto from = roll.button();
        roll.bench.pressAt (from);
        roll.bench.dragToPoint (from + juce::Point<int> ((int) std::lround (roll.beatsToPx (2.0 * c.unitsDragged)), 0));
        // Read while the button is still held, since the release empties the hint.
        EXPECT_EQ (roll.bench.state().hover.gestureHint, c.hint);
        roll.bench.release();
        EXPECT_EQ (roll.starts(), c.starts);
        // More than the two original starts means copies were placed. However many there are, they
        // make one step, and a drag back to the press leaves none.
        EXPECT_EQ (roll.bench.undoDepth(), c.starts.size() > 2 ? 1 : 0);
        EXPECT_TRUE (roll.bench.state().hover.gestureHint.isEmpty());
    }
}

TEST (RepeatSpan, NoRoomBeforeBeatZeroSaysSo)
{
    SpanRoll roll (0.0);
    EXPECT_EQ (repeatspan::copiesBefore (roll.bench.roll().context()), 0);
    const auto from = roll.button();
    roll.bench.pressAt (from);
    roll.bench.dragToPoint (from - juce::Point<int> ((int) roll.beatsToPx (3.0), 0));
    EXPECT_EQ (roll.bench.state().hover.gestureHint, "No room before the song start  |  Drag right for copies after");
    roll.bench.release();
    EXPECT_EQ (roll.starts(), (std::vector<double> { 0.0, 1.0 }));
    EXPECT_EQ (roll.bench.undoDepth(), 0);
}

// The end moves from beat 6 to 7, making the span three beats long while the notes fill two.
// Copies step by the span, so they land at 4 + 3 = 7 and 5 + 3 = 8, with a beat of silence between
// 6 and 7.
TEST (RepeatSpan, TheEndHandleSetsAGapBetweenCopies)
{
    SpanRoll roll;
    const auto handle = roll.endHandle();
    EXPECT_EQ (repeatspan::partAt (roll.bench.roll().context(), (float) handle.x, (float) handle.y), 2);
    roll.bench.pressAt (handle);
    roll.bench.dragToPoint ({ (int) std::lround (roll.bench.geometry().beatToX (7.0)), handle.y });
    EXPECT_EQ (roll.bench.state().hover.gestureHint, "Repeat span: 3 beats");
    roll.bench.release();
    EXPECT_EQ (roll.bench.undoDepth(), 0) << "the span is no edit of the notes";
    roll.bench.render();
    roll.bench.pressAt (roll.button());
    roll.bench.release();
    EXPECT_EQ (roll.starts(), (std::vector<double> { 4.0, 5.0, 7.0, 8.0 }));

    // The start handle cannot pass the end less a grid step.
    SpanRoll other;
    const auto start = other.view().leftHandle.getCentre().toInt();
    other.bench.pressAt (start);
    // Beat 9 is past the end at 6, so an unchecked start would give a length of -3. The length is
    // checked before the release, so the limit must hold during the drag itself.
    other.bench.dragToPoint ({ (int) std::lround (other.bench.geometry().beatToX (9.0)), start.y });
    const auto& span = other.bench.state().repeatSpan;
    EXPECT_GT (span.end - span.start, 0.0);
    EXPECT_LE (span.end - span.start, 1.0);
    other.bench.release();
}

TEST (RepeatSpan, ThePencilsBoxCarriesTheSpanExceptWhileItsNotesMove)
{
    SpanRoll roll;
    ASSERT_TRUE (roll.view().shown);
    roll.bench.pressOnNote (4.5, 60);
    roll.bench.dragNoteBodyTo (63);
    EXPECT_FALSE (roll.view().shown) << "hidden while the notes move";
    roll.bench.release();
    EXPECT_EQ (roll.bench.sequence().findNote (roll.ids[0])->noteNumber, 63);
    EXPECT_TRUE (roll.view().shown) << "back once they are placed";

    // A plain Pencil click selects a note to edit, not a block to repeat; the Select tool's does.
    roll.bench.typeKey ("Ctrl+Shift+A");
    // Both selected notes went up three rows in the drag, so the second, added on row 62, is now
    // pressed on row 65.
    roll.bench.pressOnNote (5.5, 65);
    roll.bench.release();
    ASSERT_TRUE (roll.bench.state().selection.isSelected (roll.ids[1]));
    EXPECT_FALSE (roll.bench.state().selection.wholeNoteSelection);
    EXPECT_FALSE (roll.view().shown);
    // Only the tool changes here; wholeNoteSelection stays false. Whether the span shows therefore
    // depends on the tool and the selection together.
    roll.bench.state().tool.tool = pr::toolSelect;
    EXPECT_TRUE (roll.view().shown);
}

// 0.125 needs three decimals kept, and whole numbers show none. 1.0000000001 must also take the
// singular, so choosing it by an exact comparison with 1.0 would give "1 beats".
TEST (RepeatSpan, LengthHintReadsLikeANumber)
{
    const std::pair<double, const char*> cases[] = {
        { 1.0, "Repeat span: 1 beat" },          { 1.5, "Repeat span: 1.5 beats" },
        { 0.125, "Repeat span: 0.125 beats" },   { 2.0, "Repeat span: 2 beats" },
        { 1.0000000001, "Repeat span: 1 beat" }, { 2.25, "Repeat span: 2.25 beats" },
    };
    for (const auto& [beats, text] : cases)
        EXPECT_EQ (repeatspan::lengthHint (beats), text) << beats;
}

TEST (RepeatSpan, CopyWithoutNotesOrCountChangesNothing)
{
    SpanRoll roll;
    const auto& context = roll.bench.roll().context();
    EXPECT_FALSE (repeatspan::copy (context, 0));
    // An id that no note has. The selection still holds both notes, so this also shows that copy
    // goes by the span's ids. Neither refused call may leave an empty undo step.
    roll.bench.state().repeatSpan.ids = { 9999 };
    EXPECT_FALSE (repeatspan::copy (context, 3));
    EXPECT_EQ (roll.bench.undoDepth(), 0);
}
} // namespace repeatspantest
