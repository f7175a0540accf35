/*
 * Checks how a default window scale is worked out from display data: the largest step that fits a
 * display's usable area, and a step suggested by pixel size and viewing distance. apply() combines
 * both into a settings object, taking the fit from the display under the pointer and the
 * suggestion from the main one. The last test goes through the processor's constructor, which gets
 * its displays from an installed callback. Apart from that test, plain structs stand in for real
 * screens.
 */
#include "prefs/Preferences.h"
#include "prefs/SettingsValues.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/DefaultUiScale.h"

#include <gtest/gtest.h>

using glimmerkey::processor::DefaultUiScale;
using Display = DefaultUiScale::Display;

namespace
{
Display display (int x, int y, int w, int h, int taskbar, double widthMm, double heightMm, bool isMain)
{
    Display d;
    d.totalArea = { x, y, w, h };
    // The taskbar is taken off the bottom, so position and width stay those of the whole display.
    d.userArea = { x, y, w, h - taskbar };
    d.widthMm = widthMm;
    d.heightMm = heightMm;
    d.isMain = isMain;
    return d;
}
} // namespace

TEST (DefaultUiScale, FittingScaleIsTheLargestStepTheWindowFits)
{
    // Steps are judged after margins of 280 pixels in width and 200 in height. For 2560 x 1400
    // that leaves 2280 x 1200: step 175 needs 2240 x 1120 and fits, while 200 would need 2560 in
    // width.
    const struct
    {
        int w, h, expected;
    } cases[] = {
        { 1920, 1040, 125 }, // 200 x 12.8 > 1640; 125 x 12.8 = 1600 and 125 x 6.4 = 800 <= 840
        { 3840, 2100, 200 }, { 2560, 1400, 175 }, { 1280, 720, 75 },
        { 199, 1000, 100 },  { 1000, 150, 100 },  // too small to judge
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        EXPECT_EQ (DefaultUiScale::fittingScalePercent (c.w, c.h), c.expected);
    }
}

TEST (DefaultUiScale, DetectedScaleFollowsPixelPitchAndViewingDistance)
{
    // The factor grows with viewing distance and shrinks with pixel pitch, and the result may
    // still step down to fit. Readings that cannot be judged give 100. Only the main display
    // counts, wherever it stands in the list.
    const struct
    {
        const char* name;
        std::vector<Display> displays;
        int expected;
    } cases[] = {
        { "no displays", {}, 100 },
        { "no main display", { display (0, 0, 3840, 2160, 40, 600, 340, false) }, 100 },
        { "unknown size", { display (0, 0, 3840, 2160, 40, 0, 0, true) }, 100 },
        // 27" 4K: pitch 0.156 mm, 650 mm away: factor 1.92 -> 200
        { "27 inch 4K", { display (0, 0, 3840, 2160, 40, 597, 336, true) }, 200 },
        // 24" full HD: pitch 0.277 mm: factor 1.08 -> 100
        { "24 inch full HD", { display (0, 0, 1920, 1080, 40, 531, 299, true) }, 100 },
        // 13" laptop at 2560 x 1600 logical: pitch 0.112 mm, 550 mm away: factor 2.27 -> 200,
        // stepped down to what fits (min (1520 / 600, 2560 / 960) = 2.53: 200 stays)
        { "13 inch dense laptop", { display (0, 0, 2560, 1600, 40, 286, 179, true) }, 200 },
        // The same density on a short screen: steps down to fit (min (860 / 600, 2560 / 960) = 1.43)
        { "dense but short", { display (0, 0, 2560, 900, 0, 286, 100.6, true) }, 125 },
        { "pitch out of range", { display (0, 0, 400, 300, 0, 800, 600, true) }, 100 },
        { "second display main", { display (0, 0, 1920, 1080, 0, 0, 0, false), display (1920, 0, 3840, 2160, 40, 597, 336, true) }, 200 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (DefaultUiScale::detectedScalePercent (c.displays), c.expected);
    }
}

TEST (DefaultUiScale, PluginUsesTheDisplayUnderThePointerStandaloneTheStoredScale)
{
    const std::vector<Display> displays { display (0, 0, 3840, 2160, 40, 597, 336, true),
                                          display (3840, 0, 1920, 1080, 40, 531, 299, false) };
    EXPECT_EQ (DefaultUiScale::displayUnder (displays, { 4000, 10 }), &displays[1]);
    // The point lies outside both displays. The centres are (1920, 1080) and (4800, 540), and the
    // second is closer.
    EXPECT_EQ (DefaultUiScale::displayUnder (displays, { 5800, 5000 }), &displays[1]); // nearest centre
    EXPECT_EQ (DefaultUiScale::displayUnder ({}, { 0, 0 }), nullptr);

    glimmerkey::prefs::SettingsValues settings;
    DefaultUiScale::apply (settings, false, displays, { 4000, 10 });
    EXPECT_TRUE (settings.runningAsPlugin);
    EXPECT_EQ (settings.fitScalePercent, 125);       // the 1920 x 1040 display
    EXPECT_EQ (settings.suggestedScalePercent, 125); // the main display suggests 200, limited to the fit
    DefaultUiScale::apply (settings, false, displays, { 10, 10 });
    EXPECT_EQ (settings.fitScalePercent, 200);
    EXPECT_EQ (settings.suggestedScalePercent, 200);

    // Standalone, a stored scale the user did not choose gives way to the suggested 200.
    settings.uiScale = 100;
    DefaultUiScale::apply (settings, true, displays, { 10, 10 });
    EXPECT_FALSE (settings.runningAsPlugin);
    EXPECT_EQ (settings.uiScale, 200);
    settings.uiScale = 150;
    settings.uiScaleChosen = true;
    DefaultUiScale::apply (settings, true, displays, { 10, 10 });
    EXPECT_EQ (settings.uiScale, 150); // the user's own choice stays
}

TEST (DefaultUiScale, ANewProcessorTakesTheDisplaysFromTheSourceTheWindowSideInstalled)
{
    int reads = 0;
    // The source outlives this call and holds a reference to the local counter, so it has to be
    // replaced before the test returns.
    DefaultUiScale::setDisplaySource ([&reads] {
        ++reads;
        DefaultUiScale::Readings readings;
        readings.displays = { display (0, 0, 3840, 2160, 40, 597, 336, true), display (3840, 0, 1920, 1080, 40, 531, 299, false) };
        readings.pointer = { 4000, 10 };
        return readings;
    });
    {
        GlimmerkeyAudioProcessor processor;
        const auto& prefs = glimmerkey::prefs::Preferences::instance();
        // Constructing the processor asks the source exactly once.
        EXPECT_EQ (reads, 1);
        EXPECT_EQ (prefs.fitScalePercent, 125);
        EXPECT_EQ (prefs.suggestedScalePercent, 125);
    }

    // Without a source (a headless host of the processor alone) there is no display to fit.
    DefaultUiScale::setDisplaySource ({});
    EXPECT_TRUE (DefaultUiScale::readDisplays().displays.empty());
    GlimmerkeyAudioProcessor processor;
    // With no display to measure, the fit falls back to 100 instead of keeping the earlier 125.
    EXPECT_EQ (glimmerkey::prefs::Preferences::instance().fitScalePercent, 100);
}
