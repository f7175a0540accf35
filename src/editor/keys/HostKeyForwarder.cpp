// The X headers come with JUCE's own X11 symbol table, which this file needs.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/keys/HostKeyForwarder.h"

namespace glimmerkey::editor
{
bool HostKeyForwarder::sendSpaceToHost (juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return false;
    auto* xws = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* x = juce::X11Symbols::getInstance();
    if (xws == nullptr || x == nullptr || xws->getDisplay() == nullptr)
        return false;
    auto* display = xws->getDisplay();

    // Up the window tree to the host's top-level window (the child of the root).
    auto current = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    ::Window root = 0, parent = 0, top = current;
    for (;;)
    {
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (x->xQueryTree (display, current, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            x->xFree (children);
        if (parent == 0 || parent == root)
            break;
        top = current = parent;
    }
    if (top == (::Window) (juce::pointer_sized_uint) peer->getNativeHandle())
        return false; // no host window above ours

    ::XEvent event {};
    event.xkey.display = display;
    event.xkey.window = top;
    event.xkey.root = root;
    event.xkey.same_screen = True;
    event.xkey.keycode = x->xKeysymToKeycode (display, XK_space);
    // JUCE undefines X's KeyPress (it clashes with juce::KeyPress): the event types by value.
    constexpr int keyPressEvent = 2, keyReleaseEvent = 3;
    for (const auto type : { keyPressEvent, keyReleaseEvent })
    {
        event.xkey.type = type;
        x->xSendEvent (display, top, True, type == keyPressEvent ? KeyPressMask : KeyReleaseMask, &event);
    }
    x->xFlush (display);
    return true;
}
} // namespace glimmerkey::editor
