#include <juce_graphics/juce_graphics.h>

#include "uikit/MenuPlacement.h"

#include "editor/frame/DesktopUser.h"

#include <X11/extensions/XTest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <thread>

namespace glimmerkey::test::appwindow
{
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

bool DesktopUser::waitForApp (std::chrono::milliseconds withoutSync)
{
    return inputSync.wait (display, withoutSync, [this] { return window() == 0; });
}

void DesktopUser::moveTo (juce::Point<int> p)
{
    movePointer (display, window(), p.x, p.y);
    pointer = p;
    waitForApp (std::chrono::milliseconds (60));
}

void DesktopUser::button (bool down)
{
    if (down)
    {
        presses.beforePress (1, pointer.x, pointer.y);
        waitUntilMenusTakeClicks();
    }
    pressButton (display, down);
    waitForApp (std::chrono::milliseconds (150));
}

void DesktopUser::click (juce::Point<int> p)
{
    moveTo (p);
    button (true);
    button (false);
    waitForApp (std::chrono::milliseconds (400));
}

void DesktopUser::clickIn (Window other, juce::Point<int> at)
{
    Window child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates (display, other, window(), at.x, at.y, &x, &y, &child);
    click ({ x, y });
}

void DesktopUser::typeFileName (Window chooser, const std::string& name)
{
    XWindowAttributes a {};
    if (chooser == 0 || XGetWindowAttributes (display, chooser, &a) == 0)
        return;
    clickIn (chooser, { a.width / 2, a.height - 63 });
    const auto field = [&] { return pixelsOf (display, chooser, 0, a.height - 70, a.width, 14); };
    const auto empty = field();
    typeText (name);
    // The name shows in the field before Return takes it (the chooser answers no input sync).
    eventually ([&] { return field() != empty; }, std::chrono::seconds (5));
    screenshot (display, chooser, "file-chooser-named");
    clickIn (chooser, { a.width - 55, a.height - 24 });
}

void DesktopUser::rightClick (juce::Point<int> p)
{
    moveTo (p);
    presses.beforePress (3, p.x, p.y);
    XTestFakeButtonEvent (display, 3, True, CurrentTime);
    XFlush (display);
    // On the clock, not on the app: a pop-up menu the press opens takes a release that comes a
    // quarter of a second after it opened as a choice of the item under the pointer.
    std::this_thread::sleep_for (std::chrono::milliseconds (150));
    XTestFakeButtonEvent (display, 3, False, CurrentTime);
    XFlush (display);
    waitForApp (std::chrono::milliseconds (400));
}

void DesktopUser::rightPressWhile (juce::Point<int> p, const std::function<void()>& whileHeld)
{
    moveTo (p);
    presses.beforePress (3, p.x, p.y);
    XTestFakeButtonEvent (display, 3, True, CurrentTime);
    XFlush (display);
    waitForApp (std::chrono::milliseconds (60));
    whileHeld();
    XTestFakeButtonEvent (display, 3, False, CurrentTime);
    XFlush (display);
    waitForApp (std::chrono::milliseconds (400));
}

void DesktopUser::drag (juce::Point<int> from, juce::Point<int> to, int steps)
{
    moveTo (from);
    button (true);
    for (int i = 1; i <= steps; ++i)
        moveTo (from + (to - from) * i / steps);
    button (false);
    waitForApp (std::chrono::milliseconds (400));
}

void DesktopUser::clickWith (KeySym modifier, juce::Point<int> p)
{
    dragWith (modifier, p, p, 0);
}

void DesktopUser::dragWith (KeySym modifier, juce::Point<int> from, juce::Point<int> to, int steps)
{
    moveTo (from);
    const auto code = XKeysymToKeycode (display, modifier);
    XTestFakeKeyEvent (display, code, True, CurrentTime);
    XFlush (display);
    waitForApp (std::chrono::milliseconds (150));
    button (true);
    for (int i = 1; i <= steps; ++i)
        moveTo (from + (to - from) * i / steps);
    button (false);
    XTestFakeKeyEvent (display, code, False, CurrentTime);
    XFlush (display);
    waitForApp (std::chrono::milliseconds (400));
}

void DesktopUser::wheelWith (KeySym modifier, juce::Point<int> p, int notches)
{
    moveTo (p);
    const auto code = XKeysymToKeycode (display, modifier);
    XTestFakeKeyEvent (display, code, True, CurrentTime);
    XFlush (display);
    waitForApp (std::chrono::milliseconds (150));
    wheel (p, notches);
    XTestFakeKeyEvent (display, code, False, CurrentTime);
    XFlush (display);
    waitForApp (std::chrono::milliseconds (400));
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
        waitForApp (std::chrono::milliseconds (60));
    }
    waitForApp (std::chrono::milliseconds (300));
}

