#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace
{
/** The keys below are the shipped bindings: earlier tests may have rebound some. */
void useDefaultKeys()
{
    glimmerkey::prefs::ShortcutRegistry::instance().resetForTesting();
}
} // namespace

TEST (LauncherRows, RowsThatShareAKeyDecideInTheOrderTheirFoldersDeclare)
{
    // Each folder adds its own rows; where two rows take the same press, the one that decides
    // first says so, whichever folder registers first.
    RollBench bench;
    const auto order = bench.roll().registries().commands.commandOrder();
    const auto at = [&order] (const char* id) {
        const auto it = std::find (order.begin(), order.end(), juce::String (id));
        return it == order.end() ? -1 : (int) (it - order.begin());
    };
    const struct
    {
        const char* first;
        const char* then;
        const char* key;
    } pairs[] = {
        { "copyLaneRange", "copy", "Ctrl+C" },         { "pasteIntoLane", "paste", "Ctrl+V" },
        { "grooveDialog", "strum", "Shift+G" },        { "togglePitchPoints", "toolPoint", "Shift+P" },
        { "performScrollTarget", "toggleReveal", "W" }, { "toggleFreeTransform", "tuneDialog", "Ctrl+T" },
        { "joinPoints", "quickJoin", "J" },
    };
    for (const auto& p : pairs)
    {
        SCOPED_TRACE (p.key);
        ASSERT_GE (at (p.first), 0) << p.first;
        ASSERT_GE (at (p.then), 0) << p.then;
        EXPECT_LT (at (p.first), at (p.then));
    }
}

TEST (LauncherRows, WaitingRowsTakeTheirKeysAndChangeNothing)
{
    struct Case
    {
        const char* key;
        bool taken;
    };
    // With one note selected and the Pencil tool: each key the dispatch order gives to a launcher.
    const Case cases[] = {
        { "Ctrl+R", true },       // the ramp dialog
        { "Shift+G", true },      // groove
        { "Shift+Q", true },      // quantize
        { "Q", true },            // quantize again
        { "Ctrl+Q", true },       // simplify: a note without a curve only says so
        { "G", true },            // strum
        { "Ctrl+G", true },
        { "K", true },            // chop
        { "Ctrl+K", true },
        { "Y", true },            // equation
        { "T", true },            // tune
        { "Ctrl+T", true },       // free transform
        { "J", true },            // join
        { "Ctrl+J", true },
        { "`", false },           // scan A/B: nothing to swap
    };
    useDefaultKeys();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        RollBench bench;
        const int id = bench.addNote (60, 1.0, 1.0);
        bench.state().selection.notes.insert (id);
        bench.state().selection.primaryId = id;
        const auto before = bench.sequence().copyNotes();
        const auto tool = bench.state().tool.tool;
        EXPECT_EQ (bench.typeKey (c.key), c.taken);
        EXPECT_EQ (bench.undoDepth(), 0);
        EXPECT_EQ (bench.sequence().noteCount(), (int) before.size());
        EXPECT_EQ (bench.state().tool.tool, tool);
        EXPECT_EQ (bench.note (id)->startBeat, 1.0);
    }
}

TEST (LauncherRows, TheJoinKeyJoinsPointsOnlyWithThePointToolAndSeveralPoints)
{
    useDefaultKeys();
    RollBench bench;
    const int id = bench.addNote (60, 1.0, 1.0);
    bench.state().tool.tool = pr::toolPoint;
    bench.state().selection.points.insert (id, 0);
    bench.state().selection.points.insert (id, 1);
    EXPECT_TRUE (bench.typeKey ("J"));
    EXPECT_EQ (bench.state().tool.tool, pr::toolPoint);
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST (LauncherRows, TheStampKeyPickerTakesTheNextKey)
{
    useDefaultKeys();
    RollBench bench;
    auto& stamp = pr::stampStateOf (bench.roll().context());

    // Escape closes the picker and keeps the key.
    stamp.auditionKeyCapture = true;
    stamp.auditionKeyChip = { 10.0f, 10.0f, 80.0f, 20.0f };
    const auto before = bench.roll().context().services.preferences->stampAuditionKey;
    EXPECT_TRUE (bench.typeKey ("Escape"));
    EXPECT_FALSE (stamp.auditionKeyCapture);
    EXPECT_EQ (bench.roll().context().services.preferences->stampAuditionKey, before);

    // A picker that was never drawn lets the key through (here to undo, which has nothing).
    stamp.auditionKeyCapture = true;
    stamp.auditionKeyChip = {};
    bench.state().tool.tool = pr::toolPencil;
    EXPECT_TRUE (bench.typeKey ("P")); // the Point tool's key reaches the tools
    EXPECT_FALSE (stamp.auditionKeyCapture);
    EXPECT_EQ (bench.state().tool.tool, pr::toolPoint);

    // Focus gone, the picker closes: the next key typed at the roll is not taken for the stamp.
    stamp.auditionKeyCapture = true;
    stamp.auditionKeyChip = { 10.0f, 10.0f, 80.0f, 20.0f };
    bench.roll().focusLost (juce::Component::focusChangedByMouseClick);
    EXPECT_FALSE (stamp.auditionKeyCapture);
    EXPECT_TRUE (bench.typeKey ("E"));
    EXPECT_EQ (bench.state().tool.tool, pr::toolSelect);
    EXPECT_EQ (bench.roll().context().services.preferences->stampAuditionKey, before);
}
