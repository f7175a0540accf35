#include "spectral/trace/ScanTrace.h"
#include "spectral/trace/TraceJob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <chrono>
#include <mutex>
#include <thread>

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

/** Note 60 over frames 10..79, then note 64 over frames 100..179. */
std::vector<double> twoTracedNotes (int f)
{
    if (f >= 10 && f < 80)
        return { 60.0 };
    if (f >= 100 && f < 180)
        return { 64.0 };
    return {};
}

const std::atomic<bool> traceRunning { false };
} // namespace

TEST (ScanTrace, monoLineBecomesNotesAtTheirPitches)
{
    GridFixture g (200, twoTracedNotes);
    const auto notes = traceNotesFromScan (g.grid, {}, traceRunning);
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
    EXPECT_TRUE (traceNotesFromScan (ScanGrid {}, {}, traceRunning).empty());
}

TEST (ScanTrace, aHighNoteWhoseThirdHarmonicIsLoudestKeepsItsFundamental)
{
    // A clarinet-like tone on the scan's decibel scale: weak even harmonics, the third the loudest
    // bin of the row. Only the fundamental and its first harmonics fit below the grid's top, and
    // the third harmonic's own harmonics lie above it.
    constexpr int frames = 60;
    std::vector<float> rows ((size_t) frames * 348, 0.0f);
    const float levels[] = { 0.9f, 0.55f, 1.0f, 0.5f, 0.8f, 0.45f, 0.7f, 0.4f };
    for (int f = 5; f < 55; ++f)
        for (int h = 1; h <= 8; ++h)
        {
            const int b = (int) std::lround ((79.0 - 21.0) * 4.0 + 48.0 * std::log2 ((double) h));
            if (b >= 1 && b < 347)
                rows[(size_t) f * 348 + (size_t) b] = levels[h - 1];
        }
    ScanGrid grid;
    grid.rows = rows.data();
    grid.frameCount = frames;
    grid.spanStartBeat = 0.0;
    grid.spanEndBeat = frames * 256.0 / 48000.0 * 2.0;
    const auto notes = traceNotesFromScan (grid, {}, traceRunning);
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].note, 79);
}

TEST (ScanTrace, aRepeatedNoteSplitsWhereTheReleaseBetweenFallsQuiet)
{
    // One pitch throughout, as rows divided by their own maximum show it, but frames 80..99 lie
    // 55 dB under the rest (frame levels are decibels mapped to 0..1, -90 dB at 0): a release
    // between two attacks of the same note.
    GridFixture g (200, [] (int f) { return f >= 10 && f < 180 ? std::vector<double> { 60.0 } : std::vector<double> {}; });
    std::vector<float> levels (200, 0.0f);
    for (int f = 10; f < 180; ++f)
        levels[(size_t) f] = f >= 80 && f < 100 ? (90.0f - 65.0f) / 90.0f : (90.0f - 10.0f) / 90.0f;
    g.grid.frameLevels = levels.data();
    const auto notes = traceNotesFromScan (g.grid, {}, traceRunning);
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0].note, 60);
    EXPECT_EQ (notes[1].note, 60);
    EXPECT_LT (notes[0].startBeat + notes[0].lengthBeats, g.grid.frameCentreBeat (85));
    EXPECT_GT (notes[1].startBeat, g.grid.frameCentreBeat (95));
}

