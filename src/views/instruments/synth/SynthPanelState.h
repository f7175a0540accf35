#pragma once

#include "views/instruments/synth/SynthKnobs.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace glimmerkey::views
{
/** A per-note filter curve as drawn (its filled outline) and what it was drawn for. */
struct KeptCurve
{
    int type = 0;
    double cutoff = 0.0, resonance = 0.0, mix = 0.0;
    juce::Rectangle<float> inner;
    juce::Path ribbon;
};

/** What the synth panel remembers between events: the pointer, the gesture under way, and the
    geometry the last paint drew, which presses hit-test (design units of the 960 x 756 canvas).
    Every sound value lives in the engine. */
struct SynthPanelState
{
    static constexpr float designWidth = 960.0f, designHeight = 756.0f;

    /** One drawn end of a route ring: presses on it drag the route's depth. */
    struct RouteHandle
    {
        float x = 0.0f, y = 0.0f;
        int route = -1, source = -1;
    };

    /** A drawn route ring: its sounding notes' dots go on it with every frame. */
    struct LiveRing
    {
        juce::Point<float> centre;
        float radius = 0.0f, sweep = 0.0f, valueAngle = 0.0f;
        int source = -1;
        bool bipolar = false;
    };

    // Geometry recorded by the last paint of the panel's settled layer (which is kept while
    // nothing it shows changes).
    std::array<juce::Point<float>, SynthKnobs::count> knobCentres {};
    int knobCount = 0;
    /** The settled layer's chrome is being drawn: knobs draw their resting body and track only
        (the values over it draw a lit knob's body again, and the rest). */
    bool paintingChrome = false;
    std::vector<RouteHandle> routeHandles;
    std::vector<LiveRing> liveRings;
    std::array<juce::Rectangle<float>, 4> macroGripRects {};
    std::array<juce::Rectangle<float>, 4> padRects {}; ///< velocity, pressure, slide, pan
    std::array<juce::Rectangle<float>, 3> gripRects {}; ///< velocity, pressure, slide
    juce::Rectangle<float> filterToggleRect, filterTypeRect, gearRect;
    std::array<juce::Rectangle<float>, 3> tabRects {};
    juce::Point<float> releaseHandlePos { -100.0f, -100.0f };
    juce::Rectangle<float> releaseArea;
    juce::Colour accentColour { 0xff22c55e };

    /** The per-note filter curves the last paint drew. */
    std::vector<KeptCurve> filterCurves;

    // The pointer and hover help.
    juce::Point<float> mousePos;
    int hoverItem = -1;
    juce::uint32 hoverSince = 0;
    juce::uint32 paintTimeMs = 0; ///< the millisecond clock when the paint began
    int hoverSource = -1;

    // Gestures: at most one runs.
    int draggedKnob = -1;
    float dragStartY = 0.0f, lastDragY = 0.0f;
    SynthKnobs::DragStart dragStart;
    int activeRouteHandle = -1;
    juce::Point<float> routeDragStart;
    double routeDragStartDepth = 0.0;
    int dragSource = -1;
    juce::Point<float> dragPoint;
    int draggedPad = -1; ///< 0 pressure, 1 slide, 2 pan, 3 velocity
    bool padDragEndHandle = false;
    bool releaseHandleDragging = false;

    /** The source whose routes are lit: the one being dragged, else the hovered one. */
    int highlightedSource() const noexcept { return dragSource >= 0 ? dragSource : hoverSource; }
    /** The recorded knob nearest to `p` closer than `reach`, the first in drawing order on a tie. */
    int knobNear (juce::Point<float> p, float reach) const noexcept
    {
        int best = -1;
        float bestDistance = reach;
        for (int i = 0; i < knobCount; ++i)
            if (const float d = knobCentres[(size_t) i].getDistanceFrom (p); d < bestDistance)
            {
                best = i;
                bestDistance = d;
            }
        return best;
    }
    int knobAt (juce::Point<float> p) const noexcept { return knobNear (p, 30.0f); }
};
} // namespace glimmerkey::views
