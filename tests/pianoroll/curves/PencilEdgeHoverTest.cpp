// The Pencil's hover over note edges and grips: the pointer shows the resize cursor and the hint of
// what a press there does before it is pressed, the grip after a selected bent note lights, and
// the Select tool shows the object cursor over what it would move.
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

namespace glimmerkey::test
{
namespace
{
namespace pr = pianoroll;

// Drives one roll with three notes through mouse moves, then reads back the cursor, the hint text,
// the hover state and rendered pixels. Each test builds its own EdgeRoll, so a changed tool or
// selection does not reach the next test. Target positions are taken from the roll's note boxes
// and grip bounds instead of fixed pixels, so they follow the scale of the view. After changing
// the selection or the tool, the tests move the pointer again before checking, so that the hover
// is judged under the new state.
struct EdgeRoll
{
    RollBench bench { { 1000, 600 } };
    int first = -1, second = -1, lone = -1;
    EdgeRoll()
    {
        bench.showAround (0.0, 62.0);
        first = bench.addNote (60, 2.0, 2.0);
        second = bench.addNote (60, 4.0, 1.0); // starts where the first ends: one seam
        lone = bench.addNote (64, 8.0, 2.0);
    }
    // Takes the expected cursor from the store that belongs to the roll's own context, in the
    // current accent colour, so the comparison holds whatever the theme's accent is. A grab at a
    // note's start passes 1, one at its end 0.
    const juce::MouseCursor& drag (bool fromStart, bool shared)
    {
        const auto& context = bench.roll().context();
        return pr::rollcursors::of (context).themedDragCursor (fromStart ? 1 : 0, shared, context.services.themes->accent());
    }
    // Rounding shifts a position by at most half a pixel. A target one pixel off a seam therefore
    // stays on its side, and one 5 px from an edge stays within 5.5 px, inside the 6 px zone.
    void moveTo (float x, float y) { bench.moveToPoint ({ juce::roundToInt (x), juce::roundToInt (y) }); }
    const juce::String& hint() { return bench.state().hover.hoverHelp; }
};
} // namespace

TEST (PencilEdgeHover, EdgesShowTheResizeCursorAndHintAPressThereTakes)
{
    EdgeRoll t;
    const auto lone = t.bench.noteBox (t.lone);
    const auto seam = t.bench.noteBox (t.first).getRight();
    const float y = lone.getCentreY(), seamY = t.bench.noteBox (t.first).getCentreY();
    const auto endHint = "Drag: Extend/shorten end  |  Alt+Drag: Unsnapped";
    const auto startHint = "Drag: Trim start  |  Alt+Drag: Unsnapped";
    // The first note ends at beat 4, where the second starts. One pixel left of that seam counts
    // as the first note's end and one pixel right as the second's start; both want the shared
    // cursor, though the hints differ.
    const struct
    {
        const char* where;
        float x, y;
        bool fromStart, shared;
        const char* hint;
    } cases[] = {
        { "inside a lone note's end zone", lone.getRight() - 5.0f, y, false, false, endHint },
        { "just past a lone note's end", lone.getRight() + 5.0f, y, false, false, endHint },
        { "on a lone note's start", lone.getX() + 2.0f, y, true, false, startHint },
        { "left half of a seam", seam - 1.0f, seamY, false, true, endHint },
        { "right half of a seam", seam + 1.0f, seamY, true, true, startHint },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        t.moveTo (c.x, c.y);
        EXPECT_EQ (t.bench.roll().getMouseCursor(), t.drag (c.fromStart, c.shared));
        EXPECT_EQ (t.hint(), c.hint);
    }

    // Past the widest zone (6 px for a note this wide) the body and the empty grid take over.
    t.moveTo (lone.getRight() - 8.0f, y);
    EXPECT_TRUE (t.hint().contains ("Note: Drag to move")) << t.hint();
    t.moveTo (lone.getRight() + 8.0f, y);
    EXPECT_TRUE (t.hint().contains ("Click: Place note")) << t.hint();
}

TEST (PencilEdgeHover, TheGripAfterASelectedBentNoteLightsAndGoesOutWhenLeft)
{
    EdgeRoll t;
    auto& bench = t.bench;
    model::PitchPoint a, b;
    b.time = 1.0;
    b.pitch = 4.0;
    bench.sequence().setPitchPoints (t.lone, { a, b });
    // The edit went straight to the sequence, so the roll's snapshot is brought up to date before
    // the note is looked up in it.
    bench.roll().syncModelSnapshot();
    const auto& context = bench.roll().context();
    const auto* note = context.model.notes().findById (t.lone);
    ASSERT_NE (note, nullptr);

    // Not selected: no grip to light.
    const auto unselected = pr::hits::noteEndGripBounds (context.surface.geometry(), *note, bench.state().selection);
    EXPECT_FALSE (unselected.exists);

    bench.state().selection.primaryId = t.lone;
    bench.state().selection.notes.insert (t.lone);
    const auto grip = pr::hits::noteEndGripBounds (context.surface.geometry(), *note, bench.state().selection);
    ASSERT_TRUE (grip.exists);
    // This picture has to be taken before the pointer reaches the grip, as it is the unlit half of
    // the comparison below.
    const auto unlit = bench.render();
    t.moveTo (grip.square.getCentreX(), grip.square.getCentreY());
    EXPECT_EQ (bench.state().hover.hoveredEndHandle, t.lone);
    EXPECT_EQ (bench.roll().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
    const auto lit = bench.render();
    int changed = 0;
    // The margin of 3 px takes in the pixels that a lit grip covers beyond its unlit square.
    const auto area = grip.square.expanded (3.0f).toNearestInt();
    for (int py = area.getY(); py < area.getBottom(); ++py)
        for (int px = area.getX(); px < area.getRight(); ++px)
            changed += lit.getPixelAt (px, py) != unlit.getPixelAt (px, py) ? 1 : 0;
    EXPECT_GT (changed, 10) << "the hovered grip is drawn brighter and larger";

    t.moveTo (grip.square.getCentreX() + 80.0f, grip.square.getCentreY() + 60.0f);
    EXPECT_EQ (bench.state().hover.hoveredEndHandle, -1);
    // Goes back onto the grip with the Pencil first, so that the -1 expected at the end comes from
    // the change of tool and is not left over from the move away.
    t.moveTo (grip.square.getCentreX(), grip.square.getCentreY());
    bench.state().tool.tool = pr::toolSelect;
    t.moveTo (grip.square.getCentreX() + 1.0f, grip.square.getCentreY());
    EXPECT_EQ (bench.state().hover.hoveredEndHandle, -1) << "only the pencil lights a grip";
}

TEST (SelectToolHover, ASelectedNoteShowsTheObjectCursorAndAnUnselectedOneTheTool)
{
    EdgeRoll t;
    auto& bench = t.bench;
    bench.state().tool.tool = pr::toolSelect;
    const auto& context = bench.roll().context();
    const auto selectCursor = pr::rollcursors::of (context).toolCursor (pr::toolSelect, context.services.themes->currentNoteColour());
    const auto lone = bench.noteBox (t.lone).getCentre();

    t.moveTo (lone.x, lone.y);
    EXPECT_EQ (bench.roll().getMouseCursor(), selectCursor) << "nothing selected";
    bench.state().selection.primaryId = t.lone;
    bench.state().selection.notes.insert (t.lone);
    // One pixel further is still on the same note, but it is a new mouse position, so the cursor
    // is chosen again with the note now selected.
    t.moveTo (lone.x + 1.0f, lone.y);
    EXPECT_EQ (bench.roll().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
    // The lone note stays selected here, which shows that the cursor depends on the note under the
    // pointer and not on whether something is selected.
    const auto other = bench.noteBox (t.second).getCentre();
    t.moveTo (other.x, other.y);
    EXPECT_EQ (bench.roll().getMouseCursor(), selectCursor) << "an unselected note";
}
} // namespace glimmerkey::test
