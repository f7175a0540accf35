// The X headers come with JUCE's own X11 symbol table, which the keyboard's way back needs.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "hosting/HostedWindowHooks.h"

#include "hosting/LoadBreadcrumbs.h"

#include <memory>
#include <set>

#if JUCE_LINUX
namespace juce
{
// The window the framework gives the keyboard to for one of its windows (its key proxy when the
// window embeds another program's window); defined by the framework's window embedding.
unsigned long juce_getCurrentFocusWindow (ComponentPeer*);
} // namespace juce
#endif

namespace glimmerkey::hosting
{
namespace
{
#if JUCE_LINUX
/** Whether `w` lies inside `ancestor` (or is it). */
bool liesInside (::Display* display, juce::X11Symbols& x, ::Window w, ::Window ancestor)
{
    for (int depth = 0; w != 0 && depth < 64; ++depth)
    {
        if (w == ancestor)
            return true;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (x.xQueryTree (display, w, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            x.xFree (children);
        if (parent == root)
            return false;
        w = parent;
    }
    return false;
}
#endif

/** The way back for the keyboard. A click in a hosted editor gives the keyboard to that editor's
    own window (the X server then sends it the keys straight, as it sends a wheel turned over it to
    the window under the pointer: neither needs forwarding here). But the framework counts a
    keyboard held by a window inside its own as still its own, so a later click on the plug-in's
    controls beside the editor would leave the keys going to the editor. While a hosted editor is
    shown, a press in one of the plug-in's windows takes the keyboard back from an editor inside
    that window. */
class KeyboardReturn : private juce::MouseListener
{
public:
    explicit KeyboardReturn (const std::set<void*>& registered) : hostedWindows (registered)
    {
        juce::Desktop::getInstance().addGlobalMouseListener (this);
    }

    ~KeyboardReturn() override { juce::Desktop::getInstance().removeGlobalMouseListener (this); }

private:
    void mouseDown (const juce::MouseEvent& e) override
    {
#if JUCE_LINUX
        auto* peer = e.eventComponent != nullptr ? e.eventComponent->getPeer() : nullptr;
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* x = juce::X11Symbols::getInstance();
        auto* display = system != nullptr ? system->getDisplay() : nullptr;
        if (peer == nullptr || display == nullptr || x == nullptr)
            return;
        const auto pressed = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
        const auto own = (::Window) juce::juce_getCurrentFocusWindow (peer);

        juce::XWindowSystemUtilities::ScopedXLock lock;
        ::Window focus = 0;
        int revert = 0;
        x->xGetInputFocus (display, &focus, &revert);
        if (focus == 0 || focus == PointerRoot || focus == pressed || focus == own || ! liesInside (display, *x, focus, pressed))
            return;
        bool inHostedWindow = false;
        for (auto* w : hostedWindows)
            inHostedWindow = inHostedWindow || liesInside (display, *x, focus, (::Window) (juce::pointer_sized_uint) w);
        if (! inHostedWindow)
            return;
        // The framework's own key window where it keeps one, unless that is the editor itself.
        const auto target = own != 0 && ! liesInside (display, *x, own, focus) && own != focus ? own : pressed;
        x->xSetInputFocus (display, target, RevertToParent, CurrentTime);
        x->xFlush (display);
#else
        juce::ignoreUnused (e);
#endif
    }

    const std::set<void*>& hostedWindows;
};

struct Registry
{
    // A window still registered as the process ends is not let go of: the desktop it listens to
    // may be gone by then.
    ~Registry() { (void) keyboardReturn.release(); }

    std::set<void*> hostedWindows;
    std::unique_ptr<KeyboardReturn> keyboardReturn;
};

Registry& registry()
{
    static Registry r;
    return r;
}
} // namespace

void HostedWindowHooks::registerHostedWindow (void* nativeWindow)
{
    if (nativeWindow == nullptr)
        return;
    auto& r = registry();
    const bool wasEmpty = r.hostedWindows.empty();
    r.hostedWindows.insert (nativeWindow);
    if (wasEmpty && r.keyboardReturn == nullptr)
        r.keyboardReturn = std::make_unique<KeyboardReturn> (r.hostedWindows);
}

void HostedWindowHooks::unregisterHostedWindow (void* nativeWindow)
{
    auto& r = registry();
    r.hostedWindows.erase (nativeWindow);
    if (r.hostedWindows.empty())
        r.keyboardReturn.reset();
}

int HostedWindowHooks::registeredCount()
{
    return (int) registry().hostedWindows.size();
}

bool HostedWindowHooks::hooksInstalled()
{
    return registry().keyboardReturn != nullptr;
}

void HostedWindowHooks::hostBreadcrumb (const juce::String& text)
{
    LoadBreadcrumbs::appendTimed ("  [host] " + text);
}
} // namespace glimmerkey::hosting
