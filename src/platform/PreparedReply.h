#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace glimmerkey::platform
{
/** The message a worker sends back to the message thread when its work is over, made before the
    work starts.

    A reply made at the end (postFromAnyThread) takes memory there, where a worker cannot refuse
    anything: out of memory for long enough, the reply is given up, and whatever waited for it (a
    busy state, a pending load, a finished callback) waits for ever. Made beforehand, on the thread
    that starts the work, where running short refuses the start itself, the reply's posting takes
    no memory of ours, so it arrives whenever a message loop runs. What the worker hands back goes
    into state the reply shares with it, written before post().

    Copies share one message, which runs at most once however often it is posted. */
class PreparedReply
{
public:
    /** No reply: posting it does nothing. */
    PreparedReply() noexcept;
    /** Throws std::bad_alloc without the memory for the message. */
    explicit PreparedReply (std::function<void()> reply);
    ~PreparedReply();
    PreparedReply (const PreparedReply&) noexcept;
    PreparedReply (PreparedReply&&) noexcept;
    PreparedReply& operator= (const PreparedReply&) noexcept;
    PreparedReply& operator= (PreparedReply&&) noexcept;

    /** Posts the reply from any thread; false once there is no message loop to run it (then it
        never runs) or when it was posted before. */
    bool post() const noexcept;

private:
    struct Message;
    juce::ReferenceCountedObjectPtr<Message> message;
};
} // namespace glimmerkey::platform
