// The bass of the notes a snap reads, asked of its index: the same answers as the walks over the
// notes (the reference), for steady notes, ramps, bends with handles, generated LFOs, tiny notes,
// identical copies and stacks of them, broken notes and ties between keys and bends, on and
// around the boundaries of both covering rules. A whole selection's snap writes what snapping
// each note against all the notes writes, and over a crowd, whose searches used to weigh every
// note of the crowd at every point of every note, it weighs a few notes a question; over a
// stack of copies, as few as over one of each.
#include "model/NoteSequence.h"
#include "pianoroll/tuning/SnapBassIndex.h"
#include "pianoroll/tuning/SnapNeighbourhood.h"
#include "pianoroll/tuning/TuningSnapping.h"
#include "support/BuiltInTuning.h"
#include "theory/TuningApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

using namespace glimmerkey;

namespace
{
model::NoteData noteWith (int id, int key, double start, double length, std::vector<std::pair<double, double>> points = {})
{
    model::NoteData n;
    n.id = id;
    n.noteNumber = key;
    n.startBeat = start;
    n.lengthBeats = length;
    for (const auto& [time, pitch] : points)
    {
        model::PitchPoint p;
        p.time = time;
        p.pitch = pitch;
        n.pitchPoints.push_back (p);
    }
    return n;
}

/** A note of a random kind: steady, steady with equal points, a ramp in, a bend down, a bend
    with handles that overshoot, a generated LFO, shorter than the curve reader's floor, or a
    bend that ends exactly on the key a steady note below it sounds (a tie). */
model::NoteData randomNote (std::mt19937& random, int id)
{
    const int key = 40 + (int) (random() % 12);
    const double start = 0.25 * (double) (random() % 24);
    const double length = 0.25 * (double) (1 + random() % 10);
    switch (random() % 9)
    {
        case 0: return noteWith (id, key, start, length, { { 0.0, 0.5 }, { 1.0, 0.5 } });
        case 1: return noteWith (id, key, start, length, { { 0.3, 1.0 }, { 1.0, 1.0 } });
        case 2: return noteWith (id, key, start, length, { { 0.0, 0.0 }, { 1.0, -3.0 } });
        case 3:
        {
            auto n = noteWith (id, key, start, length, { { 0.0, 0.0 }, { 0.5, 0.4 }, { 1.0, 0.0 } });
            n.pitchPoints[0].handleOutX = 0.2;
            n.pitchPoints[0].handleOutY = -2.0;
            n.pitchPoints[2].handleInX = -0.1;
            n.pitchPoints[2].handleInY = -1.5;
            return n;
        }
        case 4:
        {
            auto n = noteWith (id, key, start, length);
            model::PitchLfo lfo;
            lfo.startTime = 0.25;
            lfo.endTime = 0.75;
            lfo.generatedPoints = { { 0.25, 0.0 }, { 0.5, -2.5 }, { 0.75, 0.0 } };
            n.pitchLfos.push_back (lfo);
            return n;
        }
        case 5: return noteWith (id, key, start, 0.00005, { { 0.0, 0.7 } });
        case 6: return noteWith (id, key, start, length, { { 0.0, 1.0 }, { 1.0, -1.0 } }); // passes exactly over key - 1
        case 7: return noteWith (id, key, start, length, { { 0.0, 0.0785 }, { 1.0, 0.0785 } });
        default: return noteWith (id, key, start, length);
    }
}

std::vector<const model::NoteData*> addressesOf (const std::vector<model::NoteData>& notes)
{
    std::vector<const model::NoteData*> addresses;
    for (const auto& n : notes)
        addresses.push_back (&n);
    return addresses;
}

bool otherSoundsAtStartByWalk (const std::vector<model::NoteData>& notes, const model::NoteData& note)
{
    for (const auto& other : notes)
        if (other.id != note.id && other.startBeat <= note.startBeat && note.startBeat < other.startBeat + other.lengthBeats)
            return true;
    return false;
}

bool otherCoversByWalk (const std::vector<model::NoteData>& notes, double beat, int ownId, bool atEnd)
{
    for (const auto& other : notes)
        if (other.id != ownId && theory::noteCoversBeat (other, beat, ownId, atEnd))
            return true;
    return false;
}
} // namespace

