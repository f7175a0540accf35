#pragma once

#include "pianoroll/core/RollServices.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace glimmerkey::pianoroll
{
struct RollState;
class RollModelSync;
class RollSurface;
class RollToast;
class RollHost;
class KeySpellingCache;
struct RollHooks;
class RollGestureSlot;
struct RollRegistries;

/** The references a part of the roll works with: the state, the note copy, the surface (geometry
    and layout), the services, the toast and the component's hooks. The facade makes one and hands
    it to its parts; no part holds the facade itself. */
struct RollContext
{
    RollState& state;
    RollModelSync& model;
    RollSurface& surface;
    RollServices& services;
    RollToast& toast;
    RollHost& host;
    KeySpellingCache& spelling;
    RollHooks& hooks;
    /** The drag in progress, started by a press handler. */
    RollGestureSlot& gestures;
    /** Every table the roll's folders registered into, and the state each folder keeps. */
    RollRegistries& registries;

    /** Shows a toast for `durationMs` (the clock is the services' clock) and repaints. */
    void showToast (const juce::String& text, int durationMs) const;
    /** Milliseconds on the services' clock. */
    std::uint32_t nowMs() const;
};
} // namespace glimmerkey::pianoroll
