#include "model/NoteExpansion.h"
#include "support/CurvePoints.h"

#include <gtest/gtest.h>

#include <set>

using namespace glimmerkey::model;

namespace
{
NoteData choppedNote (int id, double start, double length, double rangeStart, double rangeEnd, std::vector<double> sliceTimes)
{
    NoteData n;
    n.id = id;
    n.startBeat = start;
    n.lengthBeats = length;
    n.chopOn = true;
    n.chop.rangeStart = rangeStart;
    n.chop.rangeEnd = rangeEnd;
    n.chop.sliceTimes = std::move (sliceTimes);
    return n;
}
} // namespace

TEST (NoteExpansion, UnchoppedListIsCopiedExactly)
{
    NoteData a, b;
    a.id = 3;
    b.id = 9;
    b.pitchPoints.resize (3);
    const auto out = expandNotesForExport ({ a, b });
    ASSERT_EQ (out.size(), 2u);
    EXPECT_EQ (out[0].id, 3);
    EXPECT_EQ (out[1].id, 9);
    EXPECT_EQ (out[1].pitchPoints.size(), 3u);
}

TEST (NoteExpansion, LeadInAndSlices)
{
    const auto out = expandNotesForExport ({ choppedNote (1, 0.0, 4.0, 0.25, 1.0, { 0.0, 0.5, 1.0 }) });
    ASSERT_EQ (out.size(), 3u);
    EXPECT_DOUBLE_EQ (out[0].startBeat, 0.0);
    EXPECT_DOUBLE_EQ (out[0].lengthBeats, 1.0);
    EXPECT_DOUBLE_EQ (out[1].startBeat, 1.0);
    EXPECT_NEAR (out[1].lengthBeats, 1.35, 1e-12);
    EXPECT_DOUBLE_EQ (out[2].startBeat, 2.5);
    EXPECT_NEAR (out[2].lengthBeats, 1.35, 1e-12);
    for (const auto& n : out)
    {
        EXPECT_LT (n.id, 0); // derived ids live below zero
        EXPECT_FALSE (n.chopOn);
    }
}

TEST (NoteExpansion, DerivedIdsNeverCollide)
{
    // The tail of note 1 and the first slice of note 19 shared an id under the old arithmetic.
    std::vector<NoteData> notes;
    for (int id : { 1, 19, 2, 12 })
        notes.push_back (choppedNote (id, id * 4.0, 2.0, 0.2, 0.8, { 0.0, 0.5, 1.0 }));
    NoteData plain;
    plain.id = 5;
    notes.push_back (plain);

    ExpandedNoteIds ids;
    ids.beginPass();
    std::vector<NoteData> out;
    expandNotesForExport (notes, out, ids);
    ids.endPass();

    std::set<int> seen;
    for (const auto& n : out)
        EXPECT_TRUE (seen.insert (n.id).second) << "duplicate id " << n.id;
    for (const auto& n : out)
    {
        if (n.id < 0)
        {
            EXPECT_GE ((n.id & 0xFFFFF), 1 << 19) << "masked derived id must stay apart from sequence ids";
        }
    }

    // The same notes expanded again keep their ids.
    ids.beginPass();
    std::vector<NoteData> again;
    expandNotesForExport (notes, again, ids);
    ids.endPass();
    ASSERT_EQ (again.size(), out.size());
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ (again[i].id, out[i].id);
}

TEST (NoteExpansion, SilentAndTinySlicesAreDropped)
{
    auto fullGap = choppedNote (1, 0.0, 4.0, 0.0, 1.0, { 0.0, 0.5, 1.0 });
    fullGap.chop.gap = 1.0;
    EXPECT_TRUE (expandNotesForExport ({ fullGap }).empty());

    auto tiny = choppedNote (1, 0.0, 4.0, 0.0, 1.0, { 0.0, 0.0005, 1.0 });
    EXPECT_EQ (expandNotesForExport ({ tiny }).size(), 1u);
}

TEST (NoteExpansion, NoteWithoutSlicesPlaysWholeWithoutALeadIn)
{
    const auto source = choppedNote (4, 1.0, 2.0, 0.5, 1.0, { 0.5 });
    const auto out = expandNotesForExport ({ source });
    ASSERT_EQ (out.size(), 1u);
    EXPECT_EQ (out[0].id, 4);
    EXPECT_DOUBLE_EQ (out[0].lengthBeats, 2.0);
}

