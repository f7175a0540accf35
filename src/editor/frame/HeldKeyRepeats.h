#pragma once

namespace glimmerkey::editor
{
/** Keeps a held key's auto-repeats from piling up behind slow work.

    The display repeats a held key some 25 times a second. A step over a big selection (a nudge, a
    quantize) can take longer than that, and every repeat waited its turn: holding Right or Q for
    two seconds left seconds of steps to run after the key was up, and while they ran the window
    answered nothing. While it lives, the window's X connection tells a repeat from a press (the
    display sends a repeat as a press with no release before it), and whenever the framework takes
    a key press from Xlib's queue, a press whose next press in the queue is the same key again,
    with no release of it between, is dropped: a held key does one step per step the app can do,
    and the step after the release is the last. A key released and pressed again, another key
    pressed between two repeats, and every letter typed are all kept, in order. Nothing is looked
    at unless the next event is a key press.

    One for all the windows of the process: the first installs the filter on the framework's X
    connection, the last takes it out. Message thread only; does nothing without an X display. */
class HeldKeyRepeats
{
public:
    HeldKeyRepeats();
    ~HeldKeyRepeats();

    HeldKeyRepeats (const HeldKeyRepeats&) = delete;
    HeldKeyRepeats& operator= (const HeldKeyRepeats&) = delete;

    /** Whether the filter is in place on the framework's X connection (false without a display
        or when the display cannot tell a repeat from a press). */
    static bool active() noexcept;

private:
    bool installed = false;
};
} // namespace glimmerkey::editor
