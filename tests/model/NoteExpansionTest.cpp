/*
 * Checks how chopped notes are expanded into the parts they play: a lead-in, the slices and a
 * tail, each a note of its own. The first tests expand small notes and compare times, ids, pitch,
 * velocity and curves with values worked out here. The later ones pin the output bit for bit
 * through PartDigest and drive the two-step route, where planChoppedNote gives a count and ids,
 * the caller sizes the records and writeChoppedNote fills them. A ChoppedPartsMemo carried between
 * writes must stay in step with its records, so reused records are compared with fresh ones.
 */
#include "model/NoteExpansion.h"
#include "support/CurvePoints.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

using namespace glimmerkey::model;

namespace
{
// Builds a chopped note with defaults for whatever is not passed. The range is given in fractions
// of the note and the slice times in fractions of the range: with a range of 0.25 to 1.0, a cut at
// 0.5 lies at 0.25 + 0.75 * 0.5 = 0.625 of the note.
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
    // Three points, so that losing or resampling the curve of an unchopped note would show in the
    // count.
    b.pitchPoints.resize (3);
    const auto out = expandNotesForExport ({ a, b });
    ASSERT_EQ (out.size(), 2u);
    EXPECT_EQ (out[0].id, 3);
    EXPECT_EQ (out[1].id, 9);
    EXPECT_EQ (out[1].pitchPoints.size(), 3u);
}

TEST (NoteExpansion, LeadInAndSlices)
{
    // The range starts a quarter into four beats, which leaves a lead-in of one beat. The other
    // three beats are cut into two slices of 1.5 beats, starting at beats 1.0 and 2.5.
    const auto out = expandNotesForExport ({ choppedNote (1, 0.0, 4.0, 0.25, 1.0, { 0.0, 0.5, 1.0 }) });
    ASSERT_EQ (out.size(), 3u);
    EXPECT_DOUBLE_EQ (out[0].startBeat, 0.0);
    EXPECT_DOUBLE_EQ (out[0].lengthBeats, 1.0);
    EXPECT_DOUBLE_EQ (out[1].startBeat, 1.0);
    // The slice spans 1.5 beats and sounds for 1.35 of them, as the default gap takes a tenth off
    // its end. The lead-in above keeps its full length, so the gap applies to slices alone.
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
    // A range of 0.2 to 0.8 gives these notes a lead-in, two slices and a tail each, so derived
    // ids are handed out for every kind of part. Starting at four times the id keeps the two-beat
    // notes from overlapping.
    for (int id : { 1, 19, 2, 12 })
        notes.push_back (choppedNote (id, id * 4.0, 2.0, 0.2, 0.8, { 0.0, 0.5, 1.0 }));
    NoteData plain;
    // An unchopped note goes in the same list: it keeps its positive id, which must not clash with
    // the derived ones either.
    plain.id = 5;
    notes.push_back (plain);

    // Holds the ids between passes, so the same object has to serve both expansions below for the
    // ids to be comparable.
    ExpandedNoteIds ids;
    ids.beginPass();
    std::vector<NoteData> out;
    expandNotesForExport (notes, out, ids);
    ids.endPass();

    std::set<int> seen;
    // insert reports false in second when the id was already in the set, which is how a duplicate
    // is found.
    for (const auto& n : out)
        EXPECT_TRUE (seen.insert (n.id).second) << "duplicate id " << n.id;
    for (const auto& n : out)
    {
        if (n.id < 0)
        {
            // The mask keeps the low 20 bits, and the result must have the top one of them set. An
            // id of -1 masks to 1048575 and -524288 masks to 524288, the lowest value that passes;
            // -524289 would give 524287 and fail.
            EXPECT_GE ((n.id & 0xFFFFF), 1 << 19) << "masked derived id must stay apart from sequence ids";
        }
    }

    // The same notes expanded again keep their ids.
    ids.beginPass();
    std::vector<NoteData> again;
    expandNotesForExport (notes, again, ids);
    ids.endPass();
    ASSERT_EQ (again.size(), out.size());
    // Compared by position, so the parts must come out in the same order as well as with the same
    // ids.
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ (again[i].id, out[i].id);
}

