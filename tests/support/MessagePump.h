#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace glimmerkey::test
{
/** Runs posted messages and timers until `done` holds or about `rounds` x 5 ms pass; returns
    whether `done` holds. */
template <typename Done>
bool runMessagesUntil (Done&& done, int rounds = 400)
{
    for (int i = 0; i < rounds && ! done(); ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (5);
    return done();
}

/** Runs the messages posted so far (a marker posted behind them tells when they have all run:
    the queue runs in order) and gives how many ran, the marker among them. */
inline int runQueuedRound()
{
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    int handled = 0;
    while (! *reached)
    {
        if (juce::dispatchNextMessageOnSystemQueue (true))
            ++handled;
        else
            juce::Thread::sleep (1);
    }
    return handled;
}

/** Runs the messages posted so far, then those they posted in turn, until a round finds the queue
    empty and it stays so for three rounds of 5 ms. A window with running timers is never quiet for
    long (the timer thread posts every few ms), so waiting for silence alone can last minutes on a
    busy machine: after ten rounds of what was queued it returns anyway. */
inline void runPostedMessages()
{
    constexpr int maxRounds = 10;
    for (int round = 0; round < maxRounds; ++round)
    {
        if (runQueuedRound() > 1)
            continue; // more than the marker ran: what it posted is the next round

        bool more = false;
        for (int quiet = 0; quiet < 3 && ! more; ++quiet)
        {
            juce::Thread::sleep (5);
            more = juce::dispatchNextMessageOnSystemQueue (true);
        }
        if (! more)
            return;
    }
}

/** Runs what the message thread posted to itself (a closed dialog's deletion, a label's typed
    value, a repaint), and what that posted in turn, without waiting for quiet: for a walk over
    hundreds of allocations of a roll without timers, where runPostedMessages's 15 ms of quiet
    at each step would take most of the time. */
inline void runSelfPostedMessages()
{
    for (int round = 0; round < 10; ++round)
        if (runQueuedRound() <= 1)
            return;
}

/** As runPostedMessages, for a window whose timers keep ticking: a message that arrives while the
    queue is waited on and posts nothing in turn (a timer's tick) has run its course, and the wait
    goes on where it was instead of starting again; one that posts more starts it again. So it
    returns once three rounds of 5 ms pass in which nothing arrived that posted more, where
    runPostedMessages, which counts every tick as news, waits out its ten rounds. */
inline void runPostedMessagesPastIdleTicks()
{
    constexpr int maxRounds = 10, quietRounds = 3;
    int quiet = 0;
    for (int round = 0; round < maxRounds; ++round)
    {
        if (runQueuedRound() > 1)
        {
            quiet = 0; // what ran posted more (or more arrived): it is the next round
            continue;
        }

        bool arrived = false;
        while (quiet < quietRounds && ! arrived)
        {
            juce::Thread::sleep (5);
            ++quiet;
            arrived = juce::dispatchNextMessageOnSystemQueue (true);
        }
        if (! arrived)
            return;
    }
}

/** Runs messages and timers for about `milliseconds`. */
inline void runMessagesFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}
} // namespace glimmerkey::test
