#include "model/NoteSequence.h"
#include "pianoroll/core/NoteTimeIndex.h"
#include "pianoroll/support/RollPaintBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

TEST (NoteTimeIndex, FindsExactlyTheNotesOverlappingARangeInModelOrder)
{
    RollPaintBench bench;
    const int a = bench.addNote (60, 0.0, 1.0);
    const int longNote = bench.addNote (62, 1.0, 100.0);
    const int c = bench.addNote (64, 10.0, 2.0);
    const int d = bench.addNote (65, 50.0, 0.5);
    bench.layout(); // syncs the note copy
    const auto& notes = bench.sync.notes();

    pianoroll::NoteTimeIndex index;
    index.refresh (notes, bench.sync.copiedVersion());
    struct Case
    {
        double from, to;
        std::vector<int> ids;
    };
    const Case cases[] = { { 0.0, 0.5, { a } },
                           { 1.0, 1.0, { a, longNote } }, // ends and starts touch
                           { 11.0, 12.0, { longNote, c } },
                           { 49.0, 49.9, { longNote } },   // only the long note spans it
                           { 200.0, 300.0, {} },
                           { 5.0, 4.0, {} } };              // an empty range
    std::vector<const model::NoteData*> found;
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.from) + ".." + juce::String (k.to));
        index.query (notes, k.from, k.to, found);
        std::vector<int> ids;
        for (const auto* n : found)
            ids.push_back (n->id);
        EXPECT_EQ (ids, k.ids);
    }

    // A new note is found once the copy moved on.
    const int e = bench.addNote (66, 300.0, 1.0);
    bench.layout();
    index.refresh (bench.sync.notes(), bench.sync.copiedVersion());
    index.query (bench.sync.notes(), 250.0, 400.0, found);
    ASSERT_EQ (found.size(), 1u);
    EXPECT_EQ (found[0]->id, e);
    juce::ignoreUnused (d);
}

TEST (NoteTimeIndex, NotesOutsideTheViewAreNeitherDrawnNorVisited)
{
    // The paint report shows the notes pass; with a far-away crowd of notes the visible one is
    // still drawn where it belongs.
    RollPaintBench bench;
    bench.scrollTo (0.0, 72.0);
    model::NoteSequence::NoteList far;
    model::NoteData visible;
    visible.noteNumber = 70;
    visible.startBeat = 1.0;
    visible.lengthBeats = 1.0;
    far.push_back (visible);
    for (int i = 0; i < 2000; ++i)
    {
        model::NoteData n;
        n.noteNumber = 70;
        n.startBeat = 5000.0 + i;
        n.lengthBeats = 0.5;
        far.push_back (n);
    }
    bench.sequence.setNotesWithNewIds (far);
    const auto image = bench.render();
    EXPECT_TRUE (bench.report.contains ("drawNotes"));
    EXPECT_LE (bench.memory.inView.size(), 1u);
    ASSERT_EQ (bench.memory.inView.size(), 1u);
    const auto box = bench.noteBox (bench.memory.inView.front()->id);
    EXPECT_GT (RollPaintBench::pixel (image, box.getCentre()).getAlpha(), 200);
}

TEST (NoteTimeIndex, NotesMovedInTimeAreFoundWhereTheyAreNowAfterEachStep)
{
    RollPaintBench bench;
    std::vector<int> ids;
    for (int i = 0; i < 200; ++i)
        ids.push_back (bench.addNote (40 + i % 40, i * 0.5, 0.5));
    bench.layout();
    pianoroll::NoteTimeIndex index;
    std::vector<const model::NoteData*> found;
    const auto idsAt = [&] (double beat) {
        index.refresh (bench.sync.notes(), bench.sync.copiedVersion());
        index.query (bench.sync.notes(), beat, beat, found);
        std::vector<int> out;
        for (const auto* n : found)
            out.push_back (n->id);
        return out;
    };
    EXPECT_EQ (idsAt (10.25), (std::vector<int> { ids[20] }));

    // A drag step: the same notes, one of them far earlier; then far later; then everything
    // reversed (more than a few notes out of place).
    for (const double to : { 3.1, 90.1 })
    {
        SCOPED_TRACE (to);
        bench.sequence.setNoteTiming (ids[20], to, 0.5);
        bench.sync.syncNotes();
        EXPECT_TRUE (idsAt (10.25).empty());
        const auto there = idsAt (to + 0.2);
        EXPECT_NE (std::find (there.begin(), there.end(), ids[20]), there.end());
    }
    for (int i = 0; i < 200; ++i)
        bench.sequence.setNoteTiming (ids[(size_t) i], (199 - i) * 0.5, 0.5);
    bench.sync.syncNotes();
    EXPECT_EQ (idsAt (0.25), (std::vector<int> { ids[199] }));
    EXPECT_EQ (idsAt (99.75), (std::vector<int> { ids[0] }));
}

