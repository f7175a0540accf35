// The X headers come with JUCE's own X11 symbol table, which this file needs.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/frame/SystemFocus.h"

namespace glimmerkey::editor
{
#if JUCE_LINUX
namespace
{
/** The window's parent; 0 when it has none or cannot be asked. */
::Window parentOf (juce::X11Symbols& x, ::Display* display, ::Window window)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (x.xQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        x.xFree (children);
    return parent == root ? 0 : parent;
}

/** Whether `outer` is `inner` or holds it, at any depth below the root. */
bool holds (juce::X11Symbols& x, ::Display* display, ::Window outer, ::Window inner)
{
    for (int depth = 0; inner != 0 && depth < 64; ++depth, inner = parentOf (x, display, inner))
        if (inner == outer)
            return true;
    return false;
}

/** Whether the window takes input only and shows nothing (a host's key window). */
bool isInputOnly (juce::X11Symbols& x, ::Display* display, ::Window window)
{
    XWindowAttributes attributes {};
    return x.xGetWindowAttributes (display, window, &attributes) != 0 && attributes.c_class == InputOnly;
}
} // namespace

SystemFocus systemFocusFor (juce::ComponentPeer& peer)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* x = juce::X11Symbols::getInstance();
    if (windowSystem == nullptr || x == nullptr || windowSystem->getDisplay() == nullptr)
        return SystemFocus::unknown;
    auto* display = windowSystem->getDisplay();
    const auto ours = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
    if (ours == 0)
        return SystemFocus::unknown;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window focused = 0;
    int revert = 0;
    x->xGetInputFocus (display, &focused, &revert);
    if (focused == None || focused == PointerRoot || focused == x->xDefaultRootWindow (display))
        return SystemFocus::nowhere;
    if (holds (*x, display, ours, focused))
        return SystemFocus::inWindow;
    if (holds (*x, display, focused, ours))
        return SystemFocus::aroundWindow;
    // A host's window keeps the keys of its own controls on an input-only window inside it (a
    // JUCE host puts the focus there when its window opens): keys typed there go to the host's
    // controls, never to the plug-in's window beside it, though that is the window in front.
    if (isInputOnly (*x, display, focused) && holds (*x, display, parentOf (*x, display, focused), ours))
        return SystemFocus::aroundWindow;
    return SystemFocus::elsewhere;
}
#else
SystemFocus systemFocusFor (juce::ComponentPeer&)
{
    // Only the X11 build asks the window system where its focus is.
    return SystemFocus::unknown;
}
#endif
} // namespace glimmerkey::editor