TEST (ScanTrace, aRepeatedNoteSplitsAtItsReattackWhenTheReleaseStaysAudible)
{
    // One pitch over frames 10..189 at -10 dB; frames dipFrom..dipTo-1 fall by dipDb and the
    // level then comes back (a release into a new attack of the same note), or not at all. Such a
    // release stays within 18 dB of the loud frames, so the picks and weights never break there.
    struct Case
    {
        const char* name;
        int dipFrom, dipTo;
        float dipDb;
        size_t notes;
    };
    const Case cases[] = {
        { "release of 20 dB between two attacks", 90, 106, 20.0f, 2 },
        { "release of 35 dB between two attacks", 90, 106, 35.0f, 2 },
        { "shallow 8 dB swell inside one note", 90, 106, 8.0f, 1 },
        { "release at the end with no new attack", 170, 190, 20.0f, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GridFixture g (200, [] (int f) { return f >= 10 && f < 190 ? std::vector<double> { 67.0 } : std::vector<double> {}; });
        std::vector<float> levels (200, 0.0f);
        for (int f = 10; f < 190; ++f)
            levels[(size_t) f] = (90.0f - 10.0f - (f >= c.dipFrom && f < c.dipTo ? c.dipDb : 0.0f)) / 90.0f;
        g.grid.frameLevels = levels.data();
        const auto notes = traceNotesFromScan (g.grid, {}, traceRunning);
        ASSERT_EQ (notes.size(), c.notes);
        for (const auto& n : notes)
            EXPECT_EQ (n.note, 67);
        EXPECT_NEAR (notes[0].startBeat, g.grid.frameCentreBeat (10), 1e-9);
        if (c.notes == 2)
        {
            // The second note starts at the new attack, not in the release before it.
            EXPECT_NEAR (notes[1].startBeat, g.grid.frameCentreBeat (c.dipTo), 1e-9);
            EXPECT_LE (notes[0].startBeat + notes[0].lengthBeats, notes[1].startBeat);
        }
    }
}

TEST (ScanTrace, aReattackIsCutWhereTheAttackRisesNotAtARippleInTheReleaseBefore)
{
    // Note 67 at -10 dB with a release at -35 dB over frames 90..109, in which one frame (95)
    // flickers 8 dB up; the new attack then climbs 6 to 7 dB a frame from frame 110.
    GridFixture g (200, [] (int f) { return f >= 10 && f < 190 ? std::vector<double> { 67.0 } : std::vector<double> {}; });
    std::vector<float> levels (200, 0.0f);
    for (int f = 10; f < 190; ++f)
    {
        float db = -10.0f;
        if (f >= 90 && f < 110)
            db = f == 95 ? -27.0f : -35.0f;
        else if (f >= 110 && f < 113)
            db = f == 110 ? -29.0f : (f == 111 ? -22.0f : -16.0f);
        levels[(size_t) f] = (90.0f + db) / 90.0f;
    }
    g.grid.frameLevels = levels.data();
    const auto notes = traceNotesFromScan (g.grid, {}, traceRunning);
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_GE (notes[1].startBeat, g.grid.frameCentreBeat (108) - 1e-9);
    EXPECT_LE (notes[1].startBeat, g.grid.frameCentreBeat (112) + 1e-9);
}

TEST (ScanTrace, theReleaseOfABentNoteIsNoNoteOfItsOwn)
{
    // Note 60 over frames 10..99 at -10 dB, then 20 frames (about 107 ms) a semitone lower until
    // silence: the release of a note whose bend was reset as it ended, or a short note of its own.
    // The level of those frames runs from `fromDb` to `toDb`.
    struct Case
    {
        const char* name;
        float fromDb, toDb;
        size_t notes;
    };
    const Case cases[] = {
        { "release falling from -20 to -30 dB", -20.0f, -30.0f, 1 },
        { "quiet note that is attacked from -30 to -18 dB", -30.0f, -18.0f, 2 },
        { "short note as loud as the one before", -12.0f, -12.0f, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GridFixture g (160, [] (int f) -> std::vector<double> {
            if (f >= 10 && f < 100)
                return { 60.0 };
            if (f >= 100 && f < 120)
                return { 59.0 };
            return {};
        });
        std::vector<float> levels (160, 0.0f);
        for (int f = 10; f < 120; ++f)
            levels[(size_t) f] = (90.0f + (f < 100 ? -10.0f : c.fromDb + (c.toDb - c.fromDb) * (float) (f - 100) / 19.0f)) / 90.0f;
        g.grid.frameLevels = levels.data();
        const auto notes = traceNotesFromScan (g.grid, {}, traceRunning);
        ASSERT_EQ (notes.size(), c.notes);
        EXPECT_EQ (notes[0].note, 60);
        // The note ends where its pitch is left (the median filter places that a few frames late).
        EXPECT_NEAR (notes[0].startBeat + notes[0].lengthBeats, g.grid.frameCentreBeat (99), g.grid.frameCentreBeat (3) - g.grid.frameCentreBeat (0));
        if (c.notes == 2)
        {
            EXPECT_EQ (notes[1].note, 59);
        }
    }
}

TEST (ScanTrace, aJumpSplitsATrackAndPolyModeFollowsTwoLines)
{
    GridFixture jump (200, [] (int f) -> std::vector<double> {
        if (f >= 10 && f < 190)
            return { f < 100 ? 62.0 : 65.0 };
        return {};
    });
    const auto split = traceNotesFromScan (jump.grid, {}, traceRunning);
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
    const auto notes = traceNotesFromScan (chord.grid, poly, traceRunning);
    ASSERT_EQ (notes.size(), 2u);
    std::vector<int> pitches { notes[0].note, notes[1].note };
    std::sort (pitches.begin(), pitches.end());
    EXPECT_EQ (pitches, (std::vector<int> { 55, 71 }));
}

TEST (ScanTrace, aPitchChangeStartsTheNewNoteWhereThePitchLeavesTheOldOne)
{
    // Note 60 from frame 10, note 65 from frame `from` to 189; between them `gap` silent frames,
    // which the track bridges with a ramp of filled-in pitches (the gap is shorter than 45 ms and
    // the reach after `gap` missed frames covers the five semitones).
    struct Case
    {
        const char* name;
        int gap;
    };
    const Case cases[] = { { "a step", 0 }, { "a step across five missed frames", 5 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int from = 100 + c.gap;
        GridFixture g (200, [from] (int f) -> std::vector<double> {
            if (f >= 10 && f < 100)
                return { 60.0 };
            if (f >= from && f < 190)
                return { 65.0 };
            return {};
        });
        const auto notes = traceNotesFromScan (g.grid, {}, traceRunning);
        ASSERT_EQ (notes.size(), 2u);
        EXPECT_EQ (notes[0].note, 60);
        EXPECT_EQ (notes[1].note, 65);
        // The change lies between frame 99 (the old pitch's last) and `from` (the new one's first).
        EXPECT_GE (notes[1].startBeat, g.grid.frameCentreBeat (100) - 1e-9);
        EXPECT_LE (notes[1].startBeat, g.grid.frameCentreBeat (from) + 1e-9);
        EXPECT_NEAR (notes[0].startBeat + notes[0].lengthBeats, g.grid.frameCentreBeat (99), 1e-9);
    }
}

TEST (ScanTrace, aNoteThatScoopsIntoItsPitchStartsWhereItLeavesTheOldOne)
{
    // Note 60, then a scoop: 61 for nine frames (under the shortest note), then 61.75, with a
    // split tolerance of 70 cents. One change, not two: the passing pitch is no settled pitch to
    // jump from, and splitting there again dropped its nine frames and started the note late.
    GridFixture g (200, [] (int f) -> std::vector<double> {
        if (f < 10 || f >= 190)
            return {};
        if (f < 100)
            return { 60.0 };
        return { f < 109 ? 61.0 : 61.75 };
    });
    TraceSettings settings;
    settings.splitCents = 70.0;
    const auto notes = traceNotesFromScan (g.grid, settings, traceRunning);
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0].note, 60);
    EXPECT_EQ (notes[1].note, 62);
    // Frame 100 is a filled-in frame: a semitone lies beyond one frame's reach.
    EXPECT_GE (notes[1].startBeat, g.grid.frameCentreBeat (100) - 1e-9);
    EXPECT_LE (notes[1].startBeat, g.grid.frameCentreBeat (101) + 1e-9);
}

TEST (ScanTrace, guidedPathFollowsTheLineItIsDrawnAlong)
{
    GridFixture chord (150, [] (int f) -> std::vector<double> {
        if (f >= 5)
            return { 55.0, 70.0 };
        return {};
    });
    // The path may arrive in any order and a little off the line.
    const auto upper = traceGuidedPath (chord.grid, {}, { { 140.0, 70.4 }, { 10.0, 69.7 } });
    ASSERT_EQ (upper.size(), 1u);
    EXPECT_EQ (upper[0].note, 70);
    EXPECT_NEAR (upper[0].startBeat, chord.grid.frameCentreBeat (10), 1e-9);
    EXPECT_NEAR (upper[0].startBeat + upper[0].lengthBeats, chord.grid.frameCentreBeat (140), 1e-9);
    EXPECT_GT (upper[0].velocity, 60);
    const auto lower = traceGuidedPath (chord.grid, {}, { { 10.0, 55.5 }, { 140.0, 55.5 } });
    ASSERT_EQ (lower.size(), 1u);
    EXPECT_EQ (lower[0].note, 55);

    EXPECT_TRUE (traceGuidedPath (chord.grid, {}, { { 10.0, 55.0 } }).empty());
    EXPECT_TRUE (traceGuidedPath (chord.grid, {}, { { 10.2, 55.0 }, { 10.8, 55.0 } }).empty()); // covers no frame centre
    EXPECT_TRUE (traceGuidedPath (ScanGrid {}, {}, { { 10.0, 55.0 }, { 20.0, 55.0 } }).empty());
}

TEST (ScanTrace, guidedPathKeepsSilentFramesAndFollowsThePathsRiseThere)
{
    // The line sounds until frame 60; the path then rises four semitones over silence.
    GridFixture g (120, [] (int f) -> std::vector<double> {
        if (f >= 10 && f < 60)
            return { 60.0 };
        return {};
    });
    const auto notes = traceGuidedPath (g.grid, {}, { { 10.0, 60.4 }, { 60.0, 60.4 }, { 100.0, 64.4 } });
    ASSERT_EQ (notes.size(), 1u); // a slow glide is no jump: one note, silent frames included
    const auto& n = notes[0];
    EXPECT_EQ (n.note, 60);
    EXPECT_NEAR (n.startBeat + n.lengthBeats, g.grid.frameCentreBeat (100), 1e-9);
    // It leaves from the line's own pitch (60, not the path's 60.4) and rises as the path does.
    EXPECT_NEAR (n.points.front().value, 0.0, 0.05);
    EXPECT_NEAR (n.points.back().value, 4.0, 0.1);
    EXPECT_LT (n.velocity, 115); // silent frames count as no salience
}

TEST (ScanTrace, guidedPathOverARepeatedNoteIsCutAtItsReattack)
{
    // Note 67 over frames 10..189 whose level falls by 20 dB over frames 90..105 and comes back:
    // a release into a new attack of the same note, drawn over as one line.
    GridFixture g (200, [] (int f) { return f >= 10 && f < 190 ? std::vector<double> { 67.0 } : std::vector<double> {}; });
    std::vector<float> levels (200, 0.0f);
    for (int f = 10; f < 190; ++f)
        levels[(size_t) f] = (90.0f - 10.0f - (f >= 90 && f < 106 ? 20.0f : 0.0f)) / 90.0f;
    g.grid.frameLevels = levels.data();
    const auto notes = traceGuidedPath (g.grid, {}, { { 10.0, 67.2 }, { 189.0, 67.2 } });
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0].note, 67);
    EXPECT_EQ (notes[1].note, 67);
    EXPECT_NEAR (notes[1].startBeat, g.grid.frameCentreBeat (106), 1e-9);
}