TEST (NoteTimeIndex, AfterAnyEditFindsWhatAWalkOverEveryNoteFinds)
{
    // One index follows the copy through random edits of every shape (a drag step's one note,
    // many notes moved together, notes added and removed, broken times, everything replaced);
    // each query must give exactly the notes a walk over all of them gives.
    RollPaintBench bench;
    std::mt19937 random (78);
    for (int i = 0; i < 300; ++i)
        bench.addNote (40 + i % 40, (double) (random() % 400) / 4.0, 0.25 + (double) (random() % 8) / 4.0);
    pianoroll::NoteTimeIndex index;
    std::vector<const model::NoteData*> found;
    const auto expectLikeAWalk = [&] {
        bench.sync.syncNotes();
        const auto& notes = bench.sync.notes();
        index.refresh (notes, bench.sync.copiedVersion());
        for (int q = 0; q < 12; ++q)
        {
            double from = (double) (random() % 440) / 4.0 - 5.0, to = from + (double) (random() % 12) / 4.0;
            // And once the whole sketch, as a zoomed-out view asks for most of its notes.
            if (q == 0)
                from = -10.0, to = 200.0;
            std::vector<int> walked;
            for (const auto& n : notes)
            {
                const double start = std::isfinite (n.startBeat) ? n.startBeat : 0.0;
                const double end = std::isfinite (n.endBeat()) ? std::max (start, n.endBeat()) : start;
                if (start <= to && end >= from)
                    walked.push_back (n.id);
            }
            index.query (notes, from, to, found);
            std::vector<int> ids;
            for (const auto* n : found)
                ids.push_back (n->id);
            ASSERT_EQ (ids, walked) << from << ".." << to;
        }
    };
    expectLikeAWalk();
    for (int round = 0; round < 200 && ! HasFatalFailure(); ++round)
    {
        SCOPED_TRACE (round);
        const auto notes = bench.sequence.copyNotes();
        const int id = notes[random() % notes.size()].id;
        switch (random() % 8)
        {
            case 0: bench.sequence.removeNote (id); break;
            case 1: bench.addNote (50, (double) (random() % 400) / 4.0, 1.0); break;
            case 2:
            {
                const model::NoteSequence::BatchScope batch (bench.sequence);
                for (int k = 0; k < 60; ++k)
                    bench.sequence.setNoteTiming (notes[random() % notes.size()].id, (double) (random() % 400) / 4.0, 0.5);
                break;
            }
            case 3: bench.sequence.setNoteTiming (id, std::numeric_limits<double>::quiet_NaN(), 1.0); break;
            case 4: bench.sequence.setNoteTiming (id, (double) (random() % 400) / 4.0, 40.0); break;
            case 5:
            {
                auto reversed = notes;
                std::reverse (reversed.begin(), reversed.end());
                bench.sequence.replaceAllNotes (reversed);
                break;
            }
            default:
            {
                // A drag step: one or a few notes move in time, the rest stay put.
                const model::NoteSequence::BatchScope batch (bench.sequence);
                for (int k = 0; k < 1 + (int) (random() % 3); ++k)
                    bench.sequence.setNoteTiming (notes[random() % notes.size()].id, (double) (random() % 400) / 4.0,
                                                  0.25 + (double) (random() % 8) / 4.0);
                break;
            }
        }
        expectLikeAWalk();
    }
}

TEST (NoteTimeIndex, HundredsOfNotesMovedFarAreFoundWhereTheyAreNow)
{
    // A step that moves more than a few notes but far fewer than all of them (a pasted phrase
    // dragged along a long sketch, or its undo): the moved ones are merged back among the others.
    // Every query must give exactly what a walk over all the notes gives, broken times, long
    // notes and notes moved onto the same beat included.
    RollPaintBench bench;
    std::mt19937 random (108);
    {
        // One publish for the whole sketch, as a bulk load makes it (a publish per added note
        // cost more than the queries checked).
        const model::NoteSequence::BatchScope batch (bench.sequence);
        for (int i = 0; i < 3000; ++i)
            bench.addNote (40 + i % 40, i * 0.25, 0.5);
    }
    pianoroll::NoteTimeIndex index;
    std::vector<const model::NoteData*> found;
    for (int round = 0; round < 24 && ! HasFatalFailure(); ++round)
    {
        SCOPED_TRACE (round);
        const auto notes = bench.sequence.copyNotes();
        {
            const model::NoteSequence::BatchScope batch (bench.sequence);
            const int moving = 65 + (int) (random() % 120);
            for (int k = 0; k < moving; ++k)
            {
                const int id = notes[random() % notes.size()].id;
                switch (random() % 6)
                {
                    case 0: bench.sequence.setNoteTiming (id, std::numeric_limits<double>::quiet_NaN(), 1.0); break;
                    case 1: bench.sequence.setNoteTiming (id, 300.0, 200.0); break; // long, on a shared beat
                    default: bench.sequence.setNoteTiming (id, (double) (random() % 3200) / 4.0, 0.5); break;
                }
            }
        }
        bench.sync.syncNotes();
        const auto& now = bench.sync.notes();
        index.refresh (now, bench.sync.copiedVersion());
        for (int q = 0; q < 16; ++q)
        {
            const double from = (double) (random() % 3300) / 4.0 - 10.0, to = from + (double) (random() % 20) / 4.0;
            std::vector<int> walked;
            for (const auto& n : now)
            {
                const double start = std::isfinite (n.startBeat) ? n.startBeat : 0.0;
                const double end = std::isfinite (n.endBeat()) ? std::max (start, n.endBeat()) : start;
                if (start <= to && end >= from)
                    walked.push_back (n.id);
            }
            index.query (now, from, to, found);
            std::vector<int> ids;
            for (const auto* n : found)
                ids.push_back (n->id);
            ASSERT_EQ (ids, walked) << from << ".." << to;
        }
    }
}

