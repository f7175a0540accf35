/*
 * Checks the help overlay in its two forms, the searchable shortcut list and the binding editor,
 * from row data through layout to painted pixels. Rows are built from the shortcut registry,
 * filtered by tab and search text, and the resulting list sets the scroll range. The registry is a
 * shared singleton, so the fixture resets it around each test. Tests change the registry or the
 * bench's state, mark the layout stale where boxes appear or vanish, then read boxes and sample a
 * render at points inside them.
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/paint/HelpOverlay.h"
#include "pianoroll/paint/HelpRows.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;
using prefs::ShortcutAction;

namespace
{
/** The overlay over a roll; the shortcut bindings are the defaults again afterwards. */
struct HelpOverlay : ::testing::Test
{
    // A reference to the process-wide registry: a binding changed in one test would reach the next
    // without the resets below.
    prefs::ShortcutRegistry& registry = prefs::ShortcutRegistry::instance();
    RollPaintBench bench { 1200, 900 };

    HelpOverlay()
    {
        // Resets on entry as well, so a test starts from the defaults whatever ran before it in
        // the same process.
        registry.resetForTesting();
        bench.state.panels.helpShown = true;
        bench.state.layoutStale = true;
    }
    ~HelpOverlay() override { registry.resetForTesting(); }

    // Worked out afresh from the geometry at each call, independently of the layout's named boxes,
    // so a test can compare the two.
    pianoroll::HelpPanelBoxes boxes() { return pianoroll::helpPanelBoxes (bench.geometry()); }
    juce::Colour at (const juce::Image& image, juce::Point<float> p) { return RollPaintBench::pixel (image, p); }
    static bool near (juce::Colour a, juce::Colour b, int tolerance = 12) { return RollPaintBench::distance (a, b) <= tolerance; }
};
} // namespace

TEST_F (HelpOverlay, TabsAndSearchFilterTheNinetyFourRows)
{
    const auto rows = pianoroll::helpRows (registry);
    ASSERT_EQ (rows.size(), 94u);
    // Tab 0 lists everything. The other seven counts add up to the same total: 11 + 31 + 22 + 11 +
    // 7 + 8 + 4 = 94. A new row therefore changes the first count and its own tab's, as well as
    // the row total used by the scroll test.
    const int perTab[] = { 94, 11, 31, 22, 11, 7, 8, 4 };
    for (int tab = 0; tab < 8; ++tab)
    {
        SCOPED_TRACE (pianoroll::helpTabName (tab));
        EXPECT_EQ ((int) pianoroll::listedHelpRows (rows, tab, {}).size(), perTab[tab]);
    }

    // The filter returns indices into the full row list, not rows, so they are turned into action
    // names here. They fit only the list they were made from.
    const auto actions = [&rows] (const std::vector<int>& listed) {
        juce::StringArray out;
        for (const int i : listed)
            out.add (rows[(size_t) i].action);
        return out;
    };
    const auto undo = actions (pianoroll::listedHelpRows (rows, 0, "undo"));
    EXPECT_TRUE (undo.contains ("Undo"));
    EXPECT_FALSE (undo.contains ("Redo"));

    // The search ignores case and looks at both the keys and the action text. Comparing the two
    // answers for every row catches a missing match as well as a row listed without one.
    const auto ctrl = pianoroll::listedHelpRows (rows, 0, "CTRL");
    for (int i = 0; i < (int) rows.size(); ++i)
    {
        const bool listed = std::find (ctrl.begin(), ctrl.end(), i) != ctrl.end();
        const bool matches = rows[(size_t) i].keys.containsIgnoreCase ("ctrl") || rows[(size_t) i].action.containsIgnoreCase ("ctrl");
        EXPECT_EQ (listed, matches) << rows[(size_t) i].keys;
    }
    // The tab narrows the search.
    EXPECT_EQ (actions (pianoroll::listedHelpRows (rows, 7, "ctrl")).size(), 0);
}

TEST_F (HelpOverlay, RowsShowTheCurrentBindings)
{
    const int pencil = prefs::asInt (ShortcutAction::toolPencil);
    const auto before = pianoroll::helpRows (registry)[0].keys;
    EXPECT_EQ (before, registry.keysText (pencil));
    registry.assignKey (pencil, 'k');
    // The keys text covers both bindings, so the second one is cleared to leave just "K".
    registry.clearAltKey (pencil);
    EXPECT_EQ (pianoroll::helpRows (registry)[0].keys, "K");
    // The box-select row names the gesture's modifier.
    registry.setModifier (prefs::ShortcutRegistry::highlightSelect, prefs::ModifierKind::alt);
    // Rows hold the text from the moment they were built, so they are fetched again after the
    // modifier changes.
    const auto rows = pianoroll::helpRows (registry);
    EXPECT_TRUE (std::any_of (rows.begin(), rows.end(), [] (const auto& r) { return r.keys == "Alt+RClick+Drag"; }));
}

