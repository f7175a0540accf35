#pragma once

#include "pianoroll/scan/ScanPanelState.h"
#include "spectral/FineViewport.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;

/** What the spectrogram pass keeps between paints: the upper guide the time grip sits on (for
    one analysis of the active layer), the grip it drew, and the time drag it previews. */
struct SpectrogramPaintState
{
    const void* guideSnapshot = nullptr; ///< identity only
    int guideBin = -1;
    juce::Rectangle<float> gripRect;
    bool timeDragActive = false;
    double timeDragBeats = 0.0;
    /** The slowest recent pass in milliseconds (diagnostics). */
    float paintCostMs = 0.0f;
    /** A layer's coarse picture as last stretched over the grid, its origin on whole pixels:
        repaints of an unmoved view (the playhead, hovering) blit it, and a scrolled view moves its
        pixels and stretches only the uncovered strips, instead of stretching the whole picture. */
    struct CoarseCache
    {
        int layerId = -1;
        const void* picture = nullptr; ///< identity of the coarse snapshot, with its generations
        std::int32_t snapshotGeneration = 0, settingsGeneration = 0;
        juce::Point<float> size;   ///< the stretched picture's width and height
        juce::Point<int> origin;   ///< where its top left lay, in roll pixels
        juce::Rectangle<int> area; ///< the grid the image covers, in roll pixels
        int ringStart = 0;         ///< the image column that holds the grid's first column
        juce::Image image;
    };
    std::vector<CoarseCache> coarseCaches;
    juce::Rectangle<int> gridArea;
    /** What the last paint asked of the layers (tests read it). */
    spectral::FineViewport lastViewport;
    int lastFineLayers = 0, lastDrawnLayers = 0;
};

/** The scan layers drawn onto the note grid from the pictures their analyzers publish: the coarse
    picture of the whole analysis stretched over the layer's time span, or a fine picture of
    exactly the visible region where one is ready. Nothing is rendered here. */
namespace spectrogramPainting
{
/** The pitch of a frequency for a layer's reference pitch and octave shift. */
double pitchOfHz (double hz, double referencePitch, int octaveShift) noexcept;
/** The pass; it asks the analyzers for the next paint's fine pictures. */
juce::Rectangle<int> draw (const RollPaintContext& paint, SpectrogramPaintState& state, const ScanFrequencyRange& range = {});
} // namespace spectrogramPainting
} // namespace glimmerkey::pianoroll
