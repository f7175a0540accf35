#pragma once

#include "pianoroll/gestures/EditingGesture.h"

namespace glimmerkey::pianoroll
{
/** A pitch point the Add Pitch Points press put in on empty grid, waiting for its release. */
inline constexpr RollGestureKind addedPointKind { "addedPoint" };

/** The Pencil's press with the Add Pitch Points modifier (Alt by default) on empty grid, with
    nothing of a curve under it. With a primary note it adds a pitch point to that note where the
    press is (the note grows to reach a press past its end); without one it makes a 1/32-beat
    note there starting on a pitch point. The new point is the only selected one, and a drag of
    more than 8 px pulls handles out of it. Press and pull are one undo step. */
class AddedPointGesture final : public EditingGesture
{
public:
    AddedPointGesture (const RollContext& context, const RollPress& press);

    const RollGestureKind& kind() const noexcept override { return addedPointKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;

    void addToNote (const RollContext& context, const RollPress& press, int noteId, double beat);
    void makeNote (const RollContext& context, const RollPress& press, double beat);

    int noteId = -1, pointIndex = -1;
    float downX, downY;
    juce::ModifierKeys downMods;
};
} // namespace glimmerkey::pianoroll
