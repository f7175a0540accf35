// The plug-in's window at its smallest at 200 % (1200 x 800) inside a VST3 host (the test host)
// under a (virtual) X display: the header's FILE menu, which at that scale is taller than the
// window, opens below its button inside the window with its rows shortened. Skipped without a
// display or XTEST; GK_SCREENSHOTS=<folder> writes the window's and the menu's pictures there.
#include <gtest/gtest.h>

#include "editor/layout/HeaderLayout.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/Vst3HostState.h"

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/HostWindowUser.h"

#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>

using namespace glimmerkey::test::appwindow;

namespace
{
class HostedFileMenuFitWindow : public HostWindowUser
{
protected:
    void SetUp() override
    {
        // The smallest the window gets at 200 %.
        windowWidth = 1200;
        windowHeight = 800;
        // The settings keep the help card shut: the window opens with nothing over it.
        helpCardOpens = false;
        HostWindowUser::SetUp();
    }
};
} // namespace

TEST_F (HostedFileMenuFitWindow, TheFileMenuLiesInsideTheWindowAtTwiceTheScale)
{
    // A known user who set the plug-in's scale to 200 %, and a sketch the host restores.
    const auto settings = home.get().getChildFile (".config").getChildFile ("Glimmerkey").getChildFile ("settings.json");
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    ASSERT_TRUE (settings.replaceWithText (R"({"uiScalePlugin": 200, "showQuickStartOnOpen": false, "showWhatsNewOnStartup": false})"));
    juce::MemoryBlock fresh;
    {
        GlimmerkeyAudioProcessor sketch;
        sketch.getStateInformation (fresh);
    }
    const auto restored = home.get().getChildFile ("fresh-state.bin");
    const auto hostState = glimmerkey::test::asVst3HostState (fresh);
    ASSERT_TRUE (restored.replaceWithData (hostState.getData(), hostState.getSize()));
    std::string why;
    ASSERT_TRUE (startHost (why, { "--restore", restored.getFullPathName().toStdString() })) << why;

    // The window as the host shows it, and the same window headlessly, which tells where the FILE
    // button lies.
    const auto windowArea = screenAreaOf (window());
    ASSERT_FALSE (windowArea.isEmpty());
    HeadlessTwin twin (200, windowArea.getWidth(), windowArea.getHeight(), false);
    juce::PopupMenu fileMenu;
    twin.bench.parts().menus.presentMenu = [&fileMenu] (const juce::PopupMenu& menu, juce::Component&, std::function<void (int)>) {
        fileMenu = menu;
    };
    const auto file = twin.bench.layout().header.file;
    ASSERT_FALSE (file.isEmpty()) << "no FILE button in the header";
    twin.click (file.getCentre());
    ASSERT_GT (fileMenu.getNumItems(), 0) << "the FILE button opened no menu";
    screenshot (display, window(), "hosted-file-menu-fit-window");

    const auto before = popups();
    click (file.getCentre());
    const auto menu = openedPopupOnceStill (before);
    ASSERT_NE (menu, 0u) << "no FILE menu opened";
    screenshot (display, menu, "hosted-file-menu-fit-menu");
    const auto menuArea = screenAreaOf (menu);
    EXPECT_TRUE (windowArea.contains (menuArea)) << "the menu " << menuArea.toString() << " lies outside the window " << windowArea.toString();
    EXPECT_GE (menuArea.getY(), windowArea.getY() + file.getBottom() - 2) << "the menu left its place below the FILE button";
    tap (XK_Escape);
    ASSERT_TRUE (eventually ([&] { return popups().size() <= before.size(); }, std::chrono::seconds (10))) << "Escape left the menu open";
    ASSERT_TRUE (closeHost (why)) << why;
}
