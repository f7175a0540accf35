#pragma once

#include "pianoroll/core/RollGesture.h"

namespace glimmerkey::pianoroll
{
inline constexpr RollGestureKind viewDragKind { "viewDrag" };

/** The middle button's drag of the view. Plain: the view pans with the pointer (past the end of
    the song it gives way at a quarter of the pointer's speed; back again at once). With Ctrl or
    Alt: horizontal travel zooms the beats and vertical travel the rows about the press point, at
    the "middleDragZoomSpeed" preference, each event by its own increment. */
class ViewDragGesture : public RollGesture
{
public:
    ViewDragGesture (const RollContext& context, const RollPress& press);
    const RollGestureKind& kind() const noexcept override { return viewDragKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;

private:
    void anchorAt (const RollContext& context, juce::Point<float> at);
    juce::Point<float> down;
    float scrollBeat = 0.0f, scrollRow = 0.0f;
};

/** A middle-button press in the note grid starts the view drag; true when it did. */
bool pressMiddleButtonView (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
