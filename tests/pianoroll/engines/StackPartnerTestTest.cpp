// The partner test of one note against many answers as the pairwise test does, for every pair:
// notes on one start of every length, on one start and length, nested, touching at the slack's
// edge, a key apart, held at a start with their curve ramping in, of no length, with a curve that
// starts before the note and with rendered LFOs.
#include "model/NoteData.h"
#include "pianoroll/engines/StackPartnerTest.h"
#include "pianoroll/engines/StackStartTree.h"
#include "support/HeldAtStartNotes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace glimmerkey;

namespace
{
/** A note of one of the shapes the test must answer for, near beat 0 and key 60. */
model::NoteData shaped (std::mt19937& random, const std::vector<model::NoteData>& before)
{
    model::NoteData n;
    if (! before.empty() && random() % 2 == 0)
    {
        n = before[random() % before.size()];
        switch (random() % 7)
        {
            case 0: n.lengthBeats *= 1.0 + (double) (random() % 5); break; // one start, longer
            case 1: n.startBeat += pianoroll::stackSlack; break; // starts at the slack's edge
            case 2: n.lengthBeats -= pianoroll::stackSlack; break; // ends at the slack's edge
            case 3: // nested: later and shorter
                n.startBeat += 0.25;
                n.lengthBeats = std::max (0.0, n.lengthBeats - 0.5);
                break;
            case 4: n.noteNumber += random() % 2 == 0 ? 1 : -1; break;
            case 5: n.microPitch = 0.3; break;
            default: break; // the same start and length
        }
        return n;
    }
    n.noteNumber = 59 + (int) (random() % 3);
    n.startBeat = 0.25 * (double) (random() % 4);
    n.lengthBeats = random() % 8 == 0 ? 0.0 : 0.25 * (double) (1 + random() % 12);
    switch (random() % 6)
    {
        case 0: break; // no curve
        case 1: n.pitchPoints = testsupport::heldAtStart (1 + (int) (random() % 40)).pitchPoints; break;
        case 2: n.pitchPoints = { { 0.0, 0.0 }, { 1.0, (double) (random() % 5) * 0.2 } }; break;
        case 3: // a curve whose origin lies before the note (the note's head cut off)
            n.curveOriginBeat = std::max (0.0, n.startBeat - 0.5);
            n.pitchPoints = { { 0.0, 0.4 }, { 0.5, -0.3 }, { 1.0, 0.2 } };
            break;
        case 4:
        {
            model::PitchLfo lfo;
            lfo.startTime = 0.2;
            lfo.endTime = 0.8;
            lfo.generatedPoints = { { 0.2, 0.0 }, { 0.5, (double) (random() % 3) * 0.3 }, { 0.8, 0.0 } };
            n.pitchLfos = { lfo };
            break;
        }
        default: // held at beat 0 with a ramp, as a move past the start leaves notes
            n = testsupport::heldAtStart (1 + (int) (random() % 40));
            n.noteNumber = 59 + (int) (random() % 3);
            break;
    }
    return n;
}
} // namespace

TEST (StackPartnerTest, AnswersAsThePairwiseTestForEveryPair)
{
    std::mt19937 random (108);
    int partners = 0, pairs = 0;
    for (int round = 0; round < 150; ++round)
    {
        std::vector<model::NoteData> notes;
        const int count = 4 + (int) (random() % 24);
        for (int i = 0; i < count; ++i)
            notes.push_back (shaped (random, notes));
        for (size_t ia = 0; ia < notes.size(); ++ia)
        {
            const pianoroll::StackPartnerTest test (notes[ia]);
            for (size_t ib = 0; ib < notes.size(); ++ib)
            {
                const auto& b = notes[ib]; // a note against itself too: its own partner
                const bool expected = pianoroll::isStackPartner (notes[ia], b);
                EXPECT_EQ (test.partners (b, pianoroll::StackEndsHeard::of (b)), expected)
                    << "round " << round << ", note " << ia << " against " << ib;
                partners += expected ? 1 : 0;
                ++pairs;
            }
        }
    }
    // The tables hold partners and pairs that part, or the comparison shows nothing.
    EXPECT_GT (partners, pairs / 20);
    EXPECT_LT (partners, pairs / 2);
}
