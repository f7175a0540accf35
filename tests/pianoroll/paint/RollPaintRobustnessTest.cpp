/*
 * Renders extreme notes at extreme window sizes, zooms and scroll positions. No pixels are
 * checked: a case passes when its paints return. Each row gets its own bench, so nothing kept from
 * one case reaches the next.
 */
#include "model/NoteData.h"
#include "pianoroll/support/RollPaintBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

// Odd windows, zooms and notes: every pass draws (or declines) without crashing or running away.
TEST (RollPaintRobustness, OddSizesZoomsAndNotesPaintSafely)
{
    struct Case
    {
        const char* name;
        int width, height;
        float zoomX, zoomY;
        double scrollBeat, topPitch;
    };
    const Case cases[] = {
        { "one pixel", 1, 1, 2.0f, 5.12f, 0.0, 84.0 },
        { "smaller than the header", 300, 60, 2.0f, 5.12f, 0.0, 84.0 },
        { "keys only", 40, 400, 2.0f, 5.12f, 0.0, 84.0 },
        { "zoomed far in", 800, 500, 4000.0f, 128.0f, 3.999, 60.0 },
        { "zoomed far out", 800, 500, 0.001f, 0.05f, 0.0, 127.0 },
        { "scrolled far away", 800, 500, 2.0f, 5.12f, 1.0e7, 400.0 },
        { "scrolled before the start", 800, 500, 2.0f, 5.12f, -1.0e7, -300.0 },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        RollPaintBench bench (k.width, k.height);
        model::NoteData far;
        // This note runs from beat one million to two million, far beyond an ordinary view.
        far.noteNumber = 60;
        far.startBeat = 1.0e6;
        far.lengthBeats = 1.0e6;
        bench.addNote (far);
        model::NoteData bent;
        bent.noteNumber = 127;
        bent.startBeat = 0.0;
        bent.lengthBeats = 8.0;
        // Makes 2001 points that jump between 24 above and 24 below key 127, so the curve reaches
        // 151, past the highest MIDI key.
        for (int i = 0; i <= 2000; ++i)
        {
            model::PitchPoint p;
            p.time = i / 2000.0;
            p.pitch = (i % 2) != 0 ? 24.0 : -24.0;
            bent.pitchPoints.push_back (p);
        }
        bench.addNote (bent);
        // The lowest key with a length of a thousandth of a beat covers the opposite extreme.
        bench.addNote (0, 3.0, 0.001);
        bench.state.view.zoomX = k.zoomX;
        bench.state.view.zoomY = k.zoomY;
        bench.scrollTo (k.scrollBeat, k.topPitch);
        bench.state.transport.playing = true;
        bench.state.transport.playheadBeat = 4.0;
        bench.state.marks.selectionActive = true;
        bench.state.marks.selectionEnd = 1.0e9;
        // The later paints start with whatever bench.memory kept from the first, so reuse is
        // exercised as well as a fresh draw.
        for (int i = 0; i < 3; ++i)
            bench.render();
        SUCCEED();
    }
}
