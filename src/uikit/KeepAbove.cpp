// The X headers come with JUCE's own X11 symbol table: JUCE loads libX11 at run time, so the
// window-manager request goes through its symbols and its display connection.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "uikit/KeepAbove.h"

#include <vector>

namespace glimmerkey::uikit
{
namespace
{
/** Kept on the window itself: JUCE's own flag cannot change on a live X11 window without the
    re-made window this is here to avoid. */
const juce::Identifier keptAboveProperty { "glimmerkeyKeptAbove" };

#if JUCE_LINUX
/** The window's _NET_WM_STATE atoms with `above` added or taken out. */
std::vector<long> stateWith (::Display* display, juce::X11Symbols& x, ::Window w, ::Atom state, ::Atom aboveAtom,
                             bool above)
{
    std::vector<long> atoms;
    ::Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (x.xGetWindowProperty (display, w, state, 0, 64, False, XA_ATOM, &type, &format, &items, &remaining, &data)
            == Success
        && data != nullptr)
    {
        if (type == XA_ATOM && format == 32)
            for (unsigned long i = 0; i < items; ++i)
                if (const auto a = reinterpret_cast<const long*> (data)[i]; (::Atom) a != aboveAtom)
                    atoms.push_back (a);
        x.xFree (data);
    }
    if (above)
        atoms.push_back ((long) aboveAtom);
    return atoms;
}

/** Asks for the change the way the window-manager conventions say: a mapped window through a
    message to the root window, an unmapped one by its own state property, read when it maps.
    False when there is no X display to ask. */
bool askWindowManager (juce::ComponentPeer& peer, bool above)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* x = juce::X11Symbols::getInstanceWithoutCreating();
    if (windowSystem == nullptr || x == nullptr || windowSystem->getDisplay() == nullptr)
        return false;
    auto* display = windowSystem->getDisplay();
    const auto w = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
    if (w == 0)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto state = x->xInternAtom (display, "_NET_WM_STATE", False);
    const auto aboveAtom = x->xInternAtom (display, "_NET_WM_STATE_ABOVE", False);
    XWindowAttributes attributes {};
    if (x->xGetWindowAttributes (display, w, &attributes) == 0)
        return false;

    if (attributes.map_state == IsUnmapped)
    {
        const auto atoms = stateWith (display, *x, w, state, aboveAtom, above);
        x->xChangeProperty (display, w, state, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*> (atoms.data()), (int) atoms.size());
    }
    else
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.window = w;
        event.xclient.message_type = state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = above ? 1 : 0; // _NET_WM_STATE_ADD / _NET_WM_STATE_REMOVE
        event.xclient.data.l[1] = (long) aboveAtom;
        event.xclient.data.l[3] = 1; // asked by an application
        x->xSendEvent (display, x->xDefaultRootWindow (display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                       &event);
    }
    x->xFlush (display);
    return true;
}
#endif
} // namespace

void setKeptAbove (juce::Component& window, bool above)
{
    window.getProperties().set (keptAboveProperty, above);
#if JUCE_LINUX
    if (auto* peer = window.getPeer(); peer != nullptr && window.isOnDesktop() && askWindowManager (*peer, above))
        return;
#endif
    window.setAlwaysOnTop (above);
}

bool isKeptAbove (const juce::Component& window)
{
    if (const auto* value = window.getProperties().getVarPointer (keptAboveProperty))
        return (bool) *value;
    return window.isAlwaysOnTop();
}
} // namespace glimmerkey::uikit