void DesktopUser::tap (KeySym key)
{
    tapKey (display, key);
    waitForApp (std::chrono::milliseconds (300));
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
    waitForApp (std::chrono::milliseconds (400));
}

void DesktopUser::typeWith (KeySym modifier, KeySym secondModifier, KeySym key)
{
    const auto second = XKeysymToKeycode (display, secondModifier);
    XTestFakeKeyEvent (display, second, True, CurrentTime);
    typeWith (modifier, key);
    XTestFakeKeyEvent (display, second, False, CurrentTime);
    XFlush (display);
    waitForApp();
}

void DesktopUser::typeText (const std::string& text)
{
    // The keysyms of lower-case letters and digits are their ASCII codes.
    for (const char c : text)
        tapKey (display, (KeySym) (unsigned char) c);
    waitForApp (std::chrono::milliseconds (300));
}

std::set<Window> DesktopUser::popups()
{
    auto shown = popupWindows (display);
    const auto now = std::chrono::steady_clock::now();
    for (auto it = popupSeen.begin(); it != popupSeen.end();)
        it = shown.count (it->first) == 0 ? popupSeen.erase (it) : std::next (it);
    for (auto w : shown)
        popupSeen.emplace (w, now);
    return shown;
}

void DesktopUser::waitUntilMenusTakeClicks()
{
    // The framework's pop-up menus take no click until they have been open a quarter of a second
    // (a person's click is never that quick); a margin covers a busy machine.
    const auto open = std::chrono::milliseconds (350);
    popups();
    for (const auto& [w, seen] : popupSeen)
    {
        const auto since = std::chrono::steady_clock::now() - seen;
        if (since < open)
            std::this_thread::sleep_for (open - since);
    }
}

juce::Rectangle<int> DesktopUser::screenAreaOf (Window w)
{
    XWindowAttributes a {};
    Window child = 0;
    int x = 0, y = 0;
    if (w == 0 || XGetWindowAttributes (display, w, &a) == 0)
        return {};
    XTranslateCoordinates (display, w, DefaultRootWindow (display), 0, 0, &x, &y, &child);
    return { x, y, a.width, a.height };
}

Window DesktopUser::openedPopupOnceStill (const std::set<Window>& before)
{
    Window shown = 0;
    juce::Rectangle<int> last;
    eventually (
        [&] {
            for (auto w : popups())
                if (before.count (w) == 0)
                    shown = w;
            const auto now = screenAreaOf (shown);
            const bool still = shown != 0 && ! now.isEmpty() && now == last;
            last = now;
            std::this_thread::sleep_for (std::chrono::milliseconds (150));
            return still;
        },
        std::chrono::seconds (10));
    return shown;
}

std::optional<juce::Point<int>> DesktopUser::besideMenu (Window menu)
{
    // A menu opened under the pointer (one that opens upwards, or fills the screen's height)
    // would have the item there lit.
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (menu == 0 || XGetGeometry (display, menu, &root, &x, &y, &width, &height, &border, &depth) == 0
        || XTranslateCoordinates (display, menu, window(), 0, 0, &x, &y, &child) == 0)
        return std::nullopt;
    const juce::Rectangle<int> area (x, y, (int) width, (int) height);
    if (! area.expanded (4).contains (pointer))
        return std::nullopt;
    const int margin = 24;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates (display, menu, root, 0, 0, &rootX, &rootY, &child);
    const int screenWidth = DisplayWidth (display, DefaultScreen (display));
    if (rootX - margin >= 0)
        return juce::Point<int> (area.getX() - margin, pointer.y);
    if (rootX + (int) width + margin < screenWidth)
        return juce::Point<int> (area.getRight() + margin, pointer.y);
    return juce::Point<int> (pointer.x, area.getY() - margin);
}

