// The app's end of the window tests' input sync (see the header). It keeps a connection to the X
// server apart from the framework's: the framework gives no hook for properties it does not know,
// and the order of the exchange is kept by the X server (the test's XSync), not by the connection.
#include "InputSync.h"

#include "platform/LaterLoopRound.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <cstring>

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xatom.h>
 #include <X11/Xlib.h>
#endif

namespace glimmerkey::entry
{
namespace
{
#if JUCE_LINUX || JUCE_BSD
class X11InputSync final : public InputSync
{
public:
    explicit X11InputSync (::Display* d) : display (d)
    {
        root = DefaultRootWindow (display);
        ask = XInternAtom (display, inputSyncAskAtom, False);
        done = XInternAtom (display, inputSyncDoneAtom, False);
        XSelectInput (display, root, PropertyChangeMask);
        XFlush (display);
        juce::LinuxEventLoop::registerFdCallback (ConnectionNumber (display), [this] (int) { readEvents(); });
    }

    ~X11InputSync() override
    {
        juce::LinuxEventLoop::unregisterFdCallback (ConnectionNumber (display));
        *alive = false;
        XCloseDisplay (display);
    }

private:
    void readEvents()
    {
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == ask && event.xproperty.state == PropertyNewValue)
                answerAfterTwoRounds (askedNumber());
        }
    }

    long askedNumber()
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        long number = 0;
        if (XGetWindowProperty (display, root, ask, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success
            && data != nullptr)
        {
            if (type == XA_CARDINAL && format == 32 && count == 1)
                std::memcpy (&number, data, sizeof (number)); // Xlib hands 32-bit items as longs
            XFree (data);
        }
        return number;
    }

    void answerAfterTwoRounds (long number)
    {
        platform::runInALaterLoopRound ([this, number, alive = alive] {
            if (*alive)
                platform::runInALaterLoopRound ([this, number, alive] {
                    if (*alive)
                        answer (number);
                });
        });
    }

    void answer (long number)
    {
        XChangeProperty (display, root, done, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*> (&number), 1);
        XFlush (display);
        // Xlib's flush also reads what the server has sent by then into its queue. The test, seeing
        // this answer, may already have asked again: that ask is read off the socket here, so the
        // event loop, which watches the socket, would never call readEvents for it and the test
        // would wait out its whole limit (and every wait after it could go the same way).
        readEvents();
    }

    ::Display* display;
    ::Window root = 0;
    Atom ask = 0, done = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
#endif
} // namespace

std::unique_ptr<InputSync> openInputSyncWhenAsked()
{
    const char* asked = std::getenv (inputSyncVariable);
    if (asked == nullptr || std::strcmp (asked, "1") != 0)
        return nullptr;
   #if JUCE_LINUX || JUCE_BSD
    if (auto* display = XOpenDisplay (nullptr))
        return std::make_unique<X11InputSync> (display);
   #endif
    return nullptr;
}
} // namespace glimmerkey::entry
