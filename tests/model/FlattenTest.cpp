#include "model/ArrangementFlattener.h"
#include "model/NoteSequence.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace glimmerkey::model;

namespace
{
NoteData noteSpanning (double start, double length)
{
    NoteData n;
    n.startBeat = start;
    n.lengthBeats = length;
    return n;
}

/** Notes whose curves differ in size from one note to the next (`seed` shifts the sizes), some
    chopped and some with a pitch LFO, so a note written over another one has to change every list. */
NoteSequence::NoteList variedNotes (int count, int seed)
{
    NoteSequence::NoteList notes;
    for (int i = 0; i < count; ++i)
    {
        NoteData n = noteSpanning ((i % 16) * 0.25, 0.25 + 0.125 * ((i + seed) % 5));
        n.noteNumber = 40 + (i * 7 + seed) % 48;
        n.velocity = 1 + (i * 13 + seed) % 127;
        for (int p = 0; p < (i + seed) % 7; ++p)
            n.pitchPoints.push_back ({ p / 7.0, 0.25 * p, 0, 0, 0, 0, false, false });
        for (int p = 0; p < (i * 3 + seed) % 5; ++p)
        {
            AutomationPoint point;
            point.time = p / 5.0;
            point.value = 0.2 * p;
            n.pressurePoints.push_back (point);
        }
        n.fillDefaultExpressionCurves();
        if ((i + seed) % 9 == 0)
        {
            n.chopOn = true;
            n.chop.sliceTimes = { 0.0, 0.5, 1.0 };
        }
        if ((i + seed) % 11 == 0)
        {
            PitchLfo lfo;
            lfo.generatedPoints.assign ((size_t) (3 + seed % 4), PitchPoint {});
            n.pitchLfos.push_back (lfo);
        }
        notes.push_back (n);
    }
    return notes;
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
    pattern->sequence()->addNote (noteSpanning (0.0, 1.0));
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
    model.addNote (noteSpanning (0.0, 0.5)); // entirely before the offset: dropped
    model.addNote (noteSpanning (0.5, 1.0)); // starts before the offset: clipped, curve origin kept
    model.addNote (noteSpanning (3.5, 2.0)); // crosses the pass end: cut there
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
    pattern->sequence()->addNote (noteSpanning (0.0, 1.0));
    pattern->sequence()->addNote (noteSpanning (1.0, 1.0));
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
    pattern->sequence()->addNote (noteSpanning (0.0, 1.0));
    pattern->sequence()->addCCLane (1, "Mod");
    clip (0.0, 4.0, 1).muted = true;

    auto& other = arr.addPattern ("Triggers", 4.0);
    other.triggerPattern = true;
    other.sequence()->addNote (noteSpanning (2.0, 1.0));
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
        many.push_back (noteSpanning (i * 0.01, 0.01));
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

TEST_F (FlattenFixture, ReflattenOverOlderNotesGivesWhatAFreshFlattenGives)
{
    // Each step changes the pattern or the clips so the target's previous notes differ in count
    // and in curve sizes from the new ones: bigger, smaller, bigger again, then nothing.
    struct Step
    {
        int noteCount, seed;
        double clipLength;
        int loop;
    };
    const Step steps[] = { { 40, 0, 16.0, 0 }, { 40, 0, 16.0, 0 }, { 12, 3, 4.0, 1 }, { 64, 5, 12.0, 0 }, { 0, 0, 4.0, 1 }, { 30, 1, 8.0, 2 } };
    auto& other = arr.addPattern ("Other", 4.0);
    other.sequence()->setNotesWithNewIds (variedNotes (7, 2));

    NoteSnapshotReader reader;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.noteCount * 100 + step.seed);
        pattern->sequence()->setNotesWithNewIds (variedNotes (step.noteCount, step.seed));
        arr.tracks()[0].clips.clear();
        clip (0.0, step.clipLength, step.loop);
        clip (step.clipLength, 4.0, 1, 0.5);
        arr.addClip (arr.tracks()[0], other.id, 2.0, step.clipLength); // overlaps: other pattern in between

        ArrangementIdMap freshIds = ids; // the same ids, so the two outputs must match exactly
        NoteSequence fresh;
        const int freshCount = flattenArrangement (freshIds, arr, fresh, false);
        const auto notes = flatten();

        ASSERT_EQ ((int) notes.size(), freshCount);
        EXPECT_TRUE (notes == fresh.copyNotes());
        EXPECT_EQ (ids.size(), freshIds.size());

        // What the audio thread reads is the same list, chopped notes expanded.
        target.readSnapshotForAudio (reader);
        NoteSnapshotReader freshReader;
        fresh.readSnapshotForAudio (freshReader);
        EXPECT_EQ (reader.notes().size(), freshReader.notes().size());
        for (const auto& n : notes)
        {
            if (n.chopOn)
                continue; // a chopped note plays as its slices, under ids of their own
            EXPECT_NE (reader.get()->findById (n.id), nullptr);
        }
        reader.release();
    }
}

TEST_F (FlattenFixture, TargetThatIsOneOfThePatternsPlaysItsNotesAsTheyWere)
{
    pattern->sequence()->addNote (noteSpanning (0.0, 1.0));
    auto& other = arr.addPattern ("Other", 4.0);
    other.sequence()->addNote (noteSpanning (1.0, 1.0));
    clip (0.0, 8.0, 0);
    arr.addClip (arr.tracks()[0], other.id, 8.0, 4.0);

    // Flattening into the first pattern's own sequence must neither deadlock nor read what it writes.
    const int count = flattenArrangement (ids, arr, *pattern->sequence(), false);
    const auto notes = pattern->sequence()->copyNotes();
    ASSERT_EQ (count, 3);
    ASSERT_EQ (notes.size(), 3u);
    EXPECT_EQ (notes[0].startBeat, 0.0);
    EXPECT_EQ (notes[1].startBeat, 4.0);
    EXPECT_EQ (notes[2].startBeat, 9.0);
}

TEST_F (FlattenFixture, SteadyReflattenAllocatesPerFlattenNotPerNote)
{
    // Chopped notes are left out: their slices are built anew at every publish.
    auto notes = variedNotes (64, 0);
    for (auto& n : notes)
        n.chopOn = false;
    pattern->sequence()->setNotesWithNewIds (notes);
    clip (0.0, 64.0, 0); // 16 passes: 1024 notes with curves
    for (int warmUp = 0; warmUp < 3; ++warmUp)
        flatten();

    glimmerkey::testsupport::AllocationCounter allocations;
    const int count = flattenArrangement (ids, arr, target, false);
    const auto made = allocations.count();
    EXPECT_EQ (count, 1024);
    // The clip list and the lane snapshot; every note and curve reuses what is there.
    EXPECT_LE (made, 4);
}
