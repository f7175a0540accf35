// The shortcuts panel over the roll as a user meets it: presses on its list and on its editor,
// keys typed into its search or captured as a new binding, and what reaches settings.json.
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/paint/HelpOverlay.h"
#include "pianoroll/panels/ShortcutsPanel.h"
#include "pianoroll/support/RollBench.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using prefs::ShortcutAction;
using prefs::ShortcutRegistry;

namespace
{
constexpr int pencil = prefs::asInt (ShortcutAction::toolPencil);
constexpr int brush = prefs::asInt (ShortcutAction::toolBrush);

struct ShortcutsPanel : ::testing::Test
{
    test::TempFolder folder;
    ShortcutRegistry& registry = ShortcutRegistry::instance();
    std::unique_ptr<test::RollBench> bench;

    ShortcutsPanel()
    {
        platform::AppFolders::overrideRootForTesting (folder.get());
        registry.resetForTesting();
        bench = std::make_unique<test::RollBench>();
        pianoroll::shortcutspanel::openReference (bench->state());
        bench->tick();
    }
    ~ShortcutsPanel() override
    {
        bench.reset();
        registry.resetForTesting();
        platform::AppFolders::overrideRootForTesting ({});
    }

    pianoroll::RollHelpOverlayState& help() { return bench->state().help; }
    bool shown() { return bench->state().panels.helpShown; }
    pianoroll::HelpPanelBoxes boxes() { return pianoroll::helpPanelBoxes (bench->geometry()); }
    void click (juce::Point<float> p, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        bench->pressAt (p.toInt(), mods);
        bench->release();
    }
    /** The middle of the key box (or the alternate box) of the editor's row `row`, unscrolled. */
    juce::Point<float> keyBox (int row, bool alternate = false)
    {
        const auto b = boxes();
        const float top = b.panel.getY() + 106.0f + 38.0f * (float) row;
        return { b.panel.getX() + (alternate ? 80.0f : 30.0f) + 22.0f, top + 19.0f };
    }
    juce::Point<float> modifierPill (int gesture)
    {
        const auto b = boxes();
        return { b.panel.getX() + 60.0f, b.panel.getY() + 138.0f + 48.0f * (float) gesture + 24.0f };
    }
    juce::String savedSettings() { return prefs::settingsFile().loadFileAsString(); }
};
} // namespace

TEST_F (ShortcutsPanel, TheListsButtonsTabsAndAPressBesideItDoWhatTheySay)
{
    auto b = boxes();
    // The category cells are taken by pitch: the gap after a cell is that cell's, the strip's
    // right end is the last category.
    const float cell = (b.panel.getWidth() - 68.0f) / 8.0f, left = b.panel.getX() + 20.0f, y = b.panel.getY() + 88.0f;
    const struct
    {
        float x;
        int tab;
    } cells[] = { { left + 1.0f, 0 }, { left + cell + 2.0f, 0 }, { left + cell + 4.5f, 1 }, { left + 3.5f * (cell + 4.0f), 3 },
                  { b.panel.getRight() - 20.0f, 7 } };
    for (const auto& c : cells)
    {
        SCOPED_TRACE (c.x);
        help().scroll = 50.0f;
        click ({ c.x, y });
        EXPECT_EQ (help().tab, c.tab);
        EXPECT_EQ (help().scroll, 0.0f);
    }

    // Empty space inside the panel changes nothing; CUSTOMIZE SHORTCUTS opens the editor.
    click ({ b.panel.getCentreX(), b.panel.getY() + 20.0f });
    EXPECT_TRUE (shown());
    EXPECT_FALSE (help().editorMode);
    click (b.customize.getCentre());
    EXPECT_TRUE (help().editorMode);
    EXPECT_FALSE (help().listening);

    // Back in the list: CLOSE, and a press beside the panel, both close it with the search emptied.
    bench->typeKey ("Escape");
    EXPECT_FALSE (help().editorMode);
    bench->typeKey ("z");
    click (b.close.getCentre());
    EXPECT_FALSE (shown());
    EXPECT_TRUE (help().search.isEmpty());
    pianoroll::shortcutspanel::openReference (bench->state());
    bench->typeKey ("z");
    click ({ 4.0f, 4.0f });
    EXPECT_FALSE (shown());
    EXPECT_TRUE (help().search.isEmpty());
}

TEST_F (ShortcutsPanel, TheScrollbarJumpsToAPressBesideTheThumbAndFollowsTheDrag)
{
    const auto bar = pianoroll::currentHelpScrollbar (bench->state(), bench->geometry(), registry);
    ASSERT_GT (bar.maxScroll, 0.0f) << "the whole list does not fit";
    // A press low in the track brings the thumb's middle to the pointer.
    const float y = bar.track.getBottom() - 10.0f;
    bench->pressAt ({ (int) bar.track.getCentreX(), (int) y });
    const float travel = bar.track.getHeight() - bar.thumb.getHeight();
    EXPECT_NEAR (help().scroll, juce::jlimit (0.0f, 1.0f, (std::floor (y) - bar.thumb.getHeight() * 0.5f - bar.track.getY()) / travel) * bar.maxScroll, 0.5f);
    EXPECT_TRUE (help().thumbDragged);
    // Dragged to the top, the list is back at its start; the release lets go of the thumb.
    bench->dragToPoint ({ (int) bar.track.getCentreX(), (int) bar.track.getY() - 40 });
    EXPECT_EQ (help().scroll, 0.0f);
    bench->release();
    EXPECT_FALSE (help().thumbDragged);
    EXPECT_TRUE (shown());
}

