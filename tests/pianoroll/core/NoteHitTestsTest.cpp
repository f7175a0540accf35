#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::model::NoteData;
using glimmerkey::model::PitchPoint;
using glimmerkey::test::RollBench;

namespace
{
/** A roll at a fixed view (beats 0.. at the left, pitch 60 near the middle) whose notes are added
    as whole records, and the hit tests asked about it. */
struct HitBench
{
    RollBench bench;
    explicit HitBench (int width = 1000, int height = 600) : bench ({ width, height })
    {
        bench.roll().restoreView (0.0f, 127.0f - 72.0f, 4.0f, 5.12f);
    }

    int add (int pitch, double start, double length, std::vector<PitchPoint> points = {}, bool ghosted = false, int group = 0)
    {
        NoteData n;
        n.noteNumber = pitch;
        n.startBeat = start;
        n.lengthBeats = length;
        n.pitchPoints = std::move (points);
        n.ghosted = ghosted;
        n.groupId = group;
        const int id = bench.sequence().addNote (n);
        bench.roll().syncModelSnapshot();
        return id;
    }
    RollGeometry g() { return bench.geometry(); }
    const RollNotes& notes() { return bench.roll().notes(); }
    RollSelection& selection() { return bench.state().selection; }
    float x (double beat) { return g().beatToX (beat); }
    /** The middle of a pitch's row. */
    float y (double pitch) { return g().pitchToY (pitch) + g().rowHeight() * 0.5f; }
    int at (double beat, double pitch, bool segmentTestOff = false, bool ghosted = false)
    {
        return hits::noteIdAt (g(), notes(), selection(), x (beat), y (pitch), segmentTestOff, ghosted);
    }
};
} // namespace

TEST (NoteHitTests, TheNoteUnderThePointerFollowsTheTieBreaks)
{
    HitBench t;
    const int early = t.add (60, 1.0, 4.0);
    const int late = t.add (60, 2.0, 4.0);
    EXPECT_EQ (t.at (3.0, 60), late); // the later start
    t.selection().notes.insert (early);
    EXPECT_EQ (t.at (3.0, 60), early); // a selected note beats a later one

    HitBench u;
    const int longer = u.add (64, 1.0, 4.0);
    const int shorter = u.add (64, 1.0, 2.0);
    const int twin = u.add (64, 1.0, 2.0);
    EXPECT_EQ (u.at (1.5, 64), twin);    // equal in start, note and length: the later in the list
    u.selection().primaryId = longer;    // the primary note wins at once, even over later hits
    u.selection().notes.insert (twin);
    EXPECT_EQ (u.at (1.5, 64), longer);
    (void) shorter;

    HitBench v;
    const int low = v.add (60, 1.0, 2.0);
    const int micro = v.add (61, 1.0, 2.0);
    EXPECT_EQ (v.at (1.5, 60), low);
    EXPECT_EQ (v.at (1.5, 61), micro);
    EXPECT_EQ (v.at (0.5, 60), -1);
}

TEST (NoteHitTests, GhostedNotesAndSteepBendsAnswerOnlyWhenAskedTo)
{
    HitBench t;
    const int ghost = t.add (60, 1.0, 2.0, {}, true);
    EXPECT_EQ (t.at (1.5, 60), -1);
    EXPECT_EQ (t.at (1.5, 60, false, true), ghost);

    // A jump of an octave between two close points: far from the curve's value just before the
    // jump, but on the straight line between the points.
    const int bent = t.add (50, 4.0, 2.0, { { 0.0, 0.0 }, { 0.49, 0.0 }, { 0.51, 12.0 }, { 1.0, 12.0 } });
    const float jumpX = t.x (4.0 + 2.0 * 0.49) - 2.0f;
    const float midY = t.y (56.0);
    EXPECT_EQ (hits::noteIdAt (t.g(), t.notes(), t.selection(), jumpX, midY, false, false), bent);
    EXPECT_EQ (hits::noteIdAt (t.g(), t.notes(), t.selection(), jumpX, midY, true, false), -1);
    EXPECT_EQ (t.at (5.5, 62), bent); // on the curve after the jump
}