TEST (SnapBassIndex, AnswersAsTheWalksOverTheNotes)
{
    std::mt19937 random (2027);
    for (int round = 0; round < 16; ++round)
    {
        SCOPED_TRACE (round);
        std::vector<model::NoteData> notes;
        const int count = 1 + (int) (random() % 24);
        for (int i = 0; i < count; ++i)
            notes.push_back (randomNote (random, i + 1));
        if (count > 3)
        {
            notes.push_back (notes[1]); // an identical copy under its own id
            notes.back().id = count + 1;
        }
        if (round % 4 == 0)
        {
            // Broken notes a file could hold: they cover nothing or everything, as the walks decide.
            notes.push_back (noteWith (count + 2, 30, std::nan (""), 1.0, { { 0.0, -1.0 }, { 1.0, 1.0 } }));
            notes.push_back (noteWith (count + 3, 31, 1.0, std::numeric_limits<double>::infinity(), { { 0.0, -2.0 }, { 1.0, 0.0 } }));
            notes.push_back (noteWith (count + 4, 32, 2.0, -1.0));
            notes.push_back (noteWith (count + 5, 33, 0.5, 2.0, { { 0.8, -3.0 }, { 0.2, 2.0 }, { 0.5, -1.0 } })); // times fall
        }
        for (const double offset : { 0.0, 0.0785 })
        {
            const pianoroll::tuningsnap::SnapBassIndex index (addressesOf (notes), offset);
            for (const auto& own : notes)
            {
                ASSERT_EQ (index.otherSoundsAtStart (own), otherSoundsAtStartByWalk (notes, own)) << "note " << own.id;
                const double s = own.startBeat, e = own.startBeat + own.lengthBeats;
                // Every other note's boundaries inside the tuned note, and a hair around them.
                std::vector<double> beats { s, e, s + 0.5 * own.lengthBeats };
                for (const auto& other : notes)
                    for (const double edge : { other.startBeat, other.startBeat + other.lengthBeats })
                        for (const double beat : { edge, edge - 1e-9, edge + 1e-9, edge + 2e-9, edge + 0.01 })
                            if (beat >= s && beat <= e)
                                beats.push_back (beat);
                for (const double beat : beats)
                    for (const bool atEnd : { false, true })
                        for (const int ownId : { own.id, -1 })
                        {
                            ASSERT_EQ (index.pitchClassAt (beat, ownId, atEnd), theory::bassPitchClassAt (notes, beat, ownId, offset, atEnd))
                                << "beat " << beat << (atEnd ? " at the end" : "") << " of note " << ownId;
                            ASSERT_EQ (index.otherCovers (beat, ownId, atEnd), otherCoversByWalk (notes, beat, ownId, atEnd))
                                << "beat " << beat << (atEnd ? " at the end" : "") << " of note " << ownId;
                        }
            }
        }
    }
}

namespace
{
/** Each note of `notes` snapped against all of them as they were, one at a time. */
std::vector<model::NoteData> snappedOneByOne (const std::vector<model::NoteData>& notes,
                                              const pianoroll::tuningsnap::SnapSettings& settings)
{
    auto snapped = notes;
    for (auto& note : snapped)
        pianoroll::tuningsnap::snapNote (note, settings, notes);
    return snapped;
}

void expectSameCurves (const std::vector<model::NoteData>& got, const std::vector<model::NoteData>& expected)
{
    ASSERT_EQ (got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        ASSERT_EQ (got[i].pitchPoints.size(), expected[i].pitchPoints.size()) << "note " << i;
        for (size_t k = 0; k < got[i].pitchPoints.size(); ++k)
            EXPECT_DOUBLE_EQ (got[i].pitchPoints[k].pitch, expected[i].pitchPoints[k].pitch) << "note " << i << " point " << k;
    }
}
} // namespace

