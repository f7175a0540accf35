/*
 * Tests two generators that build new curve data from a note: detuned unison copies and pitch
 * ramps. Offsets are computed first, and each voice then adds its offset, scaled by a depth
 * envelope, to the note's curve and LFOs. Ramps take a shape and squeeze it into their share of
 * the note's length. Both work in note fractions for time, so beat lengths are divided by the note
 * length first.
 */
#include "EngineFixtures.h"

#include "engines/RampPoints.h"
#include "engines/UnisonVoices.h"
#include "model/CurveEvaluation.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::engines;
using fixtures::noteAt;
using fixtures::pp;

TEST (UnisonVoiceOffsets, SpreadEvenlyToTheOuterDetune)
{
    struct Case
    {
        int voices;
        double detune;
        std::vector<double> expected;
    };
    // Neighbouring voices lie 2 * detune / (voices - 1) apart. Four voices at 2.0 are 4/3 apart:
    // -2, -2/3, 2/3, 2. A single voice has no offsets at all, which avoids dividing by zero.
    const Case cases[] = {
        { 1, 2.0, {} },
        { 2, 1.0, { -1, 1 } },
        { 3, 2.0, { -2, 0, 2 } },
        { 4, 2.0, { -2, -2.0 / 3.0, 2.0 / 3.0, 2 } },
        { 9, 12.0, { -12, -9, -6, -3, 0, 3, 6, 9, 12 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.voices);
        const auto offsets = unisonVoiceOffsets (c.voices, c.detune);
        ASSERT_EQ (offsets.size(), c.expected.size());
        for (size_t i = 0; i < offsets.size(); ++i)
            EXPECT_NEAR (offsets[i], c.expected[i], 1e-12);
    }
}

TEST (BuildUnisonVoices, ShiftsEachVoiceAndItsLfos)
{
    auto note = noteAt (0, 2);
    note.id = 17;
    note.groupId = 4;
    // The note has no curve of its own, so each voice gets one from the envelope's two points.
    // Full depth at both ends keeps the shift constant at -2, 0 and 2.
    const auto flat = buildUnisonVoices (note, 3, 2.0, { pp (0, 1), pp (1, 1) });
    ASSERT_EQ (flat.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        const double e = -2.0 + 2.0 * (double) i;
        EXPECT_EQ (flat[i].id, 0);
        EXPECT_EQ (flat[i].groupId, 0);
        ASSERT_EQ (flat[i].pitchPoints.size(), 2u);
        EXPECT_EQ (flat[i].pitchPoints[0].pitch, e);
        EXPECT_EQ (flat[i].pitchPoints[1].pitch, e);
    }

    auto withLfo = noteAt (0, 2);
    withLfo.pitchPoints = { pp (0, 1), pp (1, 1) };
    model::PitchLfo lfo;
    lfo.startPitch = lfo.endPitch = 1.0;
    lfo.generatedPoints = { pp (0, 1), pp (0.5, 2), pp (1, 1) };
    withLfo.pitchLfos.push_back (lfo);
    // An empty envelope means full depth, so the voices shift by -1 and 1. The LFO's end pitches
    // and generated points must move too, or they would no longer match the shifted curve.
    const auto voices = buildUnisonVoices (withLfo, 2, 1.0, {});
    EXPECT_EQ (voices[0].pitchPoints[0].pitch, 0.0);
    EXPECT_EQ (voices[0].pitchLfos[0].generatedPoints[1].pitch, 1.0);
    EXPECT_EQ (voices[1].pitchLfos[0].endPitch, 2.0);

    // With one voice the copy keeps its group but still loses its id.
    const auto single = buildUnisonVoices (note, 1, 2.0, {});
    ASSERT_EQ (single.size(), 1u);
    EXPECT_EQ (single[0].id, 0);
    EXPECT_EQ (single[0].groupId, 4);
}

TEST (BuildUnisonVoices, DepthEnvelopeShapesTheShiftAndAddsOnlyFreePoints)
{
    auto note = noteAt (0, 1);
    note.pitchPoints = { pp (0, 0), pp (0.5, 1), pp (1, 0) };
    // Full depth at the start, none at the end; points at 0.502 (too close), 0.25 (new), ends (never new).
    const std::vector<model::PitchPoint> envelope { pp (0, 1), pp (0.25, 0.5), pp (0.502, 0.5), pp (1, 0) };
    const auto voices = buildUnisonVoices (note, 2, 2.0, envelope);
    const auto& up = voices[1];
    // Three original points plus the one at 0.25. There the note's pitch is 0.5 and the depth is
    // half of the 2-semitone offset, giving 1.5.
    ASSERT_EQ (up.pitchPoints.size(), 4u);
    EXPECT_NEAR (up.pitchPoints[0].pitch, 2.0, 1e-12);
    EXPECT_NEAR (up.pitchPoints[1].time, 0.25, 1e-12);
    EXPECT_NEAR (up.pitchPoints[1].pitch, 0.5 * 2.0 + 0.5, 1e-12);
    EXPECT_NEAR (up.pitchPoints[3].pitch, 0.0, 1e-12);
}

TEST (BuildRampPoints, ScalesTheShapeIntoTheRampsShareOfTheNote)
{
    RampSettings ramp; // a straight rise from -1 onto 0, depth 7, a quarter beat
    // A quarter beat of a 2-beat note is 0.125. Shape value -1 stands for half the depth, 3.5
    // semitones below the target of 0.5.
    const auto start = buildRampPoints (ramp, 2.0, 0.5);
    ASSERT_EQ (start.size(), 2u);
    EXPECT_NEAR (start[0].time, 0.0, 1e-12);
    EXPECT_NEAR (start[0].pitch, 0.5 - 3.5, 1e-12);
    EXPECT_NEAR (start[1].time, 0.125, 1e-12);
    EXPECT_NEAR (start[1].pitch, 0.5, 1e-12);

    ramp.atEnd = true;
    // At the end the ramp fills the last 0.125, so it begins at 0.875.
    EXPECT_NEAR (buildRampPoints (ramp, 2.0, 0.0)[0].time, 0.875, 1e-12);
    ramp.timeBeats = 5.0; // longer than the note: the whole note
    EXPECT_NEAR (buildRampPoints (ramp, 2.0, 0.0)[0].time, 0.0, 1e-12);

    // A note or ramp too short to hold separate points gives no points at all.
    EXPECT_TRUE (buildRampPoints (ramp, 0.0005, 0.0).empty());
    ramp.timeBeats = 0.0005;
    EXPECT_TRUE (buildRampPoints (ramp, 2.0, 0.0).empty());
}
