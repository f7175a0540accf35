#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollPaintContext;
struct RollRegistries;
struct RollState;
class RollGeometry;

/** The IMAGE panel's own state: whether it shows, the aspect lock and the slider being dragged
    (fetched with `folderStates.get<ImageOverlayPanelState>()`). The picture and its placement are
    the roll's `overlays.image`. */
struct ImageOverlayPanelState
{
    bool open = false;
    bool locked = false;
    int draggedSlider = -1; ///< 0..4 while a slider is dragged
};

/** Where the panel and its parts lie: the five slider tracks (Opacity, Position X, Position Y,
    Scale W, Scale H), the lock toggle and the Clear Image button; all empty while it is hidden. */
struct ImageOverlayPanelBoxes
{
    enum Part { opacity, positionX, positionY, scaleW, scaleH, lock, clear, partCount };
    juce::Rectangle<float> bounds;
    std::array<juce::Rectangle<float>, partCount> parts;
};

namespace imageoverlay
{
inline constexpr float minScale = 0.1f, maxScale = 10.0f;
inline constexpr double minRow = -20.0, maxRow = 147.0;

/** The panel's rectangles at the grid's right edge: below the scan panel when that shows (its
    bounds), else centred on the grid. */
ImageOverlayPanelBoxes layOut (const RollState& state, const ImageOverlayPanelState& panel, const RollGeometry& geometry,
                               juce::Rectangle<float> scanPanel);
/** The fraction a slider shows for its value, held to 0..1. */
float sliderFraction (const RollState& state, int slider, int timelineBeats);
/** The text beside a slider's label. */
juce::String sliderValueText (const RollState& state, int slider);

/** Draws the panel while a picture is loaded and the panel is open. */
juce::Rectangle<int> paint (const RollPaintContext& context, const ImageOverlayPanelState& panel);

/** A press inside the panel sets a slider (and starts dragging it), flips the lock or clears the
    picture; true (taken) for every press inside the panel. */
bool press (const RollContext& context, const RollPress& press);

/** Loads a picture file as the overlay (through the guarded picture reader) and shows the panel;
    an animated GIF plays its frames. A file that is not a readable PNG, JPEG, GIF or BMP, or is
    too large, keeps the current overlay and toasts why. */
bool loadPicture (const RollContext& context, const juce::File& file);
/** Forgets the picture and hides the panel. */
void clearPicture (const RollContext& context);

/** Binds the panel's paint pass, press candidate, slider drag and release. */
void registerOverlay (RollRegistries& registries);
} // namespace imageoverlay
} // namespace glimmerkey::pianoroll
