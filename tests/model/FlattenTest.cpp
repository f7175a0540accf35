#include "model/ArrangementFlattener.h"
#include "model/NoteSequence.h"

#include <gtest/gtest.h>

using namespace glimmerkey::model;

namespace
{
NoteData noteAt (double start, double length)
{
    NoteData n;
    n.startBeat = start;
    n.lengthBeats = length;
    return n;
}

struct FlattenFixture : ::testing::Test
{
    Arrangement arr;
    ArrangementIdMap ids;
    NoteSequence target;
    ArrangementPattern* pattern = nullptr;

    void SetUp() override
    {
        arr.reset (4.0);
        pattern = arr.patterns()[0].get();
    }

    ArrangementClip& clip (double start, double length, int loop, double offset = 0.0)
    {
        auto& c = *arr.addClip (arr.tracks()[0], pattern->id, start, length);
        c.loop = loop;
        c.patternOffset = offset;
        return c;
    }

    std::vector<NoteData> flatten (bool triggers = false)
    {
        flattenArrangement (ids, arr, target, triggers);
        return target.copyNotes();
    }
};
} // namespace

TEST_F (FlattenFixture, LoopCountsDecideThePasses)
{
    pattern->sequence()->addNote (noteAt (0.0, 1.0));
    const std::pair<int, std::vector<double>> cases[] = { { 0, { 0.0, 4.0, 8.0 } }, { 2, { 0.0, 4.0 } }, { 1, { 0.0 } } };
    for (const auto& [loop, starts] : cases)
    {
        SCOPED_TRACE (loop);
        arr.tracks()[0].clips.clear();
        clip (0.0, 10.0, loop);
        const auto notes = flatten();
        ASSERT_EQ (notes.size(), starts.size());
        for (size_t i = 0; i < starts.size(); ++i)
            EXPECT_EQ (notes[i].startBeat, starts[i]);
    }
}

TEST_F (FlattenFixture, NotesAreCutAtTheOffsetAndAtThePassEnd)
{
    auto& model = *pattern->sequence();
    model.addNote (noteAt (0.0, 0.5)); // entirely before the offset: dropped
    model.addNote (noteAt (0.5, 1.0)); // starts before the offset: clipped, curve origin kept
    model.addNote (noteAt (3.5, 2.0)); // crosses the pass end: cut there
    clip (8.0, 3.0, 1, 1.0);           // pass 1..4 of the pattern, played from beat 8

    const auto notes = flatten();
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0].startBeat, 8.0);
    EXPECT_EQ (notes[0].curveOriginBeat, 7.5);
    EXPECT_EQ (notes[0].lengthBeats, 1.0);
    EXPECT_EQ (notes[1].startBeat, 10.5);
    EXPECT_EQ (notes[1].soundEndBeat, 11.0);
}

TEST_F (FlattenFixture, IdsStayStableAndAreNotReused)
{
    pattern->sequence()->addNote (noteAt (0.0, 1.0));
    pattern->sequence()->addNote (noteAt (1.0, 1.0));
    clip (0.0, 8.0, 0);
    const auto first = flatten();
    const auto again = flatten();
    ASSERT_EQ (first.size(), 4u);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ (first[i].id, again[i].id);

    std::set<int> oldIds;
    for (const auto& n : first)
        oldIds.insert (n.id);

    arr.tracks()[0].clips.clear();
    clip (0.0, 4.0, 1);
    const auto replaced = flatten();
    for (const auto& n : replaced)
        EXPECT_EQ (oldIds.count (n.id), 0u);
    EXPECT_EQ (ids.size(), replaced.size()); // keys of the deleted clip are gone
}

TEST_F (FlattenFixture, MutesKindsAndLanes)
{
    pattern->sequence()->addNote (noteAt (0.0, 1.0));
    pattern->sequence()->addCCLane (1, "Mod");
    clip (0.0, 4.0, 1).muted = true;

    auto& other = arr.addPattern ("Triggers", 4.0);
    other.triggerPattern = true;
    other.sequence()->addNote (noteAt (2.0, 1.0));
    auto& second = arr.addTrack ("T");
    arr.addClip (second, other.id, 4.0, 4.0);
    auto& muted = arr.addTrack ("M");
    muted.mute = true;
    arr.addClip (muted, pattern->id, 0.0, 4.0);

    EXPECT_TRUE (flatten (false).empty());
    EXPECT_EQ (target.copyCCLanes().size(), 1u); // lanes still come from the first clip of the first track

    const auto triggers = flatten (true);
    ASSERT_EQ (triggers.size(), 1u);
    EXPECT_EQ (triggers[0].startBeat, 6.0);
}

TEST_F (FlattenFixture, RunawayArrangementsAreCapped)
{
    NoteSequence::NoteList many;
    for (int i = 0; i < 400; ++i)
        many.push_back (noteAt (i * 0.01, 0.01));
    pattern->sequence()->setNotesWithNewIds (many);
    clip (0.0, 2048.0, 0); // 512 passes of 400 notes
    EXPECT_EQ (flattenArrangement (ids, arr, target, false, 1000), 1000);
}

TEST (PatternLocalBeat, FindsTheFirstCoveringClip)
{
    Arrangement arr;
    arr.reset (4.0);
    auto& track = arr.tracks()[0];
    auto* muted = arr.addClip (track, 1, 0.0, 4.0);
    muted->muted = true;
    auto* live = arr.addClip (track, 1, 8.0, 4.0);
    live->patternOffset = 1.0;

    EXPECT_EQ (patternLocalBeat (true, 9.0, 1, arr), 2.0);
    EXPECT_EQ (patternLocalBeat (true, 2.0, 1, arr), std::nullopt);
    EXPECT_EQ (patternLocalBeat (false, 9.0, 1, arr), std::nullopt);
    track.mute = true;
    EXPECT_EQ (patternLocalBeat (true, 9.0, 1, arr), std::nullopt);
}
