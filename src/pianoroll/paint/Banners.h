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
/** The rows of the roll the warning's panel and its texts cover, across the roll's width (a
    text too long for the panel runs past its sides): what a step of its fade repaints. Empty
    while it does not show. */
juce::Rectangle<int> warningBannerStrip (const RollState& state, const RollGeometry& geometry);
/** One tick of the warning's drift and fade: the area of the roll to repaint for it (empty while
    none shows). The notice fades for six seconds, so only the strip it crosses repaints, not the
    whole roll at every tick; a file dragged over the roll puts its hint just below the notice,
    and the hint moves with it, so then the whole roll repaints. */
juce::Rectangle<int> fadeWarningBanner (RollState& state, const RollGeometry& geometry);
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
