#pragma once

#include <cstdint>

namespace glimmerkey::processor
{
class BeatTickReader;
}

namespace glimmerkey::editor
{
class BpmDisplay;
class MetronomeButton;

/** Carries the beats the audio thread scheduled to the tempo display and the metronome flash at
    the moment each is heard, not when its block was computed. Called on every timer tick; the
    ring is read without a lock and never past the count read at the start. Message thread. */
class BeatDisplayFeed
{
public:
    /** `playing`: the transport plays or a preview sounds; `nowMs` on the clock the ticks are
        stamped with (juce::Time::getMillisecondCounterHiRes()). */
    void feed (const processor::BeatTickReader& ring, bool playing, double nowMs, BpmDisplay& display,
               MetronomeButton& metronome);

    /** Ticks consumed so far. */
    std::uint32_t consumed() const noexcept { return beatFeedRead; }

private:
    std::uint32_t beatFeedRead = 0;
};
} // namespace glimmerkey::editor
