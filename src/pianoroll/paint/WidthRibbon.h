#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
/** The outline of a flat note whose thickness follows its width source (pressure, slide or pan):
    sampled values, smoothed with a small Gaussian, traced with quadratic segments. */
struct WidthRibbon
{
    /** x0 and w: the note's left edge and width; centreY: its row's centre. Values and weights
        are scratch buffers kept by the caller. */
    static void build (const model::NoteData& note, int source, float x0, float w, float centreY, float rowH,
                       std::vector<float>& values, std::vector<float>& weights, juce::Path& path);
};
} // namespace glimmerkey::pianoroll
