// A worker that posts its result to the message thread while memory is short is not ended by the
// exception callAsync throws there: the post is tried again and arrives once there is room, or is
// given up after a while, and the message thread never waits for it.
#include "platform/PostFromAnyThread.h"

#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace
{
/** What a worker's result carries: enough to need the heap when copied into the post. */
struct Result
{
    std::string text = std::string (200, 'r');
};
} // namespace

TEST (PostFromAnyThread, APostThatFindsNoMemoryIsTriedAgainOrGivenUpWithoutEndingTheWorker)
{
    struct Case
    {
        const char* what;
        bool memoryComesBack;
        bool posted;
    };
    const Case cases[] = {
        { "memory back after the first try", true, true },
        { "memory that stays short", false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto arrived = std::make_shared<std::atomic<int>> (0);
        std::atomic<bool> workerDone { false }, posted { false };
        std::thread worker ([&] {
            const auto job = [arrived, result = Result()] { arrived->fetch_add ((int) result.text.size()); };
            if (c.memoryComesBack)
            {
                glimmerkey::testsupport::FailingAllocationAt failing (0); // the first try's copy
                posted = glimmerkey::platform::postFromAnyThread (job);
            }
            else
            {
                glimmerkey::testsupport::FailingLargeAllocations failing (1); // every allocation
                posted = glimmerkey::platform::postFromAnyThread (job, 100);
            }
            workerDone = true;
        });
        EXPECT_TRUE (glimmerkey::test::runMessagesUntil ([&] { return workerDone.load(); }));
        worker.join();
        EXPECT_EQ (posted.load(), c.posted);
        glimmerkey::test::runMessagesUntil ([&] { return arrived->load() != 0; }, c.posted ? 400 : 10);
        EXPECT_EQ (arrived->load(), c.posted ? 200 : 0) << "a given-up post runs nothing; a post runs once";
    }
}

TEST (PostFromAnyThread, TheMessageThreadGivesUpAtOnce)
{
    auto ran = std::make_shared<bool> (false);
    const auto job = [ran] { *ran = true; };
    const auto started = juce::Time::getMillisecondCounter();
    bool posted = true;
    {
        glimmerkey::testsupport::FailingLargeAllocations failing (1);
        posted = glimmerkey::platform::postFromAnyThread (job);
    }
    EXPECT_FALSE (posted);
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 1000u) << "the message thread did not wait";
    glimmerkey::test::runPostedMessages();
    EXPECT_FALSE (*ran);
}

TEST (PostFromAnyThread, ADeliveryFromEitherThreadRetriesOnAWorkerAndThrowsToTheMessageThreadsCaller)
{
    // From a worker, the one failing copy is tried again and the job arrives.
    auto arrived = std::make_shared<std::atomic<int>> (0);
    std::atomic<bool> workerDone { false }, posted { false }, threw { false };
    std::thread worker ([&] {
        const auto job = [arrived, result = Result()] { arrived->fetch_add ((int) result.text.size()); };
        glimmerkey::testsupport::FailingAllocationAt failing (0);
        try
        {
            posted = glimmerkey::platform::postOrThrowOnMessageThread (job);
        }
        catch (...)
        {
            threw = true;
        }
        workerDone = true;
    });
    EXPECT_TRUE (glimmerkey::test::runMessagesUntil ([&] { return workerDone.load(); }));
    worker.join();
    EXPECT_FALSE (threw.load());
    EXPECT_TRUE (posted.load());
    EXPECT_TRUE (glimmerkey::test::runMessagesUntil ([&] { return arrived->load() != 0; }, 400));
    EXPECT_EQ (arrived->load(), 200);

    // On the message thread the caller hears of it, as from callAsync, and nothing is posted.
    auto ran = std::make_shared<bool> (false);
    const auto job = [ran] { *ran = true; };
    {
        glimmerkey::testsupport::FailingLargeAllocations failing (1);
        EXPECT_THROW (glimmerkey::platform::postOrThrowOnMessageThread (job), std::bad_alloc);
    }
    glimmerkey::test::runPostedMessages();
    EXPECT_FALSE (*ran);
}
