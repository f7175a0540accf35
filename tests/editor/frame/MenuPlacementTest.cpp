// A menu opened beside a point of a window lies inside that window and clear of the point, its
// rows shortened when the whole menu is taller than the window, and the size worked out for it is
// the size the framework's menu window takes. The menus open for real on the display (skipped
// without one) over a small window of their own, at points near each corner and the middle.
#include <juce_gui_basics/juce_gui_basics.h>

#include "prefs/Preferences.h"
#include "uikit/MenuPlacement.h"
#include "support/MessagePump.h"

// After every JUCE header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/MenuTestDisplay.h"

#include <gtest/gtest.h>


#include <memory>

namespace menuplacementtest
{
namespace mbp = glimmerkey::uikit::menuPlacement;
using glimmerkey::test::menuwindows::MenuTestDisplay;
using glimmerkey::test::menuwindows::openMenuWindow;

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

/** The cases' pixels are the stand-alone window's at 100 %: an earlier test of the program may
    have left the process's preferences at another scale, or as a plug-in's (whose scale is the
    fitted one), which the menu's window would follow. */
struct HeldScale
{
    HeldScale()
    {
        auto& p = glimmerkey::prefs::Preferences::instance();
        p.runningAsPlugin = false;
        p.uiScale = 100;
    }
    ~HeldScale()
    {
        auto& p = glimmerkey::prefs::Preferences::instance();
        p.runningAsPlugin = plugin;
        p.uiScale = scale;
    }
    bool plugin = glimmerkey::prefs::Preferences::instance().runningAsPlugin;
    int scale = glimmerkey::prefs::Preferences::instance().uiScale;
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
    const HeldScale heldScale;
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

TEST (MenuPlacement, AMenuAimedAtAButtonKeepsToTheButtonsSideInsideItsWindow)
{
    using namespace menuplacementtest;
    const HeldScale heldScale;
    const MenuTestDisplay test;
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (test.display == nullptr || display == nullptr || display->userArea.getHeight() < 600)
        GTEST_SKIP() << "no display";
    auto& lf = juce::LookAndFeel::getDefaultLookAndFeel();
    struct Case
    {
        const char* name;
        int items;
        juce::Rectangle<int> button; // within the window
        bool below;                  // the menu opens below the button (else above it)
        bool shortened;
    };
    const Case cases[] = {
        { "a short menu below a button at the top", 6, { 40, 10, 80, 24 }, true, false },
        { "a short menu above a button at the foot", 6, { 600, 380, 80, 24 }, false, false },
        { "a long menu below a button at the top, its rows shortened to the room below", 22, { 40, 10, 80, 24 }, true, true },
        { "a long menu above a button at the foot, its rows shortened to the room above", 22, { 300, 390, 80, 24 }, false, true },
        { "a short menu below a button at the right edge, inside the window", 6, { 660, 10, 40, 24 }, true, false },
    };
    const juce::Rectangle<int> area (display->userArea.getX() + 100, display->userArea.getY() + 80, 700, 420);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SmallWindow small (area);
        juce::Component button;
        small.roll.addAndMakeVisible (button);
        button.setBounds (c.button);
        const auto menu = longMenu (c.items);
        const auto options = mbp::besideComponent (menu, button);
        auto shown = menu;
        shown.showMenuAsync (options, [] (int) {});
        juce::Component* menuWindow = nullptr;
        glimmerkey::test::runMessagesUntil ([&] { return (menuWindow = openMenuWindow()) != nullptr; });
        ASSERT_NE (menuWindow, nullptr) << "no menu opened";
        const auto bounds = menuWindow->getScreenBounds();
        const auto onScreen = button.getScreenBounds();
        EXPECT_EQ (bounds.getHeight(), mbp::menuSize (menu, lf, options.getStandardItemHeight()).y) << "the menu is not as tall as worked out";
        EXPECT_TRUE (area.contains (bounds)) << "the menu " << bounds.toString() << " lies outside the window " << area.toString();
        EXPECT_FALSE (bounds.intersects (onScreen)) << "the menu covers its button";
        if (c.below)
            EXPECT_EQ (bounds.getY(), onScreen.getBottom()) << "the menu is not right below its button";
        else
            EXPECT_EQ (bounds.getBottom(), onScreen.getY()) << "the menu is not right above its button";
        EXPECT_EQ (options.getStandardItemHeight() > 0, c.shortened) << "the menu's rows were shortened: " << options.getStandardItemHeight();
        if (c.shortened)
            EXPECT_GE (options.getStandardItemHeight(), mbp::leastItemHeight) << "rows shorter than can be read";
        juce::PopupMenu::dismissAllActiveMenus();
        glimmerkey::test::runMessagesUntil ([] { return openMenuWindow() == nullptr; });
    }
}
