#include "pianoroll/menus/MenuBesidePoint.h"

#include <vector>

namespace glimmerkey::pianoroll::menuBesidePoint
{
namespace
{
/** The room kept between the menu and the window's edges. */
constexpr int menuWindowMargin = 4;

/** The tallest rows with which the menu is at most `room` tall; 0 when it fits as it is. */
int itemHeightToFit (const juce::PopupMenu& menu, juce::LookAndFeel& lookAndFeel, int room)
{
    if (menuSize (menu, lookAndFeel).y <= room)
        return 0;
    int w = 0, natural = 0;
    lookAndFeel.getIdealPopupMenuItemSize ("Ag", false, -1, w, natural);
    for (int h = natural - 1; h > leastItemHeight; --h)
        if (menuSize (menu, lookAndFeel, h).y <= room)
            return h;
    return juce::jmin (natural, leastItemHeight);
}

/** Where along one axis the menu's near edge goes: beside the point on the side `first` says
    (`gap` clear of it) when it fits within [low, high], else on the other side, else as far
    towards the first side as the window lets it (over the point). */
int besidePoint (int point, int gap, int size, int low, int high, bool first)
{
    const int after = point + gap, before = point - gap - size;
    const bool afterFits = after + size <= high, beforeFits = before >= low;
    if (first ? afterFits : ! beforeFits && afterFits)
        return after;
    if (beforeFits)
        return before;
    return juce::jmax (low, juce::jmin (high - size, first ? after : before));
}
} // namespace

juce::Point<int> menuSize (const juce::PopupMenu& menu, juce::LookAndFeel& lookAndFeel, int itemHeight)
{
    // As the framework's menu window sizes its rows: a separator at the very end is left out,
    // a section header is half as tall and a quarter as wide again as an item, custom rows take
    // their own size, an item's width counts its shortcut's text.
    std::vector<const juce::PopupMenu::Item*> items;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        items.push_back (&it.getItem());
    if (! items.empty() && items.back()->isSeparator)
        items.pop_back();
    const int border = lookAndFeel.getPopupMenuBorderSize();
    int height = 2 * border, width = juce::jmax (0, itemHeight);
    for (const auto* item : items)
    {
        int w = 80, h = 16;
        if (item->customComponent != nullptr)
            item->customComponent->getIdealSize (w, h);
        else if (item->isSectionHeader)
        {
            lookAndFeel.getIdealPopupMenuItemSize (item->text, false, -1, w, h);
            h += h / 2;
            w += w / 4;
        }
        else
        {
            const auto measured = item->shortcutKeyDescription.isNotEmpty() ? item->text + "   " + item->shortcutKeyDescription : item->text;
            lookAndFeel.getIdealPopupMenuItemSize (measured, item->isSeparator, itemHeight > 0 ? itemHeight : -1, w, h);
        }
        height += juce::jlimit (1, 600, h);
        width = juce::jmax (width, w);
    }
    return { width + 2 * border, height };
}

juce::PopupMenu::Options options (const juce::PopupMenu& menu, juce::Point<int> at, juce::Component* target, int gap)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (at);
    auto result = juce::PopupMenu::Options();
    if (target != nullptr)
        result = result.withTargetComponent (target);
    // An empty area makes the framework place the menu beside it (right or left, as it has room)
    // instead of below or above it, where a tall menu is pushed back over the point.
    auto* top = target != nullptr ? target->getTopLevelComponent() : nullptr;
    if (top == nullptr || display == nullptr)
    {
        const bool opensRight = display == nullptr || at.x < display->userArea.getCentreX();
        return result.withTargetScreenArea ({ opensRight ? at.x + gap : at.x - gap, at.y, 0, 0 });
    }

    // The framework measures the menu in its own pixels, the target's scale times the screen's.
    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    const float scale = lookAndFeel.shouldPopupMenuScaleWithTargetComponent (result)
                            ? juce::jmax (0.01f, juce::Component::getApproximateScaleFactorForComponent (target))
                            : 1.0f;
    const auto window = top->getScreenBounds().reduced (menuWindowMargin);
    const int itemHeight = itemHeightToFit (menu, lookAndFeel, (int) ((float) window.getHeight() / scale));
    if (itemHeight > 0)
        result = result.withStandardItemHeight (itemHeight);
    const auto size = menuSize (menu, lookAndFeel, itemHeight);
    const int screenWidth = juce::roundToInt ((float) size.x * scale), screenHeight = juce::roundToInt ((float) size.y * scale);

    // Towards the wider half of the window, clear of the point; down from the point in the
    // window's upper half and up to it in the lower one; inside the window either way.
    const int menuLeft = besidePoint (at.x, gap, screenWidth, window.getX(), window.getRight(), at.x < window.getCentreX());
    int menuTop = at.y < window.getCentreY() ? at.y : at.y - screenHeight;
    menuTop = juce::jmax (window.getY(), juce::jmin (menuTop, window.getBottom() - screenHeight));

    // The framework grows a menu beside a point towards the display's wider half, right from it
    // or left up to it, and down from it in the display's upper half or up to it in the lower
    // one, a border's width off: the point it is given lands the menu where it was worked out.
    const int border = lookAndFeel.getPopupMenuBorderSize();
    const auto displayArea = display->safeAreaInsets.subtractedFrom (display->totalArea).toFloat() / scale;
    const int left = juce::roundToInt ((float) menuLeft / scale), topEdge = juce::roundToInt ((float) menuTop / scale);
    const bool growsRight = (float) left < displayArea.getCentreX();
    const int sideNudge = border == 0 ? (growsRight ? 1 : -1) : 0; // the framework's own nudge for a borderless menu
    const int pointX = (growsRight ? left : left + size.x) - sideNudge;
    const bool growsDown = (float) (topEdge + border) <= displayArea.getCentreY();
    const int pointY = growsDown ? topEdge + border : topEdge + size.y - border;
    return result.withTargetScreenArea ({ juce::roundToInt ((float) pointX * scale), juce::roundToInt ((float) pointY * scale), 0, 0 });
}
} // namespace glimmerkey::pianoroll::menuBesidePoint
