#pragma once

#include <functional>

namespace glimmerkey::platform
{
/** Runs a job on the message thread in a later round of the framework's event loop than the one
    it was asked in.

    Each round of the framework's Linux event loop first collects the callbacks of every file
    descriptor that is ready, then calls them in turn; a callback taken off the loop during the
    round is still called in that round. A posted message is no later round: the message queue's
    callback runs every message, including those posted meanwhile, before it returns. What must
    not run before such stale callbacks of the same round (destroying the object behind them) is
    asked here instead.

    Message thread only. Without a message loop the job runs at once. */
void runInALaterLoopRound (std::function<void()> job);
} // namespace glimmerkey::platform
