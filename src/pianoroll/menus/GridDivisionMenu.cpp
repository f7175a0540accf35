/*
 * Builds the menu for snap and grid division, shows it and applies the chosen item to the roll's
 * grid state. Item ids are the only link between the steps: build assigns them, open lists the
 * ones its callback accepts, and apply turns them back into a division with triplet and dotted
 * flags. Auto density is the exception, as it goes to the preferences and not to the grid state.
 */
#include "pianoroll/menus/GridDivisionMenu.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/menus/RollMenuCallbacks.h"
#include "pianoroll/press/HeaderControlsState.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "prefs/Preferences.h"
#include "uikit/MenuPlacement.h"

namespace glimmerkey::pianoroll
{
namespace gridDivisionMenu
{
namespace
{
constexpr int autoStraight = 60, autoTriplet = 59, densityFirst = 91;
// The ids in each block are consecutive, because apply finds the division by subtraction. A new
// item needs its table row and the range test in apply changed together.
constexpr int straightFirst = 61, tripletFirst = 73, dottedFirst = 81;

struct FixedItem
{
    int id, division;
    const char* text;
};

constexpr FixedItem straightItems[] = { { 61, 0, "Bar" }, { 62, 1, "1/4  (beat)" }, { 63, 2, "1/8" },
                                        { 64, 3, "1/16" }, { 65, 4, "1/32" }, { 66, 5, "1/64" } };
constexpr FixedItem tripletItems[] = { { 73, 2, "1/8T" }, { 74, 3, "1/16T" }, { 75, 4, "1/32T" }, { 76, 5, "1/64T" } };
constexpr FixedItem dottedItems[] = { { 81, 1, "1/4D  (dotted)" }, { 82, 2, "1/8D" }, { 83, 3, "1/16D" }, { 84, 4, "1/32D" } };

// Sets all three division fields at once, so no flag survives from the previous choice, and
// picking a division also turns time snapping on.
void setGrid (const RollContext& context, int division, bool triplet, bool dotted)
{
    auto& grid = context.state.grid;
    grid.gridSetting = division;
    grid.triplet = triplet;
    grid.dotted = dotted;
    grid.timeSnap = true;
}
} // namespace

juce::PopupMenu build (const RollGridState& grid, int autoDensity)
{
    const int d = grid.gridSetting;
    // The same division number occurs in several tables, so the flags decide the tick: 3 is 1/16
    // when plain, 1/16T with triplet and 1/16D with dotted.
    const bool plain = ! grid.triplet && ! grid.dotted;
    juce::PopupMenu menu;
    menu.addSectionHeader ("Snap / grid division");
    // A division of -1 stands for Auto, which has a straight and a triplet form.
    menu.addItem (autoStraight, "Auto  (follows zoom)", true, d == -1 && ! grid.triplet);
    menu.addItem (autoTriplet, "Auto triplet", true, d == -1 && grid.triplet);
    juce::PopupMenu density;
    density.addItem (densityFirst, "Sparse  (finer lines later)", true, autoDensity == 0);
    density.addItem (densityFirst + 1, "Normal", true, autoDensity == 1);
    density.addItem (densityFirst + 2, "Dense  (1/16 sooner)", true, autoDensity == 2);
    menu.addSubMenu ("Auto density", density);
    menu.addSeparator();
    for (const auto& item : straightItems)
        menu.addItem (item.id, item.text, true, d == item.division && plain);
    menu.addSeparator();
    for (const auto& item : tripletItems)
        menu.addItem (item.id, item.text, true, d == item.division && grid.triplet);
    menu.addSeparator();
    for (const auto& item : dottedItems)
        menu.addItem (item.id, item.text, true, d == item.division && grid.dotted);
    return menu;
}

bool apply (const RollContext& context, int id)
{
    auto& grid = context.state.grid;
    if (id >= densityFirst && id <= densityFirst + 2)
    {
        // Without preferences there is nowhere to keep the density, yet the id still counts as
        // handled.
        if (auto* prefs = context.services.preferences)
        {
            prefs->autoGridDensity = id - densityFirst;
            prefs->save();
        }
    }
    else if (id == 1 || id == 2)
    {
        // Ids 1 and 2 keep the division and change only its feel: 1 makes it straight, 2 triplet.
        grid.dotted = false;
        grid.triplet = id == 2;
        grid.timeSnap = true;
    }
    else if (id == autoStraight || id == autoTriplet)
        setGrid (context, -1, id == autoTriplet, false);
    else if (id >= straightFirst && id <= straightFirst + 5)
        setGrid (context, id - straightFirst, false, false);
    else if (id >= tripletFirst && id <= tripletFirst + 3)
        setGrid (context, id - 71, true, false);
    else if (id >= dottedFirst && id <= dottedFirst + 3)
        setGrid (context, id - 80, false, true);
    else
        return false;
    context.state.layoutStale = true; // the grid pill's text follows the division
    context.host.repaintRoll();
    return true;
}
void open (const RollContext& context, juce::Point<float> at, int minimumWidth)
{
    // Falls back to 1, the Normal item, when there are no preferences to read.
    const int density = context.services.preferences != nullptr ? context.services.preferences->autoGridDensity : 1;
    auto menu = build (context.state.grid, density);
    auto options = juce::PopupMenu::Options().withMinimumWidth (minimumWidth);
    if (auto* roll = context.hooks.rollComponent())
    {
        // The point is relative to the roll while the menu is placed on the screen, so it is
        // converted first and passed on as an area of one pixel.
        const auto corner = roll->localPointToGlobal (at.roundToInt());
        options = uikit::menuPlacement::besideArea (menu, { corner.x, corner.y, 1, 1 }, roll, options);
    }
    std::vector<int> ids { 1, 2 };
    for (int id = firstId; id <= lastId; ++id)
        ids.push_back (id);
    auto callback = menuCallbacks::forMenu (later::RollRef (context), ids, [] (const RollContext& c, int chosen) { apply (c, chosen); });
    // A `present` function, when set, receives the menu in place of the normal display, and this
    // path does not ask whether the roll is showing.
    if (const auto& present = context.registries.folderStates.get<HeaderControlsState>().present)
        present (menu, options, std::move (callback));
    else if (context.host.isRollShowing()) // a menu needs the roll on screen to hang from
        menu.showMenuAsync (options, std::move (callback));
}
} // namespace gridDivisionMenu
} // namespace glimmerkey::pianoroll
