#pragma once

#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "platform/TimeSource.h"
#include "support/ComponentBench.h"

#include <memory>

namespace glimmerkey::test
{
/** A piano roll over a real NoteSequence, at a chosen size and UI scale, not shown, with a clock
    the test steps. Sends it synthesised input (input()), runs its timer's steps (tick) and renders
    it; tests read the roll's state, surface and note copy back.

        RollBench bench ({ 1000, 600 });
        bench.sequence().createNote (60, 0.0, 1.0);
        bench.tick();
        EXPECT_EQ (bench.roll().notes().size(), 1u); */
class RollBench
{
public:
    struct Options
    {
        int width = 1000, height = 600;
        float uiScale = 1.0f;
    };

    /** The clock the roll reads; tests step it by hand. */
    struct SteppedClock : platform::TimeSource
    {
        std::uint32_t ms = 100000;
        std::uint32_t nowMs() const override { return ms; }
        double nowSeconds() const override { return ms / 1000.0; }
    };

    RollBench();
    explicit RollBench (Options options);
    ~RollBench();

    model::NoteSequence& sequence() noexcept { return notes; }
    PianoRollEditor& roll() noexcept { return *rollEditor; }
    pianoroll::RollState& state() noexcept { return rollEditor->state; }
    pianoroll::RollGeometry geometry() { return rollEditor->surface().geometry(); }
    SteppedClock& clock() noexcept { return steppedClock; }
    ComponentBench& input() noexcept { return *componentBench; }

    /** Steps the clock by 33 ms, then runs what one timer tick of the window and the roll runs. */
    void tick (int count = 1);
    juce::Image render() const { return componentBench->render(); }

private:
    model::NoteSequence notes;
    SteppedClock steppedClock;
    std::unique_ptr<PianoRollEditor> rollEditor;
    std::unique_ptr<ComponentBench> componentBench;
};
/** A wheel event's details: deltas, trackpad (smooth) and momentum (inertial) flags. */
inline juce::MouseWheelDetails wheelOf (float dx, float dy, bool smooth = false, bool inertial = false)
{
    juce::MouseWheelDetails w {};
    w.deltaX = dx;
    w.deltaY = dy;
    w.isSmooth = smooth;
    w.isInertial = inertial;
    w.isReversed = false;
    return w;
}
} // namespace glimmerkey::test
