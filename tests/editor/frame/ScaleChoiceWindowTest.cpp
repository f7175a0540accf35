// The real stand-alone app, under a (virtual) X display with a mouse driven from outside: a person
// picks the largest UI scale, 200 %, in the Preferences modal: the window grows by the ratio of
// the new scale to the one it showed (the scale the app found for the screen) and all of it
// stays on the screen: where the larger window would reach past the screen's edges it comes
// back inside them. With GK_SCREENSHOTS set to a folder, the screen's picture is written there.
#include "editor/core/EditorViews.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/panels/PreferencesModal.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <chrono>

namespace scalechoicewindow
{
using namespace glimmerkey::test::appwindow;
namespace pm = glimmerkey::pianoroll::preferencesmodal;

class ScaleChoiceWindow : public AppWindowUser
{
protected:
    /** The app window's place and size on the screen. */
    juce::Rectangle<int> onScreen()
    {
        XWindowAttributes a {};
        if (XGetWindowAttributes (display, window(), &a) == 0)
            return {};
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates (display, window(), DefaultRootWindow (display), 0, 0, &x, &y, &child);
        return { x, y, a.width, a.height };
    }

    juce::Point<int> centreOf (juce::Component& c) { return twin->bench.editor().getLocalArea (&c, c.getLocalBounds()).getCentre(); }
};
} // namespace scalechoicewindow

using namespace scalechoicewindow;

TEST_F (ScaleChoiceWindow, TheLargestScaleGrowsTheWindowAndKeepsAllOfItOnTheScreen)
{
    if (scale > 140)
        GTEST_SKIP() << "the app already shows " << scale << " %: 200 % grows it too little to reach past the screen";
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    const juce::Rectangle<int> screen (0, 0, DisplayWidth (display, DefaultScreen (display)), DisplayHeight (display, DefaultScreen (display)));
    const auto opened = onScreen();
    ASSERT_EQ (opened.getWidth(), windowWidth);
    ASSERT_TRUE (screen.contains (opened)) << opened.toString();

    // Where the 200 % choice lies in the modal: the twin opens it on the same page.
    auto& roll = twin->roll();
    pm::open (roll.context());
    twin->settle();
    juce::Rectangle<float> choice;
    for (const auto& item : pm::currentLayout (roll.context()).items)
        if (item.press && item.text == "200%")
            choice = item.bounds;
    ASSERT_FALSE (choice.isEmpty()) << "the twin's Preferences modal shows no 200% choice";
    const auto at = twin->inWindow (choice.getCentre());

    const auto before = popups();
    const auto card = juce::Rectangle<int> (at.x - 20, at.y - 6, 40, 12);
    const auto cardBefore = pixels (card);
    click (centreOf (twin->bench.views().settingsButton));
    ASSERT_TRUE (chooseFromMenu (before, 1, why)) << why;
    ASSERT_TRUE (waitForChange (card, cardBefore)) << "the Preferences modal did not show";
    click (at);

    juce::Rectangle<int> grown;
    EXPECT_TRUE (eventually (
        [&] {
            grown = onScreen();
            return grown.getWidth() > windowWidth + 400;
        },
        std::chrono::seconds (10)))
        << "the window kept " << grown.toString();
    screenshot (display, DefaultRootWindow (display), "scale200-window");
    // 1000 x 700 at the screen's own scale (125 % here) asks for 1600 x 1120, more than the screen
    // holds: it gets the screen's height less the margins and moves up.
    EXPECT_TRUE (screen.contains (grown)) << "the window at 200 % reaches past the screen: " << grown.toString();
    EXPECT_LE (grown.getRight(), screen.getRight() - 8);
    EXPECT_LE (grown.getBottom(), screen.getBottom() - 8);
}