TEST (NoteExpansion, SilentAndTinySlicesAreDropped)
{
    auto fullGap = choppedNote (1, 0.0, 4.0, 0.0, 1.0, { 0.0, 0.5, 1.0 });
    // A gap of 1.0 takes the whole of each slice. With the range covering the note there is no
    // lead-in or tail, so nothing is left to play.
    fullGap.chop.gap = 1.0;
    EXPECT_TRUE (expandNotesForExport ({ fullGap }).empty());

    // The first slice is 0.0005 of the note, below the 0.001 a part needs, so the second one is
    // all that remains.
    auto tiny = choppedNote (1, 0.0, 4.0, 0.0, 1.0, { 0.0, 0.0005, 1.0 });
    EXPECT_EQ (expandNotesForExport ({ tiny }).size(), 1u);
}

TEST (NoteExpansion, NoteWithoutSlicesPlaysWholeWithoutALeadIn)
{
    // A single cut bounds no slice. The range starts at 0.5, which would otherwise call for a
    // lead-in, yet the note must come out whole, under its own id and at its full two beats.
    const auto source = choppedNote (4, 1.0, 2.0, 0.5, 1.0, { 0.5 });
    const auto out = expandNotesForExport ({ source });
    ASSERT_EQ (out.size(), 1u);
    EXPECT_EQ (out[0].id, 4);
    EXPECT_DOUBLE_EQ (out[0].lengthBeats, 2.0);
}

TEST (NoteExpansion, SlicePitchFollowsOrRampsTheCurve)
{
    auto source = choppedNote (1, 0.0, 4.0, 0.0, 1.0, { 0.0, 0.5, 1.0 });
    // With no gap a part reaches the end of its slice, so its last pitch can be read from the
    // note's curve at exactly 0.5.
    source.chop.gap = 0.0;
    PitchPoint a, b;
    b.time = 1.0;
    b.pitch = 4.0;
    // The handle bends the curve. A straight stretch would get two points, and the sampled form
    // checked below would not be reached.
    a.handleOutX = 0.3;
    a.handleOutY = 3.0;
    source.pitchPoints = { a, b };

    const auto following = expandNotesForExport ({ source });
    ASSERT_EQ (following.size(), 2u);
    EXPECT_EQ (following[0].pitchPoints.size(), 65u); // half the note: 64 steps

    // With followCurve off, even a bent stretch becomes a line between the pitches at the two ends
    // of the slice.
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
    // The slices are centred at 0.25, 0.625 and 0.875. The first centre lies on the flat 0.5 and
    // halves the default velocity to 50; the last lies past 0.7, where the factor is 0.
    source.chop.velocityEnv = { ap (0, 0.5), ap (0.6, 0.5), ap (0.7, 0.0), ap (1, 0.0) };
    source.pressurePoints = { ap (0, 0), ap (1, 1) };
    const auto out = expandNotesForExport ({ source });
    ASSERT_EQ (out.size(), 3u);
    EXPECT_EQ (out[0].velocity, 50);
    EXPECT_EQ (out[2].velocity, 1); // a factor that rounds to 0 still sounds
    ASSERT_EQ (out[1].pressurePoints.size(), 2u);
    // Pressure rises from 0 to 1 over the note, so the slice from 0.5 to 0.75 must start at 0.5
    // and end at 0.75, with the values at its cuts worked out between the note's two points.
    EXPECT_DOUBLE_EQ (out[1].pressurePoints[0].value, 0.5);
    EXPECT_DOUBLE_EQ (out[1].pressurePoints[1].value, 0.75);
}

