#pragma once

#include "pianoroll/core/RollGesture.h"
#include "pianoroll/core/RollGestureKind.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
inline constexpr RollGestureKind mpeRecordModalMoveKind { "mpeRecordModalMove", false, false };
inline constexpr RollGestureKind mpeRecordSliderKind { "mpeRecordSlider", false, false };

namespace mperecordmodal
{
/** Sets the pitch (0) or expression (1) strength of take simplification, 0..1; saved when asked. */
void setStrength (const RollContext& context, int which, float value, bool save);
} // namespace mperecordmodal

/** Moves the Recording modal by its title strip; the place is kept while the roll lives. */
class MpeRecordModalMove final : public RollGesture
{
public:
    explicit MpeRecordModalMove (juce::Point<float> grab) : grab (grab) {}
    const RollGestureKind& kind() const noexcept override { return mpeRecordModalMoveKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext&, const RollPress&) override {}
    void cancel (const RollContext&) override {}

private:
    juce::Point<float> grab; ///< the press minus the modal's offset at the press
};

/** Drags a strength slider: the value follows the pointer unsaved; the release saves it. */
class MpeRecordSliderDrag final : public RollGesture
{
public:
    MpeRecordSliderDrag (int which, juce::Rectangle<float> track) : which (which), track (track) {}
    const RollGestureKind& kind() const noexcept override { return mpeRecordSliderKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;

private:
    int which;
    juce::Rectangle<float> track;
};
} // namespace glimmerkey::pianoroll
