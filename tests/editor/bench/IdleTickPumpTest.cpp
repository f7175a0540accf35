// The message pump for windows whose timers keep ticking: it runs what was posted and what that
// posts in turn, and what a tick posts, though ticks never leave the queue quiet for long.
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

namespace
{
/** Ticks every 2 ms; every `postEvery`-th tick posts a message that notes itself. */
struct TickingTimer : juce::Timer
{
    void timerCallback() override
    {
        ++ticks;
        if (postEvery > 0 && ticks % postEvery == 0)
            juce::MessageManager::callAsync ([this] { ++postedByTicksRun; });
    }
    int ticks = 0, postEvery = 0, postedByTicksRun = 0;
};
} // namespace

TEST (IdleTickPump, RunsAChainOfPostedMessagesWhileATimerTicks)
{
    using namespace glimmerkey::test;
    for (const int postEvery : { 0, 3 })
    {
        SCOPED_TRACE ("a tick posts every " + std::to_string (postEvery));
        TickingTimer timer;
        timer.postEvery = postEvery;
        timer.startTimer (2);
        std::vector<int> ran;
        std::function<void (int)> post = [&] (int step) {
            juce::MessageManager::callAsync ([&, step] {
                ran.push_back (step);
                if (step < 5)
                    post (step + 1);
            });
        };
        post (1);
        runPostedMessagesPastIdleTicks();
        timer.stopTimer();
        EXPECT_EQ (ran, (std::vector<int> { 1, 2, 3, 4, 5 }));
        runPostedMessages(); // what the ticks posted runs while the timer lives
    }
}
