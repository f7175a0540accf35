// What sounds at the play head, asked on every tick by the header's scope: the notes under a
// playing play head (bends included) and the held input, else the selected notes at their start,
// the eight lowest. An ask's work follows what sounds, not the sketch or the selection: with
// 200,000 notes selected and the transport stopped, a tick allocates what it does with eight.
#include "pianoroll/core/NoteIdSet.h"
#include "pianoroll/core/NoteTimeIndex.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/engines/SoundingNotes.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace glimmerkey;
using glimmerkey::pianoroll::HeldInput;
using glimmerkey::pianoroll::NoteIdSet;
using glimmerkey::pianoroll::NoteTimeIndex;
using glimmerkey::pianoroll::RollNotes;
using glimmerkey::pianoroll::SoundingNotes;

namespace soundingnotes
{
model::NoteData note (int id, int pitch, double start, double length, double bend = 0.0)
{
    model::NoteData n;
    n.id = id;
    n.noteNumber = pitch;
    n.startBeat = start;
    n.lengthBeats = length;
    if (bend != 0.0)
        n.pitchPoints = { { 0.0, bend }, { 1.0, bend } };
    return n;
}

/** The notes as the roll holds them; they move into their cells. */
RollNotes rollNotesOf (std::vector<model::NoteData> list)
{
    RollNotes::Cells cells;
    cells.reserve (list.size());
    for (auto& n : list)
        cells.push_back (std::make_shared<const model::NoteData> (std::move (n)));
    RollNotes notes;
    notes.assign (cells);
    return notes;
}

std::vector<double> pitchesOf (const std::vector<pianoroll::SoundingPitch>& sounding)
{
    std::vector<double> out;
    for (const auto& s : sounding)
        out.push_back (s.pitch);
    return out;
}

TEST (SoundingNotes, ThePlayheadsNotesTheInputAndElseTheSelectionLowestEightAscending)
{
    std::vector<model::NoteData> list { note (1, 72, 0.0, 4.0), note (2, 60, 1.0, 1.0, 0.5), note (3, 64, 3.0, 1.0),
                                        note (4, 48, 0.0, 0.5) };
    auto ghost = note (5, 40, 0.0, 8.0);
    ghost.ghosted = true;
    list.push_back (ghost);
    for (int k = 0; k < 10; ++k)
        list.push_back (note (10 + k, 80 + k, 6.0, 1.0));
    const auto notes = rollNotesOf (list);
    HeldInput input;
    input.present = true;
    input.channelMask = 0b101;
    input.pitch[0] = 50.25f;
    input.pitch[2] = 90.0f;

    struct Case
    {
        const char* what;
        bool playing;
        double beat;
        bool withInput;
        std::vector<int> selected;
        int primary;
        std::vector<double> expected;
    };
    const Case cases[] = {
        { "playing: the notes under the play head, bent, not the ghost", true, 1.5, false, {}, -1, { 60.5, 72.0 } },
        { "playing with held input", true, 1.5, true, {}, -1, { 50.25, 60.5, 72.0, 90.0 } },
        { "a note's end is not under the play head", true, 2.0, false, { 3 }, -1, { 72.0 } },
        { "playing over nothing: no selection stands in", true, 5.0, false, { 3 }, -1, {} },
        { "ten at once: the eight lowest", true, 6.5, false, {}, -1, { 80, 81, 82, 83, 84, 85, 86, 87 } },
        { "stopped: the selected notes at their start", false, 9.0, false, { 3, 2 }, 1, { 60.5, 64.0 } },
        { "stopped, nothing selected: the primary", false, 9.0, false, {}, 4, { 48.0 } },
        { "stopped with held input: the input alone", false, 9.0, true, { 3 }, -1, { 50.25, 90.0 } },
        { "stopped, a selection past eight", false, 0.0, false, { 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 1 }, -1,
          { 72, 80, 81, 82, 83, 84, 85, 86 } },
    };
    SoundingNotes sounding;
    NoteTimeIndex byTime;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        NoteIdSet selection;
        for (const int id : c.selected)
            selection.insert (id);
        const auto got = sounding.atPlayhead (notes, 1, byTime, c.playing, c.beat, c.withInput ? input : HeldInput {}, selection, c.primary);
        EXPECT_EQ (pitchesOf (got), c.expected);
    }
}

