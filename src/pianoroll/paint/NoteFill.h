#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct PaintFrame;
class NoteBodyLayers;

/** The colours a note is filled with, for its state and opacity. */
struct NoteFill
{
    const model::NoteData& note;
    const PaintFrame& frame;
    float alpha; ///< the note's effective opacity

    /** Colour A mixed 35 % toward white for a note with its own colours, else the theme's. */
    juce::Colour selectionColour() const;
    /** The note's expression gradient over `area`, its stops' alphas multiplied by the opacity. */
    juce::ColourGradient expressionGradient (juce::Rectangle<float> area) const;
    bool hasExpressionGradient() const noexcept { return note.expressionColour != 0; }

    /** Fills a shape by the rules every note shape follows. Selected: the selection colour at 0.2
        of the opacity, then the expression gradient over `row` or the selection colour.
        Unselected: the expression gradient over `row`; else colour A when A equals B; else a
        vertical gradient from the top colour at `gradientTop` to the bottom colour at
        `gradientBottom` (the note's own colours or the roll's two note colours). */
    void fillShape (juce::Graphics& g, const juce::Path& shape, bool selected, juce::Rectangle<float> row,
                    float gradientTop, float gradientBottom) const;
    /** The linked instance's tint over the shape (nothing without a link). */
    void tintShape (juce::Graphics& g, const juce::Path& shape) const;
    /** The same fills as fillShape and then tintShape, recorded as layers of `shape`. */
    void addShapeLayers (NoteBodyLayers& layers, const juce::Path& shape, bool selected, juce::Rectangle<float> row,
                         float gradientTop, float gradientBottom) const;

    /** One colour for the whole fill, where a note is too narrow for its gradients to show: the
        expression colour at the note's middle, else the selection colour when selected, else
        halfway between its two colours; the linked instance's tint over it. */
    juce::Colour solidColour (bool selected) const;

    /** The unselected fill alone (the body of a flat note sets its own halo first). */
    void setUnselectedFill (juce::Graphics& g, juce::Rectangle<float> row, float gradientTop, float gradientBottom) const;
    juce::FillType unselectedFill (juce::Rectangle<float> row, float gradientTop, float gradientBottom) const;

private:
    /** The one or two fills of a shape, in order; returns how many. */
    int shapeFills (bool selected, juce::Rectangle<float> row, float top, float bottom, juce::FillType (&out)[2]) const;
};
} // namespace glimmerkey::pianoroll
