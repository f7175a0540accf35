// The snap after an edit reads only the notes around the ones it changes, found through a
// neighbourhood the roll keeps from snap to snap. Whatever the edit since the neighbourhood last
// looked (a dragged point, a bass note moved or stretched under others), the snap must land where
// the one-note rule over every note of the sketch puts it.
#include "model/NoteSequence.h"
#include "pianoroll/tuning/SnapNeighbourhood.h"
#include "pianoroll/tuning/TuningSnapping.h"
#include "support/BuiltInTuning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

using namespace glimmerkey;
using pianoroll::tuningsnap::SnapSettings;

namespace
{
model::PitchPoint neighbourhoodPoint (double time, double pitch)
{
    model::PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    return p;
}

model::NoteData neighbourhoodNote (int key, double start, double length, std::vector<model::PitchPoint> points = {})
{
    model::NoteData n;
    n.noteNumber = key;
    n.startBeat = start;
    n.lengthBeats = length;
    n.pitchPoints = std::move (points);
    return n;
}

/** Ids of the sketch's notes by role. */
struct NeighbourhoodSketch
{
    int pedal = -1, bass = -1, bent = -1, chordTop = -1, lateTop = -1;
};

/** Chords every two beats (some bent); a pedal under the first four, a bass under two later
    ones, a long bent note and a long chord tone across the pedal's end (their roots change
    there), and chords far from the edits. */
NeighbourhoodSketch fillNeighbourhoodSketch (model::NoteSequence& s)
{
    NeighbourhoodSketch ids;
    const auto wobble = [] (double a, double b) {
        return std::vector<model::PitchPoint> { neighbourhoodPoint (0.0, a), neighbourhoodPoint (0.6, b), neighbourhoodPoint (1.0, a) };
    };
    ids.pedal = s.addNote (neighbourhoodNote (36, 0.0, 8.0));
    ids.bass = s.addNote (neighbourhoodNote (40, 10.0, 4.0));
    for (int i = 0; i < 10; ++i)
    {
        const double start = i * 2.0;
        s.addNote (neighbourhoodNote (52 + i % 3, start, 2.0));
        const int top = s.addNote (neighbourhoodNote (59 + i % 4, start + 0.5, 1.5, i % 2 == 0 ? wobble (0.3, -0.4) : std::vector<model::PitchPoint> {}));
        if (i == 2)
            ids.chordTop = top;
        if (i == 8)
            ids.lateTop = top;
    }
    ids.bent = s.addNote (neighbourhoodNote (64, 6.0, 4.0, wobble (0.15, 0.8))); // its middle point at beat 8.4
    s.addNote (neighbourhoodNote (50, 7.0, 3.0)); // rooted on the pedal, reaching the bass's place
    // Chords far from the edits: a snap reads none of them, so enough that a few edited notes
    // are a small part of the sketch.
    for (int i = 0; i < 40; ++i)
    {
        s.addNote (neighbourhoodNote (43 + i % 5, 24.0 + i, 1.0));
        s.addNote (neighbourhoodNote (55 + i % 7, 24.0 + i, 1.0, i % 3 == 0 ? wobble (0.1, 0.6) : std::vector<model::PitchPoint> {}));
    }
    return ids;
}

/** What snapping `ids` (and re-snapping the unbent notes over them, when roots follow the bass)
    gives by the one-note rule over every note of `notes`: each named note's roots among the notes
    as they were, each re-snapped one among the notes as the ones before it left them. */
std::vector<model::NoteData> snappedByTheOneNoteRule (std::vector<model::NoteData> notes, const SnapSettings& settings,
                                                      const std::set<int>& ids)
{
    const auto before = notes;
    double lo = 1e18, hi = -1e18;
    for (auto& n : notes)
        if (ids.count (n.id) != 0)
        {
            pianoroll::tuningsnap::snapNote (n, settings, before);
            lo = std::min (lo, n.startBeat);
            hi = std::max (hi, n.endBeat());
        }
    if (! settings.rootsFollowBass())
        return notes;
    for (auto& n : notes)
        if (ids.count (n.id) == 0 && n.endBeat() > lo && n.startBeat < hi && pianoroll::tuningsnap::isUnbent (n))
            pianoroll::tuningsnap::snapNote (n, settings, notes);
    return notes;
}

std::vector<model::NoteData> pointSnappedByTheOneNoteRule (std::vector<model::NoteData> notes, const SnapSettings& settings,
                                                           int id, int index)
{
    const auto before = notes;
    for (auto& n : notes)
        if (n.id == id)
            pianoroll::tuningsnap::snapNote (n, settings, before, std::set<int> { index });
    return notes;
}
} // namespace

