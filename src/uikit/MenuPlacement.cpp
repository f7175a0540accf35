#include "uikit/MenuPlacement.h"

#include <functional>
#include <limits>
#include <vector>

namespace glimmerkey::uikit::menuPlacement
{
namespace
{
/** The room kept between the menu and the window's edges. */
constexpr int menuWindowMargin = 4;

/** The tallest rows, no taller than `natural` (0: the look and feel's), with which the menu is
    at most `room` tall; `natural` itself when it fits as it is. */
int itemHeightToFit (const juce::PopupMenu& menu, juce::LookAndFeel& lookAndFeel, int room, int natural)
{
    if (menuSize (menu, lookAndFeel, natural).y <= room)
        return natural;
    if (natural <= 0)
    {
        int w = 0;
        lookAndFeel.getIdealPopupMenuItemSize ("Ag", false, -1, w, natural);
    }
    for (int h = natural - 1; h > leastItemHeight; --h)
        if (menuSize (menu, lookAndFeel, h).y <= room)
            return h;
    return juce::jmin (natural, leastItemHeight);
}

/** Where along one axis the menu's near edge goes: beside the point on the side `first` says
    (`gap` clear of it) when it fits within [low, high], else on the other side, else as far
    towards the first side as the window lets it (over the point). */
int sideOfPoint (int point, int gap, int size, int low, int high, bool first)
{
    const int after = point + gap, before = point - gap - size;
    const bool afterFits = after + size <= high, beforeFits = before >= low;
    if (first ? afterFits : ! beforeFits && afterFits)
        return after;
    if (beforeFits)
        return before;
    return juce::jmax (low, juce::jmin (high - size, first ? after : before));
}

/** A menu sized to fit its target's window: its options with the rows it keeps, and its size in
    its own pixels and on the screen. */
struct WindowFit
{
    juce::PopupMenu::Options options;
    float scale = 1.0f;
    juce::Rectangle<int> window; // the target's window, less a margin, on the screen
    juce::Point<int> size, screenSize;
};

WindowFit fitToWindow (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, juce::Component& target,
                       const std::function<int (juce::Rectangle<int> window)>& roomIn)
{
    WindowFit fit;
    fit.options = options;
    // The framework measures the menu in its own pixels, the target's scale times the screen's.
    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    fit.scale = lookAndFeel.shouldPopupMenuScaleWithTargetComponent (options)
                    ? juce::jmax (0.01f, juce::Component::getApproximateScaleFactorForComponent (&target))
                    : 1.0f;
    fit.window = target.getTopLevelComponent()->getScreenBounds().reduced (menuWindowMargin);
    const int given = options.getStandardItemHeight();
    const int itemHeight = itemHeightToFit (menu, lookAndFeel, (int) ((float) roomIn (fit.window) / fit.scale), given);
    if (itemHeight != given)
        fit.options = fit.options.withStandardItemHeight (itemHeight);
    fit.size = menuSize (menu, lookAndFeel, itemHeight);
    fit.size.x = juce::jmax (fit.size.x, options.getMinimumWidth());
    fit.screenSize = { juce::roundToInt ((float) fit.size.x * fit.scale), juce::roundToInt ((float) fit.size.y * fit.scale) };
    return fit;
}

/** The options that land the fitted menu's window with its top left at `topLeft` (screen). */
juce::PopupMenu::Options landedAt (const WindowFit& fit, juce::Point<int> topLeft, const juce::Displays::Display& display)
{
    // The framework grows a menu beside a point towards the display's wider half, right from it
    // or left up to it, and down from it in the display's upper half or up to it in the lower
    // one, a border's width off: the point it is given lands the menu where it was worked out.
    const int border = juce::LookAndFeel::getDefaultLookAndFeel().getPopupMenuBorderSize();
    const auto displayArea = display.safeAreaInsets.subtractedFrom (display.totalArea).toFloat() / fit.scale;
    const int left = juce::roundToInt ((float) topLeft.x / fit.scale), topEdge = juce::roundToInt ((float) topLeft.y / fit.scale);
    const bool growsRight = (float) left < displayArea.getCentreX();
    const int sideNudge = border == 0 ? (growsRight ? 1 : -1) : 0; // the framework's own nudge for a borderless menu
    const int pointX = (growsRight ? left : left + fit.size.x) - sideNudge;
    const bool growsDown = (float) (topEdge + border) <= displayArea.getCentreY();
    const int pointY = growsDown ? topEdge + border : topEdge + fit.size.y - border;
    return fit.options.withTargetScreenArea ({ juce::roundToInt ((float) pointX * fit.scale), juce::roundToInt ((float) pointY * fit.scale), 0, 0 });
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

juce::PopupMenu::Options besidePoint (const juce::PopupMenu& menu, juce::Point<int> at, juce::Component* target, int gap,
                                      const juce::PopupMenu::Options& base)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (at);
    auto result = base;
    if (target != nullptr)
        result = result.withTargetComponent (target);
    // An empty area makes the framework place the menu beside it (right or left, as it has room)
    // instead of below or above it, where a tall menu is pushed back over the point.
    if (target == nullptr || target->getTopLevelComponent() == nullptr || display == nullptr)
    {
        const bool opensRight = display == nullptr || at.x < display->userArea.getCentreX();
        return result.withTargetScreenArea ({ opensRight ? at.x + gap : at.x - gap, at.y, 0, 0 });
    }

    const auto fit = fitToWindow (menu, result, *target, [] (juce::Rectangle<int> window) { return window.getHeight(); });
    const auto& window = fit.window;
    // Towards the wider half of the window, clear of the point; down from the point in the
    // window's upper half and up to it in the lower one; inside the window either way.
    const int menuLeft = sideOfPoint (at.x, gap, fit.screenSize.x, window.getX(), window.getRight(), at.x < window.getCentreX());
    int menuTop = at.y < window.getCentreY() ? at.y : at.y - fit.screenSize.y;
    menuTop = juce::jmax (window.getY(), juce::jmin (menuTop, window.getBottom() - fit.screenSize.y));
    return landedAt (fit, { menuLeft, menuTop }, *display);
}

juce::PopupMenu::Options besideArea (const juce::PopupMenu& menu, juce::Rectangle<int> screenArea, juce::Component* target,
                                     const juce::PopupMenu::Options& base)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (screenArea.getCentre());
    auto result = base.withTargetComponent (target).withTargetScreenArea (screenArea);
    if (target == nullptr || display == nullptr)
        return result;

