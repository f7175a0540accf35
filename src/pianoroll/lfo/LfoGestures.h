#pragma once

#include "model/NoteData.h"
#include "pianoroll/gestures/EditingGesture.h"

#include <vector>

namespace glimmerkey::pianoroll
{
/** Drawing a new pitch LFO's depth from its tab. */
inline constexpr RollGestureKind lfoDrawKind { "lfoDraw", false, true };
/** Scaling a pitch LFO's depth or changing its cycles by its handles. */
inline constexpr RollGestureKind lfoScaleKind { "lfoScale", false, true, true };

/** Whole numbers of at least 1 within 0.12 catch the drag; other values stay as they are. */
double snapNearInteger (double value) noexcept;

/** The drag that follows a press on an add-LFO tab: the height the pointer travels is the new
    LFO's depth. Released within 6 px (at the UI scale) of the press height or below 0.05 semitone,
    the LFO and everything the press did go; kept, it becomes the LFO edited on its note. */
class LfoDrawGesture final : public EditingGesture
{
public:
    LfoDrawGesture (const RollContext& context, int noteId, const RollPress& press);
    /** Makes the LFO over the tab's span; false (and nothing made) when the span has no length. */
    bool create (const RollContext& context, int first, int last);

    const RollGestureKind& kind() const noexcept override { return lfoDrawKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    int noteId, lfoIndex = -1;
    float downY;
    double depth = 0.001;
};

/** A drag of an LFO's depth handle (vertical: scales every generated point's height about the
    curve, 0.02 to 8 times) or speed handle (sideways: one cycle per 24 px, whole cycles unless
    Alt). Every step starts again from the LFO as it was at the press. */
class LfoScaleGesture final : public EditingGesture
{
public:
    enum class Mode
    {
        depth,
        cycles
    };
    LfoScaleGesture (const RollContext& context, int noteId, int lfoIndex, Mode mode, const RollPress& press);

    const RollGestureKind& kind() const noexcept override { return lfoScaleKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    int noteId, lfoIndex;
    Mode mode;
    bool waiting;
    float downX, downY;
    model::PitchLfo atPress;
    std::vector<model::PitchPoint> curveAtPress;
};
} // namespace glimmerkey::pianoroll