TEST (NoteExpansion, ReusedOutputIsCutToSize)
{
    // Ten records go in and three parts come out, one for the plain note and two slices, so the
    // surplus records must be removed as well as the first ones overwritten.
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
    // Covers the first half at a steady pitch of 5. On the rise from 0 to 4 the curve itself is at
    // 2 at the halfway point, so a part that read the curve where the LFO counts would be well
    // off.
    touching.startTime = 0.0;
    touching.endTime = 0.5;
    touching.generatedPoints = { pp (0.0, 5.0), pp (0.5, 5.0) };
    // The same span with no generated points, for a note whose LFO is set but has nothing to read
    // yet.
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
        // Four slices of the range. The note starts at beat 2 rather than 0, so a part time that
        // forgot the note's start would show.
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
            // Parts with more points are sampled along a bend or an LFO and are left out here, as
            // this test is about the two-point form.
            if (part.pitchPoints.size() != 2)
                continue;
            ++straight;
            // Turns the part's beats back into fractions of the note: a part at beat 3 lasting one
            // beat gives (3 - 2) / 4 = 0.25 and 0.25 + 1 / 4 = 0.5. This relies on the gap being
            // 0, since a gap would move the end.
            const double from = (part.startBeat - source.startBeat) / source.lengthBeats;
            const double to = from + part.lengthBeats / source.lengthBeats;
            EXPECT_NEAR (part.pitchPoints[0].pitch, source.pitchAtNormalized (from), 1e-9) << "part at " << from;
            EXPECT_NEAR (part.pitchPoints[1].pitch, source.pitchAtNormalized (to), 1e-9) << "part at " << from;
        }
        // Keeps a case from passing without a check, should none of its parts come out as a
        // straight line.
        EXPECT_GT (straight, 0);
    }
}

