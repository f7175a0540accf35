#pragma once

#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
class RollGeometry;
class RollLayout;
struct RollState;

// Late elements over the whole roll: the disabled overlay while the host bypasses the plug-in, the
// warning banner, the computer-keyboard banner, the synth swap modal and the REC ARMED strip.

/** The grid darkened with "GLIMMERKEY DISABLED" while the processor is bypassed. */
juce::Rectangle<int> drawDisabledOverlay (const RollPaintContext& context);

/** The fading two-line warning in the middle of the roll: where its panel sits, empty while it
    does not show. Whatever else is centred on the roll makes way for it. */
juce::Rectangle<float> warningBannerBounds (const RollState& state, const RollGeometry& geometry);
juce::Rectangle<int> drawWarningBanner (const RollPaintContext& context);

/** Where the computer-keyboard banner sits, empty while it does not show. */
juce::Rectangle<float> keyboardBannerBounds (const RollState& state, const RollGeometry& geometry);
juce::Rectangle<int> drawKeyboardBanner (const RollPaintContext& context);

/** The synth swap modal's panel, confirm and cancel buttons (laid out whether or not it is open). */
struct SynthSwapBoxes
{
    juce::Rectangle<float> panel, confirm, cancel;
};
SynthSwapBoxes synthSwapBoxes (const RollState& state, const RollGeometry& geometry) noexcept;
juce::Rectangle<int> drawSynthSwapModal (const RollPaintContext& context);

/** Where the REC ARMED strip sits while recording is armed (its second label depends on whether
    the record-arm panel is open). */
juce::Rectangle<float> recArmedStripBounds (const RollState& state, const RollGeometry& geometry);
juce::Rectangle<int> drawRecArmedStrip (const RollPaintContext& context);

/** Lays out the rectangles above that depend only on the roll's state: the keyboard banner and,
    while the modal is open, the synth swap buttons. */
void layoutBanners (const RollState& state, const RollGeometry& geometry, RollLayout& layout);
} // namespace glimmerkey::pianoroll
