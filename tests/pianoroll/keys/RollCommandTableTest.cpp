#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/ShortcutRegistry.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollBench;

TEST (RollCommandTable, ToolKeysFollowTheShortcutRegistryIncludingRebinding)
{
    auto& shortcuts = prefs::ShortcutRegistry::instance();
    RollBench bench;
    auto& state = bench.state();
    const auto keyOf = [&] (prefs::ShortcutAction a) { return (juce::juce_wchar) shortcuts.binding ((int) a).key; };

    struct Case
    {
        prefs::ShortcutAction action;
        int tool;
    };
    for (const auto& c : { Case { prefs::ShortcutAction::toolCut, pianoroll::toolCut },
                           Case { prefs::ShortcutAction::toolStamp, pianoroll::toolStamp },
                           Case { prefs::ShortcutAction::toolPencil, pianoroll::toolPencil } })
    {
        SCOPED_TRACE (c.tool);
        ASSERT_NE (keyOf (c.action), 0);
        EXPECT_TRUE (bench.input().pressKey (juce::KeyPress ((int) keyOf (c.action), {}, keyOf (c.action))));
        EXPECT_EQ (state.tool.tool, c.tool);
    }

    // A character no action holds is not taken, and Ctrl blocks the actions that say so.
    EXPECT_FALSE (bench.roll().keyPressed (juce::KeyPress ('#', {}, '#')));
    // (Ctrl+C is the roll's copy and Ctrl+S its save; the Point tool's "p" with Ctrl is left to
    // the window.)
    const auto point = keyOf (prefs::ShortcutAction::toolPoint);
    EXPECT_FALSE (bench.roll().keyPressed (juce::KeyPress ((int) point, juce::ModifierKeys::ctrlModifier, point)));
    EXPECT_EQ (state.tool.tool, pianoroll::toolPencil);

    // Rebinding moves the command to the new key at once.
    shortcuts.rebind ((int) prefs::ShortcutAction::toggleReveal, 'j', 0);
    EXPECT_TRUE (bench.roll().keyPressed (juce::KeyPress ('j', {}, 'j')));
    EXPECT_TRUE (state.tool.reveal);
    shortcuts.resetToDefault ((int) prefs::ShortcutAction::toggleReveal);
}
