// Switching the colour theme in the real stand-alone app under a (virtual) X display, with a mouse
// and keys driven from outside as a user's desktop would: the settings menu's "Change Design"
// opens the Design panel over the roll, a click on the "Paper" tile turns the roll's dark grid
// light, and Escape closes the panel. Skipped without a display or the XTEST extension. With
// GK_SCREENSHOTS set to a folder, the window's pictures along the way are written there.
#include "pianoroll/design/DesignActions.h"
#include "pianoroll/design/DesignPanel.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/keysym.h>

#include <chrono>

namespace designwindow
{
/** Where the user clicks and looks. */
struct DesignPanelSpots
{
    juce::Point<int> settings, paperTile, gridPatch, cardPatch;
};
} // namespace designwindow

using namespace designwindow;
using namespace glimmerkey::test::appwindow;

class DesignPanelWindow : public AppWindowUser
{
protected:
    /** The settings button, the "Paper" tile of the open Design panel and patches of grid and card,
        found on the headless twin (the real app starts from the same state). */
    DesignPanelSpots spots()
    {
        auto& roll = twin->roll();
        auto& editor = twin->bench.editor();
        auto& button = twin->bench.views().settingsButton;
        DesignPanelSpots s;
        s.settings = editor.getLocalArea (&button, button.getLocalBounds()).getCentre();
        glimmerkey::pianoroll::designactions::open (roll.context());
        const auto l = glimmerkey::pianoroll::designpanel::build (glimmerkey::pianoroll::designpanel::inputsOf (roll.context()));
        const auto& themes = glimmerkey::prefs::ThemeStore::instance().themes();
        for (size_t i = 0; i < themes.size(); ++i)
            if (themes[i].name == "Paper")
                s.paperTile = twin->inWindow (l.themeTiles[i].getCentre());
        const auto grid = twin->geometry().noteGridArea();
        s.gridPatch = twin->inWindow ({ (grid.getX() + l.card.getX()) * 0.5f, grid.getCentreY() });
        s.cardPatch = twin->inWindow (l.card.getCentre());
        glimmerkey::pianoroll::designactions::close (roll.context(), true);
        return s;
    }

    static juce::Rectangle<int> patch (juce::Point<int> centre) { return { centre.x - 10, centre.y - 10, 20, 20 }; }
};

TEST_F (DesignPanelWindow, ChangeDesignOpensThePanelAndAThemeTileRecoloursTheRoll)
{
    const auto s = spots();
    ASSERT_NE (s.paperTile, juce::Point<int>()) << "no Paper tile in the panel";
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;

    const int darkGrid = meanBrightness (s.gridPatch);
    ASSERT_GE (darkGrid, 0);
    ASSERT_LT (darkGrid, 80) << "the roll starts on a dark theme";
    const auto cardBefore = pixels (patch (s.cardPatch));

    // Settings menu: User Preferences, MIDI Settings, Audio Settings, Recording Settings, then
    // "Change Design" (the separator is skipped).
    const auto before = popups();
    click (s.settings);
    ASSERT_TRUE (chooseFromMenu (before, 5, why)) << why << " after a click on " << s.settings.toString();
    ASSERT_TRUE (eventually ([&] { return pixels (patch (s.cardPatch)) != cardBefore; }, std::chrono::seconds (10)))
        << "the Design panel did not show";
    screenshot (display, window(), "design-panel-open");

    click (s.paperTile);
    EXPECT_TRUE (eventually ([&] { return meanBrightness (s.gridPatch) > 170; }, std::chrono::seconds (10)))
        << "the grid stayed at brightness " << meanBrightness (s.gridPatch) << " (was " << darkGrid << ")";
    screenshot (display, window(), "design-panel-paper");

    const auto withPanel = pixels (patch (s.cardPatch));
    tap (XK_Escape);
    EXPECT_TRUE (eventually ([&] { return pixels (patch (s.cardPatch)) != withPanel; }, std::chrono::seconds (10)))
        << "Escape left the panel open";
    screenshot (display, window(), "design-panel-closed");
    closeAndReadState();
}
