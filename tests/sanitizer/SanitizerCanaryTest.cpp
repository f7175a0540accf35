// JUCE is compiled without the sanitizers; the project's code keeps them. These faults in the
// project's code, on memory JUCE's compiled library handed out and on its own, must still stop the
// program with the sanitizer's report.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <climits>
#include <memory>

namespace
{
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

/** Reads one byte past the end of a block; volatile so the read is not optimised away. */
int readPastEnd (const char* block, size_t size)
{
    const volatile char* p = block;
    return p[size];
}

int addOne (int value)
{
    volatile int one = 1;
    return value + one;
}
} // namespace

TEST (SanitizerCanaryDeathTest, OverflowOfABlockFromJuceIsCaught)
{
    if (! sanitized)
        GTEST_SKIP() << "built without the sanitizers";
    // MemoryBlock allocates inside JUCE's compiled (uninstrumented) library.
    EXPECT_DEATH ({
        juce::MemoryBlock block (16);
        readPastEnd (static_cast<const char*> (block.getData()), block.getSize());
    }, "heap-buffer-overflow");
}

TEST (SanitizerCanaryDeathTest, OverflowOfOurOwnBlockIsCaught)
{
    if (! sanitized)
        GTEST_SKIP() << "built without the sanitizers";
    EXPECT_DEATH ({
        auto block = std::make_unique<char[]> (16);
        readPastEnd (block.get(), 16);
    }, "heap-buffer-overflow");
}

TEST (SanitizerCanaryDeathTest, UseAfterFreeOfAStringFromJuceIsCaught)
{
    if (! sanitized)
        GTEST_SKIP() << "built without the sanitizers";
    EXPECT_DEATH ({
        const char* text = nullptr;
        {
            juce::String s = juce::String::repeatedString ("abc", 100);
            text = s.toRawUTF8();
        }
        readPastEnd (text, 0);
    }, "heap-use-after-free");
}

TEST (SanitizerCanaryDeathTest, SignedOverflowIsCaught)
{
    if (! sanitized)
        GTEST_SKIP() << "built without the sanitizers";
    EXPECT_DEATH (addOne (INT_MAX), "signed integer overflow");
}
