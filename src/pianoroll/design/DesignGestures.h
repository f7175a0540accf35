#pragma once

#include "pianoroll/design/DesignPanel.h"
#include "pianoroll/core/RollGesture.h"
#include "pianoroll/core/RollGestureKind.h"

namespace glimmerkey::pianoroll
{
inline constexpr RollGestureKind designCardMoveKind { "designCardMove", false, false };
inline constexpr RollGestureKind designColourBarKind { "designColourBar", false, false };
inline constexpr RollGestureKind designSliderKind { "designSlider", false, false };

/** Moves the Design card by its header; the hex field goes unapplied as soon as it moves. */
class DesignCardMove final : public RollGesture
{
public:
    DesignCardMove (juce::Point<float> start, juce::Point<float> startOffset) : start (start), startOffset (startOffset) {}
    const RollGestureKind& kind() const noexcept override { return designCardMoveKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;

private:
    juce::Point<float> start, startOffset;
};

/** Drags the hue (0), saturation (1) or brightness (2) bar of the selected custom colour. */
class DesignColourBarDrag final : public RollGesture
{
public:
    DesignColourBarDrag (int bar, juce::Rectangle<float> box) : bar (bar), box (box) {}
    const RollGestureKind& kind() const noexcept override { return designColourBarKind; }
    /** Sets the bar's value for a pointer at x and writes the colour into the slot. */
    void apply (const RollContext& context, float x) const;
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;

private:
    int bar;
    juce::Rectangle<float> box;
};

/** Drags one of the LAYOUT tab's sliders; the release saves what the slider saves. */
class DesignSliderDrag final : public RollGesture
{
public:
    DesignSliderDrag (designpanel::Slider slider, juce::Rectangle<float> box) : slider (slider), box (box) {}
    const RollGestureKind& kind() const noexcept override { return designSliderKind; }
    /** The press: the slider's value for a pointer at x (the grid opacity is saved at once). */
    void press (const RollContext& context, float x) const;
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;

private:
    void apply (const RollContext& context, float x) const;
    designpanel::Slider slider;
    juce::Rectangle<float> box;
};

namespace designpanel
{
/** The slider's 0..1 position for a pointer at x. */
float positionAt (juce::Rectangle<float> box, float x) noexcept;
} // namespace designpanel
} // namespace glimmerkey::pianoroll
