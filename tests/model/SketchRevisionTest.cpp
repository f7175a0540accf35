/*
 * Checks how a sketch's identity moves through a save. beginSketchRevision opens a pending
 * revision, writeAttributes puts it into the XML, and endSketchRevision adopts or drops it. The
 * notes version passed along the way sets the saved version, which later decides the dirty flag.
 */
#include "model/SketchRevision.h"

#include <gtest/gtest.h>

using namespace glimmerkey::model;

TEST (SketchRevision, SavesChainRevisions)
{
    SketchRevision revision;
    revision.beginSketchRevision ("save");
    EXPECT_TRUE (revision.isRevisionPending());
    const auto sketchId = revision.identity().sketchId;
    EXPECT_EQ (sketchId.length(), 36);

    juce::XmlElement pending ("S");
    // Written while the save is pending, the XML already carries the new revision's id, so the
    // file and the identity adopted afterwards agree. A first revision has no parent.
    revision.writeAttributes (pending, 7);
    EXPECT_EQ (pending.getIntAttribute ("dirty"), 0);
    EXPECT_EQ (pending.getStringAttribute ("revisionKind"), "save");
    EXPECT_TRUE (pending.getStringAttribute ("parentRevisionId").isEmpty());
    const auto firstRevision = pending.getStringAttribute ("revisionId");

    revision.endSketchRevision (true, 7);
    auto id = revision.identity();
    EXPECT_EQ (id.revisionId, firstRevision);
    EXPECT_TRUE (id.parentRevisionId.isEmpty());
    EXPECT_TRUE (id.createdAt.isNotEmpty());
    EXPECT_EQ (revision.savedNotesVersion(), 7u);

    revision.beginSketchRevision ("autosave");
    revision.endSketchRevision (true, 9);
    id = revision.identity();
    // The next revision links back to the one before it, while the sketch id stays the same for
    // the whole chain.
    EXPECT_EQ (id.parentRevisionId, firstRevision);
    EXPECT_EQ (id.revisionKind, "autosave");
    EXPECT_EQ (id.sketchId, sketchId);

    juce::XmlElement saved ("S");
    revision.writeAttributes (saved, 9);
    EXPECT_EQ (saved.getIntAttribute ("dirty"), 0);
    // Version 9 is the saved one, so writing 9 gives dirty 0 and writing 10 gives 1.
    revision.writeAttributes (saved, 10);
    EXPECT_EQ (saved.getIntAttribute ("dirty"), 1);
}

TEST (SketchRevision, FailedOrUnstartedSavesChangeNothing)
{
    SketchRevision revision;
    revision.beginSketchRevision ("save");
    revision.endSketchRevision (true, 3);
    const auto before = revision.identity();

    revision.beginSketchRevision ("save");
    // A failed save drops the pending revision whole: the saved version stays 3, not 5.
    revision.endSketchRevision (false, 5);
    EXPECT_EQ (revision.identity(), before);
    EXPECT_FALSE (revision.isRevisionPending());
    EXPECT_EQ (revision.savedNotesVersion(), 3u);

    // Without a begin there is nothing to adopt, so even a reported success is ignored.
    revision.endSketchRevision (true, 8);
    EXPECT_EQ (revision.identity(), before);
    EXPECT_EQ (revision.savedNotesVersion(), 3u);

    revision.markNotesSaved (11);
    EXPECT_EQ (revision.savedNotesVersion(), 11u);
    EXPECT_EQ (revision.identity(), before);
}

TEST (SketchRevision, RestoringAnIdentityDuringASaveKeepsThePendingRevision)
{
    SketchRevision revision;
    revision.beginSketchRevision ("save");
    juce::XmlElement pending ("S");
    revision.writeAttributes (pending, 1);

    SketchIdentity restored;
    restored.sketchId = "11111111-2222-3333-4444-555555555555";
    restored.revisionId = "r1";
    // The parent is not fixed when the save begins: the identity restored here becomes it, while
    // the pending id already written to the XML is kept.
    revision.setIdentity (restored);
    EXPECT_TRUE (revision.isRevisionPending());

    revision.endSketchRevision (true, 4);
    const auto id = revision.identity();
    EXPECT_EQ (id.sketchId, restored.sketchId);
    EXPECT_EQ (id.parentRevisionId, "r1");
    EXPECT_EQ (id.revisionId, pending.getStringAttribute ("revisionId"));
    EXPECT_EQ (id.revisionKind, "save");
}