bool DesktopUser::chooseFromMenu (const std::set<Window>& before, int downs, std::string& why, std::optional<juce::Point<int>> awayFromMenu)
{
    Window menu = 0;
    const auto menuShown = [&] {
        for (auto w : popups())
            if (before.count (w) == 0)
            {
                menu = w;
                return true;
            }
        return false;
    };
    if (! eventually (menuShown, std::chrono::seconds (10)))
    {
        why = "no menu opened";
        return false;
    }
    // The pointer leaves the menu first: the item under it would be lit, and the Down keys count
    // from none. The menu follows the pointer on a timer of its own, which the input sync does
    // not wait for: these steps keep a hand's pace.
    waitForApp();
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    if (! awayFromMenu)
        awayFromMenu = besideMenu (menu);
    if (awayFromMenu)
        moveTo (*awayFromMenu);
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    for (int i = 0; i < downs; ++i)
    {
        tapKey (display, XK_Down);
        waitForApp();
        std::this_thread::sleep_for (std::chrono::milliseconds (40));
    }
    tap (XK_Return);
    if (! eventually ([&] { return ! menuShown(); }, std::chrono::seconds (10)))
    {
        why = "the menu stayed open";
        return false;
    }
    return true;
}

bool DesktopUser::clickMenuItem (const std::set<Window>& before, const juce::PopupMenu& menu, int index, juce::LookAndFeel& lf,
                                 std::string& why, const char* shotName)
{
    Window shown = 0;
    const auto opened = [&] {
        for (auto w : popups())
            if (before.count (w) == 0)
                shown = w;
        return shown != 0;
    };
    if (! eventually (opened, std::chrono::seconds (10)))
    {
        why = "no menu opened";
        return false;
    }
    // The menu's window may still be placed and sized as it maps: read it once it holds still.
    XWindowAttributes a {};
    const auto placed = [&] {
        XWindowAttributes now {};
        if (XGetWindowAttributes (display, shown, &now) == 0)
            return false;
        const bool still = now.width == a.width && now.height == a.height && now.x == a.x && now.y == a.y;
        a = now;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        return still && a.width > 0;
    };
    waitForApp();
    if (! eventually (placed, std::chrono::seconds (10)))
    {
        why = "the menu never held still";
        return false;
    }
    const int border = lf.getPopupMenuBorderSize();
    // A menu taller than the window it opened over has shorter rows: the row height that makes
    // the menu's window as tall as it is.
    int rowHeight = -1;
    if (const int natural = glimmerkey::uikit::menuPlacement::menuSize (menu, lf).y; a.height < natural)
        for (int h = natural; h > 0 && rowHeight < 0; --h)
            if (glimmerkey::uikit::menuPlacement::menuSize (menu, lf, h).y == a.height)
                rowHeight = h;
    int height = 2 * border, itemTop = -1, itemHeight = 0, count = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();
        int w = 0, h = 0;
        lf.getIdealPopupMenuItemSize (item.text, item.isSeparator, rowHeight, w, h);
        // As `choosable` (AppWindowUser.h) counts them.
        const bool canChoose = item.isEnabled
                               && (item.subMenu != nullptr ? item.subMenu->getNumItems() > 0
                                                           : item.itemID != 0 && ! item.isSectionHeader && item.customComponent == nullptr);
        if (! item.isSeparator && canChoose && count++ == index)
        {
            itemTop = height - border;
            itemHeight = h;
        }
        height += h;
    }
    if (itemTop < 0)
    {
        why = "the menu has no item " + std::to_string (index);
        return false;
    }
    const double scale = (double) a.height / (double) height;
    Window child = 0;
    int x = 0, y = 0, ax = 0, ay = 0;
    XTranslateCoordinates (display, shown, DefaultRootWindow (display), 0, 0, &x, &y, &child);
    XTranslateCoordinates (display, window(), DefaultRootWindow (display), 0, 0, &ax, &ay, &child);
    // `itemTop` already counts the border above the first item.
    const juce::Rectangle<int> item (x - ax, y - ay + (int) std::lround ((border + itemTop) * scale), a.width,
                                     juce::jmax (1, (int) std::lround (itemHeight * scale)));
    // A person clicks the item they see: a menu mapped but not painted yet is one black block.
    const auto painted = [&] {
        for (const auto p : pixelsOf (display, shown, 0, item.getY() - (y - ay), item.getWidth(), item.getHeight()))
            if (p != 0)
                return true;
        return false;
    };
    if (! eventually (painted, std::chrono::seconds (10)))
    {
        why = "the menu never painted its items";
        return false;
    }
    screenshot (display, shown, shotName);
    click ({ item.getX() + item.getWidth() / 3, item.getCentreY() });
    if (! eventually ([&] { return popups().size() <= before.size(); }, std::chrono::seconds (10)))
    {
        why = "the menu stayed open after the click";
        return false;
    }
    return true;
}

