#pragma once

#include "pianoroll/design/DesignPanel.h"

namespace juce
{
class KeyPress;
}

namespace glimmerkey::pianoroll::designpanel
{
/** Every press while the panel is open ends here: the close button, the header's drag, the tabs,
    the tab's controls (only inside the visible content), the scale buttons; outside the card it
    closes the panel. */
bool press (const RollContext& context, const RollPress& press);
/** While a theme name is typed keys go to it; otherwise Escape closes. Every key is the panel's. */
bool key (const RollContext& context, const juce::KeyPress& key);
/** The wheel scrolls the content wherever the pointer is (60 px a step, within the content as
    last painted). */
bool wheel (const RollContext& context, float dy);
} // namespace glimmerkey::pianoroll::designpanel