TEST (NoteExpansion, SlicePitchFollowsOrRampsTheCurve)
{
    auto source = choppedNote (1, 0.0, 4.0, 0.0, 1.0, { 0.0, 0.5, 1.0 });
    source.chop.gap = 0.0;
    PitchPoint a, b;
    b.time = 1.0;
    b.pitch = 4.0;
    a.handleOutX = 0.3;
    a.handleOutY = 3.0;
    source.pitchPoints = { a, b };

    const auto following = expandNotesForExport ({ source });
    ASSERT_EQ (following.size(), 2u);
    EXPECT_EQ (following[0].pitchPoints.size(), 65u); // half the note: 64 steps

    source.chop.followCurve = false;
    const auto ramps = expandNotesForExport ({ source });
    ASSERT_EQ (ramps[0].pitchPoints.size(), 2u);
    EXPECT_DOUBLE_EQ (ramps[0].pitchPoints[0].pitch, source.pitchAtNormalized (0.0));
    EXPECT_DOUBLE_EQ (ramps[0].pitchPoints[1].pitch, source.pitchAtNormalized (0.5));
}

TEST (NoteExpansion, VelocityEnvelopeAndExpressionCuts)
{
    auto source = choppedNote (1, 0.0, 4.0, 0.0, 1.0, { 0.0, 0.5, 0.75, 1.0 });
    source.chop.gap = 0.0;
    source.chop.velocityEnv = { ap (0, 0.5), ap (0.6, 0.5), ap (0.7, 0.0), ap (1, 0.0) };
    source.pressurePoints = { ap (0, 0), ap (1, 1) };
    const auto out = expandNotesForExport ({ source });
    ASSERT_EQ (out.size(), 3u);
    EXPECT_EQ (out[0].velocity, 50);
    EXPECT_EQ (out[2].velocity, 1); // a factor that rounds to 0 still sounds
    ASSERT_EQ (out[1].pressurePoints.size(), 2u);
    EXPECT_DOUBLE_EQ (out[1].pressurePoints[0].value, 0.5);
    EXPECT_DOUBLE_EQ (out[1].pressurePoints[1].value, 0.75);
}

TEST (NoteExpansion, ReusedOutputIsCutToSize)
{
    std::vector<NoteData> out (10);
    NoteData plain;
    plain.id = 2;
    expandNotesForExport ({ plain, choppedNote (3, 0, 1, 0, 1, { 0, 0.5, 1 }) }, out);
    EXPECT_EQ (out.size(), 3u);
    EXPECT_EQ (out[0].id, 2);
}

TEST (NoteExpansion, StraightPartsStartAndEndOnThePitchTheNotePlays)
{
    // A part whose stretch of the curve is straight gets a two-point line: its ends must be the
    // pitch the whole note plays there, an LFO that takes over at the very end included.
    PitchLfo touching;
    touching.startTime = 0.0;
    touching.endTime = 0.5;
    touching.generatedPoints = { pp (0.0, 5.0), pp (0.5, 5.0) };
    PitchLfo unrendered = touching;
    unrendered.generatedPoints.clear();

    struct Case
    {
        const char* name;
        std::vector<PitchPoint> curve;
        std::vector<PitchLfo> lfos;
        double rangeStart, rangeEnd;
        bool followCurve;
    };
    const Case cases[] = {
        { "a straight rise", { pp (0, 0), pp (1, 4) }, {}, 0.0, 1.0, true },
        { "corners between the slices", { pp (0, 0), pp (0.5, 4), pp (1, -2) }, {}, 0.0, 1.0, true },
        { "lead-in and tail", { pp (0, 0), pp (0.25, 2), pp (0.75, 2), pp (1, 0) }, {}, 0.25, 0.75, true },
        { "an LFO that ends where a slice starts", { pp (0, 0), pp (1, 4) }, { touching }, 0.0, 1.0, true },
        { "an LFO ending where the range starts", { pp (0, 0), pp (1, 4) }, { touching }, 0.5, 1.0, true },
        { "an LFO not rendered yet, no points", {}, { unrendered }, 0.0, 1.0, true },
        { "ramps instead of the curve", { pp (0, 0), pp (0.5, 4), pp (1, -2) }, { touching }, 0.0, 1.0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto source = choppedNote (1, 2.0, 4.0, c.rangeStart, c.rangeEnd, { 0.0, 0.25, 0.5, 0.75, 1.0 });
        source.chop.gap = 0.0;
        source.chop.followCurve = c.followCurve;
        source.pitchPoints = c.curve;
        source.pitchLfos = c.lfos;
        const auto parts = expandNotesForExport ({ source });
        ASSERT_GE (parts.size(), 3u);
        int straight = 0;
        for (const auto& part : parts)
        {
            if (part.pitchPoints.size() != 2)
                continue;
            ++straight;
            const double from = (part.startBeat - source.startBeat) / source.lengthBeats;
            const double to = from + part.lengthBeats / source.lengthBeats;
            EXPECT_NEAR (part.pitchPoints[0].pitch, source.pitchAtNormalized (from), 1e-9) << "part at " << from;
            EXPECT_NEAR (part.pitchPoints[1].pitch, source.pitchAtNormalized (to), 1e-9) << "part at " << from;
        }
        EXPECT_GT (straight, 0);
    }
}
