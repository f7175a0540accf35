/*
 * Builds the menu of saved themes and carries out its answers. The item id carries both the action
 * and the list index, so the builder, the id list given to the callback and the runner must agree
 * on the same numbering. Applying a theme also updates the grid look and retints the notes, while
 * deleting only shortens the list and repaints.
 */
#include "pianoroll/menus/SavedThemeMenu.h"

#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollThemeLook.h"
#include "pianoroll/menus/RollMenuCallbacks.h"
#include "prefs/SavedThemeList.h"
#include "prefs/ThemeStore.h"
#include "uikit/MenuPlacement.h"

namespace glimmerkey::pianoroll
{
namespace
{
// Ids from here on mean deletion: 1003 removes the entry at index 2.
constexpr int deleteBase = 1001;

std::unique_ptr<juce::Drawable> colourStrip (const prefs::Theme& theme)
{
    // Five columns of 3 pixels plus one clear pixel on each side make the width of 17.
    juce::Image image (juce::Image::ARGB, 17, 16, true);
    juce::Graphics g (image);
    const juce::uint32 colours[] = { theme.background, theme.headerBg, theme.accent, theme.noteDefault, theme.gridLine };
    for (int i = 0; i < 5; ++i)
    {
        g.setColour (juce::Colour (colours[i]));
        g.fillRect (1 + 3 * i, 2, 3, 12);
    }
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (image);
    return drawable;
}
} // namespace

juce::PopupMenu savedThemeMenu (const prefs::ThemeStore& store)
{
    const auto& entries = prefs::SavedThemeList::shared().entries();
    const bool customShown = store.currentIndex() == prefs::ThemeStore::customThemeIndex;
    juce::PopupMenu menu, remove;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& theme = entries[i].theme;
        juce::PopupMenu::Item item (theme.name);
        item.itemID = (int) i + 1;
        // The tick compares names, and only counts while the store is on its custom theme.
        item.isTicked = customShown && store.customTheme().name == theme.name;
        item.image = colourStrip (theme);
        menu.addItem (std::move (item));
        remove.addItem (deleteBase + (int) i, "Delete \"" + theme.name + "\"");
    }
    menu.addSeparator();
    menu.addSubMenu ("Delete", remove);
    return menu;
}

void runSavedThemeMenu (const RollContext& context, int chosen)
{
    auto& list = prefs::SavedThemeList::shared();
    const int count = (int) list.entries().size();
    if (chosen > 1000)
    {
        list.remove (chosen - deleteBase);
        context.host.repaintRoll();
        return;
    }
    // Apply ids start at 1, so with three saved themes both 0 (menu dismissed) and 4 end here.
    if (chosen < 1 || chosen > count)
        return;
    if (context.services.themes == nullptr)
        return;
    // The old note colours must be copied before list.apply changes the theme, because the retint
    // afterwards needs them.
    const auto& before = context.services.themes->currentTheme();
    const auto oldNote = before.noteDefault;
    const auto oldFill = before.noteFillColour().getARGB();
    list.apply (chosen - 1, *context.services.themes);
    applyThemeGridLook (context);
    noteDesign::retintNotesForTheme (context, oldNote, oldFill);
    context.host.repaintRoll();
    if (auto* roll = context.hooks.rollComponent())
        if (auto* top = roll->getTopLevelComponent())
            top->repaint();
}

void showSavedThemeMenu (const RollContext& context, juce::Rectangle<int> button)
{
    if (prefs::SavedThemeList::shared().entries().empty())
        return;
    // Both ids of each entry go in as possible answers: two themes give 1, 1001, 2, 1002.
    std::vector<int> ids;
    for (int i = 0; i < (int) prefs::SavedThemeList::shared().entries().size(); ++i)
    {
        ids.push_back (i + 1);
        ids.push_back (deleteBase + i);
    }
    auto menu = savedThemeMenu (*context.services.themes);
    menu.showMenuAsync (uikit::menuPlacement::besideArea (menu, button, context.hooks.rollComponent(), juce::PopupMenu::Options().withMinimumWidth (button.getWidth())),
                        menuCallbacks::forMenu (later::RollRef (context), ids, runSavedThemeMenu));
}
} // namespace glimmerkey::pianoroll
