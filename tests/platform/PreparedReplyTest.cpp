// A worker's reply made before its work starts reaches the message thread when a reply made at
// the end would be given up for lack of memory: posting it takes none of the worker's heap.
#include "platform/PreparedReply.h"

#include "support/AllocationCounter.h"
#include "support/GivenUpPosts.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace glimmerkey;

TEST (PreparedReply, ArrivesWhereAPostMadeAtTheEndIsGivenUpAndRunsOnce)
{
    const testsupport::GivenUpPosts givenUp;
    auto ran = std::make_shared<std::atomic<int>> (0);
    const platform::PreparedReply reply ([ran] { ran->fetch_add (1); });
    std::atomic<bool> latePostGotThrough { true }, replyPosted { false }, postedAgain { true };
    std::thread worker ([&, copy = reply] {
        latePostGotThrough = platform::postFromAnyThread ([ran] { ran->fetch_add (100); });
        {
            // Not one allocation is there for the worker now.
            testsupport::FailingLargeAllocations failing (1);
            replyPosted = copy.post();
        }
        postedAgain = copy.post();
    });
    worker.join();
    EXPECT_FALSE (latePostGotThrough.load());
    EXPECT_TRUE (replyPosted.load());
    EXPECT_FALSE (postedAgain.load()) << "one message, posted once";
    EXPECT_TRUE (test::runMessagesUntil ([&] { return ran->load() != 0; }));
    test::runPostedMessages();
    EXPECT_EQ (ran->load(), 1);
    EXPECT_FALSE (reply.post()) << "the original shares the copy's message";
}
