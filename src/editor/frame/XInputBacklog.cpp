// The X headers come with JUCE's own X11 symbol table, which this file needs.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "editor/frame/XInputBacklog.h"

namespace glimmerkey::editor
{
XInputBacklog::XInputBacklog()
{
    startTimer (intervalMs);
}

XInputBacklog::~XInputBacklog()
{
    stopTimer();
}

void XInputBacklog::timerCallback()
{
    deliverWaiting();
}

int XInputBacklog::deliverWaiting()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* x = juce::X11Symbols::getInstance();
    if (windowSystem == nullptr || x == nullptr || windowSystem->getDisplay() == nullptr)
        return 0;
    auto* display = windowSystem->getDisplay();
    int waiting = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        // Only what Xlib holds already: this reads nothing from the connection.
        waiting = x->xEventsQueued (display, QueuedAlready);
    }
    // The framework's own reader of the connection takes everything Xlib holds, exactly as when
    // the connection had become readable.
    if (waiting > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (x->xConnectionNumber (display));
    return waiting;
}
} // namespace glimmerkey::editor
