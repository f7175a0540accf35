#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Every area of the effect mixer for a width, a UI scale and a number of strips; the painter
    draws from it and the gestures hit-test it. Strips that are not shown have empty areas at the
    origin, so they never match. */
struct FxMixerLayout
{
    float scale = 1.0f;
    float margin = 12.0f, masterTop = 0.0f, automationHeadingY = 36.0f;
    juce::Rectangle<float> closeButtonArea, titleBar, automationRowArea, midiGenArea, midiGenRemoveArea, midiGenBypassArea;
    juce::Rectangle<float> instrumentStripArea, instrumentNameArea, instrumentKnobArea, masterFaderArea, meterArea;
    std::array<juce::Rectangle<float>, 4> stripAreas, removeAreas, gainFaderAreas, mixKnobAreas;
    int visibleStrips = 1;

    static FxMixerLayout compute (float width, float scale, int visibleStrips);
};
