/*
 * Checks the reader side of a shared-memory audio ring against writers that bypass the class and
 * poke the block by raw byte offset. In most tests the bus is opened first, which creates the
 * block, then a forked child fills it and is waited for, so the assertions look at a finished
 * write. Other blocks are made by hand before opening, to present a wrong magic value or a short
 * size. The offsets used here must stay in step with the block layout of VoiceBus.
 */
#include "voice/bus/VoiceBus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using glimmerkey::voice::VoiceBus;

namespace
{
/** A bus name of this test run, removed at the end (POSIX blocks outlive their processes). */
struct BusName
{
    // Process id plus a random number keeps parallel runs, and tests within one run, off each
    // other's blocks.
    BusName() : prefix ("/GkVoiceBusTest_" + juce::String (::getpid()) + "_" + juce::String (juce::Random::getSystemRandom().nextInt (1 << 30)) + "_") {}
    ~BusName()
    {
        // Tries all eight letters; unlinking a name that was never created just fails, and the
        // result is ignored.
        for (char c = 'A'; c <= 'H'; ++c)
            ::shm_unlink ((prefix + juce::String::charToString (c)).toRawUTF8());
    }
    juce::String name (char letter) const { return prefix + juce::String::charToString (letter); }
    juce::String prefix;
};

/** The companion send's side, as another process: maps the block and writes `count` samples
    valued 0, 1, 2, ... in blocks of 100, then exits. */
pid_t forkWriter (const juce::String& name, int count, double rate)
{
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    // No O_CREAT: the bus must have been opened before the fork, or the child exits with 2. It
    // leaves through _exit so that the test runner's exit handlers, inherited by the fork, do not
    // run twice.
    const int fd = ::shm_open (name.toRawUTF8(), O_RDWR, 0600);
    if (fd < 0)
        ::_exit (2);
    auto* view = static_cast<uint8_t*> (::mmap (nullptr, VoiceBus::blockBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    if (view == MAP_FAILED)
        ::_exit (3);
    std::memcpy (view + 16, &rate, sizeof (rate));
    auto* writeIndex = reinterpret_cast<uint32_t*> (view + 4);
    auto* ring = reinterpret_cast<float*> (view + 120);
    // Whole blocks only, so a count that is not a multiple of 100 is rounded up.
    for (int done = 0; done < count; done += 100)
    {
        const auto w = __atomic_load_n (writeIndex, __ATOMIC_RELAXED);
        for (int j = 0; j < 100; ++j)
            ring[(w + (uint32_t) j) % VoiceBus::ringFrames] = (float) (done + j);
        // Released after the samples are stored, so a reader that acquires the new index also sees
        // the data. The index itself is never wrapped to the ring, only the slot is.
        __atomic_store_n (writeIndex, w + 100u, __ATOMIC_RELEASE);
        // Counts blocks, not samples: 3000 samples add 30.
        __atomic_fetch_add (reinterpret_cast<uint64_t*> (view + 24), 1, __ATOMIC_RELEASE);
    }
    ::_exit (0);
}

int waitForChild (pid_t child)
{
    int status = 0;
    ::waitpid (child, &status, 0);
    // A child killed by a signal gives -1, so comparing with 0 catches crashes as well as the exit
    // codes 2 and 3.
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

void writeRawBlock (const juce::String& name, size_t size, uint32_t magic)
{
    const int fd = ::shm_open (name.toRawUTF8(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE (fd, 0);
    ASSERT_EQ (::ftruncate (fd, (off_t) size), 0);
    // A size of 0 leaves an empty object: mapping zero bytes would fail, and the magic value is
    // then not written.
    if (size >= 4)
    {
        auto* view = static_cast<uint8_t*> (::mmap (nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        std::memcpy (view, &magic, 4);
        ::munmap (view, size);
    }
    ::close (fd);
}
} // namespace

TEST (VoiceBus, AnotherProcessWritesAndTheReaderHearsEverySampleInOrder)
{
    BusName names;
    VoiceBus bus (0x1234567, names.prefix);
    ASSERT_TRUE (bus.open (9)); // clamped to bus H
    EXPECT_EQ (bus.busIndex(), 7);
    EXPECT_EQ (bus.available(), 0);
    ASSERT_EQ (waitForChild (forkWriter (names.name ('H'), 3000, 44100.0)), 0);
    EXPECT_EQ (bus.writerSampleRate(), 44100.0);
    EXPECT_EQ (bus.writerCounter(), 30u);
    ASSERT_EQ (bus.available(), 3000);
    std::vector<float> got (3000);
    EXPECT_EQ (bus.read (got.data(), 3000), 3000);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ (got[(size_t) i], (float) i);
    EXPECT_EQ (bus.available(), 0);
    EXPECT_EQ (bus.foreignReaderCount(), 0);
}

TEST (VoiceBus, AnOverrunKeepsOnlyTheNewestRingAndARestartedWriterJumpsAhead)
{
    BusName names;
    VoiceBus bus (99, names.prefix);
    ASSERT_TRUE (bus.open (-3)); // bus A
    ASSERT_EQ (waitForChild (forkWriter (names.name ('A'), 40000, 48000.0)), 0);
    EXPECT_EQ (bus.available(), 32768);
    float first = -1.0f;
    EXPECT_EQ (bus.read (&first, 1), 1);
    // Of samples 0 to 39999 the ring holds the last 32768, so the oldest one left is 7232.
    EXPECT_EQ (first, 40000.0f - 32768.0f);

    // The writer's index going back below the reader's: the unsigned gap is huge, read the newest.
    const int fd = ::shm_open (names.name ('A').toRawUTF8(), O_RDWR, 0600);
    auto* view = static_cast<uint8_t*> (::mmap (nullptr, VoiceBus::blockBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    // With the reader at 7233, 10 - 7233 wraps to 4294960073 in 32 bits, far above the ring size.
    __atomic_store_n (reinterpret_cast<uint32_t*> (view + 4), 10u, __ATOMIC_RELEASE);
    EXPECT_EQ (bus.available(), 32768);
    bus.flush();
    EXPECT_EQ (bus.available(), 0);
    ::munmap (view, VoiceBus::blockBytes);
    ::close (fd);
}

TEST (VoiceBus, ASecondReaderIsCounted)
{
    BusName names;
    VoiceBus first (1, names.prefix), second (3, names.prefix);
    ASSERT_TRUE (first.open (2));
    ASSERT_TRUE (second.open (2));
    ASSERT_EQ (waitForChild (forkWriter (names.name ('C'), 400, 48000.0)), 0);
    float sample = 0.0f;
    first.read (&sample, 1);
    second.read (&sample, 1);
    // Read again, now that the second bus has read too, so the first can notice it. Neither counts
    // itself.
    first.read (&sample, 1);
    EXPECT_EQ (first.foreignReaderCount(), 1);
    EXPECT_EQ (second.foreignReaderCount(), 1);
}

TEST (VoiceBus, ForeignAndTruncatedBlocksAreNeverReadUntilReclaimed)
{
    BusName names;
    {
        SCOPED_TRACE ("a block of another layout");
        writeRawBlock (names.name ('D'), VoiceBus::blockBytes, 0xdeadbeef);
        VoiceBus bus (5, names.prefix);
        ASSERT_TRUE (bus.open (3));
        float sample = 0.0f;
        EXPECT_EQ (bus.available(), 0);
        EXPECT_EQ (bus.read (&sample, 1), 0);
        EXPECT_TRUE (bus.reclaimForeign()); // first look: activity noted
        EXPECT_TRUE (bus.reclaimForeign()); // unchanged, but not 2 s yet
    }
    {
        SCOPED_TRACE ("a block shorter than its header, and a bus letter nobody wrote");
        // The magic value is right here, so only the size is wrong: 64 bytes end before the
        // samples at offset 120.
        writeRawBlock (names.name ('E'), 64, VoiceBus::magicValue);
        VoiceBus bus (5, names.prefix);
        ASSERT_TRUE (bus.open (4)); // grown before mapping: no read can run past its end
        EXPECT_EQ (bus.available(), 0);
        writeRawBlock (names.name ('F'), 0, 0);
        ASSERT_TRUE (bus.open (5));
        EXPECT_EQ (bus.available(), 0);
        // The child never writes the magic value, so reading its 200 samples shows that opening
        // made the empty block valid.
        ASSERT_EQ (waitForChild (forkWriter (names.name ('F'), 200, 48000.0)), 0);
        EXPECT_EQ (bus.available(), 200);
    }
}

TEST (VoiceBus, AClosedBusAnswersZero)
{
    VoiceBus bus (7);
    float sample = 0.0f;
    EXPECT_EQ (bus.available(), 0);
    EXPECT_EQ (bus.read (&sample, 1), 0);
    EXPECT_EQ (bus.writerCounter(), 0u);
    EXPECT_EQ (bus.writerSampleRate(), 0.0);
    EXPECT_FALSE (bus.reclaimForeign());
    // Nothing to compare: the call only has to return without a mapped block.
    bus.flush();
}
