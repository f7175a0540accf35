#pragma once

#include "pianoroll/lanes/GridLaneStacks.h"
#include "pianoroll/lanes/LanePainting.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
struct RollPaintContext;

/** What the in-grid lanes keep from one frame to the next, so a frame over a steady grid makes
    no allocation: the notes it draws, the few notes' spans and baselines, a crowd's counts, the
    points to stamp and the stamps. Kept by the lanes folder. */
struct GridLaneFrame
{
    /** A note whose faded lane is drawn, with its band and baseline. */
    struct Faded
    {
        const model::NoteData* note;
        juce::Rectangle<float> band;
        float baseline;
    };
    std::vector<Faded> faded;
    juce::RectangleList<int> spans, baselines;
    std::vector<juce::Point<float>> dots, primaryDots;
    juce::Path primaryCurve;
    GridLaneStacks crowd;
    std::optional<lanepaint::DotStamp> fadedDot, primaryDot;
};

/** While a pressure, slide or pan lane is edited in the grid: every note's curve of that lane in
    its band above the note (five rows for 0..1), with its points; the primary note's band, curve
    and points at full strength, the other notes' at 40 %. Empty when no lane is in edit. */
juce::Rectangle<int> drawGridLanes (const RollPaintContext& c, GridLaneFrame& frame);
} // namespace glimmerkey::pianoroll
