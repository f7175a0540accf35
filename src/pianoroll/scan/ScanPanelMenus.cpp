/*
 * Builds the panel's popup menus and carries out the chosen ids. Each builder pairs with an apply
 * function through plain item numbers, so an id changed in one must change in the other. show
 * opens a menu and hands the later answer to the apply function with a context. Because the answer
 * arrives after the menu was built, the layer functions take a layer id and look the layer up
 * again instead of holding a pointer.
 */
#include "pianoroll/scan/ScanPanelMenus.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/menus/RollMenuCallbacks.h"
#include "pianoroll/scan/GradientStopEditor.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "spectral/ScanLayerControls.h"
#include "pianoroll/core/RollHelpers.h"
#include "uikit/MenuPlacement.h"

namespace glimmerkey::pianoroll::scanPanelMenus
{
namespace
{
// Collects the ids that can be chosen, submenus included. Separators and section headers carry id
// 0 and are left out.
std::vector<int> idsOf (const juce::PopupMenu& menu)
{
    std::vector<int> ids;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID != 0)
            ids.push_back (it.getItem().itemID);
    return ids;
}
} // namespace

// Each size's id is its mode plus 1, but the modes are not in size order: 512 is mode 4, so it has
// id 5 and still comes first. The blend section is added in mode 5 alone.
juce::PopupMenu fftMenu (const spectral::SpectralAnalyzer& a)
{
    juce::PopupMenu m;
    m.addItem (5, "512", true, a.fftMode == 4);
    m.addItem (1, "1024", true, a.fftMode == 0);
    m.addItem (2, "2048", true, a.fftMode == 1);
    m.addItem (3, "4096", true, a.fftMode == 2);
    m.addItem (4, "8192", true, a.fftMode == 3);
    m.addSeparator();
    m.addItem (6, "BLEND (multi-res 1k-8k)", true, a.fftMode == 5);
    if (a.fftMode == 5)
    {
        m.addSectionHeader ("Blend mode");
        m.addItem (7, "Sharp - resolutions must agree", true, a.blendMode == 0);
        m.addItem (8, "Bright - union of all", true, a.blendMode == 1);
        m.addItem (9, "Bands - bass long, treble short", true, a.blendMode == 2);
    }
    return m;
}

void applyFft (const RollContext& context, int layerId, int chosen)
{
    auto* set = context.services.scanLayers;
    auto* layer = set != nullptr ? set->find (layerId) : nullptr;
    // Stops when the layer was removed while the menu was open, and on ids outside the menu, such
    // as the 0 JUCE reports for a dismissed menu.
    if (layer == nullptr || chosen < 1 || chosen > 9)
        return;
    auto& a = *layer->analyzer;
    bool changed = false;
    if (chosen <= 6)
    {
        // The comparison must come before the assignment. Id 3 sets mode 2, shown as 4096; in the
        // other branch id 8 sets blend mode 1.
        changed = a.fftMode != chosen - 1;
        a.fftMode = chosen - 1;
    }
    else
    {
        changed = a.blendMode != chosen - 7;
        a.blendMode = chosen - 7;
    }
    if (! changed)
        return;
    a.reanalyse();
    context.host.startRollTimer (idleTickMs);
    context.host.repaintRoll();
}

juce::PopupMenu colourMenu (const spectral::ScanLayer& layer)
{
    const auto& a = *layer.analyzer;
    const bool custom = a.isCustomGradient();
    juce::PopupMenu m;
    // No map is ticked while the custom gradient is on, although the layer keeps its swatchPreset.
    for (int i = 0; i < 5; ++i)
        m.addItem (i + 1, spectrogramColourMapName (i), true, ! custom && layer.swatchPreset == i);
    m.addSeparator();
    m.addItem (104, "Use custom gradient", true, custom);
    m.addItem (101, "Custom gradient: low colour...");
    m.addItem (102, "Custom gradient: mid colour...");
    m.addItem (103, "Custom gradient: high colour...");
    m.addItem (105, "Copy custom gradient to all layers", custom, false);
    return m;
}

// Ids 1 to 5 set the map on both the layer and its analyzer, 101 to 103 open the editor for stop 0
// to 2, and 104 switches the custom gradient on or off. Any other id changes nothing but still
// repaints.
void applyColour (const RollContext& context, int layerId, int chosen)
{
    auto* set = context.services.scanLayers;
    auto* layer = set != nullptr ? set->find (layerId) : nullptr;
    if (layer == nullptr)
        return;
    auto& a = *layer->analyzer;
    if (chosen >= 1 && chosen <= 5)
    {
        layer->swatchPreset = chosen - 1;
        a.applyGradientPreset (chosen - 1);
    }
    else if (chosen >= 101 && chosen <= 103)
        gradientStopEditor::open (context, layerId, chosen - 101);
    else if (chosen == 104)
        a.setCustomGradient (! a.isCustomGradient());
    else if (chosen == 105)
    {
        for (const auto& other : set->layers())
        {
            // Layers can share one analyzer, and the source must not be copied onto itself.
            if (other->analyzer == layer->analyzer)
                continue;
            auto& o = *other->analyzer;
            o.copyGradientStopsFrom (a);
            // The stops are copied either way. With the source's custom gradient off, each target
            // shows its own preset map again.
            if (a.isCustomGradient())
            {
                o.setCustomGradient (true);
                o.rebuildColourMapFromStops();
            }
            else
                o.applyGradientPreset (o.colourMap);
        }
    }
    context.host.repaintRoll();
}

juce::PopupMenu frameMenu (bool collapsed, bool locked)
{
    juce::PopupMenu m;
    m.addItem (1, collapsed ? "Show Settings" : "Hide Settings");
    m.addItem (2, locked ? "Unlock" : "Lock");
    return m;
}

// Flips the state as it is when the answer arrives, not as it was when the menu's wording was
// chosen.
void applyFrame (const RollContext& context, int chosen)
{
    if (chosen == 1)
        scanPanel::stateOf (context).collapsed = ! scanPanel::stateOf (context).collapsed;
    else if (chosen == 2)
        scanPanel::stateOf (context).scroll.locked = ! scanPanel::stateOf (context).scroll.locked;
    context.host.repaintRoll();
}

// Takes `at` in the roll's own coordinates and converts it to screen coordinates for the menu. The
// call returns before a choice is made, so `apply` should use the context it is given rather than
// capture a reference to this one.
void show (const RollContext& context, juce::PopupMenu menu, juce::Point<float> at,
           std::function<void (const RollContext&, int)> apply)
{
    auto* roll = context.hooks.rollComponent();
    if (roll == nullptr)
        return;
    const auto screen = roll->localPointToGlobal (at.toInt());
    menu.showMenuAsync (uikit::menuPlacement::besidePoint (menu, screen, roll, 2),
                        menuCallbacks::forMenu (later::RollRef (context), idsOf (menu), std::move (apply)));
}
} // namespace glimmerkey::pianoroll::scanPanelMenus
