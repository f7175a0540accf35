// The roll's warning banner: shown at full opacity, it drifts up and fades over 182 ticks of the
// window's timer; a new warning replaces it at once; while hidden a tick changes nothing. A step
// of the fade, or a new warning, repaints only the rows the banners cross, and every pixel it
// changes lies there.
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/Banners.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/support/RollRepaintLog.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
using glimmerkey::test::RollRepaintLog;
namespace pr = glimmerkey::pianoroll;

namespace warningbannertest
{
TEST (WarningBanner, FadesOutOverAbout182TicksWhileDriftingUp)
{
    pr::RollNotice banner;
    EXPECT_FALSE (banner.fadeStep()) << "hidden: nothing to do, no repaint";
    EXPECT_EQ (banner.alpha, 0.0f);
    banner.show ("Title", "");
    int ticks = 0;
    while (banner.fadeStep())
        ++ticks;
    EXPECT_EQ (ticks, 182);
    EXPECT_FALSE (banner.visible);
    EXPECT_EQ (banner.alpha, 0.0f);
    EXPECT_NEAR (banner.offsetY, 72.8f, 0.5f);
}

TEST (WarningBanner, ANewWarningStartsAgainAtFullOpacity)
{
    pr::RollNotice banner;
    banner.show ("First", "one");
    while (banner.alpha > 0.3f)
        banner.fadeStep();
    banner.show ("Second", "two");
    EXPECT_EQ (banner.alpha, 1.0f);
    EXPECT_EQ (banner.offsetY, 0.0f);
    EXPECT_EQ (banner.title, "Second");
    EXPECT_EQ (banner.detail, "two");
    banner.show (pr::fixedwarnings::polyphony);
    EXPECT_EQ (banner.title, "Max polyphony reached (15 voices)");
}

TEST (WarningBanner, TheRollDrawsItHigherAsItDrifts)
{
    RollBench bench ({ 900, 500 });
    bench.roll().showWarning ("A warning that must be noticed", "with its detail");
    const auto topOfBright = [&bench] {
        const auto image = bench.render();
        for (int y = image.getHeight() / 4; y < image.getHeight() * 3 / 4; ++y)
            for (int x = image.getWidth() / 2 - 150; x < image.getWidth() / 2 + 150; ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.97f)
                    return y;
        return -1;
    };
    const int before = topOfBright();
    ASSERT_GE (before, 0);
    auto& banner = bench.state().panels.warning;
    for (int i = 0; i < 60; ++i)
        banner.fadeStep();
    banner.alpha = 1.0f; // the drift alone: the text as bright as before
    const int after = topOfBright();
    ASSERT_GE (after, 0);
    EXPECT_LT (after, before - 15);
}

TEST (WarningBanner, AFadeStepOrANewWarningRepaintsOnlyTheRowsTheBannersCross)
{
    struct Case
    {
        const char* name;
        int ticksBefore; ///< steps of the fade already taken
        bool shownAfter; ///< the banner still shows after the step under test
        bool replaced = false; ///< the step is a new warning in its place rather than a fade step
    };
    const Case cases[] = { { "just shown", 0, true },
                           { "half faded", 90, true },
                           { "its last step", 181, false },
                           { "a new warning over a drifted one", 90, true, true },
                           { "a warning where none showed", 182, true, true } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        RollBench bench ({ 900, 500 });
        auto& roll = bench.roll();
        roll.setVisible (true); // a hidden component passes no repaint on
        roll.showWarning ("A warning that must be noticed", "with its detail");
        for (int i = 0; i < k.ticksBefore; ++i)
            pr::fadeWarningBanner (bench.state(), bench.geometry());
        const auto before = bench.render();

        auto* log = new RollRepaintLog;
        roll.setCachedComponentImage (log); // the roll owns it from here
        log->areas.clear();
        if (k.replaced)
            roll.showWarning ("Another warning", "with another, somewhat longer detail");
        else
            roll.repaint (pr::fadeWarningBanner (bench.state(), bench.geometry())); // as the window's tick does
        const auto repainted = log->areas;
        roll.setCachedComponentImage (nullptr); // paints go to the image again
        EXPECT_EQ (bench.state().panels.warning.visible, k.shownAfter);

        ASSERT_FALSE (repainted.empty()) << "the step repainted nothing";
        juce::Rectangle<int> all;
        for (const auto& a : repainted)
            all = all.isEmpty() ? a : all.getUnion (a);
        EXPECT_LT (all.getHeight(), roll.getHeight() / 3) << "repainted " << all.toString();

        // Every pixel the step changed lies in what it repainted.
        const auto after = bench.render();
        const auto grid = bench.geometry().noteGridArea().toNearestInt();
        int changed = 0, outside = 0;
        for (int y = grid.getY(); y < after.getHeight(); ++y)
            for (int x = 0; x < after.getWidth(); ++x)
                if (after.getPixelAt (x, y) != before.getPixelAt (x, y))
                {
                    ++changed;
                    if (! all.contains (x, y) && ++outside <= 3)
                        ADD_FAILURE() << "(" << x << ", " << y << ") changed outside " << all.toString();
                }
        EXPECT_GT (changed, 0) << "the step changed no pixel";
    }

    // Hidden, a step repaints nothing.
    RollBench bench ({ 900, 500 });
    auto& roll = bench.roll();
    roll.setVisible (true);
    auto* log = new RollRepaintLog;
    roll.setCachedComponentImage (log);
    log->areas.clear();
    roll.repaint (pr::fadeWarningBanner (bench.state(), bench.geometry()));
    EXPECT_TRUE (log->areas.empty());
    roll.setCachedComponentImage (nullptr);
}
} // namespace warningbannertest
