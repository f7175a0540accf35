// The real stand-alone app at a UI scale of 150 %, chosen before it starts as a person's saved
// settings choose it, under a (virtual) X display, with a mouse and keys driven from outside: the
// FILE menu opens as a pop-up of its own and the row under the keyboard's highlight stays
// readable (its text contrasts with its fill), the Point tool's key shows its key cap under the
// Point button at the scaled size (pressed and green while held, raised once let go, then gone),
// and the Preferences modal opens from the settings menu with the tool-hint strip out of its way;
// the header's "more" button opens the menu of what the header has no room for. With GK_SCREENSHOTS set to a folder, the screen's
// pictures (the pop-up menu included) are written there.
#include "editor/core/EditorViews.h"
#include "editor/overlays/StartupDialogs.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/paint/ToolIcons.h"
#include "pianoroll/paint/ToolKeyCap.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

namespace readablescalewindow
{
using glimmerkey::test::appwindow::eventually;

/** WCAG relative luminance of an X pixel (0xRRGGBB). */
double luminance (unsigned long pixel)
{
    const auto channel = [] (unsigned long v) {
        const double c = (double) (v & 0xff) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel (pixel >> 16) + 0.7152 * channel (pixel >> 8) + 0.0722 * channel (pixel);
}

double contrast (unsigned long a, unsigned long b)
{
    const double la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

/** What a pop-up menu's highlighted row shows: its fill (the most common colour of the rows that
    differ from the menu's own background) and how far its text stands out from that fill (the
    strongest contrast among the row's pixels). Zero contrast when no row is highlighted. */
struct HighlightedRow
{
    unsigned long fill = 0;
    double textContrast = 0.0;
    int rows = 0;
};

HighlightedRow highlightedRow (Display* display, Window popup)
{
    XWindowAttributes a {};
    XGetWindowAttributes (display, popup, &a);
    const auto pixels = glimmerkey::test::appwindow::pixelsOf (display, popup, 0, 0, a.width, a.height);
    HighlightedRow out;
    if (pixels.empty() || a.width < 8)
        return out;
    const auto commonest = [] (const std::vector<unsigned long>& values) {
        std::map<unsigned long, int> counts;
        for (auto v : values)
            ++counts[v & 0xffffff];
        return std::max_element (counts.begin(), counts.end(), [] (auto& x, auto& y) { return x.second < y.second; })->first;
    };
    const auto background = commonest (pixels);
    std::vector<unsigned long> highlighted;
    for (int y = 0; y < a.height; ++y)
    {
        // A highlighted row is filled across: its middle third is mostly not the background.
        int other = 0;
        for (int x = a.width / 3; x < 2 * a.width / 3; ++x)
            other += (pixels[(size_t) (y * a.width + x)] & 0xffffff) != background ? 1 : 0;
        if (other * 2 < a.width / 3)
            continue;
        ++out.rows;
        for (int x = 4; x < a.width - 4; ++x)
            highlighted.push_back (pixels[(size_t) (y * a.width + x)]);
    }
    if (highlighted.empty())
        return out;
    out.fill = commonest (highlighted);
    for (auto p : highlighted)
        out.textContrast = std::max (out.textContrast, contrast (p, out.fill));
    return out;
}
/** The longest run of green pixels (a pressed key cap's face) along the middle row of an area
    `width` wide, and the number of green pixels in it. */
struct GreenRun
{
    int longest = 0, count = 0;
};

GreenRun greenIn (const std::vector<unsigned long>& pixels, int width)
{
    GreenRun out;
    if (width <= 0 || pixels.empty())
        return out;
    const int height = (int) pixels.size() / width;
    const auto green = [] (unsigned long p) {
        const int r = (int) ((p >> 16) & 0xff), g = (int) ((p >> 8) & 0xff), b = (int) (p & 0xff);
        return g > r + 40 && g > b + 25;
    };
    for (auto p : pixels)
        out.count += green (p) ? 1 : 0;
    for (int y = 0; y < height; ++y)
    {
        int run = 0;
        for (int x = 0; x < width; ++x)
        {
            run = green (pixels[(size_t) (y * width + x)]) ? run + 1 : 0;
            out.longest = std::max (out.longest, run);
        }
    }
    return out;
}
} // namespace readablescalewindow

using namespace readablescalewindow;
using namespace glimmerkey::test::appwindow;

class ReadableScaleWindow : public AppWindowUser
{
protected:
    void SetUp() override
    {
        windowWidth = 1500;
        windowHeight = 975;
        AppWindowUser::SetUp();
        if (IsSkipped())
            return;
        // The scale a person chose in an earlier session, as the app finds it in the settings.
        auto settings = home.get().getChildFile (".config/Glimmerkey/settings.json");
        ASSERT_TRUE (settings.getParentDirectory().createDirectory());
        // A returning user who has seen this version's news: no What's New over the help card.
        ASSERT_TRUE (settings.replaceWithText (juce::String (R"({ "uiScale": 150, "uiScaleChosen": true, "lastSeenWhatsNewVersion": ")")
                                               + glimmerkey::editor::StartupDialogs::version + "\" }"));
        scale = 150;
        twin = std::make_unique<HeadlessTwin> (scale, windowWidth, windowHeight);
    }

    juce::Point<int> centreOf (juce::Component& c) { return twin->bench.editor().getLocalArea (&c, c.getLocalBounds()).getCentre(); }

    /** A click that opens a pop-up menu: the menu's window once it shows, 0 when none did. */
    Window clickForMenu (juce::Point<int> at)
    {
        const auto before = popups();
        click (at);
        Window menu = 0;
        eventually (
            [&] {
                for (auto w : popups())
                    if (before.count (w) == 0)
                        menu = w;
                return menu != 0;
            },
            std::chrono::seconds (10));
        return menu;
    }
};

TEST_F (ReadableScaleWindow, AMenusHighlightedRowReadsAndAModalOpensClearOfTheHintStrip)
{
    auto& views = twin->bench.views();
    const auto file = centreOf (views.fileButton), settings = centreOf (views.settingsButton);
    std::string why;
    twin->settle();
    const auto pointPill = twin->bench.editor().getLocalArea (
        &twin->roll(), glimmerkey::pianoroll::toolButtonBounds (twin->roll().surface().layout().transport, glimmerkey::pianoroll::toolPoint)
                           .getSmallestIntegerContainer());
    ASSERT_FALSE (pointPill.isEmpty());
    ASSERT_TRUE (startApp (why)) << why;
    screenshot (display, window(), "scale150-window");

    // The Point tool's key, held: its cap hangs under the Point button, green, 35 x 32 units at
    // 150 % (52 px wide: neither its 35 px picture nor a twice-scaled 79 px one).
    const auto underPill = juce::Rectangle<int> (pointPill.getCentreX() - 60, pointPill.getBottom() + 5, 120, 80);
    const auto underBefore = pixels (underPill);
    EXPECT_EQ (greenIn (underBefore, underPill.getWidth()).count, 0) << "green under the Point button before its key";
    const auto pKey = XKeysymToKeycode (display, XK_p);
    XTestFakeKeyEvent (display, pKey, True, CurrentTime);
    XFlush (display);
    GreenRun held;
    const bool capShown = eventually (
        [&] {
            held = greenIn (pixels (underPill), underPill.getWidth());
            return held.longest >= 40;
        },
        std::chrono::seconds (5));
    screenshot (display, window(), "scale150-tool-key-cap-pressed");
    XTestFakeKeyEvent (display, pKey, False, CurrentTime);
    XFlush (display);
    ASSERT_TRUE (capShown) << "no pressed key cap under the Point button (longest green run " << held.longest << " px)";
    EXPECT_NEAR (held.longest, 35.0 * 1.5, 6.0) << "the cap is not drawn at the 150 % size";
    // Let go: the raised, dark cap (no green), and then nothing but what was there before.
    EXPECT_TRUE (eventually (
        [&] {
            const auto now = pixels (underPill);
            return greenIn (now, underPill.getWidth()).count == 0 && now != underBefore;
        },
        std::chrono::seconds (5)))
        << "the cap did not rise once the key was up";
    screenshot (display, window(), "scale150-tool-key-cap-raised");
    EXPECT_TRUE (eventually ([&] { return pixels (underPill) == underBefore; }, std::chrono::seconds (5))) << "the key cap stayed";

    // The FILE menu, its first row highlighted from the keyboard.
    const Window menu = clickForMenu (file);
    ASSERT_NE (menu, 0u) << "the FILE menu did not open";
    moveTo ({ file.x, windowHeight - 20 }); // off the menu: only the keys highlight
    tap (XK_Down);
    HighlightedRow row;
    EXPECT_TRUE (eventually (
        [&] {
            row = highlightedRow (display, menu);
            return row.rows > 0;
        },
        std::chrono::seconds (5)))
        << "no row of the menu was highlighted";
    screenshot (display, DefaultRootWindow (display), "scale150-file-menu");
    EXPECT_GE (row.textContrast, 4.5) << "the highlighted row's text hardly shows on its fill #" << std::hex << row.fill;
    tap (XK_Escape);
    ASSERT_TRUE (eventually ([&] { return popups().count (menu) == 0; }, std::chrono::seconds (10))) << "Escape left the menu open";

    // The Preferences modal from the settings menu's first item. The hint strip's left end lies
    // beside the card: its words show before, and the modal's veil there after.
    twin->settle();
    const auto strip = twin->bench.editor().getLocalArea (&twin->roll(), twin->roll().hintStripArea()).withWidth (200);
    const auto brightest = [&] {
        int most = 0;
        for (auto p : pixels (strip))
            most = std::max ({ most, (int) ((p >> 16) & 0xff), (int) ((p >> 8) & 0xff), (int) (p & 0xff) });
        return most;
    };
    // The app repaints what the menu covered a moment after the menu closes: read at once, the
    // strip raced that repaint, so it is read until the app has repainted it.
    EXPECT_TRUE (eventually ([&] { return brightest() > 150; }, std::chrono::seconds (5)))
        << "the hint strip showed no words at " << strip.toString() << " (brightest " << brightest() << ")";
    const auto rollArea = twin->bench.views().roll.getBounds();
    const auto card = juce::Rectangle<int> (rollArea.getCentreX() - 40, rollArea.getCentreY() - 40, 80, 80);
    const auto cardBefore = pixels (card);
    const auto before = popups();
    click (settings);
    ASSERT_TRUE (chooseFromMenu (before, 1, why)) << why;
    ASSERT_TRUE (eventually ([&] { return pixels (card) != cardBefore; }, std::chrono::seconds (10))) << "the Preferences modal did not show";
    EXPECT_TRUE (eventually ([&] { return brightest() < 120; }, std::chrono::seconds (5)))
        << "the hint strip stayed over the Preferences modal (brightest " << brightest() << ")";
    screenshot (display, window(), "scale150-preferences");
    tap (XK_Escape);

    // The header has no room here for all it offers: its "more" button opens a menu of the rest.
    ASSERT_TRUE (views.moreButton.isVisible()) << "the 150 % header left nothing out";
    {
        const Window moreMenu = clickForMenu (centreOf (views.moreButton));
        ASSERT_NE (moreMenu, 0u) << "the more button opened no menu";
        screenshot (display, DefaultRootWindow (display), "scale150-more-menu");
        tap (XK_Escape);
        ASSERT_TRUE (eventually ([&] { return popups().count (moreMenu) == 0; }, std::chrono::seconds (10))) << "Escape left the more menu open";
    }
    closeAndReadState();
}
