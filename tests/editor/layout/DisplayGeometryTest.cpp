/*
 * Checks the sizing rules that tie the editor window to the screens around it: opening size,
 * resize limits, clamping, the return from full screen, and growth around a plug-in's editor.
 * Displays are made up by a helper and passed in as plain values, so the results do not depend on
 * the machine's real screens. Most tests walk a table of cases. The plug-in fitting test instead
 * changes one input step by step, so its checks depend on their order.
 */
#include "editor/layout/DisplayGeometry.h"

#include <gtest/gtest.h>

using namespace glimmerkey::editor;

namespace
{
// The user area is the screen less what the desktop keeps for itself; a negative userH makes the
// two equal. The last flag is true only for a screen at x = 0, so a second screen needs another x.
DisplayArea screen (int w, int h, int userH = -1, int x = 0)
{
    return { { x, 0, w, userH < 0 ? h : userH }, { x, 0, w, h }, 1.0, x == 0 };
}
} // namespace

TEST (DisplayGeometry, OpeningSizeIsTheSavedSizeHeldBetweenTheMinimumAndTheScreen)
{
    struct Case
    {
        const char* name;
        int savedW, savedH;
        float scale;
        DisplayList displays;
        int width, height, minW, minH;
    };
    // The minimum is 600 x 400 times the scale, but never more than the screen's width and its
    // height less 40. At scale 2 on 500 x 400 the wanted 1200 x 800 therefore drops to 500 x 360,
    // and the window opens at that size.
    const Case cases[] = {
        { "nothing saved opens at the minimum", 0, 0, 1.0f, { screen (1920, 1080) }, 600, 400, 600, 400 },
        { "a size larger than a small screen", 1400, 900, 1.0f, { screen (1024, 600) }, 1024, 560, 600, 400 },
        { "a large scale on a tiny screen lowers the minimum", 0, 0, 2.0f, { screen (500, 400) }, 500, 360, 500, 360 },
        { "a negative saved size counts as none", -50, -9, 1.0f, { screen (1920, 1080) }, 600, 400, 600, 400 },
        { "no display: a huge saved size is held at the maxima", 100000, 100000, 1.0f, {}, 2000, 1200, 600, 400 },
        { "a zero-size display is not sized by", 900, 700, 1.0f, { screen (0, 0) }, 900, 700, 600, 400 },
        { "a display of 200 pixels or less is not sized by", 1400, 900, 1.0f, { screen (200, 150) }, 1400, 900, 600, 400 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto size = initialWindowSize (c.savedW, c.savedH, c.scale, c.displays, mainDisplay (c.displays));
        EXPECT_EQ (size.width, c.width);
        EXPECT_EQ (size.height, c.height);
        EXPECT_EQ (size.limits.minWidth, c.minW);
        EXPECT_EQ (size.limits.minHeight, c.minH);
        EXPECT_GT (size.width, 0);
        EXPECT_GT (size.height, 0);
    }
}

TEST (DisplayGeometry, MaximaCoverEveryScreenAndTheWantedSize)
{
    const DisplayList big { screen (2560, 1440) };
    // The last argument points into the list itself, so the list has to outlive the call.
    auto limits = sizeLimitsFor (0, 0, 1.0f, big, &big[0]);
    // The screen plus 64 each way: 2560 + 64 and 1440 + 64.
    EXPECT_EQ (limits.maxWidth, 2624);
    EXPECT_EQ (limits.maxHeight, 1504);

    const DisplayList small { screen (1280, 720) };
    // 1280 + 64 = 1344 and 720 + 64 = 784 stay under the least maxima, 2000 x 1200, which
    // therefore hold.
    limits = sizeLimitsFor (0, 0, 1.0f, small, &small[0]);
    EXPECT_EQ (limits.maxWidth, 2000);
    EXPECT_EQ (limits.maxHeight, 1200);
    limits = sizeLimitsFor (2100, 1300, 1.0f, small, &small[0]);
    // A wanted size beyond those maxima raises them to itself plus 200: 2100 gives 2300 and 1300
    // gives 1500.
    EXPECT_EQ (limits.maxWidth, 2300);
    EXPECT_EQ (limits.maxHeight, 1500);

    // Two screens side by side.
    const DisplayList pair { screen (1920, 1080), screen (1920, 1080, -1, 1920) };
    // The width spans both screens: 1920 + 1920 + 64.
    EXPECT_EQ (sizeLimitsFor (0, 0, 1.0f, pair, &pair[0]).maxWidth, 3904);
    EXPECT_EQ (sizeLimitsFor (0, 0, 1.0f, {}, nullptr).maxWidth, 2000);
}

TEST (DisplayGeometry, ClampKeepsTheWindowInsideTheUserArea)
{
    // The user area is 40 shorter than the screen, so the expected heights show which of the two
    // is used.
    const DisplayList displays { screen (1920, 1080, 1040) };
    struct Case
    {
        const char* name;
        juce::Rectangle<int> bounds;
        int minW, minH;
        int width, height;
        bool changed;
    };
    // In the last case the room is 1920 - 1700 - 8 = 212 by 1040 - 900 - 8 = 132. The result stops
    // at the floor of 320 x 240 instead of going down to it. That floor does not enlarge a window
    // that already fits, as the 300 x 200 case shows.
    const Case cases[] = {
        { "larger than the screen ends 8 px inside", { 100, 50, 3000, 2000 }, 600, 400, 1920 - 100 - 8, 1040 - 50 - 8, true },
        { "a fitting size is kept", { 100, 50, 800, 600 }, 600, 400, 800, 600, false },
        { "below 320 x 240 but above the minimum is kept", { 100, 50, 300, 200 }, 200, 100, 300, 200, false },
        { "a minimum beyond the room yields to the room", { 1700, 900, 800, 600 }, 600, 400, 320, 240, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Width and height are passed by reference and rewritten in place; the return value tells
        // whether they changed.
        int w = c.bounds.getWidth(), h = c.bounds.getHeight();
        EXPECT_EQ (clampSizeToDisplay (w, h, c.bounds, displays, c.minW, c.minH, 8), c.changed);
        EXPECT_EQ (w, c.width);
        EXPECT_EQ (h, c.height);
    }

    int w = 5000, h = 5000;
    EXPECT_FALSE (clampSizeToDisplay (w, h, { 0, 0, 5000, 5000 }, {}, 600, 400, 8)); // no display: left alone
    EXPECT_FALSE (clampSizeToDisplay (w, h, { 0, 0, 5000, 5000 }, { screen (190, 150) }, 600, 400, 8));
    EXPECT_EQ (w, 5000);
}

TEST (DisplayGeometry, LeavingFullScreenRestoresOrCentresAWindow)
{
    const juce::Rectangle<int> area (0, 0, 1920, 1040);
    // With nothing saved the window is 1280 x 860, centred: (1920 - 1280) / 2 = 320 and (1040 -
    // 860) / 2 = 90.
    EXPECT_EQ (boundsAfterFullscreen ({}, area), juce::Rectangle<int> (320, 90, 1280, 860));
    EXPECT_EQ (boundsAfterFullscreen ({ 40, 60, 1000, 700 }, area), juce::Rectangle<int> (40, 60, 1000, 700));
    // Saved bounds that no longer fit the area (a smaller screen now) are not used.
    EXPECT_EQ (boundsAfterFullscreen ({ 40, 60, 1915, 1000 }, area), juce::Rectangle<int> (320, 90, 1280, 860));
    // A saved position off the area is brought back inside.
    EXPECT_EQ (boundsAfterFullscreen ({ 1500, 900, 1000, 700 }, area), juce::Rectangle<int> (920, 340, 1000, 700));
    const auto small = boundsAfterFullscreen ({}, { 0, 0, 800, 600 });
    // Here the default size does not fit, so 120 comes off each side length, leaving 60 around the
    // window.
    EXPECT_EQ (small, juce::Rectangle<int> (60, 60, 680, 480));
}

TEST (DisplayGeometry, FittingAroundAPluginEditor)
{
    // This one input is reused down to the end of the test; each step keeps the fields it does not
    // set, the user area among them.
    PluginFitInput in;
    in.pluginWidth = 1200;
    in.pluginHeight = 700;
    in.synthViewWidth = 1000;
    in.synthViewHeight = 600;
    in.editorWidth = 1000;
    in.editorHeight = 700;
    in.headerMargin = 28;
    in.userArea = { 0, 0, 1920, 1040 };

    // The window grows to show the plug-in's editor whole.
    auto size = fitSizeForPluginEditor (in);
    // The growth is the editor plus the margin of 28 less the synth view: 1200 + 28 - 1000 = 228
    // and 700 + 28 - 600 = 128. A fixed 26 and 53 come on top.
    EXPECT_EQ (size, juce::Point<int> (1000 + 26 + 228, 700 + 53 + 128));

    // Not exact: a smaller plug-in editor never shrinks the window.
    in.pluginWidth = 300;
    in.pluginHeight = 200;
    size = fitSizeForPluginEditor (in);
    EXPECT_EQ (size, juce::Point<int> (1000, 700));

    // Exact at scale 1.5: at least 1350 x 600.
    in.exact = true;
    in.uiScale = 1.5f;
    size = fitSizeForPluginEditor (in);
    EXPECT_GE (size.x, 1350);
    EXPECT_GE (size.y, 600);

    // Never above the screen; a high-density screen halves an oversized editor first.
    in.exact = false;
    // Both must go back, or the checks below would run in exact mode at scale 1.5.
    in.uiScale = 1.0f;
    in.pluginWidth = 3000;
    in.pluginHeight = 2000;
    in.displayScale = 2.0;
    size = fitSizeForPluginEditor (in);
    // 3000 halved is 1500, and 972 is the view's 1000 less the margin of 28.
    EXPECT_EQ (size.x, 1000 + 26 + 1500 - 972);
    in.displayScale = 1.0;
    size = fitSizeForPluginEditor (in);
    // Undivided, the width would be 1000 + 26 + 2028 = 3054, so the user area caps both sides.
    EXPECT_EQ (size, juce::Point<int> (1920, 1040));
}

TEST (DisplayGeometry, ANewSynthEditorGrowsTheWindowToHoldItAndTheChrome)
{
    struct Case
    {
        const char* name;
        int ew, eh;
        double displayScale;
        float uiScale;
        bool strip;
        int windowW, windowH;
        // Left empty, it sets no upper bound; only the last case gives a real one.
        juce::Rectangle<int> user;
        int width, height;
    };
    // Width is the editor plus margin plus 22. The floor of 900 does not grow with the scale: at
    // 1.5 the result is 1000 + 42 + 22 = 1064, below 1350. Height there is 60 + 42 + 72 + 700 + 49
    // = 923. At 0.5 the strip and header halve to 20 and 24 but the margin stays 28, giving 821.
    const Case cases[] = {
        // 400 + 28 + 22 is below the floor of 900; 40 + 28 + 48 + 300 + 49 = 465.
        { "a small editor with the strip", 400, 300, 1.0, 1.0f, true, 700, 400, {}, 900, 465 },
        { "without the strip", 400, 300, 1.0, 1.0f, false, 700, 400, {}, 900, 425 },
        { "the window only grows", 400, 300, 1.0, 1.0f, true, 1400, 850, {}, 1400, 850 },
        { "a large editor", 1000, 700, 1.0, 1.0f, true, 700, 400, {}, 1050, 865 },
        // 2400 x 1600 on a 2.0 display counts as 1200 x 800: 1250 wide, 40 + 28 + 48 + 800 + 49.
        { "a dense display halves a very large editor", 2400, 1600, 2.0, 1.0f, true, 700, 400, {}, 1250, 965 },
        { "1400 x 900 is not divided", 1400, 900, 2.0, 1.0f, true, 700, 400, {}, 1450, 1065 },
        { "scale 1.5: margin 42, header 72, strip 60", 1000, 700, 1.0, 1.5f, true, 700, 400, {}, 1064, 923 },
        { "a UI scale below one keeps the margin at 28", 1000, 700, 1.0, 0.5f, true, 700, 400, {}, 1050, 821 },
        { "never above the user area", 1800, 1200, 1.0, 1.0f, true, 700, 400, { 0, 0, 1600, 1000 }, 1600, 1000 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AttachedEditorGrowInput in;
        in.pluginWidth = c.ew;
        in.pluginHeight = c.eh;
        in.displayScale = c.displayScale;
        in.uiScale = c.uiScale;
        in.stripVisible = c.strip;
        in.windowWidth = c.windowW;
        in.windowHeight = c.windowH;
        in.userArea = c.user;
        EXPECT_EQ (windowSizeForAttachedEditor (in), juce::Point<int> (c.width, c.height));
    }
}
