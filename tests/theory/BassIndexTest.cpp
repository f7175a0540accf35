// The bass of a list of notes asked many times: the index answers exactly what the search over the
// whole list answers (bassPitchClassAt, the reference), for steady notes, ramps, bends, handles,
// generated LFOs and tiny notes, on and around the boundaries of both covering rules; and a retune
// through it writes exactly the notes the point-by-point edits wrote.
#include "NoteFixtures.h"
#include "model/NoteSequence.h"
#include "theory/BassIndex.h"
#include "theory/TuningApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

using namespace glimmerkey;
using glimmerkey::test::makeNote;

namespace
{
/** A note of a random kind: steady, steady with equal points, a ramp in, a bend, a handle, a
    generated LFO, or shorter than the curve reader's floor. */
model::NoteData randomNote (std::mt19937& random, int id)
{
    const int key = 40 + (int) (random() % 30);
    const double start = 0.25 * (double) (random() % 32);
    const double length = 0.25 * (double) (1 + random() % 12);
    switch (random() % 8)
    {
        case 0: return makeNote (id, key, start, length, { { 0.0, 0.5 }, { 1.0, 0.5 } });
        case 1: return makeNote (id, key, start, length, { { 0.3, 1.0 }, { 1.0, 1.0 } });
        case 2: return makeNote (id, key, start, length, { { 0.0, 0.0 }, { 1.0, -3.0 } });
        case 3:
        {
            auto n = makeNote (id, key, start, length, { { 0.0, 0.0 }, { 1.0, 0.0 } });
            n.pitchPoints[0].handleOutX = 0.2;
            n.pitchPoints[0].handleOutY = -2.0;
            return n;
        }
        case 4:
        {
            auto n = makeNote (id, key, start, length);
            model::PitchLfo lfo;
            lfo.startTime = 0.25;
            lfo.endTime = 0.75;
            lfo.generatedPoints = { { 0.25, 0.0 }, { 0.5, -2.5 }, { 0.75, 0.0 } };
            n.pitchLfos.push_back (lfo);
            return n;
        }
        case 5: return makeNote (id, key, start, 0.00005, { { 0.0, 0.7 } });
        case 6: return makeNote (id, key, start, length, { { 0.0, 0.0785 }, { 1.0, 0.0785 } });
        default: return makeNote (id, key, start, length);
    }
}
} // namespace

TEST (BassIndex, AnswersAsTheSearchOverTheWholeList)
{
    std::mt19937 random (1979);
    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE (round);
        std::vector<model::NoteData> notes;
        const int count = 1 + (int) (random() % 30);
        for (int i = 0; i < count; ++i)
            notes.push_back (randomNote (random, i + 1));
        if (count > 3)
            notes.push_back (notes[1]); // an identical copy under its own id
        notes.back().id = count + 1;
        for (const double offset : { 0.0, 0.0785 })
        {
            const theory::BassIndex index (notes, offset);
            for (const auto& own : notes)
            {
                const double s = own.startBeat, e = own.startBeat + own.lengthBeats;
                // Every other note's boundaries that fall inside the tuned note, and a hair around them.
                std::vector<double> beats { s, e, s + 0.5 * own.lengthBeats };
                for (const auto& other : notes)
                    for (const double edge : { other.startBeat, other.startBeat + other.lengthBeats })
                        for (const double beat : { edge, edge - 1e-9, edge + 1e-9, edge - 2e-9, edge + 2e-9, edge + 0.01 })
                            if (beat >= s && beat <= e)
                                beats.push_back (beat);
                for (const double beat : beats)
                    for (const bool atEnd : { false, true })
                    {
                        ASSERT_EQ (index.pitchClassAt (beat, own.id, atEnd), theory::bassPitchClassAt (notes, beat, own.id, offset, atEnd))
                            << "beat " << beat << (atEnd ? " at the end" : "") << " of note " << own.id;
                        ASSERT_EQ (index.pitchClassAt (beat, -1, atEnd), theory::bassPitchClassAt (notes, beat, -1, offset, atEnd));
                    }
            }
        }
    }
}

TEST (BassIndex, ARetuneWritesWhatThePointByPointEditsWrote)
{
    std::mt19937 random (7);
    std::vector<model::NoteData> notes;
    for (int i = 0; i < 60; ++i)
        notes.push_back (randomNote (random, 0));
    model::NoteSequence viaIndex, pointByPoint;
    viaIndex.replaceAllNotesWithNewIds (std::vector<model::NoteData> (notes));
    pointByPoint.replaceAllNotesWithNewIds (std::vector<model::NoteData> (notes));
    std::set<int> selection;
    for (const auto& n : viaIndex.copyNotes())
        if (n.id % 5 != 0)
            selection.insert (n.id);
    const auto tunings = theory::builtInTunings();
    const auto found = std::find_if (tunings.begin(), tunings.end(), [] (const theory::TuningDefinition& t) {
        return t.rootDependent && std::any_of (t.centOffsets.begin(), t.centOffsets.end(), [] (double c) { return std::abs (c) > 1.0; });
    });
    ASSERT_NE (found, tunings.end());
    const auto& tuning = *found;

    theory::applyTuning (viaIndex, selection, tuning, false, 0, 440.0);

    // The edits as they were made before: each point moved through the sequence, the root found
    // by a search of the whole selection for every point.
    std::vector<model::NoteData> selected;
    for (const auto& note : pointByPoint.copyNotes())
        if (selection.count (note.id) > 0)
            selected.push_back (note);
    const double referenceOffset = tuning.referenceOffsetSemitones (440.0);
    for (const auto& note : selected)
    {
        if (note.pitchPoints.empty())
        {
            const double c = tuning.centsOffset (note.noteNumber, theory::bassPitchClassAt (selected, note.startBeat, note.id, 0.0, false), 440.0);
            if (std::abs (c / 100.0) > 1e-4)
            {
                pointByPoint.insertPitchPoint (note.id, 0.0, c / 100.0);
                pointByPoint.insertPitchPoint (note.id, 1.0, c / 100.0);
            }
            continue;
        }
        for (size_t i = 0; i < note.pitchPoints.size(); ++i)
        {
            const auto& point = note.pitchPoints[i];
            const double b = note.startBeat + note.lengthBeats * point.time;
            const bool atEnd = b >= note.startBeat + note.lengthBeats - 1e-9;
            const int r = theory::bassPitchClassAt (selected, b, note.id, 0.0, atEnd);
            const int m = (int) std::round (note.noteNumber + point.pitch - referenceOffset);
            pointByPoint.movePitchPoint (note.id, (int) i, point.time, (m - note.noteNumber) + tuning.centsOffset (m, r, 440.0) / 100.0);
        }
    }
    EXPECT_EQ (viaIndex.copyNotes(), pointByPoint.copyNotes());
}
