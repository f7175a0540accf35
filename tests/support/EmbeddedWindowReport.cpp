// The report goes through JUCE's X11 symbol table and display, as the code under test reads them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "support/EmbeddedWindowReport.h"

namespace glimmerkey::test
{
namespace
{
juce::XEmbedComponent* findEmbedding (juce::Component& component)
{
    if (auto* embedding = dynamic_cast<juce::XEmbedComponent*> (&component))
        return embedding;
    for (auto* child : component.getChildren())
        if (auto* found = findEmbedding (*child))
            return found;
    return nullptr;
}
} // namespace

bool reportEmbeddedWindowResized (juce::Component& root)
{
    auto* embedding = findEmbedding (root);
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* x = juce::X11Symbols::getInstanceWithoutCreating();
    if (embedding == nullptr || windowSystem == nullptr || x == nullptr || windowSystem->getDisplay() == nullptr)
        return false;
    const auto host = (::Window) embedding->getHostWindowID();
    if (host == 0)
        return false;
    auto* display = windowSystem->getDisplay();

    // What Xlib read from the connection already (the query below reads too) goes to the
    // framework's reader first, as the app's backlog delivery does: among it, the news of the
    // plug-in's window that gives the embedding its client.
    int waiting = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        waiting = x->xEventsQueued (display, QueuedAlready);
    }
    if (waiting > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (x->xConnectionNumber (display));

    // The plug-in's window is the child of the embedding's host window.
    ::Window rootWindow = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        if (x->xQueryTree (display, host, &rootWindow, &parent, &children, &count) == 0)
            return false;
    }
    bool reported = false;
    for (unsigned int i = 0; i < count && ! reported; ++i)
    {
        XEvent event {};
        event.xconfigure.type = ConfigureNotify;
        event.xconfigure.display = display;
        event.xconfigure.event = children[i];
        event.xconfigure.window = children[i];
        // True only once the embedding has taken this window as its client.
        reported = juce::juce_handleXEmbedEvent (nullptr, &event);
    }
    if (children != nullptr)
        x->xFree (children);
    return reported;
}
} // namespace glimmerkey::test
