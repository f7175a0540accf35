#pragma once

#include "editor/paint/PaintScene.h"

namespace glimmerkey::editor
{
/** The callout left of the output-mode pill that asks the user to match the synth's bend range,
    until it is dismissed with its close mark. */
struct PillCallout
{
    /** The callout's box in the room between the header's left group and the pill; empty when
        that room is narrower than 125 s. */
    static juce::Rectangle<float> boxFor (float leftGroupEnd, juce::Rectangle<int> pill, int bandHeight, float scale);
    /** The close mark's square inside a box. */
    static juce::Rectangle<float> closeMarkFor (juce::Rectangle<float> box, float scale);
    /** The first hint that fits `width` at the hint font; the shortest when none does. */
    static juce::String hintFor (float width, float scale);

    /** Whether the callout is drawn now (not dismissed, pill shown, roll tab, no overlay). */
    static bool wanted (EditorContext& ctx);
    static juce::Rectangle<int> paintCallout (juce::Graphics& g, PaintScene& scene);
    /** Dismisses the callout for good (the preference is saved). */
    static void dismiss (EditorContext& ctx);
};
} // namespace glimmerkey::editor
