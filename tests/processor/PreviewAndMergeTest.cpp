/*
 * Checks two ways of hearing notes that are not in the sketch: a preview on the processor's local
 * play head, and pending notes merged over the main sequence. A preview is started with an owner
 * number, sounds through the blocks that follow and ends at its end beat or when it is stopped.
 * Pending notes are placed behind the sketch's notes in a merge sequence, with ids above those of
 * the sketch, and the block plays that sequence while they exist. The harness runs the blocks and
 * gathers the MIDI they send.
 */
#include "ProcessorHarness.h"

#include "platform/AppFolders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using testsupport::ProcessorHarness;

TEST (NotePreview, StartsStopsAndRespectsOwners)
{
    ProcessorHarness h;
    auto& p = h.processor;
    const GlimmerkeyAudioProcessor::NoteList chord { ProcessorHarness::note (60, 2.0, 0.1), ProcessorHarness::note (64, 2.0, 0.1) };

    // A preview without notes is refused, so there is nothing to stop afterwards.
    EXPECT_FALSE (p.startPreview ({}, 0.0, 1.0, true, 1));
    ASSERT_TRUE (p.startPreview (chord, 2.0, 0.1, false, 1));
    EXPECT_DOUBLE_EQ (p.previewState().endBeat.load(), 2.25); // at least a quarter beat
    EXPECT_EQ (p.getPreviewSequence().noteCount(), 2);

    auto events = h.runBlocks (2);
    EXPECT_EQ (testsupport::noteOns (events).size(), 2u);
    // Owner 0 asks, but the preview belongs to owner 1: the call returns 1 and leaves it active.
    // Passing -1 further down stops it whoever owns it, and returns 0.
    EXPECT_EQ (p.stopPreview (0), 1); // another owner's preview keeps running
    EXPECT_TRUE (p.previewState().active.load());

    // It ends by itself at its end beat and releases its notes.
    events = h.runBlocks (20);
    EXPECT_FALSE (p.previewState().active.load());
    EXPECT_FALSE (p.localPlayback().playing.load());
    EXPECT_EQ (testsupport::noteOffs (events).size(), 2u);

    // A looping preview keeps playing until stopped by anyone.
    ASSERT_TRUE (p.startPreview (chord, 2.0, 0.1, true, 1));
    // 40 blocks are 0.8 beats, enough for three full passes of the quarter-beat loop, so the note
    // must start at least twice.
    events = h.runBlocks (40);
    EXPECT_GE (testsupport::noteOns (events, 60).size(), 2u);
    EXPECT_EQ (p.stopPreview (-1), 0);
    EXPECT_FALSE (p.previewState().active.load());
    // The releases are sent by the blocks after the stop, so some have to run before the note-offs
    // can be seen.
    events = h.runBlocks (2);
    EXPECT_FALSE (testsupport::noteOffs (events).empty());
    EXPECT_TRUE (h.silent);
}

TEST (NotePreview, RefusedWhileMutedOrWhileTheHostPlays)
{
    ProcessorHarness h;
    auto& p = h.processor;
    const GlimmerkeyAudioProcessor::NoteList one { ProcessorHarness::note (60, 0.0, 1.0) };
    p.previewState().muted = true;
    EXPECT_FALSE (p.startPreview (one, 0.0, 1.0, true, 0));
    p.previewState().muted = false;
    // The mute is lifted first, so the second refusal can come only from the playing host. One
    // block has to run for the processor to read the play head.
    h.head.playing = true;
    h.runBlock();
    EXPECT_FALSE (p.startPreview (one, 0.0, 1.0, true, 1));
}

TEST (NotePreview, EditorPreviewsLeaveBreadcrumbs)
{
    test::TempFolder temp;
    // Sends the log to a temporary folder, so the test neither reads nor changes the user's own
    // data.
    platform::AppFolders::overrideRootForTesting (temp.get());
    ProcessorHarness h;
    ASSERT_TRUE (h.processor.startPreview ({ ProcessorHarness::note (61, 1.0, 1.0) }, 1.0, 1.0, true, 0));
    h.processor.stopPreview (0);
    // The log must be read while the override stands, because userData() resolves the folder at
    // the time of the call.
    const auto log = platform::AppFolders::userData().getChildFile ("plugin_load_breadcrumbs.log").loadFileAsString();
    platform::AppFolders::overrideRootForTesting ({});
    EXPECT_TRUE (log.contains ("startPreview: notes=1 first=61 start=1.00 len=1.00 | before: active=0")) << log;
    EXPECT_TRUE (log.contains ("startPreview: STARTED, previewSeq notes=1")) << log;
    // The line ending is part of the expected text: the log uses CR LF.
    EXPECT_TRUE (log.contains ("stopPreview: active=1 local=1\r\n")) << log;
}

