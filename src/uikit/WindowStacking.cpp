// The X headers come with JUCE's own X11 symbol table, which this file needs.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "uikit/WindowStacking.h"

namespace glimmerkey::uikit
{
#if JUCE_LINUX
namespace
{
/** The child of the root window that holds `w` (the window manager's frame where there is one). */
::Window topLevelOf (::Display* display, juce::X11Symbols& x, ::Window w)
{
    for (;;)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (x.xQueryTree (display, w, &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            x.xFree (children);
        if (parent == 0 || parent == root)
            return w;
        w = parent;
    }
}
} // namespace
#endif

void stackDirectlyBelow (juce::Component& lower, juce::Component& upper)
{
    auto* lowerPeer = lower.getPeer();
    auto* upperPeer = upper.getPeer();
    if (lowerPeer == nullptr || upperPeer == nullptr || lowerPeer == upperPeer)
        return;
#if JUCE_LINUX
    // JUCE's own toBehind hands the two windows to XRestackWindows the other way round (the
    // first stays, the second goes beneath it), so the order is given here.
    auto* xws = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* x = juce::X11Symbols::getInstance();
    auto* display = xws != nullptr ? xws->getDisplay() : nullptr;
    if (display == nullptr || x == nullptr)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window stack[] = { topLevelOf (display, *x, (::Window) (juce::pointer_sized_uint) upperPeer->getNativeHandle()),
                         topLevelOf (display, *x, (::Window) (juce::pointer_sized_uint) lowerPeer->getNativeHandle()) };
    if (stack[0] == 0 || stack[1] == 0 || stack[0] == stack[1])
        return;
    x->xRestackWindows (display, stack, 2);
    x->xFlush (display);
#else
    lowerPeer->toBehind (upperPeer);
#endif
}
} // namespace glimmerkey::uikit
