/*
 * Checks a single-reader hazard slot, then the publisher that adds ownership to it. The reader's
 * acquire marks the pointer it returns and release clears the mark. The writer swaps in a new
 * pointer first and asks isInUse about the old one afterwards, freeing it when unmarked. The slot
 * itself holds plain pointers and frees nothing, whereas HazardSlotPublisher keeps shared pointers
 * and its own retired list.
 */
#include "rt/HazardSlot.h"
#include "rt/HazardSlotPublisher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using glimmerkey::rt::HazardSlot;
using glimmerkey::rt::HazardSlotPublisher;

namespace
{
// check is the bitwise complement of value (1 pairs with -2), so a reader that sees words from two
// different snapshots finds a mismatch.
struct Snapshot
{
    explicit Snapshot (int v) : value (v), check (~v) {}
    int value, check;
};
} // namespace

TEST (HazardSlot, TheReaderMarksWhatItReadsAndTheWriterSeesTheMark)
{
    HazardSlot<Snapshot> slot;
    EXPECT_EQ (slot.acquire(), nullptr);
    slot.release();

    Snapshot a (1), b (2);
    // publish returns the pointer it replaced, null the first time, so the caller knows what to
    // retire.
    EXPECT_EQ (slot.publish (&a), nullptr);
    EXPECT_EQ (slot.acquire(), &a);
    EXPECT_EQ (slot.publish (&b), &a);
    EXPECT_TRUE (slot.isInUse (&a)); // still read after it was replaced
    EXPECT_FALSE (slot.isInUse (&b));
    slot.release();
    EXPECT_FALSE (slot.isInUse (&a));
    EXPECT_EQ (slot.currentSnapshot(), &b);
}

TEST (HazardSlot, AWriterFreeingWhatIsNotMarkedNeverFreesWhatTheReaderReads)
{
    // Under AddressSanitizer a snapshot freed while read is a use after free; without it the
    // check word of a reused block stops matching.
    HazardSlot<Snapshot> slot;
    std::vector<std::unique_ptr<Snapshot>> retired;
    auto current = std::make_unique<Snapshot> (0);
    slot.publish (current.get());

    std::atomic<bool> stop { false };
    std::atomic<int> bad { 0 }, reads { 0 };
    std::thread reader ([&] {
        while (! stop.load())
        {
            if (const auto* s = slot.acquire(); s != nullptr && s->check != ~s->value)
                ++bad;
            slot.release();
            ++reads;
        }
    });

    for (int i = 1; i < 20000 || reads.load() < 1000; ++i)
    {
        auto next = std::make_unique<Snapshot> (i);
        // Publish before looking at the marks: once the slot points to the new snapshot, a later
        // acquire can't pick up the old one, so an unmarked old one stays unmarked.
        slot.publish (next.get());
        retired.push_back (std::move (current));
        current = std::move (next);
        for (auto& r : retired)
            if (r != nullptr && ! slot.isInUse (r.get()))
                r.reset();
        // reset() leaves null entries behind; drop them so the list holds just what the reader
        // still marks.
        retired.erase (std::remove (retired.begin(), retired.end(), nullptr), retired.end());
    }
    stop = true;
    reader.join();
    EXPECT_EQ (bad.load(), 0);
    // There is one mark, so the last sweep can spare one snapshot at most.
    EXPECT_LE (retired.size(), 1u);
}

TEST (HazardSlotPublisher, KeepsOnlyTheRetiredSnapshotAGuardHolds)
{
    HazardSlotPublisher<Snapshot> publisher;
    publisher.publish (std::make_shared<const Snapshot> (1));
    {
        const auto guard = publisher.acquire();
        ASSERT_NE (guard.get(), nullptr);
        publisher.publish (std::make_shared<const Snapshot> (2));
        // Snapshot 2 is retired here with no guard on it and is dropped during the publish,
        // leaving 1 as the sole retired one.
        publisher.publish (std::make_shared<const Snapshot> (3));
        EXPECT_EQ (publisher.retiredCount(), 1u); // the first, still read
        EXPECT_EQ (guard->value, 1);
    }
    publisher.reclaim();
    EXPECT_EQ (publisher.retiredCount(), 0u);
    EXPECT_EQ (publisher.currentSnapshot()->value, 3);
}
