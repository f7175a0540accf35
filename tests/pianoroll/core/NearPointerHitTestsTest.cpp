// The hit tests a pointer move asks visit only the notes near the pointer (the roll's index of
// notes by time), or, for curve handles, only the notes that can offer handles. Over a table of
// sketches and a grid of pointer positions, each must give the answer of the walk over every
// note: the same note, point, segment, grip, badge or handle.
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/support/LfoFixtures.h"
#include "pianoroll/support/NoteFixtures.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace nearpointertest
{
using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace hits = glimmerkey::pianoroll::hits;
namespace model = glimmerkey::model;

// Mirrors the handle in time: 0.1 puts the incoming handle at -0.1 and the outgoing one at 0.1,
// raised by 0.4. The default 0 gives both handles no length.
model::PitchPoint point (double t, double v, double handle = 0.0)
{
    model::PitchPoint p;
    p.time = t;
    p.pitch = v;
    p.handleInX = -handle;
    p.handleOutX = handle;
    p.handleOutY = handle * 4.0;
    return p;
}

model::NoteData note (int key, double start, double length, std::vector<model::PitchPoint> points = {})
{
    return glimmerkey::test::noteOf (key, start, length, std::move (points));
}

/** What a sketch selects once its notes have ids (in list order). */
using Selector = std::function<void (pr::RollSelection&, const std::vector<int>& ids)>;

// The selector runs only after the sequence has given the notes their ids, since a selection names
// notes by id; ids[3] is the fourth note built.
struct Sketch
{
    const char* name;
    std::function<model::NoteSequence::NoteList()> notes;
    Selector select;
};

std::vector<Sketch> sketches()
{
    return {
        { "stacked and abutting plain notes, one ghosted, smart copies with badges",
          [] {
              model::NoteSequence::NoteList list;
              for (int i = 0; i < 24; ++i)
              {
                  auto n = note (58 + i % 5, 0.5 * i, i % 3 == 0 ? 0.5 : 1.25);
                  n.groupId = i % 4 == 0 ? 1 + i % 2 : 0;
                  n.ghosted = i == 7;
                  list.push_back (n);
              }
              // Row 60 from beat 2 to 5: it laps over the end of the note at 1 to 2.25 and covers
              // the ghosted one at 3.5 to 4.75 whole, so a position there has more than one note
              // to choose from.
              list.push_back (note (60, 2.0, 3.0)); // over the others
              return list;
          },
          [] (pr::RollSelection& s, const std::vector<int>& ids) {
              s.notes.insert (ids[3]);
              s.notes.insert (ids[10]);
              s.primaryId = ids[3];
          } },
        { "bent notes with steep bends, close points and handles, some selected",
          [] {
              model::NoteSequence::NoteList list;
              // Each note starts 0.75 beats after the last but lasts at least 1.5, so neighbours
              // overlap in time. The points at 0.1 and 0.12 lie very close together, and the pitch
              // of the one at 0.1 runs from 4 down to -4 over the first nine notes.
              for (int i = 0; i < 16; ++i)
                  list.push_back (note (56 + i % 7, 0.75 * i, 1.5 + 0.25 * (i % 3),
                                        { point (0.0, 0.0, 0.1), point (0.1, 4.0 - i % 9, 0.05), point (0.12, -3.0),
                                          point (0.6, 1.0, 0.2), point (1.0, -0.5) }));
              list.push_back (note (61, 3.0, 0.05, { point (0.0, 0.0), point (1.0, 2.0) })); // a very short one
              return list;
          },
          [] (pr::RollSelection& s, const std::vector<int>& ids) {
              s.notes.insert (ids[2]);
              s.notes.insert (ids[5]);
              s.primaryId = ids[5];
              // Selected points and the active segment need not belong to selected notes: note 9
              // has a selected point and note 11 the active segment, while neither is in the note
              // selection.
              s.points.insert (ids[5], 1);
              s.points.insert (ids[5], 3);
              s.points.insert (ids[9], 0);
              s.activeSegmentNote = ids[11];
              s.activeSegmentIndex = 2;
          } },
        { "pitch LFOs with their generated points, one note reaching past the keys",
          [] {
              model::NoteSequence::NoteList list;
              for (int i = 0; i < 6; ++i)
              {
                  auto n = glimmerkey::test::vibratoNote();
                  // Starts run from -3 to 4.5 in steps of 1.5, so the first two notes begin before
                  // beat 0.
                  n.startBeat = -3.0 + 1.5 * i;
                  n.noteNumber = 60 + i;
                  list.push_back (n);
              }
              list.push_back (note (62, 1.0, 2.0, { point (0.0, 0.0), point (0.5, 1.0), point (1.0, 0.0) }));
              return list;
          },
          [] (pr::RollSelection& s, const std::vector<int>& ids) {
              s.notes.insert (ids[1]);
              s.primaryId = ids[1];
          } },
    };
}

TEST (NearPointerHitTests, EachGivesTheAnswerOfTheWalkOverEveryNote)
{
    for (const auto& sketch : sketches())
    {
        SCOPED_TRACE (sketch.name);
        RollBench bench ({ 1000, 600 });
        bench.roll().restoreView (0.0f, 127.0f - 72.0f, 4.0f, 5.12f);
        bench.sequence().replaceAllNotesWithNewIds (sketch.notes());
        auto& c = bench.roll().context();
        // Brings the roll's own notes up to the replaced list, which has to happen before their
        // ids are read below.
        c.model.syncNotes();
        std::vector<int> ids;
        for (const auto& n : bench.roll().notes())
            ids.push_back (n.id);
        sketch.select (bench.state().selection, ids);

        const auto g = bench.geometry();
        const auto& notes = bench.roll().notes();
        const auto& selection = bench.state().selection;
        // Taken after select has run, because the focus is worked out from the context, whose
        // selection it must match.
        const auto focus = pr::curveGeometry::focusOf (c);
        int hitsSeen = 0;
        const auto grid = g.noteGridArea();
        for (float y = grid.getY(); y < grid.getBottom(); y += 5.0f)
            for (float x = grid.getX(); x < grid.getRight(); x += 5.0f)
            {
                // Called only when a check fails, as gtest evaluates the streamed part then; the
                // many passing positions build no text.
                const auto where = [x, y] { return "at " + std::to_string (x) + ", " + std::to_string (y); };
                // The expected answers: these overloads get the whole note list. The ones called
                // with the context below are the narrowed searches under test.
                const auto point = hits::pitchPointAt (g, notes, selection, focus, x, y);
                const auto segment = hits::curveSegmentAt (g, notes, selection, focus, x, y);
                const auto lfoSegment = hits::lfoSegmentAt (g, notes, x, y);
                const auto band = hits::lfoBandAt (g, notes, x, y);
                const int badge = hits::groupBadgeAt (g, notes, x, y);
                const int startGrip = hits::noteStartGripAt (g, notes, selection, x, y);
                const int endGrip = hits::noteEndGripAt (g, notes, selection, x, y);
                ASSERT_EQ (hits::pitchPointAt (c, focus, x, y), point) << where();
                ASSERT_EQ (hits::curveSegmentAt (c, focus, x, y), segment) << where();
                ASSERT_EQ (hits::lfoSegmentAt (c, x, y), lfoSegment) << where();
                ASSERT_EQ (hits::lfoBandAt (c, x, y), band) << where();
                ASSERT_EQ (hits::groupBadgeAt (c, x, y), badge) << where();
                ASSERT_EQ (hits::noteStartGripAt (c, x, y), startGrip) << where();
                ASSERT_EQ (hits::noteEndGripAt (c, x, y), endGrip) << where();

                // Handles are compared against a walk written out here: each note is asked in list
                // order and the first hit ends the loop, so where handles of two notes overlap the
                // earlier note must win in handleAt as well. With no hit, everyNote keeps its
                // default and handleAt must match that.
                pr::curveGeometry::NoteHandle everyNote;
                for (const auto& n : notes)
                    if (const auto hit = hits::curveHandleHitTest (g, notes, selection, focus, n.id, x, y); hit.index >= 0)
                    {
                        everyNote = { n.id, hit };
                        break;
                    }
                const auto handle = pr::curveGeometry::handleAt (c, x, y);
                ASSERT_EQ (handle.noteId, everyNote.noteId) << where();
                ASSERT_EQ (handle.hit.index, everyNote.hit.index) << where();
                ASSERT_EQ (handle.hit.inHandle, everyNote.hit.inHandle) << where();
                hitsSeen += point.isValid() + segment.isValid() + lfoSegment.isValid() + band.isValid() + (badge >= 0)
                            + (startGrip >= 0) + (endGrip >= 0) + everyNote.found();
            }
        // If both sides found nothing anywhere, every comparison would pass; a count above zero
        // rules that out for each sketch.
        EXPECT_GT (hitsSeen, 0) << "the grid of positions reaches the sketch's notes";
    }
}
} // namespace nearpointertest
