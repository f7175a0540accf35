// The roll's warning banner: shown at full opacity, it drifts up and fades over 182 ticks of the
// window's timer; a new warning replaces it at once; while hidden a tick changes nothing.
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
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
} // namespace warningbannertest
