/*
 * Drives a trigger publisher from both ends: the editor side changes cues() and publishes, the
 * reader side acquires a guard over an immutable snapshot. Edits stay private until a publish call
 * copies them into a new snapshot. A replaced snapshot is retired and freed on the writer's side
 * once no guard holds it. Cue learn runs the other way: the editor arms an index, the reader side
 * posts a note, and the editor applies it, which republishes.
 */
#include "processor/triggers/TriggerPublisher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace glimmerkey::processor;

TEST (TriggerPublisher, CueSnapshotsHoldSixteenFixedSlots)
{
    TriggerPublisher publisher;
    auto empty = publisher.acquireTriggerCues();
    ASSERT_TRUE (empty);
    // Slots past count still hold default cues, so all sixteen can be read without a bounds check
    // against count.
    EXPECT_EQ (empty->count, 0u);
    EXPECT_EQ (empty->cues[15].note, 60);
    EXPECT_TRUE (empty->cues[15].enabled);
    EXPECT_EQ (empty->cues[15].endBeat, -1.0);
    empty.release();

    for (int i = 0; i < 20; ++i)
    {
        TriggerCue cue;
        cue.note = 40 + i;
        cue.name = "cue";
        publisher.cues().push_back (cue);
    }
    // Twenty cues go in, four more than a snapshot holds. Publishing trims the editable list
    // itself and keeps the front: slot 15 carries note 40 + 15 = 55.
    publisher.publishTriggerState();
    EXPECT_EQ (publisher.cues().size(), 16u);
    auto cues = publisher.acquireTriggerCues();
    EXPECT_EQ (cues->count, 16u);
    EXPECT_EQ (cues->cues[15].note, 55);
}

TEST (TriggerPublisher, RetiredSnapshotIsFreedOnlyAfterTheReaderLetsGo)
{
    TriggerPublisher publisher;
    // A weak_ptr doesn't keep the snapshot alive, so expired() shows the moment it is freed.
    std::weak_ptr<const PublishedTriggerCues> a = publisher.currentCues();
    auto guard = publisher.acquireTriggerCues();
    ASSERT_EQ (guard.get(), a.lock().get());

    publisher.publishTriggerCues();
    std::weak_ptr<const PublishedTriggerCues> b = publisher.currentCues();
    // The second publication retires b, which no guard holds, so b goes at once while a stays for
    // its reader.
    publisher.publishTriggerCues();
    EXPECT_FALSE (a.expired());
    EXPECT_TRUE (b.expired());

    // Letting go just clears the claim; the memory waits for the writer's side, so the reader is
    // spared the deallocation.
    guard.release();
    EXPECT_FALSE (a.expired());
    publisher.applyPendingCueLearn(); // the editor's timer reclaims
    EXPECT_TRUE (a.expired());
    EXPECT_EQ (publisher.retiredCueSnapshots(), 0u);
}

TEST (TriggerPublisher, CueLearnHandOff)
{
    TriggerPublisher publisher;
    publisher.cues().resize (4);
    publisher.cues()[3].anyKey = true;
    publisher.publishTriggerState();

    publisher.armCueLearn (3);
    EXPECT_TRUE (publisher.postCueLearn (publisher.armedCueIndex(), 64, 1, publisher.learnToken()));
    EXPECT_FALSE (publisher.postCueLearn (3, 65, 1, publisher.learnToken())); // one at a time
    // Applying does four things checked below: sets the note, clears anyKey, disarms (index -1)
    // and publishes, so the reader sees 64 without a separate publish call.
    EXPECT_TRUE (publisher.applyPendingCueLearn());
    EXPECT_EQ (publisher.cues()[3].note, 64);
    EXPECT_FALSE (publisher.cues()[3].anyKey);
    EXPECT_EQ (publisher.armedCueIndex(), -1);
    EXPECT_EQ (publisher.acquireTriggerCues()->cues[3].note, 64);

    // Cancelling between the audio thread's post and the editor's apply drops the note.
    publisher.armCueLearn (2);
    EXPECT_TRUE (publisher.postCueLearn (2, 70, 1, publisher.learnToken()));
    publisher.cancelCueLearn();
    EXPECT_FALSE (publisher.applyPendingCueLearn());
    EXPECT_EQ (publisher.cues()[2].note, 60);

    // A note for a cue that is no longer armed is dropped too.
    publisher.armCueLearn (1);
    const auto token = publisher.learnToken();
    // The post is accepted although cue 1 is armed and cue 0 is named; the index is compared
    // later, on apply.
    EXPECT_TRUE (publisher.postCueLearn (0, 71, 1, token));
    EXPECT_FALSE (publisher.applyPendingCueLearn());
    EXPECT_EQ (publisher.cues()[0].note, 60);
}

// The reader must never see a snapshot the writer has freed (AddressSanitizer reports it) nor a
// torn one. Each published snapshot carries its version in every cue slot.
TEST (TriggerPublisher, StressReaderAgainstPublishingWriter)
{
    TriggerPublisher publisher;
    std::atomic<bool> done { false };
    std::atomic<long> reads { 0 }, torn { 0 };

    std::thread reader ([&]
    {
        while (! done.load())
        {
            auto cues = publisher.acquireTriggerCues();
            const auto stamp = (int) (cues->version % 1000);
            // The snapshot made at construction has count 0 and default colours, so it is left out
            // of the comparison.
            if (cues->count == 16)
                for (const auto& cue : cues->cues)
                    if (cue.colorIndex != stamp)
                        torn.fetch_add (1);
            reads.fetch_add (1);
        }
    });

    publisher.cues().resize (16);
    for (int i = 0; i < 20000; ++i)
    {
        // Versions run 1 (construction) upwards: this publication is version i + 2.
        for (auto& cue : publisher.cues())
            cue.colorIndex = (i + 2) % 1000;
        // Both sides reduce modulo 1000, so the stamps agree across the wrap: i = 998 publishes
        // version 1000 and stamps 0.
        publisher.publishTriggerCues();
        if (i % 64 == 0)
            publisher.reclaimTriggerCues();
    }
    // The writer may finish before the reader has run much, so wait for 1000 reads before
    // stopping.
    while (reads.load() < 1000)
        std::this_thread::yield();
    done.store (true);
    reader.join();

    EXPECT_EQ (torn.load(), 0);
    // One reader guards one snapshot at a time, so at most the last one it held can be left over.
    EXPECT_LE (publisher.retiredCueSnapshots(), 1u);
}
