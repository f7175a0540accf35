// A channel the window tests open to learn when the app has handled the input they gave it. A
// test drives the window from outside over XTEST and has no other way to tell that a press or a
// key has been dealt with; without this it could only wait a fixed time, too short on a busy
// machine and too long on an idle one. Closed unless the environment asks for it: a user's app
// never opens it.
//
// The exchange, on the root window of the display: the test gives its input, waits for the X
// server to have taken it (XSync), and writes a number n into the root's property
// `inputSyncAskAtom`. The X server has sent the input to the app's own connection before it takes
// that request, so when the change reaches this channel the input is already waiting for the app.
// Two whole rounds of the app's event loop later (the first has handled the input, the second
// what that input posted) the app writes n into `inputSyncDoneAtom`.
#pragma once

#include <memory>

namespace glimmerkey::entry
{
/** Set to "1" in the environment of an app (or a host) to open the channel. */
inline constexpr const char* inputSyncVariable = "GK_INPUT_SYNC";
/** The root window's properties of the exchange (CARDINAL, one 32-bit value). */
inline constexpr const char* inputSyncAskAtom = "_GK_INPUT_SYNC_ASK";
inline constexpr const char* inputSyncDoneAtom = "_GK_INPUT_SYNC_DONE";

/** The open channel: a connection of its own to the X server, watched by the event loop. */
class InputSync
{
public:
    virtual ~InputSync() = default;
};

/** Opens the channel when the environment asks for it and there is a display; nothing otherwise.
    Message thread, while the event loop runs; close it (destroy it) before the loop ends. */
std::unique_ptr<InputSync> openInputSyncWhenAsked();
} // namespace glimmerkey::entry
