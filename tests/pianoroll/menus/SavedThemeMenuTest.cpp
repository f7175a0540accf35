/*
 * Builds the menu of saved themes over a temporary app folder and feeds item ids back to it,
 * checking the texts, an icon, the theme put in force and the file removed. The theme store and
 * the saved list are shared by the whole process, so the test notes the current theme first and
 * puts it back at the end. The folder override has to come before the roll opens and the list
 * reloads, and the list is read once more after the override is lifted.
 */
#include "pianoroll/menus/SavedThemeMenu.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/support/RollBench.h"
#include "platform/AppFolders.h"
#include "prefs/SavedThemeList.h"
#include "prefs/ThemeStore.h"
#include "support/ReviewPicture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace prefs = glimmerkey::prefs;

TEST (SavedThemeMenu, AppliesAndDeletesSavedThemes)
{
    glimmerkey::test::TempFolder folder;
    glimmerkey::platform::AppFolders::overrideRootForTesting (folder.get());
    auto& store = prefs::ThemeStore::instance();
    const int before = store.currentIndex();
    const auto customBefore = store.customTheme();
    glimmerkey::test::RollBench bench; // a roll reads the saved themes again when it opens
    auto& list = prefs::SavedThemeList::shared();
    list.reload();
    list.saveCurrent ("Dusk", store);
    list.saveCurrent ("Dawn", store);
    ASSERT_EQ (list.entries().size(), 2u);

    const auto menu = glimmerkey::pianoroll::savedThemeMenu (glimmerkey::prefs::ThemeStore::instance());
    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID != 0)
            items.add (juce::String (it.getItem().itemID) + " " + it.getItem().text);
    // Applying uses the entry's place counted from 1, deleting the same number plus 1000.
    EXPECT_EQ (items, juce::StringArray ({ "1 Dusk", "2 Dawn", "1001 Delete \"Dusk\"", "1002 Delete \"Dawn\"" }));

    // Each theme item shows its five colours as adjacent stripes, edge to edge, and nothing else.
    juce::PopupMenu::MenuItemIterator first (menu);
    ASSERT_TRUE (first.next());
    const auto* icon = dynamic_cast<const juce::DrawableImage*> (first.getItem().image.get());
    ASSERT_NE (icon, nullptr);
    const auto strip = icon->getImage();
    // The width of 17 px is five stripes of 3 px plus a clear column on either side.
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (17, 16));
    const auto& dusk = list.entries()[0].theme;
    const juce::uint32 stripes[] = { dusk.background, dusk.headerBg, dusk.accent, dusk.noteDefault, dusk.gridLine };
    for (int k = 0; k < 5; ++k)
    {
        SCOPED_TRACE (k);
        // Stripe k covers the columns 1 + 3k to 3 + 3k, so the last one (k = 4) fills 13 to 15.
        for (int x = 1 + 3 * k; x < 4 + 3 * k; ++x)
            for (int y : { 2, 8, 13 })
                EXPECT_EQ (strip.getPixelAt (x, y), juce::Colour (stripes[k])) << x << ", " << y;
    }
    for (const auto p : { juce::Point<int> (0, 8), juce::Point<int> (16, 8), juce::Point<int> (8, 1), juce::Point<int> (8, 14) })
        EXPECT_TRUE (strip.getPixelAt (p.x, p.y).isTransparent()) << p.toString();
    glimmerkey::test::writeReviewPicture (strip.rescaled (17 * 8, 16 * 8, juce::Graphics::lowResamplingQuality), "saved-theme-menu-icon.png");

    glimmerkey::pianoroll::runSavedThemeMenu (bench.roll().context(), 2);
    EXPECT_EQ (store.currentIndex(), prefs::ThemeStore::customThemeIndex);
    EXPECT_EQ (store.customTheme().name, juce::String ("Dawn"));

    // Copied before the delete, which takes the entry out of the list.
    const auto file = list.entries()[0].file;
    glimmerkey::pianoroll::runSavedThemeMenu (bench.roll().context(), 1001);
    EXPECT_FALSE (file.existsAsFile());
    ASSERT_EQ (list.entries().size(), 1u);
    EXPECT_EQ (list.entries()[0].theme.name, juce::String ("Dawn"));
    // 1500 would delete a 500th entry, which the list does not have.
    glimmerkey::pianoroll::runSavedThemeMenu (bench.roll().context(), 1500); // nothing of the menu's
    EXPECT_EQ (list.entries().size(), 1u);

    store.setCustomTheme (customBefore);
    store.setCurrentIndex (before);
    glimmerkey::platform::AppFolders::overrideRootForTesting ({});
    list.reload();
}
