/*
 * Checks the stamp of the user's last activity, which waking the UI timer also sets, and the
 * expression panel's slide, which each timer tick advances by the time since its last step. The
 * stamp is read through free functions without a roll, so the first test's steps build on each
 * other and their order matters.
 */
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/UiWakeUp.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

TEST (UiWakeUp, TheActivityStampOnlyMovesForwardOrAcrossAWrap)
{
    namespace wake = pianoroll::uiWakeUp;
    wake::recordActivity (5000);
    EXPECT_EQ (wake::lastUserActivityMs(), 5000u);
    wake::recordActivity (4500);
    EXPECT_EQ (wake::lastUserActivityMs(), 5000u) << "a moment earlier: kept";
    wake::recordActivity (3000);
    EXPECT_EQ (wake::lastUserActivityMs(), 3000u) << "more than a second back: the clock jumped";
    // From here to 100 is only 356 ms forward in wrapping 32-bit arithmetic (256 up to zero, then
    // 100), so the smaller number counts as later.
    wake::recordActivity (0xffffff00u);
    wake::recordActivity (100);
    EXPECT_EQ (wake::lastUserActivityMs(), 100u) << "just after a wrap";

    test::RollBench bench;
    auto& host = bench.roll().context().host;
    // Stopped first, so that a running timer afterwards can only come from the wake-up.
    host.stopRollTimer();
    wake::wakeUiTimer (bench.roll().context());
    EXPECT_TRUE (host.isRollTimerRunning());
    EXPECT_EQ (wake::lastUserActivityMs(), bench.clock().ms);
}

TEST (UiWakeUp, TheExpressionPanelSlidesInAFifthOfASecondAndNeverPastItsEnd)
{
    test::RollBench bench;
    auto& panel = bench.state().panels.expression;
    const auto slideFrom = [&] (float progress, bool open, std::uint32_t sinceLastStepMs) {
        panel.progress = progress;
        panel.open = open;
        panel.lastStepMs = bench.clock().ms + 33 - sinceLastStepMs; // the tick steps the clock by 33 ms
        bench.tick();
        return panel.progress;
    };
    EXPECT_NEAR (slideFrom (0.0f, true, 33), 33.0f / 170.0f, 1e-4f);
    EXPECT_FLOAT_EQ (slideFrom (0.95f, true, 33), 1.0f);
    // A full slide takes 170 ms, so an uncapped 400 ms would reach the end; capped, the panel gets
    // to about 0.59.
    EXPECT_NEAR (slideFrom (0.0f, true, 400), 0.1f / 0.17f, 1e-4f) << "a stalled tick advances at most 0.1 s";
    EXPECT_NEAR (slideFrom (1.0f, false, 33), 1.0f - 33.0f / 170.0f, 1e-4f);
    // Toggled twice within a tick: wanted where it is, nothing moves.
    EXPECT_FLOAT_EQ (slideFrom (1.0f, true, 33), 1.0f);
    EXPECT_FLOAT_EQ (slideFrom (0.0f, false, 33), 0.0f);
}