TEST (PendingMerge, IdsAreStableAboveTheSketchAndNeverCollide)
{
    GlimmerkeyAudioProcessor p;
    auto& main = p.getMainSequence();
    for (int i = 0; i < 12; ++i)
        main.addNote (ProcessorHarness::note (50 + i, i, 1.0));
    // Two notes equal in every field: ids derived from the content alone would collide here.
    const GlimmerkeyAudioProcessor::NoteList pending { ProcessorHarness::note (70, 1.0, 1.0), ProcessorHarness::note (70, 1.0, 1.0) };

    p.setPendingNotes (pending);
    ASSERT_TRUE (p.isPendingMergeActive());
    auto merged = p.getMergeSequence().copyNotes();
    ASSERT_EQ (merged.size(), 14u);
    // The twelve sketch notes come first, so index 12 is the first pending note.
    const int first = merged[12].id;
    EXPECT_GE (first, 0x10000000);
    EXPECT_EQ (merged[13].id, first + 1); // identical notes: consecutive ids

    const auto version = p.getMergeSequence().version();
    p.setPendingNotes (pending);
    EXPECT_EQ (p.getMergeSequence().version(), version); // unchanged: not republished

    // A sketch edit rebuilds on the next refresh and the pending notes keep their ids; a solo
    // in the sketch keeps them audible.
    auto edited = main.copyNotes();
    edited[0].solo = true;
    main.replaceAllNotes (edited);
    // Replacing the sketch's notes does not touch the merge by itself; this call brings it up to
    // date.
    p.refreshPendingMerge();
    merged = p.getMergeSequence().copyNotes();
    EXPECT_EQ (merged[12].id, first);
    EXPECT_TRUE (merged[12].solo && merged[13].solo);

    p.clearPendingNotes();
    EXPECT_FALSE (p.isPendingMergeActive());
}

TEST (PendingMerge, IdsStartAboveALargeSketchId)
{
    GlimmerkeyAudioProcessor p;
    auto note = ProcessorHarness::note (60, 0.0, 1.0);
    // This id is above 0x10000000, which is 268435456, so starting at that floor would not clear
    // the sketch. The pending id has to begin after the largest id in use.
    note.id = 300000000;
    p.getMainSequence().replaceAllNotes ({ note });
    p.setPendingNotes ({ ProcessorHarness::note (62, 0.0, 1.0) });
    const auto merged = p.getMergeSequence().copyNotes();
    ASSERT_EQ (merged.size(), 2u);
    EXPECT_GE (merged[1].id, 300000001);
}

TEST (PendingMerge, TheBlockPlaysTheMergeWhilePendingNotesExist)
{
    ProcessorHarness h;
    h.processor.getMainSequence().addNote (ProcessorHarness::note (60, 0.0, 1.0));
    h.processor.setPendingNotes ({ ProcessorHarness::note (72, 0.0, 1.0) });
    h.head.playing = true;
    auto events = h.runBlock();
    EXPECT_EQ (testsupport::noteOns (events, 60).size(), 1u);
    EXPECT_EQ (testsupport::noteOns (events, 72).size(), 1u);
    h.processor.clearPendingNotes();
    // Back to beat 0, where the pending note would start again if the block still played the
    // merge.
    h.head.ppq = 0.0;
    events = h.runBlock();
    EXPECT_TRUE (testsupport::noteOns (events, 72).empty());
}

TEST (PendingMerge, PendingNotesAreHeardWithTheNotesTheBlockPlays)
{
    // The playlist plays, but holds only the pattern that is the sketch itself: the block plays the
    // main sequence, and so must the merge.
    ProcessorHarness h;
    auto& p = h.processor;
    p.getMainSequence().addNote (ProcessorHarness::note (60, 0.0, 1.0));
    p.updatePlaylistPlayback();
    // The test rests on this: if the block played from the playlist model, hearing note 60 would
    // say nothing about the main sequence.
    ASSERT_FALSE (p.sketchDocument().playbackFeed().shouldPlayFromPlaylistModel());

    p.setPendingNotes ({ ProcessorHarness::note (72, 0.0, 1.0) });
    h.head.playing = true;
    auto events = h.runBlock();
    EXPECT_EQ (testsupport::noteOns (events, 60).size(), 1u) << "the sketch sounds with the pending notes";
    EXPECT_EQ (testsupport::noteOns (events, 72).size(), 1u);
    p.clearPendingNotes();
}