TEST (TuningSnapNeighbourhood, ASnapAfterAnEditLandsWhereTheRuleOverEveryNotePutsIt)
{
    struct Tuning
    {
        const char* name;
        theory::TuningDefinition definition;
        int divisions, root;
    };
    const Tuning tunings[] = { { "5-Limit Major, roots on the bass", builtIn ("5-Limit Major"), 12, -1 },
                               { "7-Limit on a fixed root", builtIn ("7-Limit"), 12, 7 },
                               { "31-EDO", theory::TuningDefinition::edo (31), 31, -1 } };
    struct Edit
    {
        const char* what;
        /** Edits the sequence; the notes (ids) it snaps, and the dragged point (-1: whole notes). */
        std::function<std::set<int> (model::NoteSequence&, const NeighbourhoodSketch&, int& point)> apply;
    };
    const Edit edits[] = {
        { "a bent note's middle point dragged",
          [] (model::NoteSequence& s, const NeighbourhoodSketch& n, int& point) {
              point = 1;
              s.movePitchPoint (n.bent, 1, 0.6, 1.37);
              return std::set<int> { n.bent };
          } },
        { "the pedal's last point dragged past its end",
          [] (model::NoteSequence& s, const NeighbourhoodSketch& n, int& point) {
              s.setPitchPoints (n.pedal, { neighbourhoodPoint (0.0, 0.0), neighbourhoodPoint (1.0, -0.35) });
              s.setNoteLength (n.pedal, 9.0);
              point = 1;
              return std::set<int> { n.pedal };
          } },
        { "a chord's top note's first point dragged before its start",
          [] (model::NoteSequence& s, const NeighbourhoodSketch& n, int& point) {
              s.setNoteTiming (n.chordTop, 3.75, 1.75);
              s.setPitchPoints (n.chordTop, { neighbourhoodPoint (0.0, 0.62), neighbourhoodPoint (1.0, 0.0) });
              point = 0;
              return std::set<int> { n.chordTop };
          } },
        // Another note changed since the neighbourhood last looked, and a point over it is dragged:
        // the root comes from a note the snap does not change, found only by where it lies now.
        { "the bass moved below the pedal, then a point over it dragged",
          [] (model::NoteSequence& s, const NeighbourhoodSketch& n, int& point) {
              s.moveNote (n.bass, 33, 3.0);
              s.movePitchPoint (n.chordTop, 1, 0.6, 0.9);
              point = 1;
              return std::set<int> { n.chordTop };
          } },
        { "the bass stretched, then a point over its new end dragged",
          [] (model::NoteSequence& s, const NeighbourhoodSketch& n, int& point) {
              s.setNoteLength (n.bass, 7.0);
              s.movePitchPoint (n.lateTop, 0, 0.0, 0.9);
              point = 0;
              return std::set<int> { n.lateTop };
          } },
        { "the bass under a chord moved down and earlier",
          [] (model::NoteSequence& s, const NeighbourhoodSketch& n, int& point) {
              point = -1;
              s.moveNote (n.bass, 38, 9.0);
              return std::set<int> { n.bass };
          } },
        { "the bass stretched under the next chords",
          [] (model::NoteSequence& s, const NeighbourhoodSketch& n, int& point) {
              point = -1;
              s.setNoteLength (n.bass, 7.0);
              return std::set<int> { n.bass };
          } },
    };
    for (const auto& tuning : tunings)
        for (const auto& edit : edits)
        {
            SCOPED_TRACE (juce::String (tuning.name) + ": " + edit.what);
            const SnapSettings settings { &tuning.definition, tuning.divisions, 440.0, tuning.root };
            model::NoteSequence sequence;
            const auto sketch = fillNeighbourhoodSketch (sequence);
            pianoroll::tuningsnap::SnapNeighbourhood near;
            near.refresh (sequence); // it last looked before the edit, as at a drag's earlier step
            int point = -1;
            const auto ids = edit.apply (sequence, sketch, point);
            const auto edited = sequence.copyNotes();

            const auto expected = point >= 0 ? pointSnappedByTheOneNoteRule (edited, settings, *ids.begin(), point)
                                             : snappedByTheOneNoteRule (edited, settings, ids);
            if (point >= 0)
                pianoroll::tuningsnap::snapPoints (sequence, settings, { { *ids.begin(), { point } } }, &near);
            else
                pianoroll::tuningsnap::snapNotes (sequence, settings, ids, &near);

            const auto actual = sequence.copyNotes();
            ASSERT_EQ (actual.size(), expected.size());
            int moved = 0;
            for (size_t i = 0; i < actual.size(); ++i)
            {
                ASSERT_EQ (actual[i].pitchPoints.size(), expected[i].pitchPoints.size()) << "note " << actual[i].id;
                for (size_t j = 0; j < actual[i].pitchPoints.size(); ++j)
                    EXPECT_NEAR (actual[i].pitchPoints[j].pitch, expected[i].pitchPoints[j].pitch, 1e-9)
                        << "note " << actual[i].id << " point " << j;
                moved += actual[i].pitchPoints != edited[i].pitchPoints ? 1 : 0;
            }
            EXPECT_GT (moved, 0) << "the case snaps nothing, so it shows nothing";
        }
}

// Between snaps the neighbourhood catches up with only the notes whose cells changed: a note
// dragged step by step across the sketch (earlier, later, longer, shorter) is found wherever it
// lies now, and none is found where it no longer lies.
TEST (TuningSnapNeighbourhood, FindsTheNotesAtABeatAfterEachStepOfADrag)
{
    model::NoteSequence sequence;
    const auto sketch = fillNeighbourhoodSketch (sequence);
    pianoroll::tuningsnap::SnapNeighbourhood near;
    near.refresh (sequence);
    const struct
    {
        double start, length;
    } steps[] = { { 8.0, 4.0 }, { 3.0, 4.0 }, { 0.5, 2.0 }, { 0.5, 30.0 }, { 17.0, 1.0 }, { 40.0, 3.0 }, { 1.0, 0.5 } };
    for (const auto& step : steps)
    {
        SCOPED_TRACE ("the bass at " + juce::String (step.start) + " for " + juce::String (step.length));
        sequence.setNoteTiming (sketch.bass, step.start, step.length);
        near.refresh (sequence);
        const auto notes = sequence.copyNotes();
        for (double beat = 0.25; beat < 45.0; beat += 0.5)
        {
            std::vector<std::size_t> found;
            near.overlapping (beat, beat, found);
            std::sort (found.begin(), found.end());
            std::vector<std::size_t> expected;
            for (size_t i = 0; i < notes.size(); ++i)
                if (notes[i].startBeat <= beat && beat <= notes[i].endBeat())
                    expected.push_back (i);
            ASSERT_EQ (found, expected) << "at beat " << beat;
        }
    }
}
