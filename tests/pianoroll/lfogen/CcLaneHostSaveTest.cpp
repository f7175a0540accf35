// A host saves the plug-in's state from its own thread while the user previews, applies, bakes and
// edits LFOs on a CC lane: every change of the lane happens under the sequence's lock, which the
// save copies the lanes under, so the save never reads a lane while it is rewritten. Run under
// ThreadSanitizer (GTEST_FILTER='CcLaneHostSave.*' scripts/tsan.sh pianoroll) a write after the
// lock is released is reported as a race; here it may also show as a use-after-free.
#include "dialogs/lfo/LFODialog.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/lfogen/LfoLaneSession.h"
#include "pianoroll/lfogen/LfoMenus.h"
#include "pianoroll/support/RollBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace glimmerkey;
namespace lane = glimmerkey::pianoroll::lfoLaneSession;
namespace lfoMenuCalls = glimmerkey::pianoroll::lfoMenus;

TEST (CcLaneHostSave, PreviewsBakesAndEditsOfALaneNeverRaceAHostsSave)
{
    test::RollBench bench ({ 1000, 600, 1.0f, true });
    auto& sequence = bench.sequence();
    auto& sessions = bench.roll().editSessions();
    const auto& context = bench.roll().context();
    const int laneId = sequence.addCCLane (1, "Mod");
    for (const auto& [t, v] : { std::pair { 0.0, 0.5 }, { 4.0, 0.5 }, { 5.0, 0.9 }, { 6.0, 0.5 }, { 8.0, 0.1 } })
        sequence.addCCLanePoint (laneId, t, v);
    bench.tick();

    std::atomic<bool> stop { false };
    std::atomic<int> saves { 0 };
    std::thread host ([&] {
        while (! stop.load())
        {
            juce::MemoryBlock state;
            bench.processor()->getStateInformation (state);
            saves.fetch_add (1);
        }
    });
    // The host stops saving however the test ends.
    const struct Stop
    {
        std::atomic<bool>& stop;
        std::thread& host;
        ~Stop()
        {
            stop.store (true);
            if (host.joinable())
                host.join();
        }
    } joins { stop, host };

    const auto original = sequence.copyCCLanes().front().points;
    for (int round = 0; round < 12; ++round)
    {
        // Each round starts from the lane as drawn (the last round's bake rewrote its span).
        sequence.setCCLanePoints (laneId, original);
        bench.tick();
        auto* dialog = lane::openOnCcLane (sessions, context, laneId, 1, 3);
        ASSERT_NE (dialog, nullptr);
        test::runPostedMessages();
        for (int depth = 1; depth <= 4; ++depth)
            dialog->depthSlider.setValue (depth + round % 3, juce::sendNotificationSync); // a preview each
        dialog->onApply();
        test::runPostedMessages();
        // Edit it again (a preview without the LFO, then Cancel puts it back), then bake it.
        lfoMenuCalls::handle (sessions, context, lfoMenuCalls::Kind::ccLane, laneId, 0, lfoMenuCalls::editItem);
        if (auto* editing = lane::openDialog (sessions))
        {
            test::runPostedMessages();
            editing->depthSlider.setValue (2.0, juce::sendNotificationSync);
            editing->onCancel();
            test::runPostedMessages();
        }
        lfoMenuCalls::handle (sessions, context, lfoMenuCalls::Kind::ccLane, laneId, 0, lfoMenuCalls::bakeItem);
        bench.tick();
    }
    // The host keeps saving until it has overlapped the edits.
    while (saves.load() < 20)
        std::this_thread::yield();

    const auto lanes = sequence.copyCCLanes();
    ASSERT_EQ (lanes.size(), 1u);
    EXPECT_TRUE (lanes.front().lfos.empty()) << "every applied LFO was baked";
    EXPECT_GT (lanes.front().points.size(), 5u) << "the bakes left their points";
}
