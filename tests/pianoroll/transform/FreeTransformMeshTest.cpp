/*
 * These tests check how a mesh of nodes over a box of beats and pitches bends notes. Most of them
 * build the same small box, move some nodes or add slices, and then either map points directly or
 * pass a note through transformNoteThroughMesh and compare the result. The box stays the
 * reference: a note's beat and pitch give its place in the box, and the moved nodes say where that
 * place now lies. The later tests cover thinning of curve samples, slicing, and the step history
 * kept by the mesh state. Each case starts from a fresh mesh, so cases cannot affect one another.
 */
#include "pianoroll/transform/FreeTransformState.h"
#include "pianoroll/transform/MeshNoteWarp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace glimmerkey::pianoroll
{
namespace
{
using Point = FreeTransformState::Point;

/** A 2 x 2 mesh over beats 4..8 and pitches 60..64. */
FreeTransformState boxMesh()
{
    // The corner nodes are stored bottom row first: index 0 is bottom-left, 1 bottom-right, 2
    // top-left and 3 top-right. Tests below that move nodes by index rely on this order.
    FreeTransformState mesh;
    mesh.open = true;
    mesh.setCornerMesh (4.0, 8.0, 60.0, 64.0);
    return mesh;
}

model::NoteData plainNote (int pitch, double start, double length)
{
    model::NoteData note;
    // The id is fixed so that a test can check it survives the transform and can use it as the key
    // of selectedPoints.
    note.id = 7;
    note.noteNumber = pitch;
    note.startBeat = start;
    note.lengthBeats = length;
    return note;
}

model::PitchPoint meshPitchPoint (double t, double offset)
{
    model::PitchPoint p;
    // Time is a fraction of the note's length and pitch is in semitones relative to noteNumber. On
    // a note at beat 5 with length 2, time 0.25 is beat 5.5.
    p.time = t;
    p.pitch = offset;
    return p;
}

void moveAll (FreeTransformState& mesh, Point by)
{
    // Shifting every node by the same amount leaves the mesh's shape alone, so a note should come
    // out moved but neither stretched nor bent.
    for (auto& n : mesh.nodes)
        n += by;
}

bool finite (const model::NoteData& n)
{
    if (! std::isfinite (n.startBeat) || ! std::isfinite (n.lengthBeats))
        return false;
    for (const auto& p : n.pitchPoints)
        if (! std::isfinite (p.time) || ! std::isfinite (p.pitch) || ! std::isfinite (p.handleInX) || ! std::isfinite (p.handleOutX))
            return false;
    return true;
}
} // namespace

TEST (FreeTransformMesh, MapsAndUnmapsThroughStraightMeshes)
{
    struct Case
    {
        const char* name;
        Point n00, n10, n01, n11; // corners: bottom-left, bottom-right, top-left, top-right
        double u, v;
    };
    const Case cases[] = {
        { "identity", { 4, 60 }, { 8, 60 }, { 4, 64 }, { 8, 64 }, 0.25, 0.75 },
        { "top-right corner dragged", { 4, 60 }, { 8, 60 }, { 4, 64 }, { 12, 70 }, 0.5, 0.5 },
        { "bottom-left corner dragged", { 2, 58 }, { 8, 60 }, { 4, 64 }, { 8, 64 }, 0.3, 0.1 },
        { "sheared", { 4, 60 }, { 8, 61 }, { 5, 64 }, { 9, 65 }, 0.9, 0.4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto mesh = boxMesh();
        mesh.nodes = { c.n00, c.n10, c.n01, c.n11 };
        const auto p = mesh.mapPoint (c.u, c.v);
        // A straight mesh is exactly the bilinear map of its corners.
        const Point expected = c.n00 * ((1 - c.u) * (1 - c.v)) + c.n10 * (c.u * (1 - c.v)) + c.n01 * ((1 - c.u) * c.v)
                               + c.n11 * (c.u * c.v);
        EXPECT_NEAR (p.x, expected.x, 1e-12);
        EXPECT_NEAR (p.y, expected.y, 1e-12);
        // Both start outside 0..1, so an unmapPoint that returned true without writing them would
        // fail the checks below.
        double u = -1, v = -1;
        ASSERT_TRUE (mesh.unmapPoint (p.x, p.y, u, v));
        EXPECT_NEAR (u, c.u, 1e-6);
        EXPECT_NEAR (v, c.v, 1e-6);
    }
}

TEST (FreeTransformMesh, TranslationsMoveNotesByBeatsAndSemitones)
{
    struct Case
    {
        const char* name;
        Point by;
        bool withPoints;
        int expectedNumber;
        size_t expectedPoints;
        double expectedOffset; // of every point
    };
    // The whole part of a shift goes into the note number and the rest into the points: 60 + 2.3
    // becomes note 62 with every point at 0.3. A note without points gains two to hold that rest,
    // but stays without points when the shift is whole.
    const Case cases[] = {
        { "no points, up 2", { 1.0, 2.0 }, false, 62, 0, 0.0 },
        { "no points, up 2.3", { 1.0, 2.3 }, false, 62, 2, 0.3 },
        { "points, up 2.3", { 1.0, 2.3 }, true, 62, 3, 0.3 },
        { "identity", { 0.0, 0.0 }, true, 60, 3, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto mesh = boxMesh();
        moveAll (mesh, c.by);
        auto note = plainNote (60, 5.0, 2.0);
        if (c.withPoints)
            note.pitchPoints = { meshPitchPoint (0.0, 0.0), meshPitchPoint (0.5, 0.0), meshPitchPoint (1.0, 0.0) };
        const auto out = transformNoteThroughMesh (mesh, note);
        EXPECT_NEAR (out.startBeat, 5.0 + c.by.x, 1e-9);
        EXPECT_NEAR (out.lengthBeats, 2.0, 1e-9);
        EXPECT_EQ (out.noteNumber, c.expectedNumber);
        // The count is asserted first because the loop below would pass on an empty list.
        ASSERT_EQ (out.pitchPoints.size(), c.expectedPoints);
        for (const auto& p : out.pitchPoints)
            EXPECT_NEAR (p.pitch, c.expectedOffset, 1e-9);
        EXPECT_EQ (out.id, note.id);
    }
}

TEST (FreeTransformMesh, MirroredBorderDragReversesTheNote)
{
    // The right border dragged left past the left border turns the note around: its points come
    // in reverse order with in and out handles swapped, and its pitch LFO's range mirrors.
    auto mesh = boxMesh();
    // Nodes 1 and 3 form the right border. With it at beat 0 and the left border still at 4, beat
    // 4 stays at 4 and beat 8 lands on 0, so the note covers 0..4.
    mesh.nodes[1] = { 0.0, 60.0 };
    mesh.nodes[3] = { 0.0, 64.0 };
    auto note = plainNote (61, 4.0, 4.0);
    auto a = meshPitchPoint (0.0, 0.0);
    a.handleOutX = 0.1;
    a.handleOutY = 0.5;
    // The points sound at 61, 62 and 63. Reversed, the note starts at 63, and its last point,
    // still at 61, becomes 61 - 63 = -2.
    note.pitchPoints = { a, meshPitchPoint (0.5, 1.0), meshPitchPoint (1.0, 2.0) };
    model::PitchLfo lfo;
    // Mirroring turns a time t into 1 - t and swaps the two ends, so 0.2..0.4 becomes 0.6..0.8.
    lfo.startTime = 0.2;
    lfo.endTime = 0.4;
    note.pitchLfos = { lfo };
    std::vector<int> map;
    const auto out = transformNoteThroughMesh (mesh, note, &map);
    EXPECT_NEAR (out.startBeat, 0.0, 1e-9);
    EXPECT_NEAR (out.lengthBeats, 4.0, 1e-3);
    ASSERT_EQ (out.pitchPoints.size(), 3u);
    EXPECT_EQ (out.noteNumber, 63); // the old last point now starts the note
    EXPECT_NEAR (out.pitchPoints[2].pitch, -2.0, 1e-9);
    EXPECT_EQ (map, (std::vector<int> { 2, 1, 0 }));
    // The source's out handle is the reversed note's in handle: it points back in time now.
    EXPECT_LT (out.pitchPoints[2].handleInX, 0.0);
    EXPECT_DOUBLE_EQ (out.pitchPoints[2].handleOutX, 0.0);
    ASSERT_EQ (out.pitchLfos.size(), 1u);
    EXPECT_NEAR (out.pitchLfos[0].startTime, 0.6, 1e-6);
    EXPECT_NEAR (out.pitchLfos[0].endTime, 0.8, 1e-6);
}

TEST (FreeTransformMesh, DegenerateMeshesNeverLeaveBadNotes)
{
    auto note = plainNote (60, 5.0, 2.0);
    note.pitchPoints = { meshPitchPoint (0.0, 0.0), meshPitchPoint (0.5, 0.7), meshPitchPoint (1.0, 0.0) };
    struct Case
    {
        const char* name;
        std::function<void (FreeTransformState&)> bend;
        // True where the note must come back exactly as it went in, which is the rule for nodes
        // that are not finite. The other shapes may change the note, within the limits checked
        // below.
        bool unchanged;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { "all nodes on one point", [] (FreeTransformState& m) { for (auto& n : m.nodes) n = { 6.0, 62.0 }; }, false },
        { "folded over itself", [] (FreeTransformState& m) { std::swap (m.nodes[0], m.nodes[3]); }, false },
        { "a node at NaN", [nan] (FreeTransformState& m) { m.nodes[2] = { nan, nan }; }, true },
        { "a node at infinity", [] (FreeTransformState& m) { m.nodes[1].x = std::numeric_limits<double>::infinity(); }, true },
        { "a zero-size box", [] (FreeTransformState& m) { m.setCornerMesh (5.0, 5.0, 60.0, 60.0); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto mesh = boxMesh();
        c.bend (mesh);
        const auto out = transformNoteThroughMesh (mesh, note);
        ASSERT_TRUE (finite (out));
        EXPECT_GE (out.startBeat, 0.0);
        EXPECT_GE (out.lengthBeats, model::NoteData::minimumLength);
        EXPECT_GE (out.noteNumber, 0);
        EXPECT_LE (out.noteNumber, 127);
        // Equal times are allowed, since a collapsed mesh can put several points on one beat; only
        // going backwards is an error.
        for (size_t i = 1; i < out.pitchPoints.size(); ++i)
            EXPECT_LE (out.pitchPoints[i - 1].time, out.pitchPoints[i].time);
        if (c.unchanged)
        {
            EXPECT_EQ (out, note);
        }
        const auto p = mesh.mapPoint (0.5, 0.5);
        (void) p; // mapping a degenerate mesh must not crash (UBSan watches the arithmetic)
    }
}

TEST (FreeTransformMesh, NegativeStartsAreClampedAndPointsModeKeepsUnselectedPoints)
{
    auto mesh = boxMesh();
    // The start would be 5 - 10 = -5. It is held at 0 and the note keeps its full length instead
    // of losing the part before 0.
    moveAll (mesh, { -10.0, 0.0 });
    auto note = plainNote (60, 5.0, 2.0);
    const auto moved = transformNoteThroughMesh (mesh, note);
    EXPECT_DOUBLE_EQ (moved.startBeat, 0.0);
    EXPECT_NEAR (moved.lengthBeats, 2.0, 1e-9);

    // Points mode: only point 1 is selected; dragged far right it stops 0.001 beat before point 2.
    auto points = boxMesh();
    note.pitchPoints = { meshPitchPoint (0.0, 0.0), meshPitchPoint (0.25, 0.0), meshPitchPoint (0.5, 0.0), meshPitchPoint (1.0, 0.0) };
    // An entry for the note's id switches it to moving only the listed point indices; the note
    // itself and its other points stay put.
    points.selectedPoints[note.id] = { 1 };
    moveAll (points, { 3.0, 1.0 });
    std::vector<int> map;
    const auto out = transformNoteThroughMesh (points, note, &map);
    ASSERT_EQ (out.pitchPoints.size(), 4u); // move-points mode keeps the count
    EXPECT_DOUBLE_EQ (out.startBeat, 5.0);
    EXPECT_NEAR (out.pitchPoints[2].time, 0.5, 1e-12);
    // Point 1 starts at beat 5.5 and would land on 8.5, past point 2 at beat 6, so it stops at
    // 5.999. Only its time is held back: the pitch below still rises by the full semitone.
    EXPECT_NEAR (out.startBeat + out.pitchPoints[1].time * out.lengthBeats, 6.0 - 0.001, 1e-9);
    EXPECT_NEAR (out.pitchPoints[1].pitch, 1.0, 1e-9);
    EXPECT_NEAR (out.pitchPoints[3].pitch, 0.0, 1e-9);
}

TEST (FreeTransformMesh, RefitKeepsTheCurveWithinTolerance)
{
    auto mesh = boxMesh();
    // A rotation-like warp: the top edge moves right, so a flat note's pitch bends along time.
    mesh.nodes[2].x += 2.0;
    mesh.nodes[3].x += 2.0;
    mesh.nodes[1].y += 3.0;
    mesh.mode = 1;
    auto note = plainNote (61, 4.5, 3.0);
    note.pitchPoints = { meshPitchPoint (0.0, 0.0), meshPitchPoint (0.5, 1.5), meshPitchPoint (1.0, 0.0) };
    const auto out = transformNoteThroughMesh (mesh, note);
    ASSERT_GE (out.pitchPoints.size(), 3u);
    // However many points the refit keeps, the curve must still span the whole note, from time 0
    // to 1.
    EXPECT_DOUBLE_EQ (out.pitchPoints.front().time, 0.0);
    EXPECT_DOUBLE_EQ (out.pitchPoints.back().time, 1.0);
    // Every dropped sample lies within 0.02 st of the straight line between the kept ones.
    std::vector<double> xs { 0.0, 0.2, 0.4, 0.6, 0.8, 1.0 }, ys { 0.0, 0.1, 0.5, 0.51, 0.52, 0.0 };
    // Sample 3 (0.51) lies on the line from 0.5 to 0.52 and can go. Sample 1 (0.1) cannot: the
    // line from 0 to 0.5 passes 0.25 there, far beyond the tolerance.
    const auto keep = simplifyCurveSamples (xs, ys, { false, false, false, false, false, false }, 0.02);
    EXPECT_TRUE (keep.front());
    EXPECT_TRUE (keep.back());
    for (size_t i = 0; i < xs.size(); ++i)
    {
        if (keep[i])
            continue;
        // Walk outwards to the nearest kept sample on each side. The kept first and last samples
        // end these walks, and as sample i was dropped, a < i < b and the division below is never
        // by zero.
        size_t a = i, b = i;
        while (! keep[a])
            --a;
        while (! keep[b])
            ++b;
        const double line = ys[a] + (ys[b] - ys[a]) * (xs[i] - xs[a]) / (xs[b] - xs[a]);
        EXPECT_LE (std::abs (ys[i] - line), 0.02);
    }
}

TEST (FreeTransformMesh, SlicesKeepTheirRulesAndTheSurface)
{
    auto mesh = boxMesh();
    mesh.addSlice (true, 0.5);
    // Adding a slice at a position already taken changes nothing.
    mesh.addSlice (true, 0.5);
    EXPECT_EQ (mesh.columnSlices, (std::vector<double> { 0.5 }));
    // Positions too near the border are pulled in, here from 0.995 to 0.98. Two slices plus the
    // two borders make four columns, and with two rows that is 8 nodes.
    mesh.addSlice (true, 0.995);
    EXPECT_EQ (mesh.columnSlices, (std::vector<double> { 0.5, 0.98 }));
    EXPECT_EQ (mesh.nodes.size(), 8u);
    mesh.removeSlice (true, 5); // out of range: nothing
    EXPECT_EQ (mesh.cols(), 4);

    // A slice through a curved edge splits its cubic: the warped edge stays where it was.
    auto curved = boxMesh();
    auto& h = curved.handles[0];
    h.curved = true;
    h.hOut = { 1.0, 2.0 };
    h.hIn = { -1.0, -2.0 };
    h.vOut = { 0.0, 1.3 };
    // With v = 0 the point runs along the bottom edge, the one node 0's horizontal handles bend.
    // The u coordinate spans the whole box and not a single cell, so 0.3 names the same place
    // before and after the slice.
    const Point before = curved.mapPoint (0.3, 0.0);
    curved.addSlice (true, 0.5);
    const Point after = curved.mapPoint (0.3, 0.0);
    EXPECT_NEAR (after.x, before.x, 1e-9);
    EXPECT_NEAR (after.y, before.y, 1e-9);
    EXPECT_TRUE (std::isfinite (curved.mapPoint (0.3, 0.4).x));
}

TEST (FreeTransformMesh, MeshStepsCompareAndStayBounded)
{
    auto mesh = boxMesh();
    const auto step = mesh.snapshot();
    EXPECT_TRUE (mesh.equalsStep (step));
    // Handles of straight nodes do not count; those of curved ones do.
    mesh.handles[1].hOut = { 3.0, 3.0 };
    EXPECT_TRUE (mesh.equalsStep (step));
    mesh.handles[1].curved = true;
    EXPECT_FALSE (mesh.equalsStep (step));
    // The loop count must be at least maxMeshSteps, or the history would not fill up and the size
    // check would fail.
    for (int i = 0; i < 70; ++i)
        mesh.pushMeshStep();
    EXPECT_EQ ((int) mesh.undoSteps.size(), FreeTransformState::maxMeshSteps);
    mesh.mode = 1;
    mesh.reset();
    EXPECT_FALSE (mesh.open);
    EXPECT_TRUE (mesh.nodes.empty() && mesh.undoSteps.empty());
    EXPECT_EQ (mesh.mode, 1); // the last mode carries over to the next transform
}
} // namespace glimmerkey::pianoroll
