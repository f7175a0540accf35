// Switching the colour theme in the real stand-alone app under a (virtual) X display, with a mouse
// and keys driven from outside as a user's desktop would: the settings menu's "Change Design"
// opens the Design panel over the roll, a click on the "Paper" tile turns the roll's dark grid
// light, and Escape closes the panel. Skipped without a display or the XTEST extension. With
// GK_SCREENSHOTS set to a folder, the window's pictures along the way are written there.
// The roll's headers name juce::KeyPress, which Xlib's macros (included by the harness) break.
#include "pianoroll/design/DesignActions.h"
#include "pianoroll/design/DesignPanel.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "editor/frame/StandaloneAppHarness.h"
#include "prefs/ThemeStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace designwindow
{
/** Where the user clicks and looks, found by opening the same editor headlessly over a fresh
    processor (the real app starts from the same state): the settings button, the "Paper" tile of
    the open Design panel, and a patch of grid clear of the panel. */
struct Spots
{
    juce::Point<int> settings, paperTile, gridPatch, cardPatch;
};

/** The mean brightness (0..255) of a patch of the window; -1 when it cannot be read. */
int meanBrightness (Display* display, Window window, juce::Point<int> centre)
{
    const auto pixels = glimmerkey::test::appwindow::pixelsOf (display, window, centre.x - 10, centre.y - 10, 20, 20);
    if (pixels.empty())
        return -1;
    long sum = 0;
    for (auto p : pixels)
        sum += (long) (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3;
    return (int) (sum / (long) pixels.size());
}
} // namespace designwindow

TEST (DesignPanelWindow, ChangeDesignOpensThePanelAndAThemeTileRecoloursTheRoll)
{
    using namespace designwindow;
    using namespace glimmerkey::test::appwindow;
    Display* display = openTestDisplay();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";
    const std::unique_ptr<Display, int (*) (Display*)> closeDisplay (display, XCloseDisplay);
    if (! hasXTest (display))
        GTEST_SKIP() << "the X server has no XTEST extension";
    const auto previousHandler = XSetErrorHandler (&quietXErrors);
    // The settings menu opens as a pop-up window: made here, as a window manager would, these atoms
    // let JUCE give it its properties on a bare X server.
    makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE" });

    constexpr int width = 1000, height = 700;
    const int scalePercent = appScalePercent (display);
    const auto spots = [scalePercent] {
        glimmerkey::test::EditorBench::Options options;
        options.width = width;
        options.height = height;
        options.uiScalePercent = scalePercent;
        options.standalone = true;
        glimmerkey::test::EditorBench bench (options);
        bench.tick (3);
        auto& views = bench.views();
        auto& button = views.settingsButton;
        Spots s;
        s.settings = bench.editor().getLocalArea (&button, button.getLocalBounds()).getCentre();
        auto& roll = views.roll;
        glimmerkey::pianoroll::designactions::open (roll.context());
        const auto l = glimmerkey::pianoroll::designpanel::build (glimmerkey::pianoroll::designpanel::inputsOf (roll.context()));
        const auto& themes = glimmerkey::prefs::ThemeStore::instance().themes();
        for (size_t i = 0; i < themes.size(); ++i)
            if (themes[i].name == "Paper")
                s.paperTile = bench.editor().getLocalPoint (&roll, l.themeTiles[i].getCentre()).roundToInt();
        const auto grid = roll.surface().geometry().noteGridArea();
        s.gridPatch = bench.editor().getLocalPoint (&roll, juce::Point<float> ((grid.getX() + l.card.getX()) * 0.5f, grid.getCentreY()))
                          .roundToInt();
        s.cardPatch = bench.editor().getLocalPoint (&roll, l.card.getCentre()).roundToInt();
        glimmerkey::pianoroll::designactions::close (roll.context(), true);
        return s;
    }();
    ASSERT_NE (spots.paperTile, juce::Point<int>()) << "no Paper tile in the panel";

    glimmerkey::test::TempFolder home;
    AppProcess app (home.get().getFullPathName().toStdString());
    ASSERT_GT (app.pid, 0);
    const auto window = [&] { return appWindow (display); };
    ASSERT_TRUE (showAppWindowAt (display, app, window, width, height)) << "the app's window never showed";

    const auto click = [&] (juce::Point<int> p) {
        movePointer (display, window(), p.x, p.y);
        std::this_thread::sleep_for (std::chrono::milliseconds (60));
        pressButton (display, true);
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
        pressButton (display, false);
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
    };
    const auto type = [&] (KeySym symbol) {
        tapKey (display, symbol);
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
    };

    std::string firstRun;
    ASSERT_TRUE (answerFirstRun (display, width, height, firstRun)) << firstRun;
    const int darkGrid = meanBrightness (display, window(), spots.gridPatch);
    ASSERT_GE (darkGrid, 0);
    ASSERT_LT (darkGrid, 80) << "the roll starts on a dark theme";
    const auto cardBefore = pixelsOf (display, window(), spots.cardPatch.x - 10, spots.cardPatch.y - 10, 20, 20);

    // Settings menu: User Preferences, MIDI Settings, Audio Settings, Recording Settings, then
    // "Change Design" (the separator is skipped).
    const auto before = popupWindows (display);
    const auto menuShown = [&] {
        for (auto w : popupWindows (display))
            if (before.count (w) == 0)
                return true;
        return false;
    };
    click (spots.settings);
    ASSERT_TRUE (eventually (menuShown, std::chrono::seconds (10))) << "no menu after a click on " << spots.settings.toString();
    for (int i = 0; i < 5; ++i)
        type (XK_Down);
    type (XK_Return);
    ASSERT_TRUE (eventually ([&] { return ! menuShown(); }, std::chrono::seconds (10))) << "the menu stayed open";
    ASSERT_TRUE (eventually ([&] { return pixelsOf (display, window(), spots.cardPatch.x - 10, spots.cardPatch.y - 10, 20, 20) != cardBefore; },
                             std::chrono::seconds (10)))
        << "the Design panel did not show";
    screenshot (display, window(), "design-panel-open");

    click (spots.paperTile);
    EXPECT_TRUE (eventually ([&] { return meanBrightness (display, window(), spots.gridPatch) > 170; }, std::chrono::seconds (10)))
        << "the grid stayed at brightness " << meanBrightness (display, window(), spots.gridPatch) << " (was " << darkGrid << ")";
    screenshot (display, window(), "design-panel-paper");

    const auto withPanel = pixelsOf (display, window(), spots.cardPatch.x - 10, spots.cardPatch.y - 10, 20, 20);
    type (XK_Escape);
    EXPECT_TRUE (eventually ([&] { return pixelsOf (display, window(), spots.cardPatch.x - 10, spots.cardPatch.y - 10, 20, 20) != withPanel; },
                             std::chrono::seconds (10)))
        << "Escape left the panel open";
    screenshot (display, window(), "design-panel-closed");

    sendClose (display, window());
    EXPECT_TRUE (eventually ([&] { return ! app.running(); }, std::chrono::seconds (30)));
    XSetErrorHandler (previousHandler);
}
