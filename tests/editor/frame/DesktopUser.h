// A person at an X desktop, for the tests that work a real window of another process: the
// display with XTEST (the test skips without either), and the person's mouse presses, drags,
// wheel, keys, menu choices and looks at the window's pixels. A fixture names the window they
// go to (the stand-alone app's, the test host's). Include it after every JUCE and roll header:
// the harness brings in Xlib, whose macros break headers that follow.
#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/frame/StandaloneAppHarness.h"

#include "editor/frame/XlibNames.h"
#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <functional>
#include <string>
#include <vector>

namespace glimmerkey::test::appwindow
{
/** The display under a test and a person's input to the window the fixture names. */
class DesktopUser : public ::testing::Test
{
protected:
    /** Opens the display (skipping the test without one or without XTEST) and makes the atoms a
        window manager would. */
    void SetUp() override;
    void TearDown() override;

    /** The window the input goes to and the pixels come from; 0 while there is none. Looked up
        again for every step: a window can be replaced by a new X window (full screen does). */
    virtual Window window() = 0;

    /** Waits until the app has handled every input given so far and what that input posted (the
        app's input sync, which the fixtures open in the app and the host they start); where the
        app answers no sync, waits `withoutSync` instead. False when an app that answered before
        gave no answer in time (it is stuck, or gone). Call it after input given directly (say
        tapKey) before looking at what the input did. */
    bool waitForApp (std::chrono::milliseconds withoutSync = std::chrono::milliseconds (300));

    void moveTo (juce::Point<int> p);
    void button (bool down);
    void click (juce::Point<int> p);
    /** A click at `at` in another window of the app's (a file chooser), in that window's own
        coordinates. */
    void clickIn (Window other, juce::Point<int> at);
    /** Types `name` into the file name field of the framework's own file chooser in window
        `chooser`, which it clicks first (the field sits across the chooser, just above its
        buttons), and clicks its Save button (at the chooser's bottom right corner). */
    void typeFileName (Window chooser, const std::string& name);
    /** Right button, as a press and release where the pointer is moved first. */
    void rightClick (juce::Point<int> p);
    /** The right button pressed at `p`, `whileHeld` run once the app has taken the press (a
        picture of what the press shows at once), then released. */
    void rightPressWhile (juce::Point<int> p, const std::function<void()>& whileHeld);
    /** A drag in small steps. */
    void drag (juce::Point<int> from, juce::Point<int> to, int steps);
    /** A click, or a drag, with a modifier key (say XK_Alt_L) held from before the press to
        after the release. */
    void clickWith (KeySym modifier, juce::Point<int> p);
    void dragWith (KeySym modifier, juce::Point<int> from, juce::Point<int> to, int steps);
    /** Notches of the mouse wheel where the pointer is moved first: down when positive. */
    void wheel (juce::Point<int> p, int notches);
    /** Wheel notches with a modifier key (say XK_Shift_L) held from before the first to after the
        last. */
    void wheelWith (KeySym modifier, juce::Point<int> p, int notches);
    void tap (KeySym key);
    /** A key with a modifier held (0: none). */
    void typeWith (KeySym modifier, KeySym key);
    /** A key with two modifiers held (Ctrl+Shift+B). */
    void typeWith (KeySym modifier, KeySym secondModifier, KeySym key);
    /** Lower-case letters and digits, one key each. */
    void typeText (const std::string& text);

    /** The override-redirect windows (pop-up menus) on the screen now. */
    std::set<Window> popups();
    /** The screen area of an X window (empty when it is gone). */
    juce::Rectangle<int> screenAreaOf (Window w);
    /** The pop-up that opened since `before`, once it holds still (0 when none did in 10 s). */
    Window openedPopupOnceStill (const std::set<Window>& before);
    /** After an input that opens a pop-up menu: waits for a new one, moves the pointer off it to
        `awayFromMenu` (in the window) when given, or beside the menu when it opened under the
        pointer, presses Down `downs` times and Return, and waits
        for it to go. False, with what happened in `why`, when it did not. */
    bool chooseFromMenu (const std::set<Window>& before, int downs, std::string& why, std::optional<juce::Point<int>> awayFromMenu = {});
    /** After an input that opens a pop-up menu whose content is `menu`: clicks, with the mouse as
        people pick items, the item `index` (counting the items that can be chosen: enabled, with
        an id or a sub-menu) once the menu holds still and has painted, and waits for it to go.
        Where the item lies comes from the sizes `lookAndFeel` gives the items, scaled as the
        menu's window is. False, with what happened in `why`, when it did not. `shotName` names
        the picture of the menu (GK_SCREENSHOTS). */
    bool clickMenuItem (const std::set<Window>& before, const juce::PopupMenu& menu, int index, juce::LookAndFeel& lookAndFeel,
                        std::string& why, const char* shotName = "menu-before-click");
    /** Waits until the window's pixels in `area` differ from `before` and then hold still between
        two looks (an animation has ended); false when they never changed. */
    bool waitForChange (juce::Rectangle<int> area, const std::vector<unsigned long>& before);
    /** Waits (up to 10 s) until the keyboard focus is in the window (on it or a window inside
        it), as after a window of its own (a file chooser) closed: keys typed before go elsewhere.
        False when it never came. */
    bool waitForKeyboardFocus();
    /** Whether the keyboard focus is on `target` or a window inside it. */
    bool holdsKeyboardFocus (Window target);
    /** Waits (up to 20 s) until the window's pixels in `area` have held still for `hold`: an
        animation, a hover look or a fading notice has finished; false when they never did. */
    bool waitUntilStill (juce::Rectangle<int> area, std::chrono::milliseconds hold = std::chrono::milliseconds (600));
    std::vector<unsigned long> pixels (juce::Rectangle<int> area);
    /** The digest of the pixels of `area` (pictureDigest): equal for equal pictures, 0 for none. */
    std::uint64_t digest (juce::Rectangle<int> area);
    /** The mean brightness (0..255) of the 20 x 20 patch around `centre`; -1 when it cannot be read. */
    int meanBrightness (juce::Point<int> centre);

    Display* display = nullptr;
    XErrorHandler previousHandler = nullptr;

private:
    /** Before a press: waits until every pop-up menu on the screen has been open long enough to
        take a click on an item. */
    void waitUntilMenusTakeClicks();

    InputSyncWaiter inputSync;
    /** When each pop-up on the screen was first seen. */
    std::map<Window, std::chrono::steady_clock::time_point> popupSeen;
    /** A point of the screen beside the menu `menu`, in the window, when the pointer is on it. */
    std::optional<juce::Point<int>> besideMenu (Window menu);
    PressPacer presses;
    /** Where the pointer was last moved, in the window. */
    juce::Point<int> pointer;
};
} // namespace glimmerkey::test::appwindow
