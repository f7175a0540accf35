// What the tests that open the framework's pop-up menus for real on the (virtual) display share:
// the display, made ready as a window manager makes it, and the menu window open on it. Include it
// after every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/frame/StandaloneAppHarness.h"

#include "editor/frame/XlibNames.h"

#include <vector>

namespace glimmerkey::test::menuwindows
{
/** Every menu window on the desktop now, a menu before the sub-menus opened from it. */
inline std::vector<juce::Component*> openMenuWindows()
{
    std::vector<juce::Component*> windows;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->isVisible() && c->getPeer() != nullptr
                                                && (c->getPeer()->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0)
            windows.push_back (c);
    return windows;
}

/** The framework's menu window on the desktop now (the first, a root menu before its sub-menus);
    null when none is open. */
inline juce::Component* openMenuWindow()
{
    const auto windows = openMenuWindows();
    return windows.empty() ? nullptr : windows.front();
}

/** The test's own connection to the display, with the window-manager atoms JUCE names its
    windows' properties by made as a window manager makes them; none without a display. */
struct MenuTestDisplay
{
    MenuTestDisplay() : display (appwindow::openTestDisplay())
    {
        if (display != nullptr)
            appwindow::makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE" });
    }
    ~MenuTestDisplay()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
    MenuTestDisplay (const MenuTestDisplay&) = delete;
    MenuTestDisplay& operator= (const MenuTestDisplay&) = delete;
    Display* display = nullptr;
};
} // namespace glimmerkey::test::menuwindows
