#include "processor/triggers/TriggerCueRules.h"

#include <gtest/gtest.h>

using namespace glimmerkey::processor;
using namespace glimmerkey;

namespace
{
PublishedCue cueOn (int note, bool allOctaves = false, bool anyKey = false, bool enabled = true)
{
    PublishedCue c;
    c.note = note;
    c.allOctaves = allOctaves;
    c.anyKey = anyKey;
    c.enabled = enabled;
    return c;
}

model::NoteData note (double start, double length)
{
    model::NoteData n;
    n.startBeat = start;
    n.lengthBeats = length;
    return n;
}
} // namespace

TEST (TriggerCueRules, KeysChooseTheFirstMatchingCueThenAnAnyKeyCue)
{
    PublishedTriggerCues cues;
    cues.cues[0] = cueOn (60, false, false, false); // disabled
    cues.cues[1] = cueOn (48, true);                // every C
    cues.cues[2] = cueOn (60);
    cues.cues[3] = cueOn (0, false, true);          // any key
    cues.count = 4;

    struct Case { int key; int cue; };
    for (const auto& c : { Case { 60, 1 }, Case { 72, 1 }, Case { 61, 3 }, Case { 0, 1 } })
    {
        SCOPED_TRACE (c.key);
        EXPECT_EQ (TriggerCueRules::chooseCue (cues, c.key, -1), c.cue);
    }

    cues.cues[3].enabled = false;
    EXPECT_EQ (TriggerCueRules::chooseCue (cues, 61, -1), -1);

    // Without cues the trigger note decides; any key when it is -1.
    PublishedTriggerCues none;
    EXPECT_EQ (TriggerCueRules::chooseCue (none, 61, -1), 0);
    EXPECT_EQ (TriggerCueRules::chooseCue (none, 61, 60), -1);
    EXPECT_EQ (TriggerCueRules::chooseCue (none, 60, 60), 0);
    EXPECT_EQ (TriggerCueRules::cueAt (none, 0).loopDur, -1.0);
}

TEST (TriggerCueRules, SyncGridPhase)
{
    EXPECT_EQ (TriggerCueRules::syncGridBeats (0, 4.0), 0.0);
    EXPECT_EQ (TriggerCueRules::syncGridBeats (1, 4.0), 2.0);
    EXPECT_EQ (TriggerCueRules::syncGridBeats (7, 3.0), 96.0);
    EXPECT_EQ (TriggerCueRules::syncGridBeats (9, 4.0), 0.0);

    const double bar = TriggerCueRules::syncGridBeats (2, 4.0);
    EXPECT_DOUBLE_EQ (TriggerCueRules::syncPhase (bar, 9.0), 1.0);
    EXPECT_EQ (TriggerCueRules::syncPhase (bar, 11.95), 0.0); // within 0.1 of the bar line
    EXPECT_EQ (TriggerCueRules::syncPhase (0.0, 9.0), 0.0);
    EXPECT_EQ (TriggerCueRules::syncPhase (bar, std::nan ("")), 0.0);
}

TEST (TriggerCueRules, WindowsOfCuesWithAndWithoutAnEnd)
{
    const std::vector<model::NoteData> list { note (0.0, 2.0), note (3.0, 2.2), note (90.0, 1.0) };
    const auto notes = model::PublishedNoteList::referencing (list);
    PublishedCue cue; // beat 0, no end, no loop

    // Notes ending at 5.2 in 4/4 give two bars; the far note counts only in the mono rule, capped at 64.
    EXPECT_DOUBLE_EQ (TriggerCueRules::slotLoopLength (cue, notes, 4.0), 8.0);
    EXPECT_DOUBLE_EQ (TriggerCueRules::monoWindow (cue, notes, 4.0).end, 64.0);
    EXPECT_DOUBLE_EQ (TriggerCueRules::computedWindowLength ({}, 0.0, 3.0, true), 3.0); // at least a bar

    cue.beat = 2.0;
    cue.endBeat = 5.0;
    cue.loopDur = 2.0;
    EXPECT_DOUBLE_EQ (TriggerCueRules::slotLoopLength (cue, notes, 4.0), 3.0); // the end first
    EXPECT_DOUBLE_EQ (TriggerCueRules::monoWindow (cue, notes, 4.0).end, 4.0); // the loop duration first

    cue.loopBack = 3.0;
    EXPECT_DOUBLE_EQ (TriggerCueRules::slotLoopBackOffset (cue), 1.0);
    cue.loopBack = 1.0; // before the beat: none
    EXPECT_DOUBLE_EQ (TriggerCueRules::slotLoopBackOffset (cue), 0.0);
}
