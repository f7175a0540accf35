#include "pianoroll/paint/NoteFill.h"

#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintFrame.h"

namespace glimmerkey::pianoroll
{
juce::Colour NoteFill::selectionColour() const
{
    if (note.hasCustomColours)
        return juce::Colour (note.colourA).interpolatedWith (juce::Colours::white, 0.35f);
    return frame.selectionColour;
}

juce::ColourGradient NoteFill::expressionGradient (juce::Rectangle<float> area) const
{
    auto gradient = noteExpressionGradient (note, area, frame.colours);
    for (int i = 0; i < gradient.getNumColours(); ++i)
        gradient.setColour (i, alphaTimes (gradient.getColour (i), alpha));
    return gradient;
}

void NoteFill::setUnselectedFill (juce::Graphics& g, juce::Rectangle<float> row, float top, float bottom) const
{
    if (hasExpressionGradient())
    {
        g.setGradientFill (expressionGradient (row));
        return;
    }
    juce::Colour a = frame.colours.defaultColour, b = frame.colours.secondColour;
    if (note.hasCustomColours)
    {
        a = juce::Colour (note.colourA);
        b = juce::Colour (note.colourB);
        if (note.colourA == note.colourB)
        {
            g.setColour (at (a, alpha));
            return;
        }
    }
    g.setGradientFill (juce::ColourGradient::vertical (at (a, alpha), top, at (b, alpha), bottom));
}

void NoteFill::fillShape (juce::Graphics& g, const juce::Path& shape, bool selected, juce::Rectangle<float> row,
                          float top, float bottom) const
{
    if (selected)
    {
        const auto sel = selectionColour();
        g.setColour (at (sel, alpha * 0.2f));
        g.fillPath (shape);
        if (hasExpressionGradient())
            g.setGradientFill (expressionGradient (row));
        else
            g.setColour (at (sel, alpha));
        g.fillPath (shape);
        return;
    }
    setUnselectedFill (g, row, top, bottom);
    g.fillPath (shape);
}

void NoteFill::tintShape (juce::Graphics& g, const juce::Path& shape) const
{
    if (frame.linkTint.getAlpha() == 0)
        return;
    g.setColour (at (frame.linkTint, alpha * 0.28f));
    g.fillPath (shape);
}
} // namespace glimmerkey::pianoroll
