#pragma once

#include "pianoroll/core/RollTicker.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPaintContext;
struct RollRegistries;

/** The key cap that answers a tool key: when a key picks a tool, the tool's key cap hangs under
    its button, pressed and green while the key is held, then raised and dark, and fades away. It
    tells a person which key just changed the tool, where the tool buttons are. */
struct ToolKeyCapState
{
    int tool = -1; ///< the tool whose cap shows; -1 none
    int keyCode = 0;
    bool held = true;
    std::uint32_t shownAtMs = 0, releasedAtMs = 0;
    float opacity = 0.0f;
    /** Where the last paint drew the cap (what a tick repaints). */
    juce::Rectangle<int> drawnArea;

    /** The caps as drawn at `pictureScale` (raised 0..6, pressed 7..13): drawn at the roll's scale,
        not stretched from their 100 % pictures. */
    float pictureScale = 0.0f;
    std::array<juce::Image, 14> pictures;
};

namespace toolkeycap
{
/** How long the cap shows pressed at least, raised at full strength after the key is up, and fading. */
constexpr std::uint32_t minimumPressMs = 120, raisedMs = 600, fadeMs = 300;

/** A tool key picked `tool` (Pencil..Perform; others show nothing): its cap shows, pressed. */
void show (const RollContext& context, int tool, int keyCode);
/** The timer's step: the cap rises once the key is up, then fades and goes. Busy while it shows. */
TickResult step (const RollContext& context);
/** The cap's box for a tool's button (`button`) at UI scale `s`: centred under the button, 6 s
    below it (a pressed cap 2 s lower, as it sits down), inside a roll `rollWidth` wide. */
juce::Rectangle<int> capBounds (juce::Rectangle<float> button, bool pressed, float s, int rollWidth);
/** Draws the cap of the tool the state names; nothing without one or without tool buttons. */
juce::Rectangle<int> draw (const RollPaintContext& context, ToolKeyCapState& cap);
/** Binds the step and the pass from the paint folder. */
void registerToolKeyCap (RollRegistries& registries);
} // namespace toolkeycap
} // namespace glimmerkey::pianoroll
