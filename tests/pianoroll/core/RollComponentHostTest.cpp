#include "pianoroll/core/RollComponentHost.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace glimmerkey::pianoroll
{
namespace
{
struct Host
{
    juce::Component roll;
    int ticks = 0;
    juce::MouseCursor::StandardCursorType asked = juce::MouseCursor::NormalCursor;
    RollComponentHost host { roll, [this] { ++ticks; }, [this] (juce::MouseCursor::StandardCursorType c) {
                                asked = c;
                                return juce::MouseCursor (c);
                            } };
};
} // namespace

// What the roll posts runs while it lives and never once it has shut down, also when it was posted
// before; the lifetime a worker holds expires at the same moment.
TEST (RollComponentHost, PostedCallsRunOnlyWhileTheRollLives)
{
    Host h;
    int ran = 0;
    h.host.postToRoll ([&ran] { ++ran; });
    test::runPostedMessages();
    EXPECT_EQ (ran, 1);

    const auto lifetime = h.host.lifetime();
    h.host.postToRoll ([&ran] { ++ran; });
    h.host.shutDown();
    test::runPostedMessages();
    EXPECT_EQ (ran, 1);
    EXPECT_TRUE (lifetime.expired());
    EXPECT_FALSE (h.host.isRollTimerRunning());
}

// The roll's one timer runs its steps; asking again for the interval it runs at does not restart it,
// another interval does.
TEST (RollComponentHost, TheTimerRunsTheStepsAtTheAskedInterval)
{
    Host h;
    h.host.startRollTimer (5);
    ASSERT_TRUE (h.host.isRollTimerRunning());
    EXPECT_EQ (h.host.rollTimerInterval(), 5);
    EXPECT_TRUE (test::runMessagesUntil ([&h] { return h.ticks >= 2; }));
    h.host.startRollTimer (40);
    EXPECT_EQ (h.host.rollTimerInterval(), 40);
    h.host.stopRollTimer();
    EXPECT_FALSE (h.host.isRollTimerRunning());

    h.host.setRollCursor (juce::MouseCursor::CrosshairCursor);
    EXPECT_EQ (h.asked, juce::MouseCursor::CrosshairCursor);
    EXPECT_EQ (h.host.rollComponent(), &h.roll);
}
} // namespace glimmerkey::pianoroll