TEST_F (ShortcutsPanel, RightClicksOnTheKeyBoxesClearAndMoveBindingsAndSaveThem)
{
    pianoroll::shortcutspanel::openShortcutEditor (bench->state());
    bench->tick();
    ASSERT_EQ (registry.binding (pencil).altKey, 'm');
    // The key box of an action with an alternate key: the alternate becomes the key.
    click (keyBox (0), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (registry.binding (pencil).key, 'm');
    EXPECT_EQ (registry.binding (pencil).altKey, 0);
    EXPECT_EQ (help().statusMessage, "Moved alt key to primary for \"Pencil\"");
    EXPECT_TRUE (savedSettings().contains ("\"key\": \"m\"")) << savedSettings();
    // Again, with no alternate key left: the action loses its keys.
    click (keyBox (0), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (registry.binding (pencil).key, 0);
    EXPECT_EQ (help().statusMessage, "Cleared \"Pencil\"");
    // The alternate box of Select (row 3, keys e and h).
    click (keyBox (3, true), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (registry.binding (prefs::asInt (ShortcutAction::toolSelect)).altKey, 0);
    EXPECT_EQ (help().statusMessage, "Cleared alt key for \"Select\"");

    // A left press arms a capture of the box it hit; a press elsewhere in the row, of the key.
    click (keyBox (5, true));
    EXPECT_TRUE (help().listening);
    EXPECT_EQ (help().listeningAction, brush);
    EXPECT_TRUE (help().listeningAlternate);
    click (keyBox (5) + juce::Point<float> (300.0f, 0.0f));
    EXPECT_TRUE (help().listening);
    EXPECT_FALSE (help().listeningAlternate);

    // Reset Defaults puts everything back and says so; Done saves and goes back to the list.
    click (boxes().reset.getCentre());
    EXPECT_EQ (registry.binding (pencil).key, 'v');
    EXPECT_FALSE (help().listening);
    EXPECT_EQ (help().statusMessage, "Reset to defaults");
    click (boxes().done.getCentre());
    EXPECT_FALSE (help().editorMode);
    EXPECT_FALSE (help().listening);
    EXPECT_TRUE (help().statusMessage.isEmpty());
    EXPECT_TRUE (shown()) << "Done leaves the editor for the list, not the panel";
    EXPECT_FALSE (savedSettings().contains ("\"shortcuts\""));
    // The list searches what is typed; once it is closed the roll has its keys again.
    bench->state().tool.tool = pianoroll::toolCut;
    bench->typeKey ("b");
    EXPECT_EQ (help().search, "b");
    EXPECT_EQ (bench->state().tool.tool, pianoroll::toolCut);
    bench->typeKey ("Escape");
    ASSERT_FALSE (shown());
    bench->typeKey ("b");
    EXPECT_EQ (bench->state().tool.tool, pianoroll::toolBrush);
}

TEST_F (ShortcutsPanel, ACapturedKeyIsTakenFromTheActionThatHadItAndSavedAtOnce)
{
    pianoroll::shortcutspanel::openShortcutEditor (bench->state());
    bench->tick();
    click (keyBox (0));
    ASSERT_TRUE (help().listening);
    // Keys with no printable character, and Space, leave the capture armed.
    for (const auto* k : { "Space", "Tab", "Left", "F3" })
    {
        SCOPED_TRACE (k);
        bench->typeKey (k);
        EXPECT_TRUE (help().listening);
    }
    // Delete only removes an alternate key: while capturing the key it does nothing.
    bench->typeKey ("Delete");
    EXPECT_TRUE (help().listening);
    EXPECT_EQ (registry.binding (pencil).key, 'v');

    // B is Brush's: it is taken over at once, the status names who lost it, and the bindings
    // are saved before the next key.
    bench->typeKey ("b");
    EXPECT_FALSE (help().listening);
    EXPECT_EQ (registry.binding (pencil).key, 'b');
    EXPECT_EQ (registry.binding (brush).key, 0);
    EXPECT_EQ (help().statusMessage, "Unbound \"Brush\" (was B)");
    const auto saved = savedSettings();
    EXPECT_TRUE (saved.contains ("toolPencil") && saved.contains ("toolBrush")) << saved;
    // A free key binds at once.
    click (keyBox (5));
    bench->typeKey ("7");
    EXPECT_FALSE (help().listening);
    EXPECT_EQ (registry.binding (brush).key, '7');

    // The alternate key: Delete removes it and nothing else; Escape ends a capture.
    click (keyBox (0, true));
    bench->typeKey ("Delete");
    EXPECT_FALSE (help().listening);
    EXPECT_EQ (registry.binding (pencil).altKey, 0);
    EXPECT_EQ (registry.binding (pencil).key, 'b');
    EXPECT_EQ (help().statusMessage, "Removed alt key");
    click (keyBox (1));
    bench->typeKey ("Escape");
    EXPECT_FALSE (help().listening);
    EXPECT_TRUE (help().editorMode);
    // Escape with nothing captured leaves the editor for the list, opened from a menu too; a
    // second Escape closes the list.
    bench->typeKey ("Escape");
    EXPECT_FALSE (help().editorMode);
    EXPECT_TRUE (shown());
    bench->typeKey ("Escape");
    EXPECT_FALSE (shown());
}

TEST_F (ShortcutsPanel, AKeyOfABuiltInCommandIsRefusedAndOneWhoseShiftIsTakenIsBoundWithAWarning)
{
    pianoroll::shortcutspanel::openShortcutEditor (bench->state());
    bench->tick();
    const auto before = registry.binding (pencil);
    click (keyBox (0));
    ASSERT_TRUE (help().listening);
    // Q alone is Quantize Again's and N Rebase Pitch's: the roll would take them first, so the
    // binding would never run. They are refused, named, and the capture waits for another key.
    for (const auto* k : { "q", "Q", "n" })
    {
        SCOPED_TRACE (k);
        bench->typeKey (k);
        EXPECT_TRUE (help().listening);
        EXPECT_EQ (registry.binding (pencil).key, before.key);
        EXPECT_TRUE (help().statusMessage.contains ("is taken by \"")) << help().statusMessage;
    }
    EXPECT_EQ (help().statusMessage, "N is taken by \"Rebase Pitch\": press another key");
    EXPECT_FALSE (savedSettings().contains ("toolPencil"));

    // G is Strum's and Shift+G stays the Groove dialog's: bound at once, and both said so.
    bench->typeKey ("g");
    EXPECT_FALSE (help().listening);
    EXPECT_EQ (registry.binding (pencil).key, 'g');
    EXPECT_EQ (help().statusMessage, "Unbound \"Strum\" (was G)  -  Shift+G stays \"Groove...\"");
    // And the new binding works at once.
    bench->typeKey ("Escape");
    bench->typeKey ("Escape");
    ASSERT_FALSE (shown());
    bench->state().tool.tool = pianoroll::toolCut;
    bench->typeKey ("g");
    EXPECT_EQ (bench->state().tool.tool, pianoroll::toolPencil);
}

TEST_F (ShortcutsPanel, TheSearchTakesWhatIsTypedAndSlashClosesThePanel)
{
    help().scroll = 64.0f;
    for (const auto* k : { "z", "o", "Shift+O", "Space", "m" })
        bench->typeKey (k);
    EXPECT_EQ (help().search, "zoO m");
    EXPECT_EQ (help().scroll, 0.0f);
    bench->typeKey ("Backspace");
    bench->typeKey ("Ctrl+Backspace");
    EXPECT_EQ (help().search, "zoO");
    // "/" and "?" close instead of being typed; the next opening starts with an empty search.
    bench->typeKey ("/");
    EXPECT_FALSE (shown());
    pianoroll::shortcutspanel::openReference (bench->state());
    EXPECT_TRUE (help().search.isEmpty());
    bench->typeKey ("?");
    EXPECT_FALSE (shown());
    // Closed, the panel takes no key: the tool keys are the roll's again.
    EXPECT_FALSE (pianoroll::shortcutspanel::key (bench->roll().context(), juce::KeyPress ('b', {}, 'b')));
}

TEST_F (ShortcutsPanel, ModifierPillsCycleAndAConflictIsShownButNeitherSavedNorLeft)
{
    pianoroll::shortcutspanel::openShortcutEditor (bench->state());
    help().editorTab = 1;
    bench->tick();
    // Highlight Select moves from Ctrl to Alt, which Add Pitch Points has: not saved.
    click (modifierPill (0));
    EXPECT_EQ (registry.modifierFor (ShortcutRegistry::highlightSelect), prefs::ModifierKind::alt);
    EXPECT_EQ (help().statusMessage, "Highlight Select conflicts with Add Pitch Points");
    EXPECT_FALSE (savedSettings().contains ("modifiers"));
    // Neither Done nor a press beside the panel leaves while the conflict stands.
    click (boxes().done.getCentre());
    EXPECT_TRUE (help().editorMode);
    EXPECT_EQ (help().editorTab, 1);
    EXPECT_EQ (help().statusMessage, "Fix conflicts first!");
    click ({ 4.0f, 4.0f });
    EXPECT_TRUE (shown());
    EXPECT_TRUE (help().editorMode);
    // A second press: Shift, no conflict, saved.
    click (modifierPill (0));
    EXPECT_EQ (registry.modifierFor (ShortcutRegistry::highlightSelect), prefs::ModifierKind::shift);
    EXPECT_EQ (help().statusMessage, "Highlight Select set to Shift");
    EXPECT_TRUE (savedSettings().contains ("modifiers"));
    // Now a press beside the panel leaves the editor and closes the panel.
    click ({ 4.0f, 4.0f });
    EXPECT_FALSE (shown());
    EXPECT_FALSE (help().editorMode);
}
