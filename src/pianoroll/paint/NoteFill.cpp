/*
 * Turns a note's own colours, its expression gradient and the frame's theme colours into fills
 * that carry the note's opacity. Direct painting through fillShape and recording through
 * addShapeLayers share shapeFills, so a fill rule changed there reaches both. solidColour works
 * out its single colour separately and has to be kept in step by hand. The note and frame are held
 * by reference, so both must outlive the object.
 */
#include "pianoroll/paint/NoteFill.h"

#include "pianoroll/paint/NoteBodyPictures.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintFrame.h"
#include "pianoroll/panels/NoteExpressionColours.h"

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

juce::FillType NoteFill::unselectedFill (juce::Rectangle<float> row, float top, float bottom) const
{
    // The expression gradient spans the row, ignores top and bottom, and wins over the note's
    // custom colours.
    if (hasExpressionGradient())
        return expressionGradient (row);
    juce::Colour a = frame.colours.defaultColour, b = frame.colours.secondColour;
    if (note.hasCustomColours)
    {
        a = juce::Colour (note.colourA);
        b = juce::Colour (note.colourB);
        if (note.colourA == note.colourB)
            return at (a, alpha);
    }
    return juce::ColourGradient::vertical (at (a, alpha), top, at (b, alpha), bottom);
}

juce::Colour NoteFill::solidColour (bool selected) const
{
    juce::Colour colour;
    // Tested before the selection, so a selected note with an expression colour still shows that
    // colour.
    if (hasExpressionGradient())
    {
        const int source = (int) note.expressionColour;
        // Sources 1 and 2 come straight from the note, divided by 127, so a velocity of 64 gives
        // about 0.504. Any other non-zero source is evaluated halfway: a note at beat 4 lasting 2
        // beats is read at beat 5.
        const double v = source == 1 || source == 2
                             ? (source == 1 ? note.velocity : note.releaseVelocity) / 127.0
                             : expressionDriverValue (note, note.startBeat + 0.5 * note.lengthBeats, frame.colours);
        colour = expressionGradientColourAt (note, v);
    }
    else if (selected)
        colour = selectionColour();
    else if (note.hasCustomColours)
        colour = juce::Colour (note.colourA).interpolatedWith (juce::Colour (note.colourB), 0.5f);
    else
        colour = frame.colours.defaultColour.interpolatedWith (frame.colours.secondColour, 0.5f);
    colour = at (colour, alpha);
    // The tint goes on after the opacity, just as tintShape paints over a finished fill. Its 0.28
    // factor is repeated in tintShape and addShapeLayers and has to match them.
    if (frame.linkTint.getAlpha() != 0)
        colour = colour.overlaidWith (at (frame.linkTint, alpha * 0.28f));
    return colour;
}

void NoteFill::setUnselectedFill (juce::Graphics& g, juce::Rectangle<float> row, float top, float bottom) const
{
    g.setFillType (unselectedFill (row, top, bottom));
}

int NoteFill::shapeFills (bool selected, juce::Rectangle<float> row, float top, float bottom,
                          juce::FillType (&out)[2]) const
{
    if (! selected)
    {
        // out[1] is not set here, so callers must go by the returned count.
        out[0] = unselectedFill (row, top, bottom);
        return 1;
    }
    const auto sel = selectionColour();
    // The faint layer goes underneath: at an opacity of 0.5 it gets 0.1, and a plain selection
    // colour above it gets 0.5.
    out[0] = at (sel, alpha * 0.2f);
    if (hasExpressionGradient())
        out[1] = expressionGradient (row);
    else
        out[1] = at (sel, alpha);
    return 2;
}

void NoteFill::fillShape (juce::Graphics& g, const juce::Path& shape, bool selected, juce::Rectangle<float> row,
                          float top, float bottom) const
{
    juce::FillType fills[2];
    const int n = shapeFills (selected, row, top, bottom, fills);
    for (int i = 0; i < n; ++i)
    {
        g.setFillType (fills[i]);
        g.fillPath (shape);
    }
}

void NoteFill::tintShape (juce::Graphics& g, const juce::Path& shape) const
{
    if (frame.linkTint.getAlpha() == 0)
        return;
    g.setColour (at (frame.linkTint, alpha * 0.28f));
    g.fillPath (shape);
}

void NoteFill::addShapeLayers (NoteBodyLayers& layers, const juce::Path& shape, bool selected,
                               juce::Rectangle<float> row, float top, float bottom) const
{
    juce::FillType fills[2];
    const int n = shapeFills (selected, row, top, bottom, fills);
    for (int i = 0; i < n; ++i)
        layers.add (fills[i], shape);
    if (frame.linkTint.getAlpha() != 0)
        layers.add (juce::FillType (at (frame.linkTint, alpha * 0.28f)), shape);
}
} // namespace glimmerkey::pianoroll
