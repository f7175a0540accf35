// JUCE is compiled without the sanitizers; the project's code keeps them. These faults in the
// project's code, on memory JUCE's compiled library handed out and on its own, must still stop the
// program with the sanitizer's report.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <climits>
#include <memory>

namespace
{
// GCC says so with __SANITIZE_ADDRESS__ (and has no word for UBSan, which the build turns on with
// it); Clang only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) && __has_feature(undefined_behavior_sanitizer)
#define GK_CANARY_SANITIZED 1
#endif
#endif
#if ! defined(GK_CANARY_SANITIZED) && defined(__SANITIZE_ADDRESS__) && ! defined(__clang__)
#define GK_CANARY_SANITIZED 1
#endif
#if defined(GK_CANARY_SANITIZED)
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
    ASSERT_TRUE (sanitized) << "this program is built only with the sanitizers, and they are not in it";
    // MemoryBlock allocates inside JUCE's compiled (uninstrumented) library.
    EXPECT_DEATH ({
        juce::MemoryBlock block (16);
        readPastEnd (static_cast<const char*> (block.getData()), block.getSize());
    }, "heap-buffer-overflow");
}

TEST (SanitizerCanaryDeathTest, OverflowOfOurOwnBlockIsCaught)
{
    ASSERT_TRUE (sanitized) << "this program is built only with the sanitizers, and they are not in it";
    EXPECT_DEATH ({
        auto block = std::make_unique<char[]> (16);
        readPastEnd (block.get(), 16);
    }, "heap-buffer-overflow");
}

TEST (SanitizerCanaryDeathTest, UseAfterFreeOfAStringFromJuceIsCaught)
{
    ASSERT_TRUE (sanitized) << "this program is built only with the sanitizers, and they are not in it";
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
    ASSERT_TRUE (sanitized) << "this program is built only with the sanitizers, and they are not in it";
    EXPECT_DEATH (addOne (INT_MAX), "signed integer overflow");
}
