// The X headers come with JUCE's own X11 symbol table, which this file needs.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/keys/X11KeyState.h"

namespace glimmerkey::editor::x11keys
{
namespace
{
::Display* openDisplay()
{
    auto* xws = juce::XWindowSystem::getInstanceWithoutCreating();
    return xws != nullptr ? xws->getDisplay() : nullptr;
}
} // namespace

bool isSpaceDown()
{
    auto* display = openDisplay();
    auto* x = juce::X11Symbols::getInstance();
    if (display == nullptr || x == nullptr)
        return false;
    // The keymap query is not in the framework's symbol table: it comes from the same library,
    // which the framework has already loaded.
    using QueryKeymap = int (*) (::Display*, char[32]);
    static juce::DynamicLibrary library ("libX11.so.6");
    static const auto queryKeymap = (QueryKeymap) library.getFunction ("XQueryKeymap");
    if (queryKeymap == nullptr)
        return false;
    char keys[32] = {};
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        queryKeymap (display, keys);
    }
    const auto code = x->xKeysymToKeycode (display, XK_space);
    return code != 0 && (keys[code >> 3] & (1 << (code & 7))) != 0;
}

bool isFocusInsideChildOf (std::initializer_list<juce::Component*> windows)
{
    auto* display = openDisplay();
    auto* x = juce::X11Symbols::getInstance();
    if (display == nullptr || x == nullptr)
        return false;
    ::Window focus = 0;
    int revert = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        x->xGetInputFocus (display, &focus, &revert);
    }
    if (focus == 0 || focus == PointerRoot)
        return false;
    for (auto* component : windows)
    {
        auto* peer = component != nullptr ? component->getPeer() : nullptr;
        if (peer == nullptr)
            continue;
        const auto own = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
        if (focus == own)
            continue;
        // Up from the focus window: inside when the component's window is one of its ancestors.
        for (::Window current = focus;;)
        {
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            int ok = 0;
            {
                juce::XWindowSystemUtilities::ScopedXLock lock;
                ok = x->xQueryTree (display, current, &root, &parent, &children, &count);
            }
            if (children != nullptr)
                x->xFree (children);
            if (ok == 0 || parent == 0 || parent == root)
                break;
            if (parent == own)
                return true;
            current = parent;
        }
    }
    return false;
}
} // namespace glimmerkey::editor::x11keys
