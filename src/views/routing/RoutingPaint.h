#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Drawing pieces shared by the MIDI settings window's tabs. */
namespace glimmerkey::views::routing
{
/** The colour with its red, green and blue multiplied by `f` (alpha kept). */
inline juce::Colour scaledRgb (juce::Colour c, float f)
{
    return juce::Colour::fromRGBA ((juce::uint8) juce::jlimit (0.0f, 255.0f, c.getRed() * f),
                                   (juce::uint8) juce::jlimit (0.0f, 255.0f, c.getGreen() * f),
                                   (juce::uint8) juce::jlimit (0.0f, 255.0f, c.getBlue() * f), c.getAlpha());
}

inline void fillVertical (juce::Graphics& g, const juce::Path& shape, juce::Rectangle<float> box, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (juce::ColourGradient (top, box.getX(), box.getY(), bottom, box.getX(), box.getBottom(), false));
    g.fillPath (shape);
}

/** A rectangle whose left and/or right corners are rounded, the others square (segmented controls). */
inline juce::Path segmentPath (juce::Rectangle<float> box, float radius, bool roundLeft, bool roundRight)
{
    juce::Path p;
    p.addRoundedRectangle (box.getX(), box.getY(), box.getWidth(), box.getHeight(), radius, radius, roundLeft, roundRight,
                           roundLeft, roundRight);
    return p;
}

/** The selected look of a segment: the accent from ×0.909 down to ×0.714, outlined at ×0.667. */
inline void paintSelectedSegment (juce::Graphics& g, const juce::Path& shape, juce::Rectangle<float> box, juce::Colour accent,
                                  float outline)
{
    fillVertical (g, shape, box, scaledRgb (accent, 0.909f), scaledRgb (accent, 0.714f));
    g.setColour (scaledRgb (accent, 0.667f));
    g.strokePath (shape, juce::PathStrokeType (outline));
}

inline void paintPlainSegment (juce::Graphics& g, const juce::Path& shape, juce::Rectangle<float> box)
{
    fillVertical (g, shape, box, juce::Colour (0xe0080c14), juce::Colour (0xf0040810));
    g.setColour (juce::Colour (0xff475569));
    g.strokePath (shape, juce::PathStrokeType (1.0f));
}

/** A small on/off switch: a pill with a round knob at its right end (on) or left end (off). */
inline void paintSwitch (juce::Graphics& g, juce::Rectangle<float> box, bool on, juce::Colour onPill, juce::Colour offPill,
                         juce::Colour accent, float knobInset)
{
    g.setColour (on ? onPill : offPill);
    g.fillRoundedRectangle (box, box.getHeight() * 0.5f);
    const float knob = box.getHeight() - 2.0f * knobInset;
    const float x = on ? box.getRight() - knobInset - knob : box.getX() + knobInset;
    g.setColour (on ? accent : juce::Colour (0xff64748b));
    g.fillEllipse (x, box.getY() + knobInset, knob, knob);
}
} // namespace glimmerkey::views::routing
