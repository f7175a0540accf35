#pragma once

#include <juce_events/juce_events.h>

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

/** Runs posted messages until the queue stays empty for three rounds of 5 ms. */
inline void runPostedMessages()
{
    for (int quiet = 0; quiet < 3;)
    {
        if (juce::dispatchNextMessageOnSystemQueue (true))
            quiet = 0;
        else
        {
            ++quiet;
            juce::Thread::sleep (5);
        }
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
