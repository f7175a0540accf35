#pragma once

#include "model/NoteData.h"
#include "pianoroll/gestures/EditingGesture.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/** Shaping the open pitch LFO's envelopes. */
inline constexpr RollGestureKind lfoEnvelopeDragKind { "lfoEnvelopeDrag", false, true, true };

/** A drag of a depth-envelope point (its height over the curve, 0..1 of the depth; above the top
    by more than 2 % the depth grows), of one of its handles (the other mirrors it unless the pair
    is broken), or of a speed-envelope point inside the speed panel. Times snap to the grid unless
    Alt; the first and last points keep times 0 and 1. One undo step with the press. */
class LfoEnvelopeDrag final : public EditingGesture
{
public:
    enum class Part
    {
        depthPoint,
        depthHandleIn,
        depthHandleOut,
        speedPoint,
    };
    /** `at` is the pressed point's place on screen (a handle's point), `panel` the speed panel,
    `down` where the press was: the point stays as the press left it until the pointer moves. */
    LfoEnvelopeDrag (const RollContext& context, Part part, int index, juce::Point<float> at, juce::Rectangle<float> panel,
                     juce::Point<float> down);

    const RollGestureKind& kind() const noexcept override { return lfoEnvelopeDragKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;
    bool depthPointStep (const RollContext& context, const RollPress& press, const model::NoteData& note, const model::PitchLfo& lfo);
    bool handleStep (const RollContext& context, const RollPress& press, const model::NoteData& note, const model::PitchLfo& lfo);
    bool speedPointStep (const RollContext& context, const RollPress& press, const model::NoteData& note, const model::PitchLfo& lfo);

    Part part;
    int index;
    juce::Point<float> pointAt;
    juce::Rectangle<float> speedPanel;
    juce::Point<float> downAt;
    bool moved = false;
};
} // namespace glimmerkey::pianoroll
