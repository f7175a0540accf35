#pragma once

// A named pipe (mkfifo) for the tests of readers given one where a file belongs: opening it for
// reading waits until something writes into it, which froze the window for good. While it lives,
// a thread lets any reader that opened it through (it writes a few bytes and closes), so a reader
// that waits is seen as having waited rather than hanging the test.
#include "support/TempFolder.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimmerkey::test
{
class WaitingPipe
{
public:
    explicit WaitingPipe (const juce::String& name = "sample.wav") : pipe (folder / name)
    {
        made = ::mkfifo (pipe.getFullPathName().toRawUTF8(), 0644) == 0;
        helper = std::thread ([this] {
            while (! stopping.load())
            {
                // Opening for writing without waiting succeeds only once a reader holds it open.
                const int fd = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                {
                    readerWaited.store (true);
                    [[maybe_unused]] const auto written = ::write (fd, "RIFF", 4);
                    ::close (fd);
                }
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }
        });
    }

    ~WaitingPipe()
    {
        stopping.store (true);
        helper.join();
    }

    WaitingPipe (const WaitingPipe&) = delete;
    WaitingPipe& operator= (const WaitingPipe&) = delete;

    bool wasMade() const noexcept { return made; }
    const juce::File& file() const noexcept { return pipe; }
    /** Whether a reader opened the pipe (and would have waited for ever without the helper). */
    bool someoneWaited() const noexcept { return readerWaited.load(); }

private:
    TempFolder folder;
    juce::File pipe;
    bool made = false;
    std::atomic<bool> stopping { false }, readerWaited { false };
    std::thread helper;
};
} // namespace glimmerkey::test