TEST (SnapBassIndex, AWholeSelectionsSnapWritesWhatSnappingEachNoteAgainstAllWrites)
{
    const auto tuning = builtIn ("5-Limit Major");
    const pianoroll::tuningsnap::SnapSettings settings { &tuning, 12, 440.0, -1 };
    std::mt19937 random (1848);
    // The last round is a selection big enough for its snaps to be shared over the store's
    // helpers: twenty such clusters one after another. Its notes must come out as one by one.
    for (int round = 0; round < 13; ++round)
    {
        SCOPED_TRACE (round);
        const int clusters = round < 12 ? 1 : 20;
        std::vector<model::NoteData> notes;
        for (int i = 0; i < 30 * clusters; ++i)
        {
            notes.push_back (randomNote (random, i + 1));
            notes.back().startBeat += 8.0 * (i / 30);
        }
        model::NoteSequence sequence;
        sequence.replaceAllNotes (notes);
        std::set<int> ids;
        for (const auto& n : notes)
            ids.insert (n.id);
        pianoroll::tuningsnap::SnapNeighbourhood near;
        pianoroll::tuningsnap::snapNotes (sequence, settings, ids, &near);
        expectSameCurves (sequence.copyNotes(), snappedOneByOne (notes, settings));
    }
}

namespace
{
/** `count` bent notes all sounding together over a long stretch (a crowd), keys spread over
    four octaves, each a slow bend of six points. */
std::vector<model::NoteData> crowd (int count)
{
    std::vector<model::NoteData> notes;
    for (int i = 0; i < count; ++i)
    {
        std::vector<std::pair<double, double>> points;
        for (int k = 0; k < 6; ++k)
            points.push_back ({ k / 5.0, std::sin (i * 0.7 + k) * 0.8 });
        notes.push_back (noteWith (i + 1, 36 + (i * 7) % 48, i * 0.01, 40.0, points));
    }
    return notes;
}
} // namespace

TEST (SnapBassIndex, AWholeCrowdsSnapWeighsAFewNotesAQuestionAndWritesWhatSnappingEachNoteWrites)
{
    const auto tuning = builtIn ("5-Limit Major");
    ASSERT_TRUE (tuning.rootDependent);
    const pianoroll::tuningsnap::SnapSettings settings { &tuning, 12, 440.0, -1 };

    /** The notes weighed a question (one per point and one per note) by a whole selection's
        snap through the roll's neighbourhood. */
    const auto weighedPerQuestion = [&] (int count, std::vector<model::NoteData>* snapped) {
        const auto notes = crowd (count);
        model::NoteSequence sequence;
        sequence.replaceAllNotes (notes);
        std::set<int> ids;
        for (const auto& n : notes)
            ids.insert (n.id);
        pianoroll::tuningsnap::SnapNeighbourhood near;
        const auto before = theory::bassSearchNotesWeighedForTesting();
        pianoroll::tuningsnap::snapNotes (sequence, settings, ids, &near);
        const auto weighed = theory::bassSearchNotesWeighedForTesting() - before;
        if (snapped != nullptr)
            *snapped = sequence.copyNotes();
        return (double) weighed / (count * 7.0);
    };

    std::vector<model::NoteData> snapped;
    const double small = weighedPerQuestion (150, &snapped);
    const double large = weighedPerQuestion (600, nullptr);
    // A walk weighs the whole crowd at every question: 150 and 600 here. The index's work grows
    // with the depth of its tree, a few notes for each doubling of the crowd.
    EXPECT_LT (small, 24.0);
    EXPECT_LT (large, small + 8.0) << "the work of a question grows with the crowd";

    expectSameCurves (snapped, snappedOneByOne (crowd (150), settings));
}

namespace
{
/** Each note of `notes` stacked `copies` times over itself, the copies under new ids after the
    last one (a sketch pasted over itself, again and again). */
std::vector<model::NoteData> stacked (const std::vector<model::NoteData>& notes, int copies)
{
    std::vector<model::NoteData> stack;
    int id = 0;
    for (const auto& n : notes)
        id = std::max (id, n.id);
    for (const auto& n : notes)
        for (int c = 0; c < copies; ++c)
        {
            stack.push_back (n);
            if (c > 0)
                stack.back().id = ++id;
        }
    return stack;
}
} // namespace

