#pragma once

#include <functional>

namespace glimmerkey::processor::state
{
/** What the open window keeps of the saved state itself and mirrors into the processor only on
    its timer's tick (the roll's view: scroll, zoom, the grid's pitch division, the loop, the tools),
    handed over at the moment a save is made: a save between two ticks, or while a busy machine
    starves the timer, then holds what the user sees rather than what the last tick left.

    The editor installs the hand-over as it opens and clears it as it closes. It runs only on the
    message thread, whose state the window's is: a save asked for on another thread (a host may)
    keeps what the last tick mirrored, as it always did. A hand-over that leads to another save is
    not run again from inside itself. */
class WindowHandover
{
public:
    /** Message thread: the open window's hand-over; {} when the window closes. */
    void install (std::function<void()> handOver);

    /** Any thread: runs the installed hand-over when called on the message thread; nothing on
        another thread, without one, or from inside the hand-over itself. */
    void runOnMessageThread();

private:
    std::function<void()> handOver;
    bool running = false;
};
} // namespace glimmerkey::processor::state
