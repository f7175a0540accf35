// A menu opened beside a point of a window lies inside that window and clear of the point, its
// rows shortened when the whole menu is taller than the window, and the size worked out for it is
// the size the framework's menu window takes. The menus open for real on the display (skipped
// without one) over a small window of their own, at points near each corner and the middle.
#include <juce_gui_basics/juce_gui_basics.h>

#include "uikit/MenuPlacement.h"
#include "support/MessagePump.h"

// After every JUCE header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/StandaloneAppHarness.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <memory>

namespace menuplacementtest
{
namespace mbp = glimmerkey::uikit::menuPlacement;

/** A menu like the note menu: items with shortcuts, separators, a section header, a sub-menu. */
juce::PopupMenu longMenu (int items)
{
    juce::PopupMenu menu, inner;
    inner.addItem (900, "Inner");
    menu.addSectionHeader ("Notes");
    for (int i = 1; i <= items; ++i)
    {
        menu.addItem (i, "Item number " + juce::String (i) + (i % 3 == 0 ? "  (Ctrl+" + juce::String (i % 10) + ")" : juce::String()));
        if (i % 5 == 0)
            menu.addSeparator();
    }
    menu.addSubMenu ("More", inner);
    juce::PopupMenu::Item last ("Last");
    last.itemID = items + 1;
    last.shortcutKeyDescription = "Ctrl+L";
    menu.addItem (last);
    return menu;
}

/** The framework's menu window on the desktop now; null when none is open. */
juce::Component* openMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->isVisible() && c->getPeer() != nullptr
                                                && (c->getPeer()->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0)
            return c;
    return nullptr;
}

/** The test's own connection to the display, with the window-manager atoms JUCE names its
    windows' properties by made as a window manager makes them; none without a display. */
struct MenuTestDisplay
{
    MenuTestDisplay() : display (glimmerkey::test::appwindow::openTestDisplay())
    {
        if (display != nullptr)
            glimmerkey::test::appwindow::makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE" });
    }
    ~MenuTestDisplay()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
    Display* display = nullptr;
};

/** A top-level window standing for the plug-in's, with a component over it as the roll is. */
struct SmallWindow
{
    explicit SmallWindow (juce::Rectangle<int> area)
    {
        window.setBounds (area);
        roll.setBounds (window.getLocalBounds());
        window.addAndMakeVisible (roll);
        window.addToDesktop (0);
        window.setVisible (true);
    }
    ~SmallWindow() { window.removeFromDesktop(); }
    juce::Component window, roll;
};
} // namespace menuplacementtest

TEST (MenuPlacement, AMenuOpenedBesideAPointLiesInsideItsWindowClearOfThePointAtTheSizeWorkedOut)
{
    using namespace menuplacementtest;
    const MenuTestDisplay test;
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (test.display == nullptr || display == nullptr || display->userArea.getHeight() < 600)
        GTEST_SKIP() << "no display";
    auto& lf = juce::LookAndFeel::getDefaultLookAndFeel();
    struct Case
    {
        const char* name;
        int items;
        juce::Point<float> at; // within the window, as parts of its size
    };
    const Case cases[] = {
        { "a short menu near the top left", 6, { 0.1f, 0.1f } },
        { "a short menu near the bottom right", 6, { 0.9f, 0.9f } },
        { "a menu taller than the window, in the middle", 22, { 0.5f, 0.5f } },
        { "a menu taller than the window, near the foot", 22, { 0.3f, 0.95f } },
        { "a menu taller than the window, near the top right", 22, { 0.95f, 0.05f } },
    };
    const juce::Rectangle<int> area (display->userArea.getX() + 100, display->userArea.getY() + 80, 700, 420);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SmallWindow small (area);
        const auto menu = longMenu (c.items);
        const auto at = area.getRelativePoint (c.at.x, c.at.y);
        const auto options = mbp::besidePoint (menu, at, &small.roll, 2);
        auto shown = menu;
        shown.showMenuAsync (options, [] (int) {});
        juce::Component* menuWindow = nullptr;
        glimmerkey::test::runMessagesUntil ([&] { return (menuWindow = openMenuWindow()) != nullptr; });
        ASSERT_NE (menuWindow, nullptr) << "no menu opened";
        const auto bounds = menuWindow->getScreenBounds();
        const auto worked = mbp::menuSize (menu, lf, options.getStandardItemHeight());
        EXPECT_EQ (bounds.getWidth(), worked.x) << "the menu's window is not as wide as worked out";
        EXPECT_EQ (bounds.getHeight(), worked.y) << "the menu's window is not as tall as worked out";
        EXPECT_TRUE (area.contains (bounds)) << "the menu " << bounds.toString() << " lies outside the window " << area.toString();
        EXPECT_FALSE (bounds.contains (at)) << "the menu lies under the point";
        if (c.items > 20)
            EXPECT_GT (options.getStandardItemHeight(), 0) << "a menu taller than the window kept its rows";
        else
            EXPECT_EQ (options.getStandardItemHeight(), 0) << "a menu that fits had its rows shortened";
        juce::PopupMenu::dismissAllActiveMenus();
        glimmerkey::test::runMessagesUntil ([] { return openMenuWindow() == nullptr; });
    }
}
