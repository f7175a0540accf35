// Handing a format call from a worker to the message thread: it runs there, the worker waits for
// it, and an owner going away frees a worker whose job never started.
#include "HostingSandbox.h"

#include "hosting/PluginModuleAccess.h"

#include <thread>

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
