// Lines typed to the test host.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace glimmerkey::testhost
{
/** Reads a file descriptor (the host's standard input) on the message thread whenever it has
    bytes, through the framework's event loop, and hands each whole line to `onLine`. At its end
    or on an error it stops listening and calls `onEnd` once (the descriptor stays open). Message
    thread only. */
class LineInput
{
public:
    LineInput (int fd, std::function<void (const juce::String&)> onLine, std::function<void()> onEnd = {});
    ~LineInput();
    LineInput (const LineInput&) = delete;
    LineInput& operator= (const LineInput&) = delete;

private:
    void readable();
    void stopListening();

    int fd;
    bool listening = false;
    std::function<void (const juce::String&)> lineTaken;
    std::function<void()> ended;
    juce::MemoryBlock partial;
};
} // namespace glimmerkey::testhost
