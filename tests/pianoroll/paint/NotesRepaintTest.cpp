// The notes pass keeps per-note pictures between frames. A frame painted after an edit must be the
// very frame a fresh roll paints from the same sketch: every edit below is one a stale cache would
// show as a wrong outline, colour or place.
#include "model/NoteData.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/CurvePoints.h"

#include <gtest/gtest.h>

#include <functional>

using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;

namespace
{
/** Bent, flat, coloured and width-shaped notes, some overlapping, a few running out of view. */
void paintRepaintSketch (RollPaintBench& bench)
{
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < 24; ++i)
    {
        model::NoteData n;
        n.noteNumber = 60 + (i * 5) % 17;
        n.startBeat = -1.0 + 0.75 * i;
        n.lengthBeats = 1.0 + 0.25 * (i % 4);
        if (i % 3 != 0)
            n.pitchPoints = { pp (0.0, 0.0), pp (0.4, 1.5 - (i % 5)), pp (1.0, -0.5 * (i % 3)) };
        if (i % 7 == 0)
        {
            n.hasCustomColours = true;
            n.colourA = 0xffe11d48;
            n.colourB = 0xff2563eb;
        }
        n.fillDefaultExpressionCurves();
        if (i % 5 == 1)
        {
            n.pressureEdited = true;
            n.expressionCurve (0) = { ap (0.0, 0.2), ap (0.5, 1.0), ap (1.0, 0.4) };
        }
        notes.push_back (n);
    }
    bench.sequence.setNotesWithNewIds (notes);
    bench.scrollTo (0.0, 80.0);
}

/** The note at `index` of the sketch, changed by `edit` and put back. */
void editNote (RollPaintBench& bench, int index, const std::function<void (model::NoteData&)>& edit)
{
    bench.sync.syncNotes();
    auto n = bench.sync.notes()[(size_t) index];
    edit (n);
    bench.replaceNote (n);
}
} // namespace

TEST (NotesRepaint, AFrameAfterAnEditEqualsAFreshRollsFrame)
{
    struct Case
    {
        const char* name;
        std::function<void (RollPaintBench&)> edit;
    };
    const Case cases[] = {
        { "a pitch point moved", [] (RollPaintBench& b) { editNote (b, 4, [] (auto& n) { n.pitchPoints[1].pitch += 2.0; }); } },
        { "a point added", [] (RollPaintBench& b) { editNote (b, 5, [] (auto& n) { n.pitchPoints.insert (n.pitchPoints.begin() + 2, pp (0.7, 3.0)); }); } },
        { "a note moved and transposed", [] (RollPaintBench& b) { editNote (b, 7, [] (auto& n) { n.startBeat += 0.3; n.noteNumber += 2; }); } },
        { "a note lengthened", [] (RollPaintBench& b) { editNote (b, 8, [] (auto& n) { n.lengthBeats += 0.6; }); } },
        { "a pressure curve edited", [] (RollPaintBench& b) { editNote (b, 6, [] (auto& n) { n.expressionCurve (0)[1].value = 0.1; }); } },
        { "colours changed", [] (RollPaintBench& b) { editNote (b, 10, [] (auto& n) { n.hasCustomColours = true; n.colourA = n.colourB = 0xff16a34a; }); } },
        { "a note ghosted", [] (RollPaintBench& b) { editNote (b, 11, [] (auto& n) { n.ghosted = true; }); } },
        { "a line width set", [] (RollPaintBench& b) { editNote (b, 13, [] (auto& n) { n.lineWidth = 0.8f; }); } },
        { "a note selected", [] (RollPaintBench& b) { b.sync.syncNotes(); b.state.selection.primaryId = b.sync.notes()[4].id; } },
        { "scrolled by part of a pixel", [] (RollPaintBench& b) { b.state.view.scrollX += 0.37f; } },
        { "scrolled down", [] (RollPaintBench& b) { b.scrollTo (0.5, 78.0); } },
        { "zoomed in time", [] (RollPaintBench& b) { b.state.view.zoomX *= 1.3f; } },
        { "zoomed in pitch", [] (RollPaintBench& b) { b.state.view.zoomY *= 1.25f; } },
        { "width from pressure", [] (RollPaintBench&) { glimmerkey::prefs::Preferences::instance().assignWidthSource = 1; } },
        { "another shading", [] (RollPaintBench&) { glimmerkey::prefs::Preferences::instance().bentNoteShading = 2; } },
        { "thicker notes", [] (RollPaintBench& b) { b.state.look.noteWidthFactor = 0.6f; } },
        { "the window resized", [] (RollPaintBench& b) { b.setSize (700, 460); } },
        { "another theme", [] (RollPaintBench&) { glimmerkey::prefs::ThemeStore::instance().setCurrentIndex (3); } },
        { "a pitch point hovered", [] (RollPaintBench& b) { b.sync.syncNotes(); b.state.hover.pitchPoint = { b.sync.notes()[4].id, 1 }; } },
        { "a pitch point selected", [] (RollPaintBench& b) { b.sync.syncNotes(); b.state.selection.points.insert (b.sync.notes()[5].id, 2); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RollPaintBench warm (900, 520);
        paintRepaintSketch (warm);
        warm.render();
        warm.render();
        c.edit (warm);
        const auto afterEdit = warm.render();

        RollPaintBench fresh (900, 520);
        paintRepaintSketch (fresh);
        c.edit (fresh);
        const auto expected = fresh.render();
        const auto grid = fresh.layout().grid.getSmallestIntegerContainer().getIntersection (expected.getBounds());
        ASSERT_FALSE (grid.isEmpty());
        // Unchanged bent notes and point marks come from kept pictures, whose layers were
        // composited before the frame: that rounds some of their pixels differently, by three
        // levels at most (about 1 % of the grid differs at all). A stale picture differs by far
        // more, along a whole outline.
        EXPECT_EQ (RollPaintBench::pixelsOffBy (afterEdit, expected, grid, 3), 0);
        EXPECT_LT (RollPaintBench::pixelsOffBy (afterEdit, expected, grid, 0), grid.getWidth() * grid.getHeight() / 64);
    }
}
