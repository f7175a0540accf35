#include "pianoroll/core/RollFolderStates.h"
#include "pianoroll/core/NamedSteps.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

TEST (RollRegistries, EveryFolderFillsItsTablesWhenTheRollIsMade)
{
    RollBench bench;
    auto& r = bench.roll().registries();
    EXPECT_TRUE (r.presses.isBound ("rulerAndKeys"));
    EXPECT_TRUE (r.wheelSteps.isBound ("view"));
    EXPECT_TRUE (r.timerSteps.isBound ("idleStop"));
    EXPECT_TRUE (r.paintPasses.isBound ("drawNotes"));
    EXPECT_TRUE (r.modals.isBound ("preferences"));
    EXPECT_FALSE (r.viewKeys.names().empty());
    EXPECT_GT (r.layoutSteps.size(), 1u);
}

TEST (RollRegistries, NoTwoFoldersBindOneStep)
{
    // A second binding replaces the first without a word: one folder's behaviour would never run.
    namedStepsBoundTwice().clear();
    { RollBench bench; }
    EXPECT_TRUE (namedStepsBoundTwice().empty()) << juce::StringArray ([] {
        juce::StringArray names;
        for (const auto& n : namedStepsBoundTwice())
            names.add (n);
        return names;
    }()).joinIntoString (", ");
}

TEST (RollModalRecords, AModalIsOpenWhenAnyRecordSaysSoAndTakesEveryPressKeyAndWheel)
{
    RollBench bench;
    auto& state = bench.state();
    auto& modals = bench.roll().registries().modals;
    EXPECT_FALSE (modals.anyOverlayOpen (state));

    // Each flag the roll keeps opens exactly its record (the playback settings modal used to be
    // left out of the open test).
    const struct
    {
        const char* name;
        bool RollModalFlags::*flag;
    } cases[] = {
        { "playbackSettings", &RollModalFlags::playbackSettings },
        { "preferences", &RollModalFlags::preferences },
        { "design", &RollModalFlags::design },
        { "tuningSnap", &RollModalFlags::tuningSnapList },
        { "export", &RollModalFlags::exportModal },
        { "setPitch", &RollModalFlags::setPitch },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        state.panels.modals.*c.flag = true;
        EXPECT_TRUE (modals.anyOverlayOpen (state));
        EXPECT_TRUE (isOverlayOpen (state));
        EXPECT_TRUE (bench.roll().hasModalPanel());
        ASSERT_EQ (modals.openNames (state).size(), 1u);
        EXPECT_STREQ (modals.openNames (state)[0], c.name);
        state.panels.modals.*c.flag = false;
    }

    // An open modal takes the tool keys and the wheel; the view stays where it was.
    state.panels.modals.playbackSettings = true;
    const int tool = state.tool.tool;
    EXPECT_TRUE (bench.roll().keyPressed (juce::KeyPress ('2')));
    EXPECT_EQ (state.tool.tool, tool);
    const float scrollY = state.view.scrollY;
    EXPECT_STREQ (bench.roll().registries().wheelSteps.dispatch (bench.roll().context(), { 500.0f, 300.0f, 0.0f, -1.0f, false, false, {} }),
                  "playbackModals");
    state.panels.modals.playbackSettings = false;
    state.panels.modals.camera = true;
    EXPECT_STREQ (bench.roll().registries().wheelSteps.dispatch (bench.roll().context(), { 500.0f, 300.0f, 0.0f, -1.0f, false, false, {} }),
                  "overlays");
    EXPECT_EQ (state.view.scrollY, scrollY);
}

TEST (RollModalRecords, ARecordsOwnHandlersDecideAndOnlyItsPressCandidateTriesIt)
{
    RollBench bench;
    auto& r = bench.roll().registries();
    auto& state = bench.state();
    bool open = false;
    int presses = 0, keys = 0;
    RollModalRecord record;
    record.isOpen = [&open] (const RollState&) { return open; };
    record.press = [&presses] (const RollContext&, const RollPress& p) { ++presses; return p.x < 100.0f; };
    record.key = [&keys] (const RollContext&, const juce::KeyPress&) { ++keys; return false; };
    EXPECT_FALSE (r.addModal ("noSuchModal", record));
    ASSERT_TRUE (r.addModal ("design", record)); // replaces the flag's record

    const RollPress left { 50.0f, 300.0f, juce::ModifierKeys::leftButtonModifier, 1 };
    const RollPress right { 500.0f, 300.0f, juce::ModifierKeys::leftButtonModifier, 1 };
    EXPECT_FALSE (r.modals.press ("exportAndDesign", bench.roll().context(), left)); // closed
    open = true;
    EXPECT_FALSE (r.modals.press ("inRollModals", bench.roll().context(), left));
    EXPECT_EQ (presses, 0);
    EXPECT_TRUE (r.modals.press ("exportAndDesign", bench.roll().context(), left));
    EXPECT_FALSE (r.modals.press ("exportAndDesign", bench.roll().context(), right));
    EXPECT_EQ (presses, 2);
    EXPECT_FALSE (r.modals.key (bench.roll().context(), juce::KeyPress ('a')));
    EXPECT_EQ (keys, 1);
    EXPECT_TRUE (isOverlayOpen (state));
}

TEST (RollFolderStates, AFolderGetsOneObjectOfItsTypeMadeOnFirstUse)
{
    struct Counter
    {
        int value = 0;
    };
    RollFolderStates states;
    EXPECT_FALSE (states.has<Counter>());
    states.get<Counter>().value = 3;
    EXPECT_TRUE (states.has<Counter>());
    EXPECT_EQ (states.get<Counter>().value, 3);
    EXPECT_EQ (&states.get<Counter>(), &states.get<Counter>());
}
