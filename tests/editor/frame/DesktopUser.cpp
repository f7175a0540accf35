#include <juce_graphics/juce_graphics.h>

#include "editor/frame/DesktopUser.h"

#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace glimmerkey::test::appwindow
{
namespace
{
void pause (int ms)
{
    std::this_thread::sleep_for (std::chrono::milliseconds (ms));
}
} // namespace

void DesktopUser::SetUp()
{
    display = openTestDisplay();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";
    if (! hasXTest (display))
        GTEST_SKIP() << "the X server has no XTEST extension";
    previousHandler = XSetErrorHandler (&quietXErrors);
    // Made here, as a window manager would: with them JUCE gives its windows and pop-up menus
    // their properties on a bare X server.
    makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE" });
}

void DesktopUser::TearDown()
{
    if (display != nullptr)
    {
        XSetErrorHandler (previousHandler);
        XCloseDisplay (display);
        display = nullptr;
    }
}

void DesktopUser::moveTo (juce::Point<int> p)
{
    movePointer (display, window(), p.x, p.y);
    pause (60);
}

void DesktopUser::button (bool down)
{
    pressButton (display, down);
    pause (150);
}

void DesktopUser::click (juce::Point<int> p)
{
    moveTo (p);
    button (true);
    button (false);
    pause (400);
}

void DesktopUser::rightClick (juce::Point<int> p)
{
    moveTo (p);
    XTestFakeButtonEvent (display, 3, True, CurrentTime);
    XFlush (display);
    pause (150);
    XTestFakeButtonEvent (display, 3, False, CurrentTime);
    XFlush (display);
    pause (400);
}

void DesktopUser::drag (juce::Point<int> from, juce::Point<int> to, int steps)
{
    moveTo (from);
    button (true);
    for (int i = 1; i <= steps; ++i)
        moveTo (from + (to - from) * i / steps);
    button (false);
    pause (400);
}

void DesktopUser::wheel (juce::Point<int> p, int notches)
{
    moveTo (p);
    // X11 gives the wheel as presses of buttons 4 (up) and 5 (down).
    const unsigned int wheelButton = notches > 0 ? 5 : 4;
    for (int i = 0; i < std::abs (notches); ++i)
    {
        XTestFakeButtonEvent (display, wheelButton, True, CurrentTime);
        XTestFakeButtonEvent (display, wheelButton, False, CurrentTime);
        XFlush (display);
        pause (60);
    }
    pause (300);
}

void DesktopUser::tap (KeySym key)
{
    tapKey (display, key);
    pause (300);
}

void DesktopUser::typeWith (KeySym modifier, KeySym key)
{
    if (modifier != 0)
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, modifier), True, CurrentTime);
    XTestFakeKeyEvent (display, XKeysymToKeycode (display, key), True, CurrentTime);
    XTestFakeKeyEvent (display, XKeysymToKeycode (display, key), False, CurrentTime);
    if (modifier != 0)
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, modifier), False, CurrentTime);
    XFlush (display);
    pause (400);
}

void DesktopUser::typeText (const std::string& text)
{
    // The keysyms of lower-case letters and digits are their ASCII codes.
    for (const char c : text)
        tapKey (display, (KeySym) (unsigned char) c);
    pause (300);
}

std::set<Window> DesktopUser::popups()
{
    return popupWindows (display);
}

bool DesktopUser::chooseFromMenu (const std::set<Window>& before, int downs, std::string& why, std::optional<juce::Point<int>> awayFromMenu)
{
    const auto menuShown = [&] {
        for (auto w : popups())
            if (before.count (w) == 0)
                return true;
        return false;
    };
    if (! eventually (menuShown, std::chrono::seconds (10)))
    {
        why = "no menu opened";
        return false;
    }
    // A busy machine paints the menu late: its items take keys once it is on the screen. The
    // pointer leaves it first: the item under it would be lit, and the Down keys count from none.
    pause (300);
    if (awayFromMenu)
        moveTo (*awayFromMenu);
    pause (300);
    // The menu takes its keys in the order they come: no need to wait between them.
    for (int i = 0; i < downs; ++i)
    {
        tapKey (display, XK_Down);
        pause (40);
    }
    tap (XK_Return);
    if (! eventually ([&] { return ! menuShown(); }, std::chrono::seconds (10)))
    {
        why = "the menu stayed open";
        return false;
    }
    return true;
}

std::vector<unsigned long> DesktopUser::pixels (juce::Rectangle<int> area)
{
    return pixelsOf (display, window(), area.getX(), area.getY(), area.getWidth(), area.getHeight());
}

bool DesktopUser::waitForChange (juce::Rectangle<int> area, const std::vector<unsigned long>& before)
{
    // Still for 400 ms: a panel sliding open on a busy machine may skip a frame or two.
    auto last = before;
    auto lastChange = std::chrono::steady_clock::now();
    return eventually (
        [&] {
            auto now = pixels (area);
            const auto time = std::chrono::steady_clock::now();
            if (now != last)
                lastChange = time;
            last = std::move (now);
            return ! last.empty() && last != before && time - lastChange >= std::chrono::milliseconds (400);
        },
        std::chrono::seconds (20));
}
} // namespace glimmerkey::test::appwindow
