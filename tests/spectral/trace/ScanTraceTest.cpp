#include "spectral/trace/ScanTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace glimmerkey::spectral;

namespace
{
/** Rows of harmonic series: `lines` gives, per frame, the MIDI pitches sounding (empty: silence). */
struct GridFixture
{
    std::vector<float> rows;
    ScanGrid grid;

    GridFixture (int frames, const std::function<std::vector<double> (int)>& lines)
    {
        rows.assign ((size_t) frames * 348, 0.0f);
        for (int f = 0; f < frames; ++f)
            for (const double pitch : lines (f))
                for (int h = 1; h <= 8; ++h)
                {
                    const double x = (pitch - 21.0) * 4.0 + 48.0 * std::log2 ((double) h);
                    const int b = (int) std::lround (x);
                    if (b < 1 || b >= 347)
                        continue;
                    float& cell = rows[(size_t) f * 348 + (size_t) b];
                    cell = std::max (cell, 1.0f / (float) h);
                    rows[(size_t) f * 348 + (size_t) b - 1] = std::max (rows[(size_t) f * 348 + (size_t) b - 1], 0.3f / (float) h);
                    rows[(size_t) f * 348 + (size_t) b + 1] = std::max (rows[(size_t) f * 348 + (size_t) b + 1], 0.25f / (float) h);
                }
        grid.rows = rows.data();
        grid.frameCount = frames;
        grid.spanStartBeat = 0.0;
        grid.spanEndBeat = frames * 256.0 / 48000.0 * 2.0; // a 256-sample hop at 48 kHz, 120 BPM
    }
};

const std::atomic<bool> running { false };
} // namespace

TEST (ScanTrace, monoLineBecomesNotesAtTheirPitches)
{
    GridFixture g (200, [] (int f) -> std::vector<double> {
        if (f >= 10 && f < 80)
            return { 60.0 };
        if (f >= 100 && f < 180)
            return { 64.0 };
        return {};
    });
    const auto notes = traceNotesFromScan (g.grid, {}, running);
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0].note, 60);
    EXPECT_EQ (notes[1].note, 64);
    EXPECT_NEAR (notes[0].startBeat, g.grid.frameCentreBeat (10), 1e-9);
    EXPECT_NEAR (notes[1].startBeat + notes[1].lengthBeats, g.grid.frameCentreBeat (179), 1e-9);
    ASSERT_EQ (notes[0].points.size(), 2u); // flat: the two ends, no handles
    EXPECT_NEAR (notes[0].points[0].value, 0.0, 0.01);
    EXPECT_EQ (notes[0].velocity, 60); // equal levels: all at the lowest velocity

    const auto data = tracedNotesToNoteData (notes, true);
    ASSERT_EQ (data.size(), 2u);
    EXPECT_TRUE (data[0].ghosted);
    EXPECT_EQ (data[0].noteNumber, 60);
    EXPECT_EQ (data[0].pressurePoints.size(), 2u);
    EXPECT_EQ (data[0].slidePoints[0].value, 0.5);

    const std::atomic<bool> cancelled { true };
    EXPECT_TRUE (traceNotesFromScan (g.grid, {}, cancelled).empty());
    EXPECT_TRUE (traceNotesFromScan (ScanGrid {}, {}, running).empty());
}

TEST (ScanTrace, aJumpSplitsATrackAndPolyModeFollowsTwoLines)
{
    GridFixture jump (200, [] (int f) -> std::vector<double> {
        if (f >= 10 && f < 190)
            return { f < 100 ? 62.0 : 65.0 };
        return {};
    });
    const auto split = traceNotesFromScan (jump.grid, {}, running);
    ASSERT_EQ (split.size(), 2u);
    EXPECT_EQ (split[0].note, 62);
    EXPECT_EQ (split[1].note, 65);

    GridFixture chord (150, [] (int f) -> std::vector<double> {
        if (f >= 10 && f < 140)
            return { 55.0, 71.0 };
        return {};
    });
    TraceSettings poly;
    poly.mono = false;
    const auto notes = traceNotesFromScan (chord.grid, poly, running);
    ASSERT_EQ (notes.size(), 2u);
    std::vector<int> pitches { notes[0].note, notes[1].note };
    std::sort (pitches.begin(), pitches.end());
    EXPECT_EQ (pitches, (std::vector<int> { 55, 71 }));
}
