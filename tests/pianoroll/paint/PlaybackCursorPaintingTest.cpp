#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

TEST (PlaybackCursorPainting, ThePlayheadStandsWhereTheTransportSays)
{
    RollPaintBench bench;
    bench.scrollTo (-1.0, 84.0); // beat 0 a beat right of the keys
    bench.state.transport.playing = true;
    const juce::Colour C (bench.state.look.playheadColour);

    struct Case
    {
        const char* name;
        double beat;
        bool drawn;
    };
    const Case cases[] = { { "inside the view", 3.25, true },
                           { "at the start", 0.0, true },
                           { "past the timeline's end", 64.5, false },
                           { "before the start", -0.5, false } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        bench.state.transport.playheadBeat = k.beat;
        const auto image = bench.render();
        EXPECT_EQ (bench.report.contains ("drawPlaybackCursor"), k.drawn);
        if (! k.drawn)
            continue;
        const auto geo = bench.geometry();
        const float x = geo.beatToX (k.beat);
        const auto grid = bench.layout().grid;
        // The line, 2 px wide in the playhead colour at 0.9 over the grid.
        const auto onLine = RollPaintBench::pixel (image, juce::Point<float> (x, grid.getCentreY()));
        EXPECT_LE (RollPaintBench::distance (onLine, C), 40) << onLine.toDisplayString (true);
        // Its head sits on the grid's top edge, pointing down.
        const auto head = RollPaintBench::pixel (image, juce::Point<float> (x, grid.getY() - 3.0f));
        EXPECT_LE (RollPaintBench::distance (head, C), 10) << head.toDisplayString (true);
        // Well beside the line the grid shows.
        const auto beside = RollPaintBench::pixel (image, juce::Point<float> (x + 8.0f, grid.getCentreY()));
        EXPECT_GT (RollPaintBench::distance (beside, C), 60);
    }

    bench.state.transport.playing = false;
    bench.render();
    EXPECT_FALSE (bench.report.contains ("drawPlaybackCursor"));
}

TEST (ScrubMarkersPainting, FlatNotesGetARingCurvedOnesATraceAndADotAndAKeyBar)
{
    RollPaintBench bench;
    bench.hideBackdrop();
    bench.scrollTo (0.0, 72.0);
    const int flat = bench.addNote (60, 2.0, 2.0);
    model::NoteData bent;
    bent.noteNumber = 64;
    bent.startBeat = 2.0;
    bent.lengthBeats = 2.0;
    model::PitchPoint a {}, b {};
    b.time = 1.0;
    b.pitch = 2.0;
    bent.pitchPoints = { a, b };
    const int curved = bench.addNote (bent);
    auto& audition = bench.state.audition;
    audition.scrubBeat = 3.0;

    audition.scrubNoteIds = { flat };
    bench.render();
    EXPECT_TRUE (bench.report.contains ("scrubMarkersGrid"));
    EXPECT_FALSE (bench.report.contains ("scrubMarkersKeys")) << "a flat note marks nothing on the keys";

    audition.scrubNoteIds = { curved };
    const auto image = bench.render();
    EXPECT_TRUE (bench.report.contains ("scrubMarkersKeys"));
    const auto geo = bench.geometry();
    // Halfway through, the curve is one semitone up: the white dot sits there.
    const float y = geo.pitchToY (64.0) + geo.rowHeight() * 0.5f + geo.semitonesToPixelsAt (64.0, 1.0);
    const auto dot = RollPaintBench::pixel (image, juce::Point<float> (geo.beatToX (3.0), y));
    EXPECT_GT (dot.getBrightness(), 0.9f) << dot.toDisplayString (true);
    EXPECT_LT (RollPaintBench::distance (RollPaintBench::pixel (image, juce::Point<float> (bench.layout().grid.getX() - 5.0f, y)),
                                         prefs::ThemeStore::instance().accent()), 30);

    audition.scrubBeat = -1.0;
    bench.render();
    EXPECT_FALSE (bench.report.contains ("scrubMarkersGrid"));
}
