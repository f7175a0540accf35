#pragma once

#include "pianoroll/core/RollGesture.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

inline constexpr RollGestureKind dragOutKind { "dragOut", false, false };

/** Dragging the sketch out of the roll as a MIDI file, from the export popup's drag tile: once
    the pointer is more than 5 px from the press, the export is written (once per press) and the
    file goes to the desktop's drag and drop; the roll's window takes the keys back after it. */
class DragOutGesture : public RollGesture
{
public:
    explicit DragOutGesture (juce::Point<float> pressPoint) noexcept : down (pressPoint) {}

    const RollGestureKind& kind() const noexcept override { return dragOutKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext&, const RollPress&) override {}
    void cancel (const RollContext&) override {}

private:
    juce::Point<float> down;
    bool dragOutStarted = false;
};

namespace dragout
{
/** A press on the drag tile (`tile`, roll coordinates) arms the drag-out; true when the press lay
    inside it. The export popup's press calls it for its "Drag to your DAW" area. */
bool pressOnDragTile (const RollContext& context, const RollPress& press, juce::Rectangle<float> tile);
} // namespace dragout
} // namespace glimmerkey::pianoroll
