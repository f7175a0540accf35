/*
 * Exercises a bounded ring that many threads may push to and one thread drains. A push that finds
 * no room returns false and the item is lost, so the producers count what was accepted. Part of
 * the capacity can be reserved for pushes flagged as essential. popAll hands items over oldest
 * first, and items pushed from its own callback wait for the next call.
 */
#include "rt/MpscRing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using glimmerkey::rt::MpscRing;

TEST (MpscRing, TheReserveKeepsRoomForEssentialItems)
{
    MpscRing<int, 16, 4> ring; // 15 usable slots, 4 of them kept
    int pushed = 0;
    while (ring.push (pushed))
        ++pushed;
    // Ordinary pushes stop at 15 - 4 = 11; the flag set to true below opens the last four slots,
    // and a flagged push fails as well once all 15 are taken.
    EXPECT_EQ (pushed, 11);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (ring.pushWith ([i] (int& slot) { slot = 100 + i; }, true)) << i;
    EXPECT_FALSE (ring.push (200, true));
    EXPECT_EQ (ring.sizeApprox(), 15u);

    std::vector<int> taken;
    EXPECT_EQ (ring.popAll ([&taken] (int& v) { taken.push_back (v); }), 15);
    ASSERT_EQ (taken.size(), 15u);
    EXPECT_EQ (taken.front(), 0);
    EXPECT_EQ (taken.back(), 103);
    EXPECT_TRUE (ring.push (7)); // room again
}

TEST (MpscRing, ADrainTakesWhatWaitedWhenItStartedAndFindingLeavesItemsInPlace)
{
    MpscRing<int, 8> ring;
    for (int v : { 1, 2, 3 })
        ring.push (v);
    ASSERT_NE (ring.findWaiting ([] (const int& v) { return v >= 2; }), nullptr);
    // The search runs from the oldest item, so 2 is found before 3, and the result points into the
    // ring.
    EXPECT_EQ (*ring.findWaiting ([] (const int& v) { return v >= 2; }), 2);
    EXPECT_EQ (ring.findWaiting ([] (const int& v) { return v > 9; }), nullptr);

    std::vector<int> first;
    ring.popAll ([&] (int& v) {
        first.push_back (v);
        ring.push (v * 10); // arrives during the drain: waits for the next one
    });
    EXPECT_EQ (first, (std::vector<int> { 1, 2, 3 }));
    std::vector<int> second;
    ring.popAll ([&] (int& v) { second.push_back (v); });
    EXPECT_EQ (second, (std::vector<int> { 10, 20, 30 }));
}

TEST (MpscRing, ProducersOnSeveralThreadsLoseNothingThatFitsAndKeepTheirOrder)
{
    constexpr int producers = 4, perProducer = 20000;
    MpscRing<int, 1024> ring;
    std::atomic<int> running { producers };
    // Each producer writes its own element and the sum is taken after the joins, so plain ints are
    // enough.
    std::vector<int> accepted (producers, 0);
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back ([&, p] {
            // A refused value is skipped, not retried, which leaves gaps in what the consumer
            // sees.
            for (int i = 0; i < perProducer; ++i)
                if (ring.push (p * perProducer + i))
                    ++accepted[(size_t) p];
            --running;
        });

    std::vector<int> lastSeen (producers, -1);
    int received = 0;
    bool inOrder = true;
    auto take = [&] (int& v) {
        // The value encodes its origin: 40005 is producer 2, item 5. Order is tested with "greater
        // than", not "next", because of the gaps.
        const int p = v / perProducer;
        inOrder = inOrder && v % perProducer > lastSeen[(size_t) p];
        lastSeen[(size_t) p] = v % perProducer;
        ++received;
    };
    while (running.load() > 0)
        ring.popAll (take);
    for (auto& t : threads)
        t.join();
    // A producer can push its last items after the final drain in the loop has begun and before
    // running reaches 0; this call collects them.
    ring.popAll (take);

    int total = 0;
    for (int n : accepted)
        total += n;
    EXPECT_EQ (received, total);
    EXPECT_TRUE (inOrder);
    // Without this a ring that refused everything would pass with 0 received and 0 accepted.
    EXPECT_GT (total, 0);
}
