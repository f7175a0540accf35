#include "uikit/MenuPlacement.h"

#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace glimmerkey::uikit::menuPlacement
{
namespace
{
/** The room kept between the menu and the window's edges. */
constexpr int menuWindowMargin = 4;

/** The tallest of `menu`'s sub-menus (and theirs) with rows `itemHeight` tall; 0 without any. */
int tallestSubMenu (const juce::PopupMenu& menu, juce::LookAndFeel& lookAndFeel, int itemHeight)
{
    int tallest = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        if (const auto* sub = it.getItem().subMenu.get(); sub != nullptr)
            tallest = juce::jmax (tallest, menuSize (*sub, lookAndFeel, itemHeight).y, tallestSubMenu (*sub, lookAndFeel, itemHeight));
    return tallest;
}

/** The tallest rows, no taller than `natural` (0: the look and feel's), with which the menu is
    at most `room` tall and each of its sub-menus (which take the same rows) at most `subRoom`;
    `natural` itself when they fit as they are. */
int itemHeightToFit (const juce::PopupMenu& menu, juce::LookAndFeel& lookAndFeel, int room, int subRoom, int natural)
{
    const auto fits = [&] (int h) { return menuSize (menu, lookAndFeel, h).y <= room && tallestSubMenu (menu, lookAndFeel, h) <= subRoom; };
    if (fits (natural))
        return natural;
    if (natural <= 0)
    {
        int w = 0;
        lookAndFeel.getIdealPopupMenuItemSize ("Ag", false, -1, w, natural);
    }
    for (int h = natural - 1; h > leastItemHeight; --h)
        if (fits (h))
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
    juce::LookAndFeel* lookAndFeel = nullptr; // the one the menu's window draws and measures with
    float scale = 1.0f;
    juce::Rectangle<int> window; // the target's window, less a margin, on the screen
    juce::Point<int> size, screenSize;
};

WindowFit fitToWindow (const juce::PopupMenu& menu, juce::LookAndFeel& lookAndFeel, const juce::PopupMenu::Options& options,
                       juce::Component& target, const std::function<int (juce::Rectangle<int> window)>& roomIn)
{
    WindowFit fit;
    fit.options = options;
    fit.lookAndFeel = &lookAndFeel;
    // The framework measures the menu in its own pixels, the target's scale times the screen's.
    fit.scale = lookAndFeel.shouldPopupMenuScaleWithTargetComponent (options)
                    ? juce::jmax (0.01f, juce::Component::getApproximateScaleFactorForComponent (&target))
                    : 1.0f;
    fit.window = target.getTopLevelComponent()->getScreenBounds().reduced (menuWindowMargin);
    const int given = options.getStandardItemHeight();
    const int itemHeight = itemHeightToFit (menu, lookAndFeel, (int) ((float) roomIn (fit.window) / fit.scale),
                                            (int) ((float) fit.window.getHeight() / fit.scale), given);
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
    const int border = fit.lookAndFeel->getPopupMenuBorderSize();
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

    const auto fit = fitToWindow (menu, juce::LookAndFeel::getDefaultLookAndFeel(), result, *target,
                                  [] (juce::Rectangle<int> window) { return window.getHeight(); });
    const auto& window = fit.window;
    // Towards the wider half of the window, clear of the point; down from the point in the
    // window's upper half and up to it in the lower one; inside the window either way.
    const int menuLeft = sideOfPoint (at.x, gap, fit.screenSize.x, window.getX(), window.getRight(), at.x < window.getCentreX());
    int menuTop = at.y < window.getCentreY() ? at.y : at.y - fit.screenSize.y;
    menuTop = juce::jmax (window.getY(), juce::jmin (menuTop, window.getBottom() - fit.screenSize.y));
    return landedAt (fit, { menuLeft, menuTop }, *display);
}

namespace
{
juce::PopupMenu::Options besideAreaDrawnWith (const juce::PopupMenu& menu, juce::LookAndFeel& lookAndFeel, juce::Rectangle<int> screenArea,
                                              juce::Component* target, const juce::PopupMenu::Options& base)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (screenArea.getCentre());
    auto result = base.withTargetComponent (target).withTargetScreenArea (screenArea);
    if (target == nullptr || display == nullptr)
        return result;

    // Rows as tall as they fit on the side the menu goes: the preferred side when the menu fits
    // there as it is, else the other side when it fits there, else the side with more room.
    const bool upwardsFirst = base.getPreferredPopupDirection() == juce::PopupMenu::Options::PopupDirection::upwards;
    const auto natural = fitToWindow (menu, lookAndFeel, result, *target, [] (juce::Rectangle<int>) { return std::numeric_limits<int>::max() / 4; });
    const int roomBelow = natural.window.getBottom() - screenArea.getBottom(), roomAbove = screenArea.getY() - natural.window.getY();
    const int wanted = natural.screenSize.y; // with the rows as they are
    const int room = (upwardsFirst ? roomAbove : roomBelow) >= wanted   ? (upwardsFirst ? roomAbove : roomBelow)
                     : (upwardsFirst ? roomBelow : roomAbove) >= wanted ? (upwardsFirst ? roomBelow : roomAbove)
                                                                        : juce::jmax (roomBelow, roomAbove);
    const auto fit = fitToWindow (menu, lookAndFeel, result, *target, [room] (juce::Rectangle<int>) { return room; });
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
} // namespace

juce::PopupMenu::Options besideArea (const juce::PopupMenu& menu, juce::Rectangle<int> screenArea, juce::Component* target,
                                     const juce::PopupMenu::Options& base)
{
    return besideAreaDrawnWith (menu, juce::LookAndFeel::getDefaultLookAndFeel(), screenArea, target, base);
}

juce::PopupMenu::Options besideComponent (const juce::PopupMenu& menu, juce::Component& button, const juce::PopupMenu::Options& base)
{
    return besideArea (menu, button.getScreenBounds(), &button, base);
}

juce::PopupMenu::Options forComboBox (juce::ComboBox& box, const juce::PopupMenu::Options& base)
{
    // The list the box shows: its items, or the one line it shows when it has none.
    juce::PopupMenu list;
    if (const auto* items = box.getRootMenu(); items != nullptr && items->getNumItems() > 0)
        list = *items;
    else
        list.addItem (1, box.getTextWhenNoChoicesAvailable(), false, false);
    auto& lookAndFeel = box.getLookAndFeel();
    auto options = besideAreaDrawnWith (list, lookAndFeel, box.getScreenBounds(), &box, base);
    // The framework brings the current item to the point it is given, moving the whole list with
    // it: inside the window every item shows already, so only a list that has to scroll (taller
    // than the display) keeps that request, which then scrolls the item into view.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (box.getScreenBounds().getCentre());
    const float scale = lookAndFeel.shouldPopupMenuScaleWithTargetComponent (options)
                            ? juce::jmax (0.01f, juce::Component::getApproximateScaleFactorForComponent (&box))
                            : 1.0f;
    const int listHeight = juce::roundToInt ((float) menuSize (list, lookAndFeel, options.getStandardItemHeight()).y * scale);
    if (display != nullptr && listHeight < display->totalArea.getHeight() - 24)
        options = options.withItemThatMustBeVisible (0);
    return options;
}

namespace
{
/** The window the last menu opened over, and the parent item of the sub-menu being opened. */
juce::Component::SafePointer<juce::Component> windowOfOpenMenu;
juce::Rectangle<int> subMenuParentItem;

/** Holds a sub-menu where it was moved: the framework puts the menu's window back where it first
    worked it out when the wheel turns over it, and this moves it back once that is done. */
class SubMenuKeptInWindow : private juce::ComponentListener
{
public:
    SubMenuKeptInWindow (juce::Component& menuWindow, juce::Point<int> kept) : position (kept) { menuWindow.addComponentListener (this); }

private:
    void componentMovedOrResized (juce::Component& menuWindow, bool moved, bool) override
    {
        if (moved && menuWindow.getPosition() != position)
            juce::MessageManager::callAsync ([window = juce::Component::SafePointer<juce::Component> (&menuWindow), kept = position] {
                if (window != nullptr)
                    window->setTopLeftPosition (kept);
            });
    }
    void componentBeingDeleted (juce::Component& menuWindow) override
    {
        menuWindow.removeComponentListener (this);
        delete this;
    }
    juce::Point<int> position;
};
} // namespace

void menuWindowOpening (const juce::PopupMenu::Options& options)
{
    // A menu the app opens has a target; a sub-menu has none and is aimed at its parent item.
    if (auto* target = options.getTargetComponent(); target != nullptr)
    {
        windowOfOpenMenu = target->getTopLevelComponent();
        subMenuParentItem = {};
    }
    else
        subMenuParentItem = options.getTargetScreenArea();
}

void keepSubMenuInWindow (juce::Component& menuWindow)
{
    const auto item = std::exchange (subMenuParentItem, {});
    if (item.isEmpty() || windowOfOpenMenu == nullptr || menuWindow.getParentComponent() != nullptr || menuWindow.getWidth() <= 0)
        return;
    const auto window = windowOfOpenMenu->getScreenBounds().reduced (menuWindowMargin);
    const auto bounds = menuWindow.getScreenBounds();
    // A sub-menu of a menu over another window, one already inside, or one that cannot fit (its
    // rows were made as short as they can be read) stays where the framework put it.
    if (! window.contains (item.getCentre()) || window.contains (bounds) || bounds.getWidth() > window.getWidth()
        || bounds.getHeight() > window.getHeight())
        return;
    // Beside its parent item on the side the framework chose when it has room there, else on the
    // other; its top where the framework put it, moved up or down as far as the window needs.
    const bool right = bounds.getCentreX() >= item.getCentreX();
    const int left = sideOfPoint (item.getCentreX(), item.getWidth() / 2, bounds.getWidth(), window.getX(), window.getRight(), right);
    const int top = juce::jlimit (window.getY(), window.getBottom() - bounds.getHeight(), bounds.getY());
    // The menu's window is sized in its own pixels, which the screen shows at its scale.
    const float scale = (float) bounds.getWidth() / (float) menuWindow.getWidth();
    const auto kept = menuWindow.getPosition() + ((juce::Point<int> (left, top) - bounds.getPosition()).toFloat() / scale).roundToInt();
    menuWindow.setTopLeftPosition (kept);
    new SubMenuKeptInWindow (menuWindow, kept);
}
} // namespace glimmerkey::uikit::menuPlacement
