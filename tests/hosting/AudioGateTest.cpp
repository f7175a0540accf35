/*
 * Checks how closing a gate treats callers still inside it. The audio thread goes in by enter()
 * and out by leave(), other threads by enterShared() and leaveShared(), and closeAndWait() has to
 * wait for both kinds. Each enter() is paired with a leave(), even when it returned null.
 */
#include "FakeInstrument.h"

#include "hosting/AudioGate.h"

#include <gtest/gtest.h>

#include <thread>

using glimmerkey::hosting::AudioGate;

namespace
{
using Silent = glimmerkey::test::FakeInstrument;

juce::uint32 millisecondsToClose (AudioGate& gate, int timeoutMs, bool& closedInTime)
{
    const auto start = juce::Time::getMillisecondCounter();
    closedInTime = gate.closeAndWait (timeoutMs);
    return juce::Time::getMillisecondCounter() - start;
}
} // namespace

TEST (AudioGate, ClosingWaitsForTheCallInFlightUpToItsTimeOut)
{
    Silent instrument;
    AudioGate gate;
    EXPECT_EQ (gate.enter(), nullptr); // closed until opened
    gate.leave();

    gate.open (&instrument);
    ASSERT_EQ (gate.enter(), &instrument);
    bool closed = true;
    // The call in flight belongs to this same thread, so nobody can leave during the wait and the
    // full 60 ms pass.
    const auto waited = millisecondsToClose (gate, 60, closed);
    EXPECT_FALSE (closed);
    EXPECT_GE (waited, 60u);
    EXPECT_EQ (gate.inFlight(), &instrument);
    EXPECT_EQ (gate.enterShared(), nullptr);
    gate.leave();

    // Left while the message thread waits: the wait ends at once.
    gate.open (&instrument);
    ASSERT_EQ (gate.enter(), &instrument);
    std::thread audio ([&] {
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        gate.leave();
    });
    // The other thread leaves after about 20 ms; the bound of 1000 allows for a slow machine yet
    // stays well below the time-out.
    EXPECT_LT (millisecondsToClose (gate, 2000, closed), 1000u);
    EXPECT_TRUE (closed);
    audio.join();
    EXPECT_EQ (gate.enter(), nullptr);
    gate.leave();
}

TEST (AudioGate, ParameterCallersFromOtherThreadsAreWaitedForToo)
{
    Silent instrument;
    AudioGate gate;
    gate.open (&instrument);
    ASSERT_EQ (gate.enterShared(), &instrument);
    ASSERT_EQ (gate.enterShared(), &instrument);
    EXPECT_EQ (gate.enter(), &instrument); // the audio thread is not held up by them
    gate.leave();
    bool closed = true;
    millisecondsToClose (gate, 20, closed);
    EXPECT_FALSE (closed);
    gate.leaveShared();
    gate.leaveShared();
    // Both shared calls have left, so even a time-out of zero succeeds.
    EXPECT_TRUE (gate.closeAndWait (0));
}