TEST (SoundingNotes, TheSelectedNotesAreLookedAtAgainWhenTheNotesOrTheSelectionChange)
{
    SoundingNotes sounding;
    NoteTimeIndex byTime;
    auto notes = rollNotesOf ({ note (1, 60, 0.0, 1.0), note (2, 62, 1.0, 1.0), note (3, 64, 2.0, 1.0) });
    NoteIdSet selection { 2 };
    const auto ask = [&] { return pitchesOf (sounding.atPlayhead (notes, 1, byTime, false, 0.0, {}, selection, -1)); };
    EXPECT_EQ (ask(), std::vector<double> { 62.0 });
    selection.insert (3);
    EXPECT_EQ (ask(), (std::vector<double> { 62.0, 64.0 }));
    NoteIdSet copy = selection;
    copy.erase (2);
    selection = copy; // a selection set anew from another
    EXPECT_EQ (ask(), std::vector<double> { 64.0 });
    notes = rollNotesOf ({ note (1, 60, 0.0, 1.0), note (2, 62, 1.0, 1.0), note (3, 55, 2.0, 1.0) });
    EXPECT_EQ (ask(), std::vector<double> { 55.0 }) << "the note moved";
    selection.clear();
    EXPECT_EQ (pitchesOf (sounding.atPlayhead (notes, 1, byTime, false, 0.0, {}, selection, 1)), std::vector<double> { 60.0 });
}

TEST (SoundingNotes, AStoppedTickWithTwoHundredThousandNotesSelectedAllocatesAsOneWithEight)
{
    // What one ask allocates on a tick after the first (the answer it returns): the same for a
    // selection of eight notes as for one of 200,000.
    const auto allocationsOfATick = [] (int selectedCount) {
        std::vector<model::NoteData> list;
        list.reserve ((std::size_t) selectedCount);
        NoteIdSet selection;
        for (int i = 0; i < selectedCount; ++i)
        {
            list.push_back (note (i + 1, 40 + i % 60, i * 0.25, 1.0, 0.25));
            selection.insert (i + 1);
        }
        const auto notes = rollNotesOf (std::move (list));
        SoundingNotes sounding;
        NoteTimeIndex byTime;
        sounding.atPlayhead (notes, 1, byTime, false, 0.0, {}, selection, -1);
        testsupport::AllocationCounter counter;
        const auto answer = sounding.atPlayhead (notes, 1, byTime, false, 0.0, {}, selection, -1);
        EXPECT_EQ (answer.size(), 8u);
        return counter.count();
    };
    const auto few = allocationsOfATick (8);
    const auto many = allocationsOfATick (200000);
    EXPECT_EQ (many, few);
    EXPECT_LE (many, 1);
}
TEST (SoundingNotes, TheFirstAskAfterTwoHundredThousandNotesWereSelectedNeedsNoMemoryThatGrowsWithThem)
{
    // The scope asks from its tick right after a Ctrl+A, when memory may be all but gone: the
    // largest block the ask takes is the same for 200,000 selected notes as for eight, and the
    // eight lowest come out as before (equal pitches in the model's order).
    const auto firstAsk = [] (int selectedCount, std::size_t& largest) {
        std::vector<model::NoteData> list;
        list.reserve ((std::size_t) selectedCount);
        NoteIdSet selection;
        for (int i = 0; i < selectedCount; ++i)
        {
            list.push_back (note (i + 1, 40 + (i * 7) % 60, i * 0.25, 1.0, 0.25));
            selection.insert (i + 1);
        }
        const auto notes = rollNotesOf (std::move (list));
        SoundingNotes sounding;
        NoteTimeIndex byTime;
        testsupport::LargestAllocation watch;
        const auto answer = sounding.atPlayhead (notes, 1, byTime, false, 0.0, {}, selection, -1);
        largest = watch.bytes();
        std::vector<int> ids;
        for (const auto& s : answer)
            ids.push_back (s.noteId);
        return std::make_pair (pitchesOf (answer), ids);
    };
    std::size_t few = 0, many = 0;
    const auto [fewPitches, fewIds] = firstAsk (8, few);
    const auto [manyPitches, manyIds] = firstAsk (200000, many);
    EXPECT_EQ (fewPitches, (std::vector<double> { 40.25, 47.25, 54.25, 61.25, 68.25, 75.25, 82.25, 89.25 }));
    EXPECT_EQ (manyPitches, (std::vector<double> { 40.25, 40.25, 40.25, 40.25, 40.25, 40.25, 40.25, 40.25 }));
    EXPECT_EQ (manyIds, (std::vector<int> { 1, 61, 121, 181, 241, 301, 361, 421 })) << "equal pitches in the model's order";
    EXPECT_EQ (many, few) << "the largest block of the ask grew with the selection";
}
} // namespace soundingnotes
