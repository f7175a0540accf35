#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::editor
{
struct EditorContext;

/** The callbacks the instrument views (effect mixer, automation side panel, parameter strip,
    synth view) and the mixer and playlist buttons get from the window at opening: most forward
    to a window operation; the learn glow and the lane for a parameter have logic of their own. */
struct InstrumentViewCallbacks
{
    static void install (EditorContext& ctx);

    /** The glow of learnable controls while the strip learns: 0.3 + 0.25 sin(phase); else -1. */
    static float learnGlow (bool learning, float pulsePhase) noexcept;

    /** The effect mixer's "automate": back to the roll, then the parameter's CC lane shown in the
        roll's expression panel (made when the sketch has none). Returns the lane's id. */
    static int automateParameter (EditorContext& ctx, int parameterIndex, const juce::String& name);
};
} // namespace glimmerkey::editor
