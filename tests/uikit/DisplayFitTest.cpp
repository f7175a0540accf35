// Sizing a window to the display it is on, on real windows of the test's X display: a window
// that grows from its corner keeps inside the room right of and below it, and a resized window's
// content fits its display with the window's own frame and is moved back on screen under the app.

#include "uikit/DisplayFit.h"

#include "support/HostXErrorHandler.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
const juce::Displays::Display* displayFitTestScreen()
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return nullptr;
    const auto* d = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return d != nullptr && d->userArea.getWidth() >= 1000 && d->userArea.getHeight() >= 700 ? d : nullptr;
}

/** A top-level window on the desktop, removed again at the end. */
struct DisplayFitTestWindow : juce::Component
{
    DisplayFitTestWindow (juce::Rectangle<int> bounds)
    {
        setBounds (bounds);
        addToDesktop (0);
        setVisible (true);
    }
    ~DisplayFitTestWindow() override { removeFromDesktop(); }
};

/** A window's content that its window follows, as the app's window follows the editor, with a
    frame of 10 x 30 around it. */
struct DisplayFitTestContent : juce::Component
{
    void resized() override
    {
        if (auto* window = getParentComponent())
            window->setSize (getWidth() + 10, getHeight() + 30);
    }
};
} // namespace

TEST (DisplayFit, TheRoomRightOfAndBelowTheCornerLimitsTheSizeButNeverBelow320By240)
{
    const juce::Rectangle<int> user (0, 0, 1920, 1040);
    struct Case
    {
        const char* name;
        juce::Point<int> corner;
        int width, height, minW, minH, margin, wantW, wantH;
        bool changed;
    };
    const Case cases[] = {
        { "fits: kept", { 100, 100 }, 800, 600, 400, 300, 8, 800, 600, false },
        { "too large: ends the margin inside", { 100, 40 }, 3000, 2000, 400, 300, 8, 1812, 992, true },
        { "10 px from the right edge: 320 caps the minimum", { 1910, 100 }, 800, 600, 400, 300, 0, 320, 600, true },
        { "a minimum larger than the room yields to the room", { 1000, 100 }, 1000, 600, 960, 300, 0, 920, 600, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int w = c.width, h = c.height;
        EXPECT_EQ (uikit::fitSizeToArea (user, c.corner, w, h, c.minW, c.minH, c.margin), c.changed);
        EXPECT_EQ (w, c.wantW);
        EXPECT_EQ (h, c.wantH);
    }
    int w = 5000, h = 5000;
    EXPECT_FALSE (uikit::fitSizeToArea ({ 0, 0, 199, 1000 }, {}, w, h, 400, 300, 0)) << "a display too small to trust";
    EXPECT_EQ (w, 5000);
}

TEST (DisplayFit, AWindowOffScreenGetsTheSizeAsAsked)
{
    juce::Component loose;
    int w = 9000, h = 9000;
    EXPECT_FALSE (uikit::fitSizeToDisplay (loose, w, h, 400, 300, 8));
    EXPECT_EQ (w, 9000);
    uikit::setSizeWithinDisplay (loose, 9000, 7000, 400, 300, 8, true);
    EXPECT_EQ (loose.getWidth(), 9000);
    EXPECT_EQ (loose.getHeight(), 7000);
}

TEST (DisplayFit, OnScreenTheWindowFitsItsDisplayAndTheAppMovesItBackInside)
{
    const auto* screen = displayFitTestScreen();
    if (screen == nullptr)
        GTEST_SKIP() << "no display of at least 1000 x 700";
    test::installHostXErrorHandler(); // the windows are real ones under a bare X server
    const auto user = screen->userArea;

    // A plug-in window near the right edge: the host keeps its place, so only the room right of it counts.
    {
        DisplayFitTestWindow window ({ user.getRight() - 500, user.getY() + 20, 300, 200 });
        int w = 800, h = 300;
        EXPECT_TRUE (uikit::fitSizeToDisplay (window, w, h, 200, 100, 8));
        EXPECT_EQ (w, 492);
        EXPECT_EQ (h, 300);
        uikit::setSizeWithinDisplay (window, 800, 300, 200, 100, 8, false);
        EXPECT_EQ (window.getWidth(), 492);
        EXPECT_EQ (window.getX(), user.getRight() - 500) << "a host's window is not moved";
    }

    // The app's window: a frame of 10 x 30 around the content; the content fits the display less
    // the margins and the frame, and the window is moved so all of it shows.
    {
        DisplayFitTestWindow window ({ user.getRight() - 500, user.getY() + 20, 310, 230 });
        DisplayFitTestContent content;
        window.addAndMakeVisible (content);
        content.setBounds (5, 25, 300, 200);
        uikit::setSizeWithinDisplay (content, 5000, 600, 200, 100, 8, true);
        EXPECT_EQ (content.getWidth(), user.getWidth() - 16 - 10);
        EXPECT_EQ (content.getHeight(), 600);
        EXPECT_EQ (window.getX(), user.getX() + 8);
        EXPECT_EQ (window.getY(), user.getY() + 20) << "moved only as far as needed";
        window.removeChildComponent (&content);
    }
}
