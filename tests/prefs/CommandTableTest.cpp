#include "PrefsTestFixture.h"

#include "prefs/CommandTable.h"

namespace glimmerkey::test
{
using prefs::CommandTable;
using prefs::ShortcutAction;
using prefs::ShortcutRegistry;
using prefs::asInt;

namespace
{
ShortcutRegistry::ActionSpec quantizeSpec()
{
    return { "quantizeNow", "Quantize", "Editing", 'q', 0, true };
}
} // namespace

using CommandTableTest = PrefsTest;

TEST_F (CommandTableTest, ARowAddsACommandWithItsKeysAndRunsItsHandler)
{
    CommandTable table;
    int quantized = 0, pencils = 0;
    const int action = table.add (quantizeSpec(), [&] { ++quantized; });
    ASSERT_GE (action, ShortcutRegistry::firstRegisteredAction);
    EXPECT_EQ (table.attach ("toolPencil", [&] { ++pencils; }), asInt (ShortcutAction::toolPencil));
    EXPECT_EQ (table.attach ("openLFODialog", [] {}), -1); // a built-in id without a binding
    EXPECT_EQ (table.add ({ "", "Nameless", "Editing" }, [] {}), -1);

    EXPECT_EQ (prefs::shortcutActionId (action), "quantizeNow");
    EXPECT_EQ (registry().actionForId ("quantizeNow"), action);
    EXPECT_TRUE (registry().isDefaultBinding (action));

    EXPECT_TRUE (table.invokeForKey ('Q', false));
    EXPECT_FALSE (table.invokeForKey ('q', true)); // blocked while Ctrl is held
    EXPECT_TRUE (table.invokeForKey ('v', true));  // Pencil answers with Ctrl
    EXPECT_TRUE (table.invoke ("quantizeNow"));
    EXPECT_FALSE (table.invokeForKey ('c', false)); // Cut has no handler in this table
    EXPECT_EQ (quantized, 2);
    EXPECT_EQ (pencils, 1);

    // A second table (a second window) shares the command and its number.
    CommandTable other;
    EXPECT_EQ (other.add (quantizeSpec(), [] {}), action);

    const auto rows = table.rows();
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (rows[0].id, "quantizeNow");
    EXPECT_EQ (rows[0].label, "Quantize");
    EXPECT_EQ (rows[1].id, "toolPencil");
    EXPECT_EQ (rows[1].category, "Tools");
}

TEST_F (CommandTableTest, ACommandsRebindingIsSavedAfterTheBuiltInOnesAndComesBack)
{
    CommandTable table;
    const int action = table.add (quantizeSpec(), [] {});
    registry().rebind (action, 'n', 0);
    registry().rebind (asInt (ShortcutAction::toolCut), 'q', 0); // takes q back from the new command
    store().save();
    EXPECT_TRUE (settingsText().contains (R"("shortcuts": {"toolCut": {"key": "q", "alt": ""}, "quantizeNow": {"key": "n", "alt": ""}})"))
        << settingsText();

    // Next process: settings.json is read before any window registers the command.
    restart();
    EXPECT_EQ (registry().actionForId ("quantizeNow"), -1);
    CommandTable reopened;
    const int again = reopened.add (quantizeSpec(), [] {});
    EXPECT_EQ (registry().find (again)->key, 'n');
    EXPECT_EQ (registry().find (asInt (ShortcutAction::toolCut))->key, 'q');
    EXPECT_FALSE (registry().isDefaultBinding (again));
}

TEST_F (CommandTableTest, ANewCommandNeverTakesAKeyAnotherActionHolds)
{
    // The user gave q to Cut; a command whose default is q comes without a key.
    restartWith (R"({"shortcuts": {"toolCut": {"key": "q"}}})");
    CommandTable table;
    int quantized = 0;
    const int action = table.add (quantizeSpec(), [&] { ++quantized; });
    EXPECT_EQ (registry().find (action)->key, 0);
    EXPECT_EQ (registry().actionForKey ('q', false), asInt (ShortcutAction::toolCut));
    EXPECT_FALSE (table.invokeForKey ('q', false));
    EXPECT_EQ (quantized, 0);
}
} // namespace glimmerkey::test
