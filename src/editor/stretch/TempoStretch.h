#pragma once

#include "model/CCAutomationLane.h"
#include "model/NoteData.h"

#include <vector>

namespace glimmerkey::processor
{
struct TriggerCue;
}

namespace glimmerkey::editor
{
/** Re-times a sketch recorded at one tempo so that it sounds the same at another: every beat
    position and length is multiplied by f = to / from. Pure functions, so each rule is checked by
    a table. */
struct TempoStretch
{
    static constexpr double shortestNote = 1.0 / 64.0;

    /** to / from; 1 (nothing to do) for a ratio within 1e-9 of 1, or one that is not finite and
        above 0 (a tempo of 0 or a non-number). */
    static double factor (double fromBpm, double toBpm) noexcept;
    static bool changesAnything (double f) noexcept { return f > 0.0 && std::abs (f - 1.0) >= 1e-9; }

    /** A beat position times f, negative results at 0. */
    static double beat (double b, double f) noexcept { return std::max (b * f, 0.0); }

    /** Start and curve origin (when set) times f, length times f but at least 1/64 beat. */
    static void stretchNote (model::NoteData& note, double f) noexcept;
    /** Point times and handle offsets times f; each LFO's range and shape points alike. */
    static void stretchLane (model::CCAutomationLane& lane, double f) noexcept;
    /** The cue's beat, and its end, loop-back and loop length when they are set. */
    static void stretchCue (processor::TriggerCue& cue, double f) noexcept;
};
} // namespace glimmerkey::editor
