#pragma once

#include "pianoroll/brush/BrushStrokeFit.h"
#include "pianoroll/gestures/EditingGesture.h"

namespace glimmerkey::pianoroll
{
inline constexpr RollGestureKind brushStrokeKind { "brushStroke", false, false };

/** A Brush stroke: the press starts it at the unsnapped beat and fractional pitch under the
    pointer and sounds that pitch; each drag step adds a sample (Shift or the right button holds
    the pitch of the last one) and bends the sound along; the release turns the stroke into notes,
    one per stretch that moves one way in time. The whole stroke is one undo step. */
class BrushStrokeGesture final : public EditingGesture
{
public:
    BrushStrokeGesture (const RollContext& context, const RollPress& press);

    const RollGestureKind& kind() const noexcept override { return brushStrokeKind; }

    /** The sample the pointer stands for: its unsnapped beat and fractional pitch. */
    static BrushSample sampleAt (const RollContext& context, float x, float y);

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    int auditionKey = -1;
    bool rightWasDown = false;
};

/** Writes the notes of a stroke into `sequence` (inside the caller's transaction): their pitch
    curves, the brush colour or their row's colour, and the selection becomes them (the last one
    primary). The ids made. */
std::vector<int> commitBrushStroke (const RollContext& context, model::NoteSequence& sequence,
                                    const std::vector<BrushSample>& stroke);
} // namespace glimmerkey::pianoroll