TEST (NoteTimeIndex, ANarrowRangeCostsWhatItFindsWhateverLongNotesLieUnderIt)
{
    // Short notes one after another along the sketch, and long notes from its start to its end
    // (copies held at the sketch's start by a move that ran past it): every narrow range finds
    // the long notes and its few short ones, and looks at little else, wherever it lies.
    struct Case
    {
        const char* name;
        int longNotes;
        int notesOnOneStart; ///< short notes all starting at beat 5000 beside the others
    };
    const Case cases[] = {
        { "no long note", 0, 0 },
        { "one long note", 1, 0 },
        { "a hundred long notes", 100, 0 },
        { "one long note and a crowd on one start", 1, 2000 },
    };
    constexpr int shortNotes = 20000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RollPaintBench bench;
        model::NoteSequence::NoteList notes;
        for (int i = 0; i < c.longNotes; ++i)
        {
            model::NoteData n;
            n.noteNumber = 60;
            n.startBeat = 0.0;
            n.lengthBeats = shortNotes + 10.0 - i;
            notes.push_back (n);
        }
        for (int i = 0; i < shortNotes; ++i)
        {
            model::NoteData n;
            n.noteNumber = 62;
            n.startBeat = i;
            n.lengthBeats = 0.5;
            notes.push_back (n);
        }
        for (int i = 0; i < c.notesOnOneStart; ++i)
        {
            model::NoteData n;
            n.noteNumber = 64;
            n.startBeat = 5000.0;
            n.lengthBeats = 0.25;
            notes.push_back (n);
        }
        bench.sequence.setNotesWithNewIds (notes);
        bench.layout();
        const auto& copy = bench.sync.notes();
        pianoroll::NoteTimeIndex index;
        index.refresh (copy, bench.sync.copiedVersion());
        std::vector<const model::NoteData*> found;
        for (const double at : { 3.2, 4999.6, 10000.2, 19990.1 })
        {
            SCOPED_TRACE (at);
            index.query (copy, at, at + 1.0, found);
            std::size_t expected = 0;
            for (const auto& n : copy)
                expected += (n.startBeat <= at + 1.0 && n.endBeat() >= at) ? 1 : 0;
            EXPECT_EQ (found.size(), expected);
            // The tree's spans down to what it finds: a few dozen per note found at most.
            EXPECT_LE (index.lastQuerySteps(), 40 * (found.size() + 1)) << found.size() << " found";
        }
    }
}

TEST (NoteTimeIndex, AWideRangeCostsTheEdgesOfWhatItFindsNotEachNoteOfIt)
{
    // A view zoomed out over most of a big sketch finds most of its notes: the tree's spans that
    // lie inside the range and all reach it are taken whole, so what the query goes through
    // beyond its answer follows the depth of the tree, not the notes it finds.
    struct Case
    {
        const char* name;
        double from, to;
    };
    const Case cases[] = {
        { "the whole sketch", -10.0, 30000.0 },
        { "its middle half", 5000.3, 15000.7 },
        { "from a point inside it to past its end", 12345.6, 40000.0 },
    };
    constexpr int shortNotes = 20000;
    RollPaintBench bench;
    model::NoteSequence::NoteList notes;
    model::NoteData held;
    held.noteNumber = 60;
    held.startBeat = 0.0;
    held.lengthBeats = shortNotes + 10.0;
    notes.push_back (held);
    for (int i = 0; i < shortNotes; ++i)
    {
        model::NoteData n;
        n.noteNumber = 62 + i % 5;
        n.startBeat = i;
        n.lengthBeats = 0.5 + (i % 3);
        notes.push_back (n);
    }
    bench.sequence.setNotesWithNewIds (notes);
    bench.layout();
    const auto& copy = bench.sync.notes();
    pianoroll::NoteTimeIndex index;
    index.refresh (copy, bench.sync.copiedVersion());
    std::vector<const model::NoteData*> found;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        index.query (copy, c.from, c.to, found);
        std::vector<const model::NoteData*> walked;
        for (const auto& n : copy)
            if (n.startBeat <= c.to && n.endBeat() >= c.from)
                walked.push_back (&n);
        EXPECT_EQ (found, walked);
        EXPECT_LE (index.lastQuerySteps(), 200u) << found.size() << " found";
    }
}