std::vector<unsigned long> DesktopUser::pixels (juce::Rectangle<int> area)
{
    return pixelsOf (display, window(), area.getX(), area.getY(), area.getWidth(), area.getHeight());
}

int DesktopUser::meanBrightness (juce::Point<int> centre)
{
    const auto patch = pixels ({ centre.x - 10, centre.y - 10, 20, 20 });
    if (patch.empty())
        return -1;
    long sum = 0;
    for (auto p : patch)
        sum += (long) (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3;
    return (int) (sum / (long) patch.size());
}

bool DesktopUser::waitForKeyboardFocus()
{
    return eventually ([this] { return holdsKeyboardFocus (window()); }, std::chrono::seconds (10));
}

bool DesktopUser::holdsKeyboardFocus (Window target)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus (display, &focus, &revert);
    // From the focused window up to the root: the framework focuses a window inside its own.
    for (int depth = 0; target != 0 && focus > PointerRoot && depth < 32; ++depth)
    {
        if (focus == target)
            return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, focus, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree (children);
        if (parent == root)
            return false;
        focus = parent;
    }
    return false;
}

std::uint64_t DesktopUser::digest (juce::Rectangle<int> area)
{
    return pictureDigest (display, window(), area.getX(), area.getY(), area.getWidth(), area.getHeight());
}

bool DesktopUser::waitUntilStill (juce::Rectangle<int> area, std::chrono::milliseconds hold)
{
    // Pictures compared by their digests: a poll over the whole window would otherwise copy
    // every pixel into a new list twenty times a second.
    auto last = digest (area);
    auto since = std::chrono::steady_clock::now();
    return eventually (
        [&] {
            const auto now = digest (area);
            if (now != last)
                since = std::chrono::steady_clock::now();
            last = now;
            return std::chrono::steady_clock::now() - since >= hold;
        },
        std::chrono::seconds (20));
}

bool DesktopUser::waitForChange (juce::Rectangle<int> area, const std::vector<unsigned long>& before)
{
    // Still for 400 ms: a panel sliding open on a busy machine may skip a frame or two. A text
    // field's caret blinks between two pictures: a look that brings back the one before the last
    // is no change.
    // Compared by their digests (0: no picture), as waitUntilStill compares them.
    const auto first = digestOf (before);
    auto last = first, beforeLast = first;
    auto lastChange = std::chrono::steady_clock::now();
    return eventually (
        [&] {
            const auto now = digest (area);
            const auto time = std::chrono::steady_clock::now();
            if (now != last && now != beforeLast)
                lastChange = time;
            if (now != last)
            {
                beforeLast = last;
                last = now;
            }
            return last != 0 && last != first && time - lastChange >= std::chrono::milliseconds (400);
        },
        std::chrono::seconds (20));
}
} // namespace glimmerkey::test::appwindow
