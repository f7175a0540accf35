/*
 * Checks the shortcut registry from its defaults through rebinding, saving and loading. Changes go
 * into the registry, store().save() writes them to settings.json, and a restart makes the registry
 * take its bindings from that file again. Throughout, 0 stands for an unbound key and -1 for no
 * matching action. Registry and store are process-wide, so the tests rely on the fixture's reset
 * for a clean start.
 */
#include "PrefsTestFixture.h"

namespace glimmerkey::test
{
using prefs::ModifierKind;
using prefs::ShortcutAction;
using prefs::asInt;

namespace
{
/** Every character bound to more than one action. */
juce::StringArray doubleBoundCharacters (const prefs::ShortcutRegistry& r)
{
    // Counts actions per character: unbound slots are skipped, and an action with the same
    // character in both slots counts once.
    std::map<int, int> uses;
    for (const auto& [action, entry] : r.bindings())
    {
        if (entry.key != 0)
            ++uses[entry.key];
        if (entry.altKey != 0 && entry.altKey != entry.key)
            ++uses[entry.altKey];
    }
    juce::StringArray twice;
    for (const auto& [character, count] : uses)
        if (count > 1)
            twice.add (juce::String::charToString ((juce::juce_wchar) character));
    return twice;
}
} // namespace

using ShortcutRegistryTest = PrefsTest;

TEST_F (ShortcutRegistryTest, DefaultsAreCompleteUniqueAndNotStored)
{
    // An action can exist without a binding: find() returns null for openLFODialog, yet the loop
    // below expects it to count as default, as it does for 23, which has no id.
    EXPECT_EQ (registry().bindings().size(), 22u);
    EXPECT_EQ (registry().find (asInt (ShortcutAction::openLFODialog)), nullptr);
    EXPECT_TRUE (doubleBoundCharacters (registry()).isEmpty());
    for (int action = 0; action <= 23; ++action)
        EXPECT_TRUE (registry().isDefaultBinding (action)) << action;

    store().save();
    // Defaults leave no trace in the file, so both sections are absent until something is
    // overridden.
    EXPECT_FALSE (settingsText().contains ("shortcuts"));
    EXPECT_FALSE (settingsText().contains ("modifiers"));

    EXPECT_EQ (prefs::shortcutActionId (asInt (ShortcutAction::toggleScanAB)), "toggleScanAB");
    EXPECT_EQ (prefs::shortcutActionId (23), "unknown");
    EXPECT_EQ (prefs::shortcutActionId (-1), "unknown");

    const auto* help = registry().find (asInt (ShortcutAction::toggleHelp));
    ASSERT_NE (help, nullptr);
    EXPECT_EQ (help->key, '/');
    EXPECT_EQ (help->altKey, '?');
    EXPECT_EQ (help->label, "Help");
    EXPECT_EQ (help->category, "View");
}

TEST_F (ShortcutRegistryTest, TypedKeysAndTheCtrlBlock)
{
    struct Case
    {
        juce::juce_wchar typed;
        bool ctrl;
        int expected;
    };
    // Letters match in either case and the second key counts as well, as 'M' and '?' show. Ctrl
    // suppresses 'c' but not 'v', so the block depends on the character. Typing 0 must not match
    // an action whose slot is unbound.
    const Case cases[] = {
        { 'c', false, asInt (ShortcutAction::toolCut) },
        { 'C', false, asInt (ShortcutAction::toolCut) },
        { 'c', true, -1 },
        { 'v', true, asInt (ShortcutAction::toolPencil) },
        { 'M', false, asInt (ShortcutAction::toolPencil) },
        { '?', false, asInt (ShortcutAction::toggleHelp) },
        { '`', false, asInt (ShortcutAction::toggleScanAB) },
        { 'q', false, -1 },
        { 0, false, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::charToString (c.typed) + (c.ctrl ? " with ctrl" : ""));
        EXPECT_EQ (registry().actionForKey (c.typed, c.ctrl), c.expected);
    }
}

TEST_F (ShortcutRegistryTest, RebindingNeverLeavesTwoActionsOnOneKey)
{
    auto& r = registry();
    // Takes 'v' from toolPencil's first slot and 'h' from toolSelect's second. Each loser keeps
    // its other slot, the capital is stored as lowercase, and toolCut's former 'c' is left without
    // an action.
    r.rebind (asInt (ShortcutAction::toolCut), 'V', 'h');
    EXPECT_EQ (r.find (asInt (ShortcutAction::toolCut))->key, 'v');
    EXPECT_EQ (r.find (asInt (ShortcutAction::toolCut))->altKey, 'h');
    EXPECT_EQ (r.find (asInt (ShortcutAction::toolPencil))->key, 0);
    EXPECT_EQ (r.find (asInt (ShortcutAction::toolPencil))->altKey, 'm');
    EXPECT_EQ (r.find (asInt (ShortcutAction::toolSelect))->altKey, 0);
    EXPECT_EQ (r.actionForKey ('v', false), asInt (ShortcutAction::toolCut));
    EXPECT_EQ (r.actionForKey ('c', false), -1);

    // A walk of rebinds over a small alphabet, checking the invariant after each step.
    juce::Random random (7);
    const juce::String alphabet ("abcdefvmhx/?");
    for (int step = 0; step < 200; ++step)
    {
        // Draws 0 to 22, which includes the action that has no binding. The second key is 0 about
        // half the time and may equal the first, which the helper does not count as a clash.
        const auto action = random.nextInt (23);
        r.rebind (action, alphabet[random.nextInt (alphabet.length())], random.nextBool() ? alphabet[random.nextInt (alphabet.length())] : 0);
        ASSERT_TRUE (doubleBoundCharacters (r).isEmpty()) << "step " << step;
    }

    // The defaults share no characters, so restoring a later action has no need to take a key from
    // one already restored.
    for (int action = 0; action <= 22; ++action)
        r.resetToDefault (action);
    for (int action = 0; action <= 22; ++action)
        EXPECT_TRUE (r.isDefaultBinding (action)) << action;
}

TEST_F (ShortcutRegistryTest, OnlyOverridesAreStoredAndSurviveARestart)
{
    registry().rebind (asInt (ShortcutAction::toolCut), 'q', 0);
    registry().rebind (asInt (ShortcutAction::toolSelect), 'e', 0);
    registry().setModifier (prefs::ShortcutRegistry::addPitchPoints, ModifierKind::rawctrl);
    store().save();

    // The entries do not follow the order of the rebinds: toolSelect comes first although it was
    // changed second. A cleared second key is written as "" and not left out, because a missing
    // "alt" would bring the default back on loading.
    EXPECT_TRUE (settingsText().endsWith (
        R"("shortcuts": {"toolSelect": {"key": "e", "alt": ""}, "toolCut": {"key": "q", "alt": ""}}, )"
        R"("modifiers": {"addPitchPoints": "rawctrl"}})"));

    restart();
    EXPECT_EQ (registry().find (asInt (ShortcutAction::toolCut))->key, 'q');
    EXPECT_EQ (registry().find (asInt (ShortcutAction::toolSelect))->altKey, 0);
    EXPECT_EQ (registry().modifierFor (prefs::ShortcutRegistry::addPitchPoints), ModifierKind::rawctrl);
    // With rawctrl, the first flag alone is enough to count as held.
    EXPECT_TRUE (registry().isModifierHeld (prefs::ShortcutRegistry::addPitchPoints, true, false, false));
    EXPECT_EQ (prefs::modifierKindLabel (ModifierKind::rawctrl), "Ctrl");
    EXPECT_TRUE (registry().isDefaultBinding (asInt (ShortcutAction::toolPencil)));
}

TEST_F (ShortcutRegistryTest, LoadingOverridesFromTheFile)
{
    // Mixes usable and unusable overrides. A missing "alt" keeps the default, while an empty
    // string unbinds. Entries of the wrong type, unknown ids and an action without a binding are
    // ignored. Key letters are lowercased, but modifier names must match exactly, so "Shift" is
    // refused and "shift" accepted.
    restartWith (R"({"shortcuts": {"toolPencil": {"key": "Q"}, "toolBrush": {"key": "", "alt": ""},)"
                 R"( "toolCut": "not an object", "openLFODialog": {"key": "n"}, "unknown": {"key": "u"},)"
                 R"( "toolStamp": {"key": 12}},)"
                 R"( "modifiers": {"highlightSelect": "Shift", "addPitchPoints": "shift"}})");
    auto& r = registry();
    EXPECT_EQ (r.find (asInt (ShortcutAction::toolPencil))->key, 'q');
    EXPECT_EQ (r.find (asInt (ShortcutAction::toolPencil))->altKey, 'm');
    EXPECT_EQ (r.find (asInt (ShortcutAction::toolBrush))->key, 0);
    EXPECT_EQ (r.find (asInt (ShortcutAction::toolCut))->key, 'c');
    EXPECT_EQ (r.find (asInt (ShortcutAction::toolStamp))->key, '1');
    EXPECT_EQ (r.find (asInt (ShortcutAction::openLFODialog)), nullptr);
    EXPECT_EQ (r.modifierFor (prefs::ShortcutRegistry::highlightSelect), ModifierKind::ctrl);
    EXPECT_EQ (r.modifierFor (prefs::ShortcutRegistry::addPitchPoints), ModifierKind::shift);

    // Saving writes what was understood, not what was read: the unbound toolBrush stays as empty
    // strings, and the refused entries disappear from the file.
    store().save();
    const auto json = settingsJson();
    EXPECT_EQ (json["shortcuts"]["toolBrush"]["key"].toString(), "");
    EXPECT_EQ (json["shortcuts"]["toolBrush"]["alt"].toString(), "");
    EXPECT_FALSE (json["shortcuts"].hasProperty ("openLFODialog"));
    EXPECT_FALSE (json["modifiers"].hasProperty ("highlightSelect"));
    EXPECT_EQ (json["modifiers"]["addPitchPoints"].toString(), "shift");

    // Sections of the wrong type count as empty. The reference r was taken before this restart, so
    // the check also needs the registry to remain the same object.
    restartWith (R"({"shortcuts": ["toolCut"], "modifiers": 3})");
    EXPECT_TRUE (r.isDefaultBinding (asInt (ShortcutAction::toolCut)));
}

TEST_F (ShortcutRegistryTest, CharacterBoundTwiceByAFileResolvesToTheLowerAction)
{
    // 'v' is already toolPencil's default, so the file creates a clash that rebind() would have
    // resolved in favour of toolCut. After loading, the lookup picks toolPencil instead.
    restartWith (R"({"shortcuts": {"toolCut": {"key": "v"}}})");
    EXPECT_EQ (registry().actionForKey ('v', false), asInt (ShortcutAction::toolPencil));
}
} // namespace glimmerkey::test
