// A job asked during a round of the event loop runs only once every callback of that round ran.
#include "platform/LaterLoopRound.h"

#include "support/MessagePump.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <utility>

namespace
{
/** A socket pair on the event loop whose read end's callback runs `onReadable` (after taking the
    byte). A round calls the loop's descriptors in their order: the read end is the lowest free
    descriptor, or moved to `lowestFd` or above. */
struct LoopSocket
{
    LoopSocket (int lowestFd, std::function<void()> onReadable) : callback (std::move (onReadable))
    {
        std::array<int, 2> pair { -1, -1 };
        if (::socketpair (AF_LOCAL, SOCK_STREAM, 0, pair.data()) != 0)
            return;
        readEnd = pair[0];
        writeEnd = pair[1];
        if (lowestFd >= 0)
        {
            readEnd = ::fcntl (pair[0], F_DUPFD, lowestFd);
            ::close (pair[0]);
        }
        juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int) {
            char byte = 0;
            [[maybe_unused]] const auto n = ::read (readEnd, &byte, 1);
            callback();
        });
    }
    ~LoopSocket()
    {
        juce::LinuxEventLoop::unregisterFdCallback (readEnd);
        ::close (readEnd);
        ::close (writeEnd);
    }
    void makeReadable() const
    {
        const char byte = 1;
        [[maybe_unused]] const auto n = ::write (writeEnd, &byte, 1);
    }

    std::function<void()> callback;
    int readEnd = -1, writeEnd = -1;
};
} // namespace

TEST (LaterLoopRound, AJobAskedInARoundRunsAfterTheCallbacksThatRoundStillHasToCall)
{
    using glimmerkey::platform::runInALaterLoopRound;
    bool ran = false, laterCallbackCalled = false, laterCallbackSawItRun = false;
    // All three are ready when the round begins, in this order: the first asks for the job; the
    // descriptor behind the jobs (made by the first job asked, so after the first) is awake with
    // an earlier job; the last comes after both.
    LoopSocket asking (-1, [&] { runInALaterLoopRound ([&] { ran = true; }); });
    runInALaterLoopRound ([] {});
    LoopSocket later (900, [&] {
        laterCallbackCalled = true;
        laterCallbackSawItRun = ran;
    });
    ASSERT_GE (asking.readEnd, 0);
    ASSERT_GE (later.readEnd, 0);
    asking.makeReadable();
    later.makeReadable();

    for (int round = 0; round < 200 && ! ran; ++round)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    EXPECT_TRUE (laterCallbackCalled);
    EXPECT_FALSE (laterCallbackSawItRun);
    EXPECT_TRUE (ran);
}
