// Handing a format call from a worker to the message thread: it runs there, the worker waits for
// it, an owner going away frees a worker whose job never started, and running out of memory on
// the way never ends the worker.
#include "HostingSandbox.h"

#include "hosting/PluginModuleAccess.h"
#include "support/AllocationCounter.h"

#include <new>
#include <thread>
#include <vector>

using namespace glimmerkey;
using hosting::PluginModuleAccess;

TEST (PluginModuleAccess, AWorkersJobRunsOnTheMessageThreadAndTheWorkerWaitsForIt)
{
    test::HostingSandbox sandbox;
    auto alive = std::make_shared<std::atomic<bool>> (true);
    std::atomic<bool> ranOnMessageThread { false }, workerReturned { false }, returned { false };
    int result = 0; // a local of the worker's, written by the job: the worker must wait for it
    std::thread worker ([&] {
        int local = 0;
        returned = PluginModuleAccess::runOnMessageThread (
            [&] {
                ranOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
                local = 42;
            },
            alive);
        result = local;
        workerReturned = true;
    });
    EXPECT_TRUE (test::pumpUntil ([&] { return workerReturned.load(); }, 5000));
    worker.join();
    EXPECT_TRUE (returned.load());
    EXPECT_TRUE (ranOnMessageThread.load());
    EXPECT_EQ (result, 42);

    // On the message thread itself the job runs in place.
    bool inPlace = false;
    EXPECT_TRUE (PluginModuleAccess::runOnMessageThread ([&] { inPlace = true; }, alive));
    EXPECT_TRUE (inPlace);
}

TEST (PluginModuleAccess, AnOwnerGoingAwayFreesAWorkerWhoseJobNeverStarted)
{
    test::HostingSandbox sandbox;
    auto alive = std::make_shared<std::atomic<bool>> (true);
    std::atomic<bool> ran { false }, returned { true };
    // The message thread is busy (it pumps no messages) while the owner goes away, as a
    // destructor that joins its workers would be.
    std::thread worker ([&] { returned = PluginModuleAccess::runOnMessageThread ([&] { ran = true; }, alive); });
    juce::Thread::sleep (100);
    alive->store (false);
    worker.join();
    EXPECT_FALSE (returned.load());
    test::pumpFor (100); // the posted job, run now, sees it was given up
    EXPECT_FALSE (ran.load());
}

TEST (PluginModuleAccess, AHandOverThatRunsOutOfMemoryNeverEndsTheWorkerAndRunsTheJobOnceIfItSaysSo)
{
    test::HostingSandbox sandbox;
    auto alive = std::make_shared<std::atomic<bool>> (true);
    struct Try
    {
        bool refused = false, threw = false, returned = false;
        int runs = 0;
    };
    std::vector<Try> tries;
    std::atomic<int> runs { 0 };
    std::atomic<bool> workerDone { false };
    std::thread worker ([&] {
        const std::function<void()> job = [&runs] { ++runs; };
        // The worker's own allocations fail one at a time, the first, the second... (the job runs
        // on the message thread, which this does not touch) until a hand-over makes none fail.
        for (int skipped = 0; skipped < 100; ++skipped)
        {
            Try t;
            const int runsBefore = runs.load();
            {
                testsupport::FailingAllocationAt failing (skipped);
                try
                {
                    t.returned = PluginModuleAccess::runOnMessageThread (job, alive);
                }
                catch (...)
                {
                    t.threw = true; // on a real worker this would have ended the app
                }
                t.refused = failing.failed();
            }
            t.runs = runs.load() - runsBefore;
            tries.push_back (t);
            if (! t.refused)
                break;
        }
        workerDone = true;
    });
    EXPECT_TRUE (test::pumpUntil ([&] { return workerDone.load(); }, 20000));
    worker.join();

    ASSERT_FALSE (tries.empty());
    EXPECT_FALSE (tries.back().refused) << "the walk reached a hand-over without a failing allocation";
    int retriedAndRan = 0;
    for (size_t i = 0; i < tries.size(); ++i)
    {
        SCOPED_TRACE ("allocation " + std::to_string (i) + " failing");
        const auto& t = tries[i];
        EXPECT_FALSE (t.threw);
        EXPECT_EQ (t.runs, t.returned ? 1 : 0) << "true means the job ran, once; false that it did not";
        if (t.refused && t.returned)
            ++retriedAndRan;
    }
    EXPECT_GE (retriedAndRan, 1) << "a post that found no memory once was not tried again";
}