    // Rows as tall as they fit on the side the menu goes: the preferred side when the menu fits
    // there as it is, else the other side when it fits there, else the side with more room.
    const bool upwardsFirst = base.getPreferredPopupDirection() == juce::PopupMenu::Options::PopupDirection::upwards;
    const auto natural = fitToWindow (menu, result, *target, [] (juce::Rectangle<int>) { return std::numeric_limits<int>::max() / 4; });
    const int roomBelow = natural.window.getBottom() - screenArea.getBottom(), roomAbove = screenArea.getY() - natural.window.getY();
    const int wanted = natural.screenSize.y; // with the rows as they are
    const int room = (upwardsFirst ? roomAbove : roomBelow) >= wanted   ? (upwardsFirst ? roomAbove : roomBelow)
                     : (upwardsFirst ? roomBelow : roomAbove) >= wanted ? (upwardsFirst ? roomBelow : roomAbove)
                                                                        : juce::jmax (roomBelow, roomAbove);
    const auto fit = fitToWindow (menu, result, *target, [room] (juce::Rectangle<int>) { return room; });
    const auto& window = fit.window;
    const int height = fit.screenSize.y;
    const int below = screenArea.getBottom(), above = screenArea.getY() - height;
    const bool belowFits = below + height <= window.getBottom(), aboveFits = above >= window.getY();
    // The preferred side when the menu fits there, else the other; else the side with more room,
    // overlapping the area as little as the window lets it.
    int menuTop = 0;
    if (upwardsFirst ? aboveFits : belowFits)
        menuTop = upwardsFirst ? above : below;
    else if (upwardsFirst ? belowFits : aboveFits)
        menuTop = upwardsFirst ? below : above;
    else
        menuTop = window.getBottom() - below >= screenArea.getY() - window.getY() ? below : above;
    menuTop = juce::jmax (window.getY(), juce::jmin (menuTop, window.getBottom() - height));
    const int menuLeft = juce::jmax (window.getX(), juce::jmin (screenArea.getX(), window.getRight() - fit.screenSize.x));
    return landedAt (fit, { menuLeft, menuTop }, *display);
}

juce::PopupMenu::Options besideComponent (const juce::PopupMenu& menu, juce::Component& button, const juce::PopupMenu::Options& base)
{
    return besideArea (menu, button.getScreenBounds(), &button, base);
}
} // namespace glimmerkey::uikit::menuPlacement
