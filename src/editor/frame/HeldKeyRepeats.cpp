// The X headers come with JUCE's own X11 symbol table, which this file needs.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/frame/HeldKeyRepeats.h"

#include <array>

namespace glimmerkey::editor
{
namespace
{
// Xlib's KeyPress: the framework's headers take the macro away (it is a class of theirs).
constexpr int xKeyPress = 2;

using NextEventFunction = int (*) (::Display*, XEvent*);
using EventPredicate = Bool (*) (::Display*, XEvent*, XPointer);

/** The calls the framework's symbol table lacks; they come from the library it has loaded. */
struct XlibExtras
{
    using CheckIfEvent = Bool (*) (::Display*, XEvent*, EventPredicate, XPointer);
    using SetDetectableAutoRepeat = Bool (*) (::Display*, Bool, Bool*);
    using GetDetectableAutoRepeat = Bool (*) (::Display*, Bool*);

    XlibExtras()
        : checkIfEvent ((CheckIfEvent) library.getFunction ("XCheckIfEvent")),
          setDetectable ((SetDetectableAutoRepeat) library.getFunction ("XkbSetDetectableAutoRepeat")),
          getDetectable ((GetDetectableAutoRepeat) library.getFunction ("XkbGetDetectableAutoRepeat"))
    {
    }

    bool usable() const noexcept { return checkIfEvent != nullptr && setDetectable != nullptr && getDetectable != nullptr; }

    juce::DynamicLibrary library { "libX11.so.6" };
    CheckIfEvent checkIfEvent;
    SetDetectableAutoRepeat setDetectable;
    GetDetectableAutoRepeat getDetectable;
};

XlibExtras& xlibExtras()
{
    static XlibExtras instance;
    return instance;
}

struct HeldKeyFilter
{
    int windows = 0;
    ::Display* display = nullptr;
    bool wasDetectable = false;
};

HeldKeyFilter heldKeyFilter;
/** The framework's own way to take the next event, which the filter hands on to. Kept once taken:
    should other code have put its own in front of the filter, the filter stays in that chain. */
NextEventFunction frameworkNextEvent = nullptr;

/** What waits in Xlib's queue, in order: the events themselves (their place in the queue stays
    theirs until they are taken) and what tells a key's press from its release. */
struct QueueLook
{
    struct Entry
    {
        const XEvent* event;
        int type;
        unsigned int keycode;
    };
    // Far more than a few seconds of repeats: a press further on than this is not looked for.
    static constexpr int most = 512;
    std::array<Entry, most> entries;
    int count = 0;
};

Bool lookAt (::Display*, XEvent* event, XPointer arg)
{
    auto& look = *reinterpret_cast<QueueLook*> (arg);
    if (look.count < QueueLook::most)
    {
        const bool isKey = event->type == xKeyPress || event->type == KeyRelease;
        look.entries[(size_t) look.count++] = { event, event->type, isKey ? event->xkey.keycode : 0u };
    }
    return False;
}

Bool isThisPress (::Display*, XEvent* event, XPointer arg)
{
    return event == reinterpret_cast<const XEvent*> (arg) && event->type == xKeyPress;
}

/** Takes out of Xlib's queue every key press that the next press supersedes: the same key again
    with no release of it between, which is the display repeating the held key. Called with the X
    lock held. */
void dropSupersededPresses (::Display* display)
{
    auto& x = xlibExtras();
    QueueLook look;
    XEvent unused;
    // Matches nothing: walks everything waiting, and what has arrived on the connection meanwhile
    // (it reads without waiting), in order.
    x.checkIfEvent (display, &unused, &lookAt, reinterpret_cast<XPointer> (&look));

    // From the back: the key of the next press further on, and whether that key was let go
    // before it. A press is superseded when the next press is its own key's with no release
    // between; another key pressed between keeps both, in order.
    std::array<const XEvent*, QueueLook::most> superseded {};
    int drops = 0;
    int nextPressed = -1;
    bool releasedBefore = false;
    for (int i = look.count - 1; i >= 0; --i)
    {
        const auto& entry = look.entries[(size_t) i];
        if (entry.type == KeyRelease)
            releasedBefore = releasedBefore || (int) entry.keycode == nextPressed;
        else if (entry.type == xKeyPress)
        {
            if ((int) entry.keycode == nextPressed && ! releasedBefore)
                superseded[(size_t) drops++] = entry.event;
            nextPressed = (int) entry.keycode;
            releasedBefore = false;
        }
    }
    for (int i = drops - 1; i >= 0; --i)
        x.checkIfEvent (display, &unused, &isThisPress, reinterpret_cast<XPointer> (const_cast<XEvent*> (superseded[(size_t) i])));
}

/** In place of the framework's way to take the next event: a key press about to be taken first
    lets go of the repeats it would have waited behind. */
int nextEventWithoutStaleRepeats (::Display* display, XEvent* event)
{
    auto* symbols = juce::X11Symbols::getInstanceWithoutCreating();
    if (heldKeyFilter.windows > 0 && symbols != nullptr && display == heldKeyFilter.display
        && symbols->xEventsQueued (display, QueuedAlready) > 0)
    {
        XEvent head;
        symbols->xPeekEvent (display, &head);
        if (head.type == xKeyPress)
            dropSupersededPresses (display);
    }
    return frameworkNextEvent (display, event);
}
} // namespace

HeldKeyRepeats::HeldKeyRepeats()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* symbols = juce::X11Symbols::getInstanceWithoutCreating();
    if (windowSystem == nullptr || symbols == nullptr || windowSystem->getDisplay() == nullptr || ! xlibExtras().usable())
        return;
    auto* display = windowSystem->getDisplay();
    if (heldKeyFilter.windows > 0)
    {
        installed = heldKeyFilter.display == display;
        heldKeyFilter.windows += installed ? 1 : 0;
        return;
    }
    juce::XWindowSystemUtilities::ScopedXLock lock;
    Bool wasDetectable = False, supported = False;
    xlibExtras().getDetectable (display, &wasDetectable);
    // A held key then comes as presses alone, its release once at the end: a press with no release
    // before it is the display's repeat, never the user's.
    xlibExtras().setDetectable (display, True, &supported);
    if (! supported)
        return;
    heldKeyFilter = { 1, display, wasDetectable == True };
    if (symbols->xNextEvent != &nextEventWithoutStaleRepeats)
    {
        frameworkNextEvent = symbols->xNextEvent;
        symbols->xNextEvent = &nextEventWithoutStaleRepeats;
    }
    installed = true;
}

HeldKeyRepeats::~HeldKeyRepeats()
{
    if (! installed || --heldKeyFilter.windows > 0)
        return;
    if (auto* symbols = juce::X11Symbols::getInstanceWithoutCreating())
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        if (symbols->xNextEvent == &nextEventWithoutStaleRepeats)
            symbols->xNextEvent = frameworkNextEvent;
        auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        if (! heldKeyFilter.wasDetectable && windowSystem != nullptr && windowSystem->getDisplay() == heldKeyFilter.display)
        {
            Bool supported = False;
            xlibExtras().setDetectable (heldKeyFilter.display, False, &supported);
        }
    }
    heldKeyFilter = {};
}

bool HeldKeyRepeats::active() noexcept
{
    return heldKeyFilter.windows > 0;
}
} // namespace glimmerkey::editor