TEST (NoteHitTests, TheEdgesOfTheKeyboardFarBeatsATinyWindowAndPlacesOffTheGrid)
{
    const struct
    {
        const char* name;
        int pitch;
        double start, viewBeat, viewTopRow;
    } cases[] = {
        { "pitch 0", 0, 2.0, 0.0, 127.0 - 12.0 },
        { "pitch 127", 127, 2.0, 0.0, -2.0 },
        { "beat 100,000", 64, 100000.0, 99998.0, 127.0 - 72.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HitBench t;
        auto& view = t.bench.state().view;
        view.contentBeats = 200000;
        view.scrollX = (float) c.viewBeat;
        view.scrollY = (float) c.viewTopRow;
        t.bench.state().layoutStale = true;
        const int id = t.add (c.pitch, c.start, 1.0);
        EXPECT_EQ (t.at (c.start + 0.5, c.pitch), id);
        EXPECT_EQ (t.at (c.start + 1.5, c.pitch), -1);
        EXPECT_EQ (hits::noteIdAt (t.bench.roll().context(), t.x (c.start + 0.5), t.y (c.pitch)), id);
    }

    // A 1-pixel window: nothing has room, nothing is hit, nothing breaks.
    HitBench tiny (1, 1);
    tiny.add (60, 0.0, 4.0, { { 0.0, 0.0 }, { 1.0, 3.0 } });
    for (const auto point : { juce::Point<float> (0.0f, 0.0f), { 0.5f, 0.5f }, { -5.0f, 3.0f }, { 1e9f, -1e9f } })
    {
        EXPECT_EQ (hits::noteIdAt (tiny.g(), tiny.notes(), tiny.selection(), point.x, point.y), -1);
        EXPECT_EQ (hits::noteIdAt (tiny.bench.roll().context(), point.x, point.y), -1);
        EXPECT_FALSE (hits::pitchPointAt (tiny.g(), tiny.notes(), tiny.selection(), {}, point.x, point.y).isValid());
    }

    // Above the grid and left of it (the header, the keys): no note.
    HitBench t;
    t.add (60, 0.0, 64.0);
    EXPECT_EQ (hits::noteIdAt (t.g(), t.notes(), t.selection(), t.x (2.0), 5.0f), -1);
    EXPECT_EQ (hits::noteIdAt (t.g(), t.notes(), t.selection(), 10.0f, t.y (80.0)), -1);
}

TEST (NoteHitTests, APointsRadiusShrinksWithItsNeighboursAndTheDialogsRangeHidesPoints)
{
    HitBench t;
    // Points 10 px apart on a flat curve: radius max(0.4 x 10, 5 x scale) = 5.
    const float width = t.g().pixelsPerBeat() * 4.0f;
    const double step = 10.0 / width;
    const int id = t.add (60, 2.0, 4.0, { { 0.0, 0.0 }, { 0.5, 0.0 }, { 0.5 + step, 0.0 }, { 1.0, 0.0 } });
    const float x1 = t.x (2.0 + 4.0 * 0.5), y = t.y (60.0);
    EXPECT_EQ (hits::pitchPointAt (t.g(), t.notes(), t.selection(), {}, x1 - 4.5f, y), (hits::NotePart { id, 1 }));
    EXPECT_FALSE (hits::pitchPointAt (t.g(), t.notes(), t.selection(), {}, x1 - 5.5f, y).isValid());

    HitBench alone;
    const int single = alone.add (60, 2.0, 4.0, { { 0.5, 0.0 } });
    const float sx = alone.x (4.0);
    EXPECT_EQ (hits::pitchPointAt (alone.g(), alone.notes(), alone.selection(), {}, sx + 11.5f, alone.y (60.0)),
               (hits::NotePart { single, 0 }));
    EXPECT_FALSE (hits::pitchPointAt (alone.g(), alone.notes(), alone.selection(), {}, sx + 12.5f, alone.y (60.0)).isValid());

    // With the LFO dialog on points 0..3, the inner points cannot be hit.
    hits::CurveFocus focus;
    focus.lfoDialogNoteId = id;
    focus.lfoDialogFirst = 0;
    focus.lfoDialogLast = 3;
    EXPECT_FALSE (hits::pitchPointAt (t.g(), t.notes(), t.selection(), focus, x1, y).isValid());
    EXPECT_EQ (hits::pitchPointAt (t.g(), t.notes(), t.selection(), focus, t.x (2.0), y), (hits::NotePart { id, 0 }));
}

TEST (NoteHitTests, HandlesAnswerOnlyForSelectedHoveredOrDraggedPoints)
{
    HitBench t;
    PitchPoint handled { 0.5, 0.0 };
    handled.handleOutX = 0.1;
    handled.handleOutY = 1.0;
    const int id = t.add (60, 2.0, 4.0, { { 0.0, 0.0 }, handled, { 1.0, 0.0 } });
    const float width = t.g().pixelsPerBeat() * 4.0f;
    const float hx = t.x (4.0) + 0.1f * width, hy = t.y (60.0) - t.g().rowHeight();

    EXPECT_EQ (hits::curveHandleHitTest (t.g(), t.notes(), t.selection(), {}, id, hx, hy).index, -1);
    hits::CurveFocus hovered;
    hovered.hoveredSegment = { id, 0 };
    auto hit = hits::curveHandleHitTest (t.g(), t.notes(), t.selection(), hovered, id, hx + 5.0f, hy);
    EXPECT_EQ (hit.index, 1);
    EXPECT_FALSE (hit.inHandle);
    t.selection().points.insert (id, 1);
    EXPECT_EQ (hits::curveHandleHitTest (t.g(), t.notes(), t.selection(), {}, id, hx, hy + 10.5f).index, 1);
    EXPECT_EQ (hits::curveHandleHitTest (t.g(), t.notes(), t.selection(), {}, id, hx, hy + 11.5f).index, -1);
    EXPECT_EQ (hits::curveHandleHitTest (t.g(), t.notes(), t.selection(), {}, 9999, hx, hy).index, -1);

    // The segment under the pointer, within 12 px of the sampled curve.
    EXPECT_EQ (hits::curveSegmentAt (t.g(), t.notes(), t.selection(), {}, t.x (2.5), t.y (60.0) - 8.0f), (hits::NotePart { id, 0 }));
    EXPECT_FALSE (hits::curveSegmentAt (t.g(), t.notes(), t.selection(), {}, t.x (2.5), t.y (60.0) - 30.0f).isValid());
}

TEST (NoteHitTests, GripsBadgesAndProbes)
{
    HitBench t;
    const int plain = t.add (60, 2.0, 4.0);
    const int curved = t.add (64, 2.0, 4.0, { { 0.0, 0.0 }, { 1.0, 0.0 } });
    const int grouped = t.add (67, 8.0, 2.0, {}, false, 3);

    // Start grips: within clamp(0.15 x length, 3, 6) of the start.
    EXPECT_EQ (hits::noteStartGripAt (t.g(), t.notes(), t.selection(), t.x (2.0) + 5.5f, t.y (60.0)), plain);
    EXPECT_EQ (hits::noteStartGripAt (t.g(), t.notes(), t.selection(), t.x (2.0) + 6.5f, t.y (60.0)), -1);

    // End grips: only a selected note with a curve has one, 12 px past its end.
    EXPECT_FALSE (hits::noteEndGripBounds (t.g(), *t.notes().findById (curved), t.selection()).exists);
    EXPECT_EQ (hits::noteEndGripAt (t.g(), t.notes(), t.selection(), t.x (6.0) + 20.0f, t.y (64.0)), -1);
    t.selection().notes.insert (curved);
    t.selection().notes.insert (plain);
    const auto grip = hits::noteEndGripBounds (t.g(), *t.notes().findById (curved), t.selection());
    ASSERT_TRUE (grip.exists);
    EXPECT_FLOAT_EQ (grip.square.getX(), t.x (6.0) + 12.0f);
    EXPECT_FLOAT_EQ (grip.hitArea.getX(), grip.square.getX() - 1.0f);
    EXPECT_EQ (hits::noteEndGripAt (t.g(), t.notes(), t.selection(), grip.square.getCentreX(), grip.square.getCentreY()), curved);
    EXPECT_FALSE (hits::noteEndGripBounds (t.g(), *t.notes().findById (plain), t.selection()).exists);

    // The group badge: 24 px left of the start, from 8 pixels per beat.
    const float bx = t.x (8.0) - 14.0f, by = t.y (67.0);
    EXPECT_EQ (hits::groupBadgeAt (t.g(), t.notes(), bx, by), grouped);
    t.bench.state().view.contentBeats = 1000;
    t.bench.roll().restoreView (0.0f, 127.0f - 72.0f, 1.0f, 5.12f); // under 8 pixels per beat
    ASSERT_LT (t.g().pixelsPerBeat(), 8.0f);
    EXPECT_EQ (hits::groupBadgeAt (t.g(), t.notes(), t.x (8.0) - 14.0f, t.y (67.0)), -1);

    // Pitch and beat probes, on semitones and on a 24-step grid.
    EXPECT_TRUE (hits::hasNoteAtPitchAndBeat (t.notes(), 60.0, 2.0, 12));
    EXPECT_FALSE (hits::hasNoteAtPitchAndBeat (t.notes(), 60.0, 6.0, 12)); // the end is outside
    EXPECT_TRUE (hits::hasNoteAtPitchAndBeat (t.notes(), 60.4, 3.0, 12));
    EXPECT_FALSE (hits::hasNoteAtPitchAndBeat (t.notes(), 60.4, 3.0, 24));
    EXPECT_TRUE (hits::hasNoteAtKeyAndBeat (t.notes(), 64, 5.9));
    EXPECT_FALSE (hits::hasNoteAtKeyAndBeat (t.notes(), 65, 3.0));

    // Stacked duplicates.
    const int twin = t.add (60, 2.0, 4.0);
    EXPECT_EQ (hits::stackedNoteIds (t.notes(), plain), (std::vector<int> { plain, twin }));
    EXPECT_TRUE (hits::stackedNoteIds (t.notes(), 4242).empty());
}

TEST (NoteHitTests, PitchLfosAnswerByTheirBandTheirBoxTheirPeakAndTheCurveUnderThem)
{
    HitBench t;
    glimmerkey::model::NoteData n;
    n.noteNumber = 60;
    n.startBeat = 2.0;
    n.lengthBeats = 4.0;
    n.pitchPoints = { { 0.0, 0.0 }, { 0.5, 2.0 }, { 1.0, 0.0 } };
    glimmerkey::model::PitchLfo lfo;
    lfo.startTime = 0.25;
    lfo.endTime = 0.75;
    lfo.startPitch = 1.0;
    lfo.endPitch = 1.0;
    lfo.depth = 1.0;
    for (int k = 0; k <= 8; ++k)
        lfo.generatedPoints.push_back ({ 0.25 + 0.5 * k / 8.0, 1.0 + (k % 2 == 0 ? 1.0 : -1.0) });
    n.pitchLfos = { lfo };
    n.ghosted = true; // the band and the segments under an LFO still answer for a ghosted note
    const int id = t.bench.sequence().addNote (n);
    t.bench.roll().syncModelSnapshot();
    const auto g = t.g();

    // The band: the middle pitch 61, plus and minus a semitone, grown 4 px.
    EXPECT_EQ (hits::lfoBandAt (g, t.notes(), t.x (4.0), t.y (61.0)), (hits::NotePart { id, 0 }));
    EXPECT_EQ (hits::lfoBandAt (g, t.notes(), t.x (4.0), t.y (62.0) - 3.0f), (hits::NotePart { id, 0 }));
    EXPECT_FALSE (hits::lfoBandAt (g, t.notes(), t.x (4.0), t.y (62.0) - 5.0f).isValid());
    EXPECT_FALSE (hits::lfoBandAt (g, t.notes(), t.x (2.5), t.y (61.0)).isValid()); // before the LFO

    // The plain curve under it (60 rising to 62 at the middle), within 12 px.
    EXPECT_EQ (hits::lfoSegmentAt (g, t.notes(), t.x (3.5), t.y (61.0)), (hits::NotePart { id, 0 }));
    EXPECT_EQ (hits::lfoSegmentAt (g, t.notes(), t.x (4.5), t.y (61.0)), (hits::NotePart { id, 1 }));
    EXPECT_FALSE (hits::lfoSegmentAt (g, t.notes(), t.x (4.0), t.y (68.0)).isValid());

    // The box of the active LFO only.
    EXPECT_TRUE (hits::lfoBoxContains (g, t.notes(), { id, 0 }, t.x (3.0) - 9.0f, t.y (61.0)));
    EXPECT_FALSE (hits::lfoBoxContains (g, t.notes(), { id, 0 }, t.x (3.0) - 11.0f, t.y (61.0)));
    EXPECT_FALSE (hits::lfoBoxContains (g, t.notes(), { id, 1 }, t.x (4.0), t.y (61.0)));
    EXPECT_FALSE (hits::lfoBoxContains (g, t.notes(), { -1, 0 }, t.x (4.0), t.y (61.0)));

    // The peak: the first of the highest generated points, 18 px above it.
    const auto peak = hits::lfoPeakPoint (g, *t.notes().findById (id), 0);
    ASSERT_TRUE (peak.exists);
    EXPECT_DOUBLE_EQ (peak.time, 0.25);
    EXPECT_FLOAT_EQ (peak.x, t.x (3.0));
    EXPECT_FLOAT_EQ (peak.y, t.y (62.0) - 18.0f);
    EXPECT_FALSE (hits::lfoPeakPoint (g, *t.notes().findById (id), 3).exists);
}
