// The roll's timer stops once nothing moves; whatever a person does on the roll starts it again,
// so what that begins (a slide, a held gesture, the upkeep after an edit) gets its ticks.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <functional>

using glimmerkey::test::RollBench;

TEST (RollTimerWake, AKeyAMoveOrAWheelStartsTheStoppedTimerAgain)
{
    struct Case
    {
        const char* action;
        std::function<void (RollBench&)> act;
    };
    const Case cases[] = {
        { "a key", [] (RollBench& b) { EXPECT_TRUE (b.typeKey ("Right")); } },
        { "a mouse move", [] (RollBench& b) { b.moveTo (4.0, 64.0); } },
        { "a wheel step", [] (RollBench& b) { b.input().wheel (b.pointAt (4.0, 64.0), 0.0f, -0.1f); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.action);
        RollBench bench;
        auto& host = bench.roll().context().host;
        for (int i = 0; i < 8 && host.isRollTimerRunning(); ++i)
            bench.tick();
        ASSERT_FALSE (host.isRollTimerRunning()) << "nothing moves: the timer stops";
        c.act (bench);
        EXPECT_TRUE (host.isRollTimerRunning());
        EXPECT_EQ (host.rollTimerInterval(), 33);
    }
}
