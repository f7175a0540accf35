#pragma once

#include "pianoroll/gestures/EditingGesture.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** The Pencil's point press kept waiting: the point just added stays as it is until the pointer
    has left the press by 8 px; the drag then pulls Bezier handles out of it (the side by the way
    the pointer went), all in the press's one undo step. */
inline constexpr RollGestureKind newPointPullKind { "newPointPull", false, true };

class NewPointPullGesture final : public EditingGesture
{
public:
    /** Opens the press's transaction: the caller adds the point through `sequence()` and then
        names it with `pointAdded`. */
    NewPointPullGesture (const RollContext& context, const RollPress& press);

    model::NoteSequence* edits() const noexcept { return sequence(); }
    void pointAdded (const RollContext& context, int noteId, int index);

    const RollGestureKind& kind() const noexcept override { return newPointPullKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;

    juce::Point<float> pressedAt;
    int noteId = -1, index = -1;
};

/** With the Add Pitch Points modifier, a Pencil press on empty grid (nothing of a note under it:
    no note, point, segment or handle) adds a pitch point there to the primary note, lengthening
    the note when the press lies after its end - or, with no primary note, makes a 1/32-beat note
    there with one point. The point becomes the only selected one and a drag from it pulls its
    handles. One undo step. */
bool pressAddPointOnEmptyGrid (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
