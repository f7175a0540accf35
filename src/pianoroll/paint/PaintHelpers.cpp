#include "pianoroll/paint/PaintHelpers.h"

#include "pianoroll/paint/PaintColours.h"

namespace glimmerkey::pianoroll
{
void drawNoteBody (juce::Graphics& g, const juce::Path& path, juce::Colour c)
{
    const auto bounds = path.getBounds();
    if (bounds.isEmpty())
        return;
    g.setGradientFill (juce::ColourGradient::vertical (lighten (c, 0.952381f), bounds.getY(), darken (c, 0.7692308f),
                                                       bounds.getBottom()));
    g.fillPath (path);
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (path);
        const auto inner = bounds.reduced (1.0f).withWidth (juce::jmax (0.0f, bounds.getWidth() - 2.0f))
                               .withHeight (juce::jmax (0.0f, bounds.getHeight() - 2.0f));
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 18));
        g.drawRect (inner, 1.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 41));
        g.fillRect (inner.withHeight (1.0f));
    }
    g.setColour (darken (c, 0.64516133f));
    g.strokePath (path, juce::PathStrokeType (0.8f));
}

void drawDiamond (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour fill, float outlineAlpha,
                  float outlineWidth)
{
    juce::Path p;
    p.startNewSubPath (centre.x, centre.y - radius);
    p.lineTo (centre.x + radius, centre.y);
    p.lineTo (centre.x, centre.y + radius);
    p.lineTo (centre.x - radius, centre.y);
    p.closeSubPath();
    g.setColour (fill);
    g.fillPath (p);
    if (outlineAlpha > 0.0f)
    {
        g.setColour (outlineAlpha >= 1.0f ? juce::Colours::white : at (juce::Colours::white, outlineAlpha));
        g.strokePath (p, juce::PathStrokeType (outlineWidth, juce::PathStrokeType::mitered));
    }
}

void drawCurveSegment (juce::Graphics& g, juce::Point<float> start, juce::Point<float> end, juce::Colour colour,
                       float width, bool dashed, float dashUnit)
{
    g.setColour (colour);
    if (! dashed)
    {
        g.drawLine ({ start, end }, width);
        return;
    }
    const float dashes[] = { 4.0f * dashUnit, 3.0f * dashUnit };
    g.drawDashedLine ({ start, end }, dashes, 2, width);
}

void strokeDashed (juce::Graphics& g, const juce::Path& path, float dash, float gap, float width,
                   juce::PathStrokeType::JointStyle joint, juce::PathStrokeType::EndCapStyle cap)
{
    const float lengths[] = { dash, gap };
    juce::Path dashed;
    juce::PathStrokeType (width, joint, cap).createDashedStroke (dashed, path, lengths, 2);
    g.fillPath (dashed);
}

void drawDashedVerticalLine (juce::Graphics& g, float x, float top, float bottom, float dash, float gap, float width)
{
    if (bottom <= top)
        return;
    const float lengths[] = { dash, gap };
    g.drawDashedLine ({ x, top, x, bottom }, lengths, 2, width);
}

void drawTextIn (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Justification j,
                 bool ellipsis)
{
    g.drawText (text, box, j, ellipsis);
}

float textWidth (const juce::Font& font, const juce::String& text)
{
    return font.getStringWidthFloat (text);
}
} // namespace glimmerkey::pianoroll