TEST (TraceJob, tracesOnItsWorkerAndARestartCancelsTheRunBefore)
{
    GridFixture big (8192, [] (int f) -> std::vector<double> { return { 60.0 + (f / 400) % 5 }; });
    GridFixture small (200, twoTracedNotes);
    std::mutex lock;
    std::vector<std::vector<glimmerkey::model::NoteData>> results;
    const auto collect = [&] (std::vector<glimmerkey::model::NoteData> notes) {
        std::lock_guard<std::mutex> guard (lock);
        results.push_back (std::move (notes));
    };
    const auto delivered = [&] {
        std::lock_guard<std::mutex> guard (lock);
        return results.size();
    };
    {
        TraceJob job (TraceJob::deliverDirectly);
        ASSERT_TRUE (job.start (big.rows, {}, big.grid.frameCount, 0.0, big.grid.spanEndBeat, 120.0, {}, false, collect));
        EXPECT_TRUE (job.isRunning());
        ASSERT_TRUE (job.start (small.rows, {}, small.grid.frameCount, 0.0, small.grid.spanEndBeat, 120.0, {}, true, collect));
        for (int i = 0; i < 2000 && job.isRunning(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        for (int i = 0; i < 500 && delivered() < 2; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        EXPECT_FLOAT_EQ (job.progress(), 1.0f);
    }
    ASSERT_EQ (results.size(), 2u);
    EXPECT_TRUE (results[0].empty()); // the first run was cancelled by the second start
    ASSERT_EQ (results[1].size(), 2u);
    EXPECT_EQ (results[1][0].noteNumber, 60);
    EXPECT_TRUE (results[1][0].ghosted);

    {
        TraceJob job (TraceJob::deliverDirectly);
        ASSERT_TRUE (job.start (big.rows, {}, big.grid.frameCount, 0.0, big.grid.spanEndBeat, 120.0, {}, false, collect));
        job.cancel();
    } // destruction joins the worker
    ASSERT_EQ (results.size(), 3u);
    EXPECT_TRUE (results[2].empty());

    TraceJob job (TraceJob::deliverDirectly);
    ASSERT_TRUE (job.start ({ 1.0f, 2.0f }, {}, 10, 0.0, 1.0, 120.0, {}, false, collect)); // rows too short for the frames
    for (int i = 0; i < 500 && delivered() < 4; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    ASSERT_EQ (results.size(), 4u);
    EXPECT_TRUE (results[3].empty());
    EXPECT_FLOAT_EQ (job.progress(), 0.0f);
}
