// The CC lane menu, the controller-source picker and lane learn: what each choice does to the
// lane, and a learn that hears a controller or gives up with a message.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LaneMenus.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/RollBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace menus = glimmerkey::pianoroll::lanemenus;

namespace lanemenustest
{
std::vector<std::pair<int, juce::String>> topItems (const juce::PopupMenu& menu)
{
    std::vector<std::pair<int, juce::String>> out;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            out.emplace_back (it.getItem().itemID, it.getItem().text);
    return out;
}

class LaneMenus : public ::testing::Test
{
protected:
    explicit LaneMenus (bool processor = false) : bench (RollBench::Options { 1000, 700, 1.0f, processor })
    {
        bench.roll().setExpressionPanelOpen (true);
        laneId = bench.sequence().addCCLane (7, "Volume");
        sync();
    }
    void sync() { bench.roll().context().model.syncLanes(); }
    const pr::RollContext& ctx() { return bench.roll().context(); }
    pr::LanesState& lanes() { return bench.roll().registries().folderStates.get<pr::LanesState>(); }
    std::optional<glimmerkey::model::CCAutomationLane> lane (int id)
    {
        for (const auto& l : bench.sequence().copyCCLanes())
            if (l.laneId == id)
                return l;
        return std::nullopt;
    }

    RollBench bench;
    int laneId = -1;
};

TEST_F (LaneMenus, TheLaneMenuOffersLearnOrCancel)
{
    const auto items = topItems (menus::buildLaneMenu (*lane (laneId), false));
    ASSERT_GE (items.size(), 5u);
    EXPECT_EQ (items[0].first, 3);
    EXPECT_TRUE (items[0].second.endsWith (" Learn"));
    EXPECT_EQ (items[1].second, "Change CC Number...");
    EXPECT_EQ (items.back().second, "Delete Lane");
    EXPECT_EQ (topItems (menus::buildLaneMenu (*lane (laneId), true))[0].second, "Cancel Learn");
}

TEST_F (LaneMenus, ChoicesEditTheLaneInOneStepEach)
{
    menus::applyLaneMenuChoice (ctx(), laneId, 105);
    EXPECT_EQ (lane (laneId)->channel, 5);
    menus::applyLaneMenuChoice (ctx(), laneId, 203);
    EXPECT_EQ (lane (laneId)->colour, 0xFFEC4899u);
    EXPECT_EQ (bench.undoDepth(), 2);
    bench.state().panels.expression.laneKind = 4;
    bench.state().panels.expression.laneId = laneId;
    menus::applyLaneMenuChoice (ctx(), laneId, 2);
    EXPECT_FALSE (lane (laneId).has_value());
    EXPECT_EQ (bench.state().panels.expression.laneId, -1);
    // A choice for a lane that is gone changes nothing.
    menus::applyLaneMenuChoice (ctx(), laneId, 107);
    EXPECT_EQ (bench.undoDepth(), 3);
}

TEST_F (LaneMenus, ThePickerMapsItsItemsToControllerCodes)
{
    const struct { int result; bool valid; int code; } cases[] = {
        { 100, true, 0 }, { 103, true, 3 }, { 227, true, 127 }, { 1, true, -1 }, { 2, true, -2 }, { 3, true, menus::learnCode },
        { 0, false, 0 }, { 228, false, 0 }, { 99, false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.result);
        int code = 12345;
        EXPECT_EQ (menus::sourceCodeOf (c.result, code), c.valid);
        if (c.valid)
        {
            EXPECT_EQ (code, c.code);
        }
    }
    EXPECT_EQ (menus::controllerLaneName (-1), "Pitch Bend");
    EXPECT_EQ (menus::controllerLaneName (-2), "Aftertouch");
    EXPECT_EQ (menus::controllerLaneName (3), "CC3");
}

TEST_F (LaneMenus, AddingALaneShowsItAndRejectsControllersBeyondTheRange)
{
    menus::addLaneFor (ctx(), 74);
    sync();
    EXPECT_EQ (bench.state().panels.expression.laneKind, 4);
    const int shown = bench.state().panels.expression.laneId;
    ASSERT_TRUE (lane (shown).has_value());
    EXPECT_EQ (lane (shown)->controller, 74);
    const auto count = bench.sequence().copyCCLanes().size();
    for (int bad : { 128, 1000, -3, -1000 })
        menus::addLaneFor (ctx(), bad);
    EXPECT_EQ (bench.sequence().copyCCLanes().size(), count);
}

TEST_F (LaneMenus, ALearnWithNoMidiTimesOutAndSaysSo)
{
    menus::applyLaneMenuChoice (ctx(), laneId, 3);
    EXPECT_EQ (lanes().ccLaneLearnId, laneId);
    bench.tick (100); // 3.3 s
    EXPECT_EQ (lanes().ccLaneLearnId, laneId);
    bench.tick (250);
    EXPECT_EQ (lanes().ccLaneLearnId, -1);
    EXPECT_TRUE (bench.toast().contains ("learn cancelled")) << bench.toast();
    EXPECT_EQ (lane (laneId)->controller, 7) << "the lane keeps its controller";
}

class LaneLearnWithProcessor : public LaneMenus
{
protected:
    LaneLearnWithProcessor() : LaneMenus (true) {}
};

TEST_F (LaneLearnWithProcessor, APitchWheelOnChannelFiveIsLearned)
{
    menus::startLearn (ctx(), laneId);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::pitchWheel (5, 9000), 0);
    bench.processor()->inputLearn().publishControllers (midi);
    bench.tick();
    EXPECT_EQ (lanes().ccLaneLearnId, -1);
    const auto learned = *lane (laneId);
    EXPECT_EQ (learned.controller, -1);
    EXPECT_EQ (learned.channel, 5);
    EXPECT_EQ (learned.name, "Pitch Bend");
}
} // namespace lanemenustest