namespace
{
/** The index's answers at beats across each note, asked by each note and by none, against the
    walks'. */
void expectAnswersAsTheWalks (const std::vector<model::NoteData>& notes, int steps)
{
    const pianoroll::tuningsnap::SnapBassIndex index (addressesOf (notes), 0.0);
    for (const auto& own : notes)
    {
        ASSERT_EQ (index.otherSoundsAtStart (own), otherSoundsAtStartByWalk (notes, own)) << "note " << own.id;
        // Across the note, and a hair outside its ends, where its copies cover and it does not.
        std::vector<double> beats { own.startBeat - 5e-10, own.startBeat + own.lengthBeats + 5e-10 };
        for (int step = 0; step <= steps; ++step)
            beats.push_back (own.startBeat + own.lengthBeats * step / steps);
        for (const double beat : beats)
        {
            for (const bool atEnd : { false, true })
                for (const int ownId : { own.id, -1 })
                {
                    ASSERT_EQ (index.pitchClassAt (beat, ownId, atEnd), theory::bassPitchClassAt (notes, beat, ownId, 0.0, atEnd))
                        << "beat " << beat << (atEnd ? " at the end" : "") << " of note " << ownId;
                    ASSERT_EQ (index.otherCovers (beat, ownId, atEnd), otherCoversByWalk (notes, beat, ownId, atEnd))
                        << "beat " << beat << (atEnd ? " at the end" : "") << " of note " << ownId;
                }
        }
    }
}
} // namespace

TEST (SnapBassIndex, StackedCopiesAnswerAsTheWalksWhicheverCopyAsks)
{
    // The asking note is the bottom copy, one above it or the top one; a copy under the same id
    // as its note (a file can hold one) covers as the asking note itself.
    std::mt19937 random (77);
    for (const int copies : { 2, 4, 7 })
    {
        SCOPED_TRACE (copies);
        std::vector<model::NoteData> notes;
        for (int i = 0; i < 8; ++i)
            notes.push_back (randomNote (random, i + 1));
        notes = stacked (notes, copies);
        notes.push_back (notes[3]);
        expectAnswersAsTheWalks (notes, 8);
    }
}

TEST (SnapBassIndex, NearCopiesAreEachWeighed)
{
    // A note and one that differs from it only where it bends lower than it: taken for its copy,
    // the lower one would never be weighed, and the bass would be the first one's.
    auto first = noteWith (1, 48, 1.0, 2.0, { { 0.0, 0.0 }, { 0.5, -0.4 }, { 1.0, 0.0 } });
    model::PitchLfo lfo;
    lfo.startTime = 0.25;
    lfo.endTime = 0.4;
    lfo.generatedPoints = { { 0.25, 0.0 }, { 0.5, -2.5 }, { 0.75, 0.0 } };
    first.pitchLfos.push_back (lfo);
    const model::NoteData above = noteWith (3, 60, 0.0, 4.0);

    struct Case
    {
        const char* differs;
        void (*change) (model::NoteData&);
    };
    const Case cases[] = {
        { "a point's handle", [] (model::NoteData& n) { n.pitchPoints[1].handleInY = -3.0; } },
        { "a point's time", [] (model::NoteData& n) { n.pitchPoints[1].time = 0.3; n.pitchPoints[1].pitch = -2.0; } },
        { "the curve's origin", [] (model::NoteData& n) { n.curveOriginBeat = 0.5; } },
        { "the stretch of its LFO", [] (model::NoteData& n) { n.pitchLfos[0].endTime = 0.75; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.differs);
        auto near = first;
        near.id = 2;
        c.change (near);
        expectAnswersAsTheWalks ({ first, near, above }, 32);
    }
}

TEST (SnapBassIndex, AQuestionOverStackedCopiesWeighsWhatItWeighsOverOneOfEach)
{
    // Over a crowd of bent notes each lying on copies of itself, the lowest pitch found is
    // a copy's too, and every other copy's bound lies under it: each question solved the curve of
    // every copy sounding at its beat, the stack's height times the work of one of each.
    const auto notes = crowd (40);
    const auto weighedPerQuestion = [&notes] (int copies) {
        const auto stack = stacked (notes, copies);
        const pianoroll::tuningsnap::SnapBassIndex index (addressesOf (stack), 0.0);
        const auto before = theory::bassSearchNotesWeighedForTesting();
        int questions = 0;
        for (const auto& own : notes) // the bottom copy of each, under the note's own id
            for (const double at : { 0.1, 0.37, 0.5, 0.81 })
            {
                index.pitchClassAt (own.startBeat + at * own.lengthBeats, own.id, false);
                ++questions;
            }
        return (double) (theory::bassSearchNotesWeighedForTesting() - before) / questions;
    };
    const double one = weighedPerQuestion (1);
    EXPECT_LT (weighedPerQuestion (32), one + 2.0) << "one of each weighs " << one << " a question";
}