TEST (NoteExpansion, EachSliceTakesTheGapAndVelocityItsEnvelopesGiveAtItsCentre)
{
    // The dialog's envelopes are often flat: read once for all the slices, each slice must still
    // get what reading them at its own centre gives (clamped velocities, a gap held at its bound,
    // ends inside or outside the envelopes' points).
    struct Case
    {
        const char* name;
        std::vector<AutomationPoint> gapEnv, velocityEnv;
        double rangeStart, rangeEnd;
    };
    const Case cases[] = {
        { "no envelopes", {}, {}, 0.0, 1.0 },
        { "flat at full", { ap (0, 1), ap (1, 1) }, { ap (0, 1), ap (1, 1) }, 0.0, 1.0 },
        { "flat partway, points inside the note", { ap (0.2, 0.35), ap (0.5, 0.35), ap (0.7, 0.35) }, { ap (0.3, 0.4), ap (0.6, 0.4) }, 0.1, 0.9 },
        { "flat past the bounds", { ap (0, 2.5), ap (1, 2.5) }, { ap (0, 1.7), ap (1, 1.7) }, 0.0, 1.0 },
        { "flat at nothing", { ap (0, 0), ap (1, 0) }, { ap (0, 0), ap (1, 0) }, 0.25, 1.0 },
        { "one point each", { ap (0.4, 0.6) }, { ap (0.8, 0.3) }, 0.0, 0.75 },
        { "rising, read slice by slice", { ap (0, 0), ap (1, 0.9) }, { ap (0, 0.1), ap (1, 1) }, 0.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // 25 cuts for 24 slices, enough for the envelopes' points and the range's ends to fall at
        // varied places among them.
        std::vector<double> cuts;
        for (int k = 0; k <= 24; ++k)
            cuts.push_back (k / 24.0);
        auto source = choppedNote (1, 3.0, 2.0, c.rangeStart, c.rangeEnd, cuts);
        // An odd velocity, so that scaling rarely lands on a whole number: 101 * 0.4 is 40.4, and
        // a difference in rounding would show.
        source.velocity = 101;
        source.chop.gap = 0.4;
        source.chop.gapEnv = c.gapEnv;
        source.chop.velocityEnv = c.velocityEnv;
        const auto parts = expandNotesForExport ({ source });
        const double d = c.rangeEnd - c.rangeStart;
        // Index of the next part to compare. It moves on when a slice sounds, since a dropped
        // slice leaves no empty record behind. A tail, where the range ends before the note does,
        // stays uncompared after the last slice.
        size_t next = c.rangeStart > 0.001 ? 1 : 0; // past the lead-in
        for (size_t k = 0; k + 1 < cuts.size(); ++k)
        {
            const double f = c.rangeStart + d * cuts[k], g = c.rangeStart + d * cuts[k + 1];
            // The envelopes are read in fractions of the range, not of the note. With a range of
            // 0.1 to 0.9 the first slice runs from 0.1 to 0.1333, and its centre is (0.11667 -
            // 0.1) / 0.8, about 0.0208 or 1/48.
            const double centre = ((f + g) / 2.0 - c.rangeStart) / d;
            const double w = (g - f) * (1.0 - source.chop.gapAt (centre));
            // Written as a negated comparison so that a NaN width also counts as silent.
            if (! (w >= 0.001))
                continue; // silent: no part
            ASSERT_LT (next, parts.size());
            const auto& part = parts[next++];
            // Compared exactly, not within a tolerance, so the order of the arithmetic above
            // matters: regrouping the terms could change the last bit.
            EXPECT_EQ (part.startBeat, source.startBeat + f * source.lengthBeats) << "slice " << k;
            EXPECT_EQ (part.lengthBeats, w * source.lengthBeats) << "slice " << k;
            EXPECT_EQ (part.velocity, chopSliceVelocity (source, centre)) << "slice " << k;
        }
    }
}

namespace
{
/** FNV-1a over the bits of every field an expanded part carries, in order. */
struct PartDigest
{
    // The running hash. Each byte is mixed into what came before, so both the values and their
    // order count; the unsigned multiplication wraps on overflow, which is well defined.
    uint64_t value = 1469598103934665603ull;

    template <typename T>
    void add (const T& field)
    {
        // Copying the bytes out compares representations instead of values, so 0.0 and -0.0 give
        // different digests although == calls them equal. The field's width counts too: changing
        // an int to a wider type changes the result. Pass single fields and not whole structs,
        // whose padding bytes have no fixed value.
        unsigned char bytes[sizeof (T)];
        std::memcpy (bytes, &field, sizeof (T));
        for (const auto b : bytes)
            value = (value ^ b) * 1099511628211ull;
    }
    void addPoint (const PitchPoint& p)
    {
        for (const double d : { p.time, p.pitch, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY })
            add (d);
        add (p.broken);
        add (p.original);
    }
    void addPoint (const AutomationPoint& p)
    {
        for (const double d : { p.time, p.value, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY })
            add (d);
        add (p.broken);
    }
    template <typename Point>
    void addCurve (const std::vector<Point>& curve)
    {
        // The length goes in first, so that points moved from the end of one curve to the start of
        // the next cannot give the same bytes.
        add (curve.size());
        for (const auto& p : curve)
            addPoint (p);
    }
    // The order of these calls is part of the pinned digest, and a field added here must also be
    // reset in withoutDigestedFields. The commas evaluate left to right, so the order is fixed.
    void addPart (const NoteData& n)
    {
        add (n.noteNumber), add (n.microPitch), add (n.startBeat), add (n.lengthBeats), add (n.velocity), add (n.id);
        add (n.ghosted), add (n.solo), add (n.outputChannel), add (n.releaseVelocity), add (n.chopOn);
        add (n.pressureEdited), add (n.slideEdited), add (n.panEdited);
        addCurve (n.pitchPoints);
        addCurve (n.pressurePoints);
        addCurve (n.slidePoints);
        addCurve (n.panPoints);
    }
};

/** The part with every field the digest covers set back to a blank note's. */
NoteData withoutDigestedFields (NoteData n)
{
    const NoteData blank;
    n.noteNumber = blank.noteNumber, n.microPitch = blank.microPitch, n.startBeat = blank.startBeat;
    n.lengthBeats = blank.lengthBeats, n.velocity = blank.velocity, n.id = blank.id;
    n.ghosted = blank.ghosted, n.solo = blank.solo, n.outputChannel = blank.outputChannel;
    n.releaseVelocity = blank.releaseVelocity, n.chopOn = blank.chopOn;
    n.pressureEdited = blank.pressureEdited, n.slideEdited = blank.slideEdited, n.panEdited = blank.panEdited;
    n.pitchPoints.clear(), n.pressurePoints.clear(), n.slidePoints.clear(), n.panPoints.clear();
    return n;
}

/** Chopped notes that take every path of the part writer: bent and straight stretches, handles,
    LFOs over some slices, lead-ins and tails, rhythms, gap and velocity envelopes, busy and flat
    expression curves, a recorded end point, and a note with no curve at all. */
std::vector<NoteData> notesForPartDigest()
{
    std::vector<NoteData> notes;
    // One more cut than slices, and the last is exactly 1.0 because it is k / slices with both
    // equal.
    const auto evenCuts = [] (int slices) {
        std::vector<double> t;
        for (int k = 0; k <= slices; ++k)
            t.push_back ((double) k / slices);
        return t;
    };
    for (const int slices : { 64, 37, 5 })
    {
        auto n = choppedNote (10 + slices, 0.25 * slices, 2.0, 0.0, 1.0, evenCuts (slices));
        n.chop.gap = 0.5;
        // The first six points climb by 0.25 each and lie on one line; the rest jump about, as at
        // p = 6, where 42 % 11 = 9 gives 1.2, and p = 7, where 49 % 11 = 5 gives 0. One curve thus
        // supplies both straight and jagged stretches.
        for (int p = 0; p < 16; ++p)
            n.pitchPoints.push_back (pp (p / 15.0, p < 6 ? 0.25 * p : ((p * 7) % 11) * 0.3 - 1.5));
        n.fillDefaultExpressionCurves();
        notes.push_back (n);
    }
    {
        auto n = choppedNote (2, 1.0, 3.0, 0.2, 0.7, evenCuts (9));
        n.pitchPoints = { pp (0, 0), pp (0.3, 2), pp (0.6, 2), pp (1.0, -1), pp (1.0, -1, true) };
        // Both points are at pitch 2, so the stretch between them would be flat without these
        // handles.
        n.pitchPoints[1].handleOutX = 0.1;
        n.pitchPoints[1].handleOutY = 1.5;
        n.pitchPoints[2].handleInX = -0.05;
        n.pitchPoints[2].handleInY = -0.5;
        n.pressurePoints = { ap (0, 0.1), ap (0.1, 0.9), ap (0.35, 0.2), ap (0.5, 0.5), ap (0.8, 1.0), ap (1, 0.3) };
        n.slidePoints = { ap (0, 0.5), ap (0.45, 0.0), ap (1, 1.0) };
        n.chop.velocityEnv = { ap (0, 1.0), ap (0.5, 0.2), ap (1, 0.8) };
        n.chop.gapEnv = { ap (0, 0.0), ap (1, 1.0) };
        n.chop.gap = 0.4;
        n.velocity = 90, n.ghosted = true, n.releaseVelocity = 30, n.outputChannel = 3, n.microPitch = 0.25;
        notes.push_back (n);
    }
    {
        auto n = choppedNote (3, 0.5, 4.0, 0.0, 1.0, evenCuts (12));
        n.pitchPoints = { pp (0, 0), pp (0.5, 4), pp (1, 4) };
        n.pitchPoints[1].handleInY = 1.0; // bends the stretch before it, nothing after
        PitchLfo lfo;
        lfo.startTime = 0.3;
        lfo.endTime = 0.6;
        lfo.generatedPoints = { pp (0.3, 4.0), pp (0.45, 5.0), pp (0.6, 4.0) };
        n.pitchLfos = { lfo };
        n.panPoints = { ap (0, 0), ap (1, 1) };
        notes.push_back (n);
        n.id = 4;
        // The same note again under another id, now with ramps, so both pitch forms are pinned for
        // a note with an LFO.
        n.chop.followCurve = false;
        notes.push_back (n);
    }
    {
        auto n = choppedNote (5, 6.0, 2.0, 0.1, 0.9, {});
        n.chop.mode = 1;
        // The last range is 0.0005 of a chop range that covers 0.8 of the note, so it is 0.0004
        // wide and dropped. The other three give parts, along with a lead-in and a tail.
        n.chop.rhythmRanges = { { 0.0, 0.2 }, { 0.25, 0.3 }, { 0.5, 0.95 }, { 0.96, 0.9605 } };
        n.chop.gap = 0.0;
        n.pitchPoints = { pp (0.2, 1), pp (0.9, -3) };
        notes.push_back (n);
    }
    notes.push_back (choppedNote (6, 8.0, 1.0, 0.0, 1.0, evenCuts (7)));
    return notes;
}
} // namespace

TEST (NoteExpansion, PartsAreWrittenBitForBitAsBefore)
{
    // What a chop plays was fixed when the digest was taken; a faster part writer must give the
    // same bits, fresh or written over records that held other parts (or whole notes) before.
    const auto notes = notesForPartDigest();
    const auto fresh = expandNotesForExport (notes);
    PartDigest digest;
    for (const auto& part : fresh)
    {
        digest.addPart (part);
        // The digest cannot notice a field it does not read, so the rest of the part is checked
        // against a blank note here.
        EXPECT_TRUE (withoutDigestedFields (part) == NoteData {}) << "part " << part.id;
    }
    // 64 + 37 + 5 slices from the first three notes, 9 with a lead-in and tail, twice 12, then 5
    // from the rhythm and 7 from the note without a curve: 106 + 11 + 24 + 5 + 7 = 153.
    EXPECT_EQ (fresh.size(), 153u);
    EXPECT_EQ (digest.value, 2982142773781132311ull);

    // The publishing path: planned ids, then parts written over records in use before.
    ExpandedNoteIds ids;
    ids.beginPass();
    std::vector<NoteData> expected;
    expandNotesForExport (notes, expected, ids);
    // One list of records per note, filled with unrelated content so that a field the writer fails
    // to set shows up as a leftover.
    std::vector<std::vector<NoteData>> records (notes.size());
    for (size_t i = 0; i < notes.size(); ++i)
    {
        // Parts of another chop, and a chopped note that was kept whole.
        records[i] = expandNotesForExport ({ notes[(i + 3) % notes.size()] });
        records[i].push_back (notes[(i + 1) % notes.size()]);
    }
    // A fresh id table walked over the notes in the same order, so the planned ids can be compared
    // with those of the plain expansion.
    ExpandedNoteIds planIds;
    planIds.beginPass();
    std::vector<NoteData> written;
    for (size_t i = 0; i < notes.size(); ++i)
    {
        std::vector<int> partIds;
        std::vector<double> starts;
        const size_t count = planChoppedNote (notes[i], planIds, partIds, starts);
        auto& out = records[i];
        // The list must have its final size before the write, which gets a bare pointer to the
        // ids. Shrinking drops surplus old records, growing adds blank ones.
        out.resize (count);
        writeChoppedNote (notes[i], out, partIds.data());
        written.insert (written.end(), out.begin(), out.end());
    }
    ASSERT_EQ (written.size(), expected.size());
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_TRUE (written[i] == expected[i]) << "part " << i;
}

namespace
{
/** The bits a part carries: the digest's fields and how it looks. */
uint64_t partBits (const NoteData& n)
{
    PartDigest digest;
    digest.addPart (n);
    digest.add (n.hasCustomColours), digest.add (n.colourA), digest.add (n.colourB), digest.add (n.designDefault);
    digest.add (n.expressionColour), digest.add (n.expressionGradient), digest.add (n.expressionCCLane);
    digest.add (n.hasPointColour), digest.add (n.pointColour), digest.add (n.lineWidth), digest.add (n.opacity);
    digest.add (n.expressionGradientStops.size());
    for (const auto& stop : n.expressionGradientStops)
        digest.add (stop.position), digest.add (stop.colour);
    return digest.value;
}

std::vector<double> evenSliceTimes (int slices)
{
    std::vector<double> t;
    for (int k = 0; k <= slices; ++k)
        t.push_back ((double) k / slices);
    return t;
}
} // namespace

TEST (NoteExpansion, RecordsWrittenAgainForTheirNoteAreItsPartsNow)
{
    // One note's records are written over step after step, as a preview drags a setting: what
    // the last writes left in them is remembered and not written again, so every change of the
    // note between two writes must still reach every record it shows in.
    auto note = choppedNote (7, 1.0, 2.0, 0.0, 1.0, evenSliceTimes (8));
    // A zigzag: even points at 0, 1 and 2, odd ones at -1, so the pitch keeps changing from slice
    // to slice.
    for (int p = 0; p < 6; ++p)
        note.pitchPoints.push_back (pp (p / 5.0, p % 2 == 0 ? 0.5 * p : -1.0));
    note.fillDefaultExpressionCurves();

    // A change to the note between two writes. Steps build on each other, as the same note is
    // edited throughout, so their order matters: going back to 12 slices tests something because
    // 11 and then 5 came before.
    struct Step
    {
        const char* name;
        std::function<void (NoteData&)> change;
        size_t keepAtMost = SIZE_MAX; ///< records the list shrinks to before the write
    };
    // Several steps change a value and then put it back, or swap 0.0 for -0.0, to catch a memo
    // that compares too loosely or with the wrong earlier write.
    const std::vector<Step> steps = {
        { "first write", [] (NoteData&) {} },
        { "more slices", [] (NoteData& n) { n.chop.sliceTimes = evenSliceTimes (11); } },
        { "fewer slices, the rest kept", [] (NoteData& n) { n.chop.sliceTimes = evenSliceTimes (5); } },
        { "back up over the kept ones", [] (NoteData& n) { n.chop.sliceTimes = evenSliceTimes (12); } },
        { "another flat pressure", [] (NoteData& n) { n.pressurePoints = { ap (0, 0.75), ap (1, 0.75) }; } },
        { "micro pitch 0 to -0", [] (NoteData& n) { n.microPitch = -0.0; } },
        { "pan at -0", [] (NoteData& n) { n.panPoints = { ap (0, -0.0), ap (1, -0.0) }; } },
        { "pan at 0", [] (NoteData& n) { n.panPoints = { ap (0, 0.0), ap (1, 0.0) }; } },
        { "a colour", [] (NoteData& n) { n.colourA = 0xff102030u; } },
        { "gradient stops", [] (NoteData& n) { n.expressionGradientStops = { { 0.0f, 1u }, { 1.0f, 2u } }; } },
        { "velocity and channel", [] (NoteData& n) { n.releaseVelocity = 11, n.outputChannel = 4, n.ghosted = true; } },
        { "a bent slide", [] (NoteData& n) { n.slidePoints = { ap (0, 0.5), ap (0.4, 0.9), ap (1, 0.5) }; } },
        { "the slide flat again", [] (NoteData& n) { n.slidePoints = { ap (0, 0.5), ap (1, 0.5) }; } },
        { "flat points inside the note", [] (NoteData& n) { n.slidePoints = { ap (0.3, 0.5), ap (0.6, 0.5) }; } },
        { "the slide over the note again", [] (NoteData& n) { n.slidePoints = { ap (0, 0.5), ap (1, 0.5) }; } },
        { "no pan", [] (NoteData& n) { n.panPoints.clear(); } },
        { "pan again", [] (NoteData& n) { n.panPoints = { ap (0, 0.25), ap (1, 0.25) }; } },
        { "no pitch curve", [] (NoteData& n) { n.pitchPoints.clear(); } },
        { "a lead-in and a tail", [] (NoteData& n) { n.chop.rangeStart = 0.2, n.chop.rangeEnd = 0.7; } },
        { "list cut short, then more slices", [] (NoteData& n) { n.chop.sliceTimes = evenSliceTimes (14); }, 3 },
        { "played whole", [] (NoteData& n) { n.chop.sliceTimes.clear(); } },
        { "chopped again", [] (NoteData& n) { n.chop.sliceTimes = evenSliceTimes (6); } },
        { "another note's", [] (NoteData& n) { n.id = 8, n.noteNumber = 50; } },
    };

    std::vector<NoteData> records;
    // Describes what earlier writes left in records, so it has to live as long as that list and be
    // used with no other.
    ChoppedPartsMemo memo;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        step.change (note);
        ExpandedNoteIds ids;
        ids.beginPass();
        std::vector<int> partIds;
        std::vector<double> starts;
        const size_t count = planChoppedNote (note, ids, partIds, starts);
        if (records.size() > step.keepAtMost)
        {
            records.resize (step.keepAtMost);
            // Must follow the cut. The records added again below are blank, and a memo that still
            // described the old ones would have the writer skip fields it needs to set.
            memo.forgetFrom (step.keepAtMost);
        }
        // Grows but does not shrink: after going from 11 slices to 5, the six records past the
        // count keep their old parts, and the next step writes over them again.
        if (records.size() < count)
            records.resize (count);
        writeChoppedNote (note, records, partIds.data(), memo);

        // The reference result: blank records, the same ids and no memo, so nothing can be
        // skipped.
        std::vector<NoteData> fresh (count);
        writeChoppedNote (note, fresh, partIds.data());
        for (size_t i = 0; i < count; ++i)
        {
            // The bits catch a zero with the wrong sign, which == would accept; the compare on the
            // next line covers the fields partBits does not read.
            EXPECT_EQ (partBits (records[i]), partBits (fresh[i])) << "part " << i;
            EXPECT_TRUE (records[i] == fresh[i]) << "part " << i;
        }
    }
}
