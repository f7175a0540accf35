// The bass of a list of notes asked many times: the index answers exactly what the search over the
// whole list answers (bassPitchClassAt, the reference), for steady notes, ramps, bends, handles,
// generated LFOs and tiny notes, on and around the boundaries of both covering rules; and a retune
// through it writes exactly the notes the point-by-point edits wrote.
#include "NoteFixtures.h"
#include "model/NoteSequence.h"
#include "support/ChordNotes.h"
#include "theory/BassIndex.h"
#include "theory/TuningApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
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

namespace
{
/** A retune as it was first written: each point moved through the sequence, the root found by a
    search of the whole selection for every point. */
void retunePointByPoint (model::NoteSequence& sequence, const std::set<int>& selection, const theory::TuningDefinition& tuning,
                         bool fixedRoot, int root, double referenceHz)
{
    std::vector<model::NoteData> selected;
    for (const auto& note : sequence.copyNotes())
        if (selection.count (note.id) > 0)
            selected.push_back (note);
    const bool useFixedRoot = fixedRoot || ! tuning.rootDependent;
    const double referenceOffset = tuning.referenceOffsetSemitones (referenceHz);
    // The points still move one by one; the list the audio plays is made once, at the end, rather
    // than after every point (which cost nearly all of the comparison).
    const model::NoteSequence::BatchScope batch (sequence);
    for (const auto& note : selected)
    {
        if (note.pitchPoints.empty())
        {
            const int r = useFixedRoot ? root : theory::bassPitchClassAt (selected, note.startBeat, note.id, 0.0, false);
            const double c = tuning.centsOffset (note.noteNumber, r, referenceHz);
            if (std::abs (c / 100.0) > 1e-4)
            {
                sequence.insertPitchPoint (note.id, 0.0, c / 100.0);
                sequence.insertPitchPoint (note.id, 1.0, c / 100.0);
            }
            continue;
        }
        for (size_t i = 0; i < note.pitchPoints.size(); ++i)
        {
            const auto& point = note.pitchPoints[i];
            const double b = note.startBeat + note.lengthBeats * point.time;
            const bool atEnd = b >= note.startBeat + note.lengthBeats - 1e-9;
            const int r = useFixedRoot ? root : theory::bassPitchClassAt (selected, b, note.id, 0.0, atEnd);
            const int m = (int) std::round (note.noteNumber + point.pitch - referenceOffset);
            sequence.movePitchPoint (note.id, (int) i, point.time, (m - note.noteNumber) + tuning.centsOffset (m, r, referenceHz) / 100.0);
        }
    }
}

/** Notes of every kind at random, with an identical copy stacked on some. */
std::vector<model::NoteData> randomSketch (unsigned seed, int count)
{
    std::mt19937 random (seed);
    std::vector<model::NoteData> notes;
    for (int i = 0; i < count; ++i)
    {
        notes.push_back (randomNote (random, 0));
        if (i % 9 == 4)
            notes.push_back (notes.back());
    }
    return notes;
}

/** Curves whose points are stored out of time order (an old file), notes carrying LFOs and chop
    ranges anchored on their points, and a note of no length. */
std::vector<model::NoteData> anchoredAndUnsortedSketch()
{
    std::vector<model::NoteData> notes;
    notes.push_back (makeNote (0, 60, 0.0, 2.0, { { 0.0, 0.3 }, { 0.8, -1.4 }, { 0.4, 2.2 }, { 1.0, 0.0 } }));
    notes.push_back (makeNote (0, 52, 0.5, 1.0, { { 0.0, 0.1 }, { 0.5, 0.6 }, { 1.0, 0.1 } }));
    notes.back().pitchLfos.push_back ({});
    notes.back().pitchLfos.back().startAnchor = 0;
    notes.back().pitchLfos.back().endAnchor = 2;
    notes.push_back (makeNote (0, 55, 1.0, 1.0, { { 0.0, -0.2 }, { 1.0, 1.7 } }));
    notes.back().chopOn = true;
    notes.back().chop.rangeStartAnchor = 0;
    notes.back().chop.rangeEndAnchor = 1;
    notes.push_back (makeNote (0, 47, 1.5, 0.0));
    notes.push_back (makeNote (0, 47, 1.5, 0.0, { { 0.0, 0.45 } }));
    notes.push_back (makeNote (0, 64, 1.0, 3.0));
    return notes;
}
} // namespace

TEST (BassIndex, ARetuneWritesWhatThePointByPointEditsWrote)
{
    struct Sketch
    {
        const char* name;
        std::vector<model::NoteData> notes;
    };
    const std::vector<Sketch> sketches {
        { "a mix of every kind of note", randomSketch (7, 60) },
        { "another mix", randomSketch (1979, 90) },
        { "four-voice chords, half of them bent", test::chordNotes (120) },
        { "unsorted points, anchors and empty notes", anchoredAndUnsortedSketch() },
    };
    const auto tunings = theory::builtInTunings();
    ASSERT_TRUE (std::any_of (tunings.begin(), tunings.end(), [] (const theory::TuningDefinition& t) {
        return t.rootDependent && std::any_of (t.centOffsets.begin(), t.centOffsets.end(), [] (double c) { return std::abs (c) > 1.0; });
    }));
    struct Root
    {
        bool fixed;
        int root;
    };
    for (const auto& sketch : sketches)
        for (const auto& tuning : tunings)
            for (const auto root : { Root { false, 0 }, Root { true, 0 }, Root { true, 7 } })
                for (const double referenceHz : { 440.0, 442.0 })
                {
                    SCOPED_TRACE (testing::Message() << sketch.name << ", " << tuning.name.toStdString() << (root.fixed ? ", root " : ", auto root ")
                                                     << root.root << ", " << referenceHz << " Hz");
                    model::NoteSequence viaIndex, pointByPoint;
                    viaIndex.replaceAllNotesWithNewIds (std::vector<model::NoteData> (sketch.notes));
                    pointByPoint.replaceAllNotesWithNewIds (std::vector<model::NoteData> (sketch.notes));
                    // The notes are read in place under each sequence's lock (nothing else runs):
                    // the selection and the comparison need no copy of every note.
                    std::set<int> selection;
                    {
                        const std::lock_guard<std::mutex> lock (viaIndex.mutex());
                        for (const auto& n : viaIndex.notesLocked())
                            if (n.id % 5 != 0)
                                selection.insert (n.id);
                    }

                    theory::applyTuning (viaIndex, selection, tuning, root.fixed, root.root, referenceHz);
                    retunePointByPoint (pointByPoint, selection, tuning, root.fixed, root.root, referenceHz);
                    const std::scoped_lock locks (viaIndex.mutex(), pointByPoint.mutex());
                    ASSERT_EQ (viaIndex.notesLocked(), pointByPoint.notesLocked());
                }
}