TEST_F (HelpOverlay, TheListPanelDimsTheRollAndLaysOutItsButtons)
{
    const auto b = boxes();
    // On the 1200 by 900 roll the centred panel spans x 210 to 990 and y 90 to 810. That puts the
    // close button's right edge at 970 and its top at 758.
    EXPECT_EQ (b.panel, juce::Rectangle<float> (780.0f, 720.0f).withCentre ({ 600.0f, 450.0f }));
    const auto& layout = bench.layout();
    const auto close = layout.boundsOf ("helpClose");
    EXPECT_EQ (close.getRight(), b.panel.getRight() - 20.0f);
    EXPECT_EQ (close.getY(), b.panel.getBottom() - 52.0f);
    EXPECT_EQ (layout.boundsOf ("helpCustomize").getRight(), close.getX() - 10.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE (layout.boundsOf ("helpTab", i).isEmpty());
    // The done button belongs to the editor, so the list form must leave its box empty.
    EXPECT_TRUE (layout.boundsOf ("helpDone").isEmpty());
    // 94 rows of 32 px do not fit: the scrollbar is there.
    EXPECT_FALSE (layout.boundsOf ("helpScrollThumb").isEmpty());

    const auto image = bench.render();
    EXPECT_TRUE (bench.report.contains ("helpOverlay"));
    // Outside the panel the roll is darkened to a fifth.
    EXPECT_LT (at (image, { 5.0f, 5.0f }).getBrightness(), 0.08f);
    const auto accent = prefs::ThemeStore::instance().accent();
    const auto closeBody = at (image, { close.getX() + 12.0f, close.getY() + 6.0f });
    EXPECT_LT (RollPaintBench::distance (closeBody, accent), 90) << closeBody.toDisplayString (true);
    // The selected tab (All) carries the accent; the others are dark.
    const auto tab0 = layout.boundsOf ("helpTab", 0), tab3 = layout.boundsOf ("helpTab", 3);
    EXPECT_GT (at (image, { tab0.getX() + 3.0f, tab0.getCentreY() }).getBrightness(),
               at (image, { tab3.getX() + 3.0f, tab3.getCentreY() }).getBrightness() + 0.2f);

    // Hiding the overlay must remove its boxes as well as its paint, or presses could still find
    // buttons that are not on screen.
    bench.state.panels.helpShown = false;
    bench.state.layoutStale = true;
    bench.render();
    EXPECT_FALSE (bench.report.contains ("helpOverlay"));
    EXPECT_TRUE (bench.layout().boundsOf ("helpClose").isEmpty());
}

TEST_F (HelpOverlay, TheScrollOffsetIsHeldToTheListAndMovesTheThumb)
{
    auto& help = bench.state.help;
    const auto geometry = bench.geometry();
    help.scroll = 1.0e6f;
    pianoroll::clampHelpScroll (bench.state, geometry, registry);
    const auto b = boxes();
    // The furthest scroll is the height of the whole list, 94 × 32 = 3008 px, less the visible
    // band. At that offset the thumb's bottom meets the band's bottom.
    const float max = 94.0f * 32.0f - b.listBand.getHeight();
    EXPECT_FLOAT_EQ (help.scroll, max);
    const auto bar = pianoroll::currentHelpScrollbar (bench.state, geometry, registry);
    EXPECT_FLOAT_EQ (bar.thumb.getBottom(), b.listBand.getBottom());
    EXPECT_GE (bar.thumb.getHeight(), 28.0f);

    help.scroll = -5.0f;
    pianoroll::clampHelpScroll (bench.state, geometry, registry);
    EXPECT_EQ (help.scroll, 0.0f);
    // A NaN compares false with any number, so a plain minimum and maximum test would let it
    // through. It has to come back as 0.
    help.scroll = std::nanf ("");
    pianoroll::clampHelpScroll (bench.state, geometry, registry);
    EXPECT_EQ (help.scroll, 0.0f);

    // A search that leaves few rows has nothing to scroll: no bar, scroll back at 0.
    help.search = "undo";
    // This offset was valid for the full list; the shorter filtered list must pull it back.
    help.scroll = 300.0f;
    pianoroll::clampHelpScroll (bench.state, geometry, registry);
    EXPECT_EQ (help.scroll, 0.0f);
    bench.state.layoutStale = true;
    EXPECT_TRUE (bench.layout().boundsOf ("helpScrollTrack").isEmpty());
}

TEST_F (HelpOverlay, TheEditorColoursChipsByBinding)
{
    auto& help = bench.state.help;
    help.editorMode = true;
    const int pencil = prefs::asInt (ShortcutAction::toolPencil);
    const int point = prefs::asInt (ShortcutAction::toolPoint);
    const int select = prefs::asInt (ShortcutAction::toolSelect);
    // Gives the three chips different cases: pencil keeps its default, point has no binding, and
    // select has a key of its own.
    registry.clearBinding (point);
    registry.assignKey (select, 'q');

    bench.state.layoutStale = true;
    const auto& layout = bench.layout();
    EXPECT_FALSE (layout.boundsOf ("helpDone").isEmpty());
    EXPECT_TRUE (layout.boundsOf ("helpClose").isEmpty());
    const auto pencilChip = layout.boundsOf ("helpKeyChip", pencil);
    const auto pointChip = layout.boundsOf ("helpKeyChip", point);
    const auto selectChip = layout.boundsOf ("helpKeyChip", select);
    ASSERT_FALSE (pencilChip.isEmpty());
    ASSERT_FALSE (pointChip.isEmpty());
    ASSERT_FALSE (selectChip.isEmpty());
    EXPECT_EQ (layout.boundsOf ("helpAltChip", pencil), pencilChip.translated (50.0f, 0.0f));

    const auto image = bench.render();
    const auto corner = [&] (juce::Rectangle<float> chip) { return at (image, { chip.getX() + 4.0f, chip.getY() + 4.0f }); };
    EXPECT_TRUE (near (corner (pencilChip), juce::Colour (0xff334155))) << corner (pencilChip).toDisplayString (true);
    EXPECT_TRUE (near (corner (selectChip), juce::Colour (0xff2563eb))) << corner (selectChip).toDisplayString (true);
    // Checks only that red leads blue by more than 20, not an exact shade.
    const auto none = corner (pointChip);
    EXPECT_GT (none.getRed(), none.getBlue() + 20) << none.toDisplayString (true); // red "none"

    // While listening for a key the chip takes the accent.
    help.listening = true;
    // Listening applies to one action at a time, and this index picks the chip that takes the
    // accent.
    help.listeningAction = pencil;
    const auto listening = at (bench.render(), { pencilChip.getX() + 4.0f, pencilChip.getY() + 4.0f });
    EXPECT_TRUE (near (listening, prefs::ThemeStore::instance().accent())) << listening.toDisplayString (true);
}

TEST_F (HelpOverlay, AModifierConflictMarksBothRowsAndDimsDone)
{
    auto& help = bench.state.help;
    help.editorMode = true;
    help.editorTab = 1;
    bench.state.layoutStale = true;
    const auto& layout = bench.layout();
    const auto chip0 = layout.boundsOf ("helpModifierChip", prefs::ShortcutRegistry::highlightSelect);
    const auto chip1 = layout.boundsOf ("helpModifierChip", prefs::ShortcutRegistry::addPitchPoints);
    ASSERT_FALSE (chip0.isEmpty());
    // The two chips sit on neighbouring rows of the modifier tab, 48 px apart.
    EXPECT_EQ (chip1.getY() - chip0.getY(), 48.0f);
    const auto done = layout.boundsOf ("helpDone");
    const auto doneBody = [&] (const juce::Image& image) { return at (image, { done.getX() + 10.0f, done.getY() + 6.0f }); };

    const auto clean = bench.render();
    const auto accentDone = doneBody (clean);

    // Copies the other gesture's current modifier, so the two clash whatever the defaults are.
    registry.setModifier (prefs::ShortcutRegistry::addPitchPoints, registry.modifierFor (prefs::ShortcutRegistry::highlightSelect));
    ASSERT_TRUE (registry.anyModifierConflict());
    const auto conflicted = bench.render();
    for (const auto chip : { chip0, chip1 })
        EXPECT_TRUE (near (at (conflicted, { chip.getX() + 4.0f, chip.getY() + 4.0f }), juce::Colour (0xffdc2626)));
    // The done button must both move away from its earlier colour and turn dark; a mere change of
    // hue would not pass.
    EXPECT_GT (RollPaintBench::distance (doneBody (conflicted), accentDone), 30);
    EXPECT_LT (doneBody (conflicted).getBrightness(), 0.15f);
}
