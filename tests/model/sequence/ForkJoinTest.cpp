#include "model/sequence/ForkJoin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using glimmerkey::model::ForkJoin;

TEST (ForkJoin, EveryItemRunsOnceInEveryRunWhateverTheHelperCount)
{
    for (const int helpers : { 0, 1, 3 })
    {
        SCOPED_TRACE (helpers);
        ForkJoin crew (helpers);
        EXPECT_EQ (crew.helpers(), helpers);
        // Many short runs back to back: a helper that misses a wake-up or runs into the next run
        // shows as an item done twice or not at all.
        for (const size_t count : { size_t (0), size_t (1), size_t (7), size_t (1000), size_t (3) })
            for (int round = 0; round < 50; ++round)
            {
                std::vector<std::atomic<int>> done (count);
                bool alongsideRan = false;
                crew.run (count, [&] (size_t i) { done[i].fetch_add (1); }, [&] { alongsideRan = true; });
                EXPECT_TRUE (alongsideRan);
                for (size_t i = 0; i < count; ++i)
                    ASSERT_EQ (done[i].load(), 1) << "item " << i << " of " << count << ", round " << round;
            }
    }
}

TEST (ForkJoin, AFailingItemComesOutOfTheRunAfterTheOthersAreDone)
{
    ForkJoin crew (2);
    std::atomic<int> done { 0 };
    EXPECT_THROW (crew.run (500,
                            [&] (size_t i) {
                                if (i == 123)
                                    throw std::runtime_error ("item failed");
                                done.fetch_add (1);
                            }),
                  std::runtime_error);
    EXPECT_EQ (done.load(), 499);
    EXPECT_THROW (crew.run (0, [] (size_t) {}, [] { throw std::logic_error ("alongside failed"); }), std::logic_error);
    // The crew keeps working after a failure.
    done = 0;
    crew.run (100, [&] (size_t) { done.fetch_add (1); });
    EXPECT_EQ (done.load(), 100);
}

TEST (ForkJoin, RunsFromTwoThreadsTakeTurnsAndEachDoesItsOwnItems)
{
    // Two sketches publishing at once (a host loading one instance's state on its own thread while
    // another is edited) share the crew: neither run may take or lose the other's items.
    ForkJoin crew (3);
    std::vector<std::atomic<int>> a (3000), b (3000);
    const auto many = [&crew] (std::vector<std::atomic<int>>& items) {
        for (int round = 0; round < 20; ++round)
            crew.run (items.size(), [&items] (size_t i) { items[i].fetch_add (1); });
    };
    std::thread other ([&] { many (b); });
    many (a);
    other.join();
    for (size_t i = 0; i < a.size(); ++i)
    {
        ASSERT_EQ (a[i].load(), 20) << i;
        ASSERT_EQ (b[i].load(), 20) << i;
    }
}
