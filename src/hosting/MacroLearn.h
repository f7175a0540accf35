#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::hosting
{
class FxChainControls;
class HostedSynthControls;

/** The actions behind the parameter-mapping strip's learn and guide buttons, apart from the strip
    itself: learn listens on the hosted instrument and on every loaded effect at once, and the first
    of them the user touches is what the selected macro (or the first free one) gets bound to. */
struct MacroLearn
{
    /** The learn button's text when there is nothing to learn from. */
    static const char* const loadSynthFirst;
    /** The learn button's text while learning. */
    static const char* const moveAKnob;
    /** What the MPE guide button shows for a synth without a guide of its own. */
    static const char* const noMpeGuide;

    /** Arms learn on the instrument and on every effect slot that holds a plug-in. False, arming
        nothing, when neither an instrument nor any effect is loaded. Message thread. */
    static bool start (HostedSynthControls& host, FxChainControls& chain);

    /** Ends learn on both without binding anything. */
    static void cancel (HostedSynthControls& host, FxChainControls& chain);

    /** An effect parameter a learn cell names: slot cell / 100000 holding a plug-in, and a
        parameter cell % 100000 below its count; both -1 when the cell names none. */
    struct EffectTarget
    {
        int slot = -1;
        int parameter = -1;
    };
    static EffectTarget decodeEffectCell (int cell, FxChainControls& chain);

    /** A synth's own MPE guide, or the general advice when it has none. */
    static juce::String guideText (const juce::String& synthGuide);
};
} // namespace glimmerkey::hosting
