#pragma once

// A disk that fills up, for the tests of what a save leaves behind. While a FileSizeLimit lives, no
// file of the process can grow past `bytes` (RLIMIT_FSIZE). A write that would pass the limit writes what
// fits and then fails, as one onto a full disk does; the signal the system sends for it is
// ignored meanwhile. The limit is the process's: make one only around the step that writes.
#include "support/TempFolder.h"

#include <juce_core/juce_core.h>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

namespace glimmerkey::test
{
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;

private:
    rlimit previous {};
    void (*previousHandler) (int) = SIG_DFL;
};

/** A disk of `bytes` (a tmpfs, mounted over a temporary folder while this lives): files on it
    share its room, as on a real disk, and a write past it fails with "no space". Mounting needs
    the right to (root); without it, mounted() is false and a test skips. */
class SmallDisk
{
public:
    explicit SmallDisk (juce::int64 bytes)
    {
        const auto options = "size=" + juce::String (bytes);
        isMounted = ::mount ("tmpfs", folder.get().getFullPathName().toRawUTF8(), "tmpfs", 0, options.toRawUTF8()) == 0;
    }

    ~SmallDisk()
    {
        if (isMounted)
            ::umount2 (folder.get().getFullPathName().toRawUTF8(), MNT_DETACH);
    }

    SmallDisk (const SmallDisk&) = delete;
    SmallDisk& operator= (const SmallDisk&) = delete;

    bool mounted() const noexcept { return isMounted; }
    const juce::File& root() const noexcept { return folder.get(); }

private:
    TempFolder folder;
    bool isMounted = false;
};
} // namespace glimmerkey::test
