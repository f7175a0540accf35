#pragma once

#include "platform/PostFromAnyThread.h"

namespace glimmerkey::testsupport
{
/** While in scope, every post a worker makes with postFromAnyThread is given up, as when memory
    stays short for longer than a post's patience: what waits for such a post must still end. */
struct GivenUpPosts
{
    GivenUpPosts() noexcept { platform::givePostsUpForTesting (true); }
    ~GivenUpPosts() { platform::givePostsUpForTesting (false); }

    GivenUpPosts (const GivenUpPosts&) = delete;
    GivenUpPosts& operator= (const GivenUpPosts&) = delete;
};
} // namespace glimmerkey::testsupport
