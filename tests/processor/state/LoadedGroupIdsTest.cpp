// Grouped notes read back from a saved state: a group made after the load never takes a loaded
// group's number, so group edits leave the loaded notes alone.
#include "StateTestSupport.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::testsupport;

namespace
{
model::NoteData groupedNote (int number, double start, int group)
{
    model::NoteData n;
    n.noteNumber = number;
    n.startBeat = start;
    n.lengthBeats = 1.0;
    n.groupId = group;
    return n;
}

/** Makes a new three-beat note its own group and copies it onto that group. */
int groupNewNote (model::NoteSequence& sequence)
{
    const int id = sequence.createNote (40, 12.0, 3.0);
    const int group = sequence.ensureGroupId (id);
    sequence.propagateToGroup (id);
    return group;
}

void expectLengthsUnchanged (const model::NoteSequence& sequence, int newGroup)
{
    for (const auto& n : sequence.copyNotes())
    {
        if (n.groupId != newGroup)
        {
            EXPECT_DOUBLE_EQ (n.lengthBeats, 1.0) << "note " << n.noteNumber << " of group " << n.groupId;
        }
    }
}
} // namespace

TEST (LoadedGroupIds, NewGroupsAfterARestoreLeaveLoadedGroupsAlone)
{
    GlimmerkeyAudioProcessor original;
    auto& main = original.getMainSequence();
    main.addNote (groupedNote (60, 0.0, 1));
    main.addNote (groupedNote (62, 1.0, 1));
    main.logCurrentAsState ("A");
    auto stateOnly = groupedNote (64, 2.0, 6);
    main.replaceAllNotes (model::NoteSequence::NoteList { groupedNote (60, 0.0, 1), stateOnly });
    main.logCurrentAsState ("B");
    main.replaceAllNotes (model::NoteSequence::NoteList { groupedNote (60, 0.0, 1), groupedNote (62, 1.0, 1) });

    auto& bridge = original.arrangement().addPattern ("Bridge", 8.0);
    bridge.sequence()->addNote (groupedNote (55, 0.0, 1));
    bridge.sequence()->addNote (groupedNote (57, 1.0, 2));
    bridge.sequence()->addNote (groupedNote (59, 2.0, 2));

    GlimmerkeyAudioProcessor restored;
    restoreState (restored, saveState (original).block);

    auto& patterns = restored.arrangement().patterns();
    ASSERT_EQ (patterns.size(), 2u);
    auto& restoredBridge = *patterns[1]->sequence();
    ASSERT_EQ (restoredBridge.noteCount(), 3);
    const int bridgeGroup = groupNewNote (restoredBridge);
    EXPECT_GT (bridgeGroup, 2);
    expectLengthsUnchanged (restoredBridge, bridgeGroup);

    // The main sequence's saved states carry group 6: the next group starts above it.
    auto& restoredMain = restored.getMainSequence();
    const int mainGroup = groupNewNote (restoredMain);
    EXPECT_GT (mainGroup, 6);
    expectLengthsUnchanged (restoredMain, mainGroup);
}
