#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/takes/CCTakeRecorder.h"
#include "files/log/RecordDrainBreadcrumbs.h"
#include "prefs/Preferences.h"
#include "model/NoteSequence.h"
#include "processor/ProcessorRings.h"
#include "processor/recording/InputLearn.h"
#include "LanePoints.h"
#include "voice/recorder/InputRecorder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::EditorBench;
using glimmerkey::test::lanePoints;


TEST (EditorTakes, TheWindowsTickWritesCapturedControllersAndLearnsALane)
{
    EditorBench bench;
    auto& p = bench.processor();
    auto& main = p.getMainSequence();
    const int mod = main.addCCLane (1, "Mod");
    const int spare = main.addCCLane (2, "Breath");

    bench.tick(); // the window's first tick ends before the take steps
    p.processorRings().postCapturedController ({ 1, 1, 2.0, 0.25 });
    p.processorRings().postCapturedController ({ 1, 1, 2.5, 0.75 });
    bench.tick();
    const auto pts = lanePoints (main, mod);
    ASSERT_EQ (pts.size(), 2u);
    EXPECT_DOUBLE_EQ (pts[1].value, 0.75);

    bench.parts().takes.learnLane (spare);
    juce::MidiBuffer moved;
    moved.addEvent (juce::MidiMessage::controllerEvent (2, 74, 90), 0);
    p.inputLearn().publishControllers (moved);
    bench.tick();
    for (const auto& lane : main.copyCCLanes())
        if (lane.laneId == spare)
        {
            EXPECT_EQ (lane.controller, 74);
            EXPECT_EQ (lane.channel, 2);
            EXPECT_EQ (lane.name, model::NoteSequence::midiControllerName (74));
        }
}

TEST (EditorTakes, AVoiceTakeFollowsTheSwitchesAndAFrozenTransportClosesIt)
{
    EditorBench bench;
    auto& p = bench.processor();
    auto& panel = bench.views().voicePanel;
    panel.liveVoiceInput = true; // the engine is left alone; only the take is gated
    panel.voiceInputSwitch = panel.recNotes = panel.recordArmed = true;
    ASSERT_TRUE (p.inputRecorder().start (48000.0, false));

    bench.tick();
    EXPECT_FALSE (p.inputRecorder().isCapturingTake()); // the transport stands

    // The transport says it plays, but its position never moves (no audio blocks arrive).
    p.localPlayback().position.store (8.0);
    p.localPlayback().playing.store (true);
    bench.tick();
    EXPECT_TRUE (p.inputRecorder().isCapturingTake());
    EXPECT_DOUBLE_EQ (p.inputRecorder().takeStartTime(), 8.0);

    // Ticks of 33 ms with the position frozen: the take closes once 2 s have passed.
    int ticks = 0;
    while (p.inputRecorder().isCapturingTake() && ticks < 100)
    {
        bench.tick();
        ++ticks;
    }
    EXPECT_GE (ticks * 33, 2000);
    EXPECT_LE (ticks * 33, 2000 + 66);
    EXPECT_EQ (bench.views().roll.currentWarningTitle(), "Voice take closed - transport stopped");

    bench.tick(); // the transport still says it plays: a new take
    EXPECT_TRUE (p.inputRecorder().isCapturingTake());
    panel.recordArmed = false;
    bench.tick();
    EXPECT_FALSE (p.inputRecorder().isCapturingTake());
    p.localPlayback().playing.store (false);
}

TEST (EditorTakes, AFinishedControllerTakeIsThinnedToastedAndLoggedWhileDiagnosticsAreOn)
{
    EditorBench bench;
    auto& p = bench.processor();
    auto& main = p.getMainSequence();
    const int mod = main.addCCLane (1, "Mod");
    main.addCCLanePoint (mod, 0.5, 0.2); // before the take: kept
    prefs::Preferences::instance().recordRawAndSimplified = true;
    prefs::Preferences::instance().recordSimplifyMode = 0;

    bench.tick();
    // 400 values of a smooth rise, moved while the transport stands.
    for (int i = 0; i < 400; ++i)
        p.processorRings().postCapturedController ({ 1, 1, 2.0 + i * 0.01, 0.5 - 0.5 * std::cos (i / 399.0 * juce::MathConstants<double>::pi) });
    bench.tick();
    ASSERT_EQ (lanePoints (main, mod).size(), 401u);
    bench.tick (editor::CCTakeRecorder::idleTicksToClose + 1);

    const auto pts = lanePoints (main, mod);
    ASSERT_GE (pts.size(), 3u);
    EXPECT_LT (pts.size(), 60u);
    EXPECT_DOUBLE_EQ (pts.front().time, 0.5);
    for (size_t i = 1; i < pts.size(); ++i)
        EXPECT_LT (pts[i - 1].time, pts[i].time);

    const int kept = (int) pts.size() - 1;
    const auto expected = "CC take reduced: 400 -> " + juce::String (kept) + " points (-"
                          + juce::String ((int) std::lround ((1.0 - kept / 400.0) * 100.0)) + "%)";
    EXPECT_EQ (bench.views().roll.currentToast(), expected);

    const auto log = files::RecordDrainBreadcrumbs::logFile().loadFileAsString();
    EXPECT_TRUE (log.contains ("ccTake: lanes=1 written=1 coverEnd=")) << log;
    EXPECT_TRUE (log.contains (" kept before=1 after=0\r\n")) << log;
    EXPECT_TRUE (log.contains ("  REDUCED 400 -> " + juce::String (kept) + " (tol 0.49)")) << log;
    prefs::Preferences::instance().recordRawAndSimplified = false;
}
