// Near an address-space limit the probe tells that a large piece would not fit, while a small one
// still does; without a limit every piece the machine can map fits.
#include "platform/AddressSpaceProbe.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace
{
/** The process's address space now, in bytes (the first field of /proc/self/statm, in pages). */
std::size_t mappedBytes() noexcept
{
    char text[64] {};
    const int fd = ::open ("/proc/self/statm", O_RDONLY);
    if (fd < 0)
        return 0;
    const auto n = ::read (fd, text, sizeof (text) - 1);
    ::close (fd);
    if (n <= 0)
        return 0;
    return (std::size_t) std::strtoull (text, nullptr, 10) * (std::size_t) ::sysconf (_SC_PAGESIZE);
}
} // namespace

TEST (AddressSpaceProbe, APieceBeyondTheLimitDoesNotFitAndOneWithinItDoes)
{
    constexpr std::size_t mb = std::size_t { 1 } << 20;
    EXPECT_TRUE (glimmerkey::platform::addressSpaceLeft (64 * mb));
    EXPECT_TRUE (glimmerkey::platform::addressSpaceLeft (0));

    // The limit is set in a child, which tells by its exit code: 0 when both answers are right.
    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        const auto now = mappedBytes();
        const rlimit limit { now + 256 * mb, RLIM_INFINITY };
        if (now == 0 || ::setrlimit (RLIMIT_AS, &limit) != 0)
            ::_exit (3);
        const bool small = glimmerkey::platform::addressSpaceLeft (64 * mb);
        const bool large = glimmerkey::platform::addressSpaceLeft (1024 * mb);
        ::_exit ((small ? 0 : 1) | (large ? 2 : 0));
    }
    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0) << "1: a piece within the limit did not fit; 2: one beyond it did; 3: no limit set";
}
