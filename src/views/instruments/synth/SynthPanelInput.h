#pragma once

#include "views/instruments/synth/SynthPanelState.h"

namespace glimmerkey::instruments
{
class BuiltInSynthControls;
}

namespace glimmerkey::views
{
/** What a press on the synth panel asks of the component around it. */
struct SynthPanelActions
{
    virtual ~SynthPanelActions() = default;
    virtual void instrumentTab (int tab) = 0; ///< 1 SAMPLER, 2 SF LOADER
    virtual void showPatchMenu() = 0;
    /** The route menu of a knob carrying `target`; -1: the one-line global-parameter menu. */
    virtual void showKnobMenu (int target) = 0;
    virtual void showSourceMenu (int source) = 0;
    /** The block of one route on its own. */
    virtual void showRouteMenu (int route) = 0;
};

/** The synth panel's presses, drags, releases, double-clicks and hover, in design units, against
    the geometry the last paint recorded. Each returns whether the panel should repaint. */
struct SynthPanelInput
{
    static bool press (instruments::BuiltInSynthControls* synth, SynthPanelState& state, juce::Point<float> p, bool rightButton, SynthPanelActions& actions);
    static bool drag (instruments::BuiltInSynthControls* synth, SynthPanelState& state, juce::Point<float> p);
    static bool release (instruments::BuiltInSynthControls* synth, SynthPanelState& state, juce::Point<float> p);
    static bool doubleClick (instruments::BuiltInSynthControls* synth, SynthPanelState& state, juce::Point<float> p);
    /** Hover tracking: the item and source under the pointer. */
    static void move (SynthPanelState& state, juce::Point<float> p, juce::uint32 nowMs);
    /** Moves the handle of the pad being dragged to `p`. */
    static void applyPadDrag (instruments::BuiltInSynthControls& synth, const SynthPanelState& state, juce::Point<float> p);
};
} // namespace glimmerkey::views
