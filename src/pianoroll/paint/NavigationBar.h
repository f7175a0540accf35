#pragma once

#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
struct RollPaintMemory;
struct RollState;
class RollGeometry;
class RollLayout;

/** Lays out the navigation: the docked bar ("navBar"), the corner over the keys ("navCorner"),
    its arrows ("navArrowLeft", "navArrowRight") and minimap ("navMinimap"); or the floating popup
    ("navPopup", kept on screen and clear of the right edge), its "DOCK" button ("navDock") and
    minimap ("navMinimap"). Nothing while the navigation is hidden. */
void layoutNavigation (const RollState& state, const RollGeometry& geometry, RollLayout& layout);

/** The docked navigation strip: background, the corner icon (turning with the playhead while
    playing), the arrows, the cached minimap of the whole sketch, the trigger cues' ticks, the
    host's position while stopped and the viewport. */
juce::Rectangle<int> drawNavBar (const RollPaintContext& context, RollPaintMemory& memory);
bool navBarShown (const RollPaintContext& context);

/** The floating navigation window: title, grip, "DOCK" button, a live minimap with the visible
    keys, the cues with their labels, and the resize grip. */
juce::Rectangle<int> drawNavPopup (const RollPaintContext& context, RollPaintMemory& memory);
bool navPopupShown (const RollPaintContext& context);

/** One arrow button of the bar: a rounded gradient body and a chevron pointing left or right,
    in `highlight` while highlighted. */
void drawNavArrowButton (juce::Graphics& g, const prefs::ThemeStore& themes, juce::Rectangle<float> area, bool left,
                         bool highlighted, juce::Colour highlight);
} // namespace glimmerkey::pianoroll
