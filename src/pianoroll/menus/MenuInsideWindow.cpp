#include "pianoroll/menus/MenuInsideWindow.h"

#include "pianoroll/menus/MenuBesidePoint.h"

#include <algorithm>
#include <vector>

namespace glimmerkey::pianoroll::menuInsideWindow
{
namespace
{
/** Each top-level item's height as the framework's menu window measures it. */
std::vector<int> itemHeights (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, juce::LookAndFeel& lf)
{
    std::vector<int> heights;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();
        int w = 80, h = 16;
        if (item.customComponent != nullptr)
            item.customComponent->getIdealSize (w, h);
        else if (item.isSectionHeader)
        {
            lf.getIdealPopupMenuItemSizeWithOptions (item.text, false, -1, w, h, options);
            h += h / 2; // as the framework's header items grow
        }
        else
            lf.getIdealPopupMenuItemSizeWithOptions (item.text, item.isSeparator, options.getStandardItemHeight(), w, h, options);
        heights.push_back (juce::jlimit (1, 600, h));
    }
    return heights;
}
} // namespace

int shownHeight (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, juce::LookAndFeel& lookAndFeel)
{
    int tallest = 0, column = 0;
    size_t i = 0;
    const auto heights = itemHeights (menu, options, lookAndFeel);
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next() && i < heights.size(); ++i)
    {
        column += heights[i];
        tallest = std::max (tallest, column);
        if (it.getItem().shouldBreakAfter)
            column = 0;
    }
    return tallest + 2 * lookAndFeel.getPopupMenuBorderSizeWithOptions (options);
}

juce::PopupMenu::Options options (juce::PopupMenu& menu, juce::Point<int> at, juce::Component* target, int gap)
{
    auto result = menuBesidePoint::options (at, target, gap);
    auto* window = target != nullptr ? target->getTopLevelComponent() : nullptr;
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (at);
    if (window == nullptr || display == nullptr)
        return result;
    auto& lf = target->getLookAndFeel();
    const auto area = window->getScreenBounds().reduced (0, 4);
    const int border = lf.getPopupMenuBorderSizeWithOptions (result);
    const int room = area.getHeight() - 2 * border;
    const auto heights = itemHeights (menu, result, lf);
    int total = 0;
    for (const int h : heights)
        total += h;
    if (room > 40 && total > room)
    {
        // Columns of at most the window's height, filled in order.
        int column = 0;
        size_t i = 0;
        juce::PopupMenu::Item* previous = nullptr;
        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next() && i < heights.size(); ++i)
        {
            auto& item = it.getItem();
            item.shouldBreakAfter = false;
            if (previous != nullptr && column > 0 && column + heights[i] > room)
            {
                previous->shouldBreakAfter = true;
                column = 0;
            }
            column += heights[i];
            previous = &item;
        }
    }
    // The framework puts a menu aimed at an empty area with its top at the area's top, or, when
    // the area lies below the screen's middle, with its bottom at the area's bottom: the area is
    // chosen so that the menu's top lands where the window has room for all of it.
    const int height = shownHeight (menu, result, lf);
    const int top = juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - height), at.y);
    const int middle = display->totalArea.getCentreY();
    const int aimY = top + border <= middle ? top + border : top + height - border;
    const auto aimed = result.getTargetScreenArea();
    return result.withTargetScreenArea ({ aimed.getX(), aimY, 0, 0 });
}
} // namespace glimmerkey::pianoroll::menuInsideWindow
