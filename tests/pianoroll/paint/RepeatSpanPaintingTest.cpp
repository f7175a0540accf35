/*
 * Checks the repeat span, the stretch of beats over the selected notes with its two handles and
 * duplicate button, from computed view to painted pixels and stored state. The tests write the
 * roll state directly instead of sending mouse events, then call one span function or render a
 * frame and read back the bench's report and pixels. The stored ends, note ids and selection start
 * in state.repeatSpan carry a span from one call to the next, so what is set there beforehand
 * decides the result. The span functions read bench.sync.notes() rather than the sequence, which
 * is why edits to notes are followed by syncNotes().
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/curves/PointDragGesture.h"
#include "pianoroll/gestures/ViewDragGesture.h"
#include "pianoroll/notes/BoxSelectGesture.h"
#include "pianoroll/notes/NoteMoveGesture.h"
#include "pianoroll/notes/NoteResizeGesture.h"
#include "pianoroll/notes/PointBoxGesture.h"
#include "pianoroll/notes/SelectionMoveGesture.h"
#include "pianoroll/notes/SelectionStretchGesture.h"
#include "pianoroll/paint/RepeatSpan.h"
#include "pianoroll/support/RollPaintBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

TEST (RepeatSpan, TheSpanFollowsItsSelectionAndPlacesItsControls)
{
    RollPaintBench bench;
    bench.scrollTo (0.0, 72.0);
    const int a = bench.addNote (64, 2.0, 1.0);
    const int b = bench.addNote (67, 3.0, 1.0);
    auto& state = bench.state;
    state.tool.tool = pianoroll::toolSelect;
    state.selection.notes.insert (a);
    state.selection.notes.insert (b);
    const auto& grid = bench.layout().grid;

    // Nothing has been stored in the span yet, so its ends come from the notes alone: the earliest
    // start is 2 and the latest end is 3 + 1 = 4.
    auto v = pianoroll::repeatSpanView (state, bench.geometry(), bench.sync.notes(), grid);
    ASSERT_TRUE (v.shown);
    EXPECT_DOUBLE_EQ (v.start, 2.0);
    EXPECT_DOUBLE_EQ (v.end, 4.0);
    const auto geo = bench.geometry();
    EXPECT_FLOAT_EQ (v.leftHandle.getCentreX(), geo.beatToX (2.0));
    EXPECT_FLOAT_EQ (v.rightHandle.getCentreX(), geo.beatToX (4.0));
    EXPECT_FLOAT_EQ (v.duplicateButton.getX(), geo.beatToX (4.0) + 15.0f);

    // A gap added by the right bracket stays when the same selection moves a beat later.
    state.repeatSpan.ids = { a, b };
    // These ends were stored when the selection began at beat 1. It now begins at 2, so both shift
    // by one: 2 becomes 3 and 5 becomes 6, although the last note still ends at 4.
    state.repeatSpan.start = 2.0;
    state.repeatSpan.end = 5.0;
    state.repeatSpan.selectionStart = 1.0;
    v = pianoroll::repeatSpanView (state, geo, bench.sync.notes(), grid);
    EXPECT_DOUBLE_EQ (v.start, 3.0);
    EXPECT_DOUBLE_EQ (v.end, 6.0);

    // A selection at the top of the view keeps its handles 10.5 px inside the grid.
    bench.scrollTo (0.0, 66.0);
    // Geometry and layout are fetched again because geo was taken before the scroll. With 66 as
    // the top pitch, key 67 is no longer fully in view, so the handles need the lower limit.
    v = pianoroll::repeatSpanView (state, bench.geometry(), bench.sync.notes(), bench.layout().grid);
    EXPECT_GE (v.handleY, bench.layout().grid.getY() + 10.5f);
}

TEST (RepeatSpan, HiddenWithoutSelectionForOtherToolsAndFarOutOfView)
{
    struct Case
    {
        const char* name;
        bool select;
        int tool;
        bool wholeNoteBox;
        double scrollBeat;
        bool shown;
    };
    // The two pencil rows differ only in the whole-note flag, which is what lets the pencil show
    // the span. The cut row sets that flag too, proving it does not help other tools, and the last
    // row puts the note 38 beats left of the view.
    const Case cases[] = { { "selected, select tool", true, pianoroll::toolSelect, false, 0.0, true },
                           { "pencil, box of whole notes", true, pianoroll::toolPencil, true, 0.0, true },
                           { "pencil, clicked note", true, pianoroll::toolPencil, false, 0.0, false },
                           { "nothing selected", false, pianoroll::toolSelect, false, 0.0, false },
                           { "cut tool", true, pianoroll::toolCut, true, 0.0, false },
                           { "scrolled far past it", true, pianoroll::toolSelect, false, 40.0, false } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        // A new bench for each row keeps the selection and paint report of one case out of the
        // next.
        RollPaintBench bench;
        bench.scrollTo (k.scrollBeat, 72.0);
        const int id = bench.addNote (64, 2.0, 1.0);
        if (k.select)
            bench.state.selection.notes.insert (id);
        bench.state.selection.wholeNoteSelection = k.wholeNoteBox;
        bench.state.tool.tool = k.tool;
        bench.render();
        EXPECT_EQ (bench.report.contains ("drawRepeatSpan"), k.shown);
    }
}

TEST (RepeatSpan, DraggingTheButtonShowsGhostCopiesAndTheirCount)
{
    RollPaintBench bench;
    // Without the backdrop a pixel's alpha comes from what is drawn over it, so the exact zero
    // checked at the end is possible.
    bench.hideBackdrop();
    bench.scrollTo (0.0, 72.0);
    const int id = bench.addNote (64, 6.0, 1.0);
    bench.state.tool.tool = pianoroll::toolSelect;
    bench.state.selection.notes.insert (id);
    auto& span = bench.state.repeatSpan;
    // The ids match the selection and selectionStart equals the note's start, so the stored ends
    // are used unshifted. Mode 3 is the duplicate button's drag, and a negative copyCount puts the
    // copies before the span.
    span.ids = { id };
    span.start = 6.0;
    span.end = 7.0;
    span.selectionStart = 6.0;
    span.mode = 3;
    span.copyCount = -2;
    const auto image = bench.render();
    ASSERT_TRUE (bench.report.contains ("drawRepeatSpan"));
    const auto geo = bench.geometry();
    const float y = geo.noteRowToY (64) + geo.rowHeight() * 0.5f;
    // Two faint copies before the span (beats 5 and 4), none after it.
    for (double beat : { 4.5, 5.5 })
    {
        // The span is one beat long, so the copies start at 6 - 1 = 5 and 6 - 2 = 4, and the
        // samples hit their middles. At 40 % the alpha would be about 102, which leaves room on
        // both sides for the note's own shading.
        const auto px = RollPaintBench::pixel (image, juce::Point<float> (geo.beatToX (beat), y));
        EXPECT_GT (px.getAlpha(), 40);
        EXPECT_LT (px.getAlpha(), 160) << "at 40 %";
    }
    // Beat 3.5 is the middle of where a third copy would lie, so this catches a count that runs
    // one too far.
    EXPECT_EQ (RollPaintBench::pixel (image, juce::Point<float> (geo.beatToX (3.5), y)).getAlpha(), 0);
}

TEST (RepeatSpan, TheSpanFollowsItsSelectionEndByEndAndSnapsToANewSelection)
{
    RollPaintBench bench;
    const int a = bench.addNote (64, 2.0, 1.0);
    const int b = bench.addNote (67, 3.0, 1.0);
    const int c = bench.addNote (60, 8.0, 2.0);
    bench.sync.syncNotes();
    auto& state = bench.state;
    auto& span = state.repeatSpan;
    state.selection.notes.insert (a);
    state.selection.notes.insert (b);

    // The first sync has no earlier selection to follow and takes the range of a and b as it is.
    pianoroll::syncRepeatSpan (state, bench.sync.notes());
    EXPECT_DOUBLE_EQ (span.start, 2.0);
    EXPECT_DOUBLE_EQ (span.end, 4.0);

    // A bracket added a beat of gap; moving the selection a beat later moves both ends.
    span.end = 5.0;
    // Both notes move, so the range goes from 2..4 to 3..5. Each end gains one beat, and the end
    // set by hand goes from 5 to 6 with its gap intact.
    bench.sequence.moveNote (a, 64, 3.0);
    bench.sequence.moveNote (b, 67, 4.0);
    bench.sync.syncNotes();
    pianoroll::syncRepeatSpan (state, bench.sync.notes());
    EXPECT_DOUBLE_EQ (span.start, 3.0);
    EXPECT_DOUBLE_EQ (span.end, 6.0);

    // Each end follows its own end of the range: a longer last note moves only the end.
    bench.sequence.setNoteLength (b, 2.0);
    // Note b now covers 4 to 6, so the range's end moves from 5 to 6 and the span's end from 6 to
    // 7. The range's start has not changed, so neither does the span's.
    bench.sync.syncNotes();
    pianoroll::syncRepeatSpan (state, bench.sync.notes());
    EXPECT_DOUBLE_EQ (span.start, 3.0);
    EXPECT_DOUBLE_EQ (span.end, 7.0);

    // Other notes selected: the span becomes their range.
    state.selection.notes.clear();
    // Note c covers 8 to 10. The one-beat gap belonged to the old selection and must not carry
    // over, or the end would be 11.
    state.selection.notes.insert (c);
    pianoroll::syncRepeatSpan (state, bench.sync.notes());
    EXPECT_DOUBLE_EQ (span.start, 8.0);
    EXPECT_DOUBLE_EQ (span.end, 10.0);
}

TEST (RepeatSpan, SegmentButtonsNeedTheSelectToolOrThePencilsBoxAndNoEditOfTheNotesUnderWay)
{
    namespace pr = glimmerkey::pianoroll;
    struct Case
    {
        const char* name;
        int tool;
        bool wholeNoteBox;
        // Null means no gesture is running. A set pointer does not hide the buttons by itself: the
        // view pan row has one and still shows them.
        const pr::RollGestureKind* drag;
        int spanPart; ///< the repeat-span part being dragged (0 none)
        bool band, freeTransform, selected;
        bool shown;
    };
    // Several blocking conditions appear with both the select tool and the pencil's box, since
    // either can show the buttons. Dragging a part of the span keeps them visible, but the last
    // two rows show that it does not override the tool rule or free transform.
    const Case cases[] = {
        { "select tool, click selection", pr::toolSelect, false, nullptr, 0, false, false, true, true },
        { "pencil, box of whole notes", pr::toolPencil, true, nullptr, 0, false, false, true, true },
        { "pencil, click selection", pr::toolPencil, false, nullptr, 0, false, false, true, false },
        { "point tool, even with the box", pr::toolPoint, true, nullptr, 0, false, false, true, false },
        { "stamp tool", pr::toolStamp, true, nullptr, 0, false, false, true, false },
        { "nothing selected", pr::toolSelect, false, nullptr, 0, false, false, false, false },
        { "free transform", pr::toolSelect, false, nullptr, 0, false, true, true, false },
        { "free transform, pencil box", pr::toolPencil, true, nullptr, 0, false, true, true, false },
        { "box selection under way", pr::toolSelect, false, &pr::boxSelectKind, 0, true, false, true, false },
        { "pencil box, box selection under way", pr::toolPencil, true, &pr::boxSelectKind, 0, true, false, true, false },
        { "note move", pr::toolSelect, false, &pr::noteMoveKind, 0, false, false, true, false },
        { "pencil box, group move (and its copies)", pr::toolPencil, true, &pr::selectionMoveKind, 0, false, false, true, false },
        { "note resize", pr::toolSelect, false, &pr::noteResizeKind, 0, false, false, true, false },
        { "box handle stretch", pr::toolPencil, true, &pr::selectionStretchKind, 0, false, false, true, false },
        { "point box transform", pr::toolSelect, false, &pr::pointBoxKind, 0, false, false, true, false },
        { "pitch point drag", pr::toolSelect, false, &pr::pitchPointDragKind, 0, false, false, true, false },
        { "a view pan leaves them", pr::toolSelect, false, &pr::viewDragKind, 0, false, false, true, true },
        { "span bracket dragged", pr::toolSelect, false, nullptr, 1, false, false, true, true },
        { "pencil box, duplicate button dragged", pr::toolPencil, true, nullptr, 3, false, false, true, true },
        { "span dragged, pencil click selection", pr::toolPencil, false, nullptr, 3, false, false, true, false },
        { "span dragged, free transform", pr::toolSelect, false, nullptr, 2, false, true, true, false },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        // A bare state is enough because the answer depends on flags alone; id 7 belongs to no
        // real note.
        pr::RollState state;
        state.tool.tool = k.tool;
        if (k.selected)
        {
            state.selection.notes.insert (7);
            state.selection.primaryId = 7;
        }
        state.selection.wholeNoteSelection = k.wholeNoteBox;
        state.gesture.activeKind = k.drag;
        state.repeatSpan.mode = k.spanPart;
        state.overlays.band.active = k.band;
        state.panels.freeTransformOpen = k.freeTransform;
        EXPECT_EQ (pr::showsSegmentButtons (state), k.shown);
    }
}
