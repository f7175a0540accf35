#include "platform/LargeBufferAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace glimmerkey::test
{
TEST (LargeBufferAllocator, SmallAndHugeBlocksHoldTheirValuesThroughGrowth)
{
    // From a few bytes to past the huge-page threshold, growing element by element as a track does.
    std::vector<std::uint64_t, platform::LargeBufferAllocator<std::uint64_t>> values;
    for (std::uint64_t i = 0; i < (3u << 20); ++i)
        values.push_back (i * 2654435761u);
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (values.data()) % (2u << 20), 0u) << "a large block starts on a huge page";
    for (std::uint64_t i = 0; i < values.size(); i += 4099)
        ASSERT_EQ (values[(size_t) i], i * 2654435761u);
    values.clear();
    values.shrink_to_fit();
    values.resize (3, 7u);
    EXPECT_EQ (std::accumulate (values.begin(), values.end(), std::uint64_t { 0 }), 21u);
}
} // namespace glimmerkey::test
