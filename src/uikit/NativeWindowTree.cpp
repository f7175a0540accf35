// The X headers come with JUCE's own X11 symbol table: JUCE loads libX11 at run time, so the
// window queries go through its symbols and its display connection rather than a link of our own.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "uikit/NativeWindowTree.h"

#include <cstring>

namespace glimmerkey::uikit
{
namespace
{
struct XAccess
{
    ::Display* display = nullptr;
    juce::X11Symbols* x = nullptr;
};

XAccess openX()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* x = juce::X11Symbols::getInstanceWithoutCreating();
    if (windowSystem == nullptr || x == nullptr || windowSystem->getDisplay() == nullptr)
        return {};
    return { windowSystem->getDisplay(), x };
}

/** The parent of `w` and the screen's root window; parent 0 when the query failed. */
std::pair<::Window, ::Window> parentAndRoot (const XAccess& xa, ::Window w)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (xa.x->xQueryTree (xa.display, w, &root, &parent, &children, &count) == 0)
        return { 0, 0 };
    if (children != nullptr)
        xa.x->xFree (children);
    return { parent, root };
}

/** The class part of WM_CLASS ("instance\0class\0"), else the instance part, else empty. */
juce::String windowClass (const XAccess& xa, ::Window w)
{
    ::Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (xa.x->xGetWindowProperty (xa.display, w, XA_WM_CLASS, 0, 256, False, XA_STRING, &type, &format, &items,
                                  &remaining, &data)
            != Success
        || data == nullptr)
        return {};
    juce::String result;
    if (type == XA_STRING && format == 8 && items > 0)
    {
        const auto* text = reinterpret_cast<const char*> (data);
        const auto instanceLength = strnlen (text, items);
        const juce::String instance = juce::String::fromUTF8 (text, (int) instanceLength);
        if (instanceLength + 1 < items)
        {
            const auto* second = text + instanceLength + 1;
            result = juce::String::fromUTF8 (second, (int) strnlen (second, items - instanceLength - 1));
        }
        if (result.isEmpty())
            result = instance;
    }
    xa.x->xFree (data);
    return result;
}
} // namespace

std::vector<NativeWindowInfo> nativeWindowChain (void* nativeHandle, int maxCount)
{
    std::vector<NativeWindowInfo> chain;
    const auto xa = openX();
    if (xa.display == nullptr || nativeHandle == nullptr)
        return chain;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto w = (::Window) (juce::pointer_sized_uint) nativeHandle;
    while (w != 0 && (int) chain.size() < maxCount)
    {
        XWindowAttributes a {};
        if (xa.x->xGetWindowAttributes (xa.display, w, &a) == 0)
            break;
        const auto [parent, root] = parentAndRoot (xa, w);
        if (w == root)
            break;
        int screenX = 0, screenY = 0;
        ::Window child = 0;
        xa.x->xTranslateCoordinates (xa.display, w, a.root, 0, 0, &screenX, &screenY, &child);
        NativeWindowInfo info;
        info.className = windowClass (xa, w);
        const int border = a.border_width;
        info.window = { screenX - border, screenY - border, a.width + 2 * border, a.height + 2 * border };
        info.clientWidth = a.width;
        info.clientHeight = a.height;
        chain.push_back (info);
        w = parent;
    }
    return chain;
}

std::optional<juce::Point<int>> roomInParentWindow (void* nativeHandle)
{
    const auto xa = openX();
    if (xa.display == nullptr || nativeHandle == nullptr)
        return std::nullopt;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto w = (::Window) (juce::pointer_sized_uint) nativeHandle;
    const auto [parent, root] = parentAndRoot (xa, w);
    // A window straight on the screen has no host window around it.
    if (parent == 0 || parent == root)
        return std::nullopt;
    XWindowAttributes own {}, host {};
    if (xa.x->xGetWindowAttributes (xa.display, w, &own) == 0 || xa.x->xGetWindowAttributes (xa.display, parent, &host) == 0)
        return std::nullopt;
    // The window's corner in the parent's client area: its position there plus its own border.
    return juce::Point<int> (host.width - (own.x + own.border_width), host.height - (own.y + own.border_width));
}
} // namespace glimmerkey::uikit
