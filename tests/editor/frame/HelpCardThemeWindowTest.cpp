// The help card's Dark / Light switch in the real stand-alone app under a (virtual) X display,
// driven from outside as a user's desktop would: the "?" button opens the card, a click on the
// switch turns the dark roll light, and the Design panel opened afterwards from the settings menu
// shows its Custom tile in the light theme's colours (the switch copied them into Custom). Skipped
// without a display or the XTEST extension. With GK_SCREENSHOTS set to a folder, the window's
// pictures along the way are written there.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/design/DesignActions.h"
#include "pianoroll/design/DesignPanel.h"
#include "pianoroll/panels/HelpCard.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace helpthemewindow
{
namespace pr = glimmerkey::pianoroll;

struct Spots
{
    juce::Point<int> help, themeSwitch, closeCard, settings, gridPatch, customTile, lightTile;
    juce::Rectangle<int> card;
};

} // namespace helpthemewindow

using namespace helpthemewindow;
using namespace glimmerkey::test::appwindow;

class HelpCardThemeWindow : public AppWindowUser
{
protected:
    Spots spots()
    {
        auto& roll = twin->roll();
        const auto& context = roll.context();
        auto& button = twin->bench.views().settingsButton;
        Spots s;
        twin->settle();
        s.settings = twin->bench.editor().getLocalArea (&button, button.getLocalBounds()).getCentre();
        s.help = twin->inWindow (roll.surface().layout().boundsOf ("helpButton").getCentre());
        pr::helpcard::open (context);
        const auto boxes = pr::helpcard::currentBoxes (context);
        s.themeSwitch = twin->inWindow (boxes.dark.getCentre());
        s.closeCard = twin->inWindow (boxes.close.getCentre());
        s.card = { twin->inWindow (boxes.card.getTopLeft()), twin->inWindow (boxes.card.getBottomRight()) };
        pr::helpcard::close (context);
        const auto grid = twin->geometry().noteGridArea();
        s.gridPatch = twin->inWindow ({ grid.getX() + 40.0f, grid.getCentreY() });
        pr::designactions::open (context);
        const auto l = pr::designpanel::build (pr::designpanel::inputsOf (context));
        const auto& themes = glimmerkey::prefs::ThemeStore::instance();
        s.customTile = twin->inWindow (l.themeTiles[(size_t) themes.customThemeIndex].getCentre());
        s.lightTile = twin->inWindow (l.themeTiles[1].getCentre());
        pr::designactions::close (context, true);
        return s;
    }
};

TEST_F (HelpCardThemeWindow, TheSwitchTurnsTheRollLightAndCustomTakesTheLightColours)
{
    const auto s = spots();
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    const int darkGrid = meanBrightness (s.gridPatch);
    ASSERT_GE (darkGrid, 0);
    ASSERT_LT (darkGrid, 80) << "the roll starts on a dark theme";

    const auto closed = pixels (s.card);
    click (s.help);
    ASSERT_TRUE (waitForChange (s.card, closed)) << "the help card did not open";
    click (s.themeSwitch);
    EXPECT_TRUE (eventually ([&] { return meanBrightness (s.gridPatch) > 170; }, std::chrono::seconds (10)))
        << "the grid stayed at brightness " << meanBrightness (s.gridPatch);
    screenshot (display, window(), "help-card-light");
    const auto open = pixels (s.card);
    click (s.closeCard);
    ASSERT_TRUE (waitForChange (s.card, open)) << "the card did not close";

    // Settings menu: User Preferences, MIDI, Audio, Recording Settings, then "Change Design".
    const auto before = popups();
    click (s.settings);
    ASSERT_TRUE (chooseFromMenu (before, 5, why)) << why;
    ASSERT_TRUE (eventually ([&] { return std::abs (meanBrightness (s.customTile)
                                                    - meanBrightness (s.lightTile)) <= 12; },
                             std::chrono::seconds (10)))
        << "the Custom tile (" << meanBrightness (s.customTile) << ") does not show the light theme ("
        << meanBrightness (s.lightTile) << ")";
    screenshot (display, window(), "help-card-custom-tile");
    closeAndReadState();
}
