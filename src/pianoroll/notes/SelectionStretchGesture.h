#pragma once

#include "model/NoteData.h"
#include "pianoroll/gestures/EditingGesture.h"

#include <map>

namespace glimmerkey::pianoroll
{
/** Stretching the selected notes by a handle of the box around them. */
inline constexpr RollGestureKind selectionStretchKind { "selectionStretch", true, true, false, true };

/** A handle of the selection's box (0 top-left, clockwise to 7 left) dragged: the notes are
    placed and sized in proportion to the box's new time range, and, when the box spans more than
    a semitone, their pitches (and their curves' heights) scale to its new pitch range. Here Ctrl,
    not Alt, takes the time unsnapped (and the pitch free). The box never gets shorter than 1/64
    beat nor lower than a semitone. */
class SelectionStretchGesture final : public EditingGesture
{
public:
    SelectionStretchGesture (const RollContext& context, int handle, const RollPress& press);

    const RollGestureKind& kind() const noexcept override { return selectionStretchKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;

    int handle;
    double start = 0.0, end = 0.0, low = 0.0, high = 0.0;
    double grabBeat = 0.0, grabPitch = 0.0;
    std::map<int, model::NoteData> origins;
};
} // namespace glimmerkey::pianoroll
