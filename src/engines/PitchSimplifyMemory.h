#pragma once

#include "engines/PitchCurveSimplification.h"

namespace glimmerkey::engines
{
/** The pitch-simplify dialog's time snap as the user sees it: a grid choice and a reach fraction. */
struct PitchSimplifyTimeSnap
{
    static constexpr double grids[6] = { 0.0, 0.125, 0.25, 0.5, 1.0, 2.0 }; ///< choice 0 is "OFF"
    int choice = 0;
    double reachFraction = 0.5;

    /** Writes the choice and reach into the settings (grid 0.25 and reach 0 while off). */
    void applyTo (PitchSimplifySettings& settings) const noexcept;
    /** Reads the choice and reach back from settings (an unknown grid or no reach is "OFF") and
        normalises the settings to them. */
    static PitchSimplifyTimeSnap syncFromSettings (PitchSimplifySettings& settings, double reachFraction = 0.5) noexcept;
};

/** What a roll remembers of its pitch-simplify dialog between openings, for the roll's lifetime only. */
class PitchSimplifyMemory
{
public:
    /** The settings a new dialog opens with: the last reported ones, or the defaults. */
    PitchSimplifySettings settingsForNewDialog() const noexcept { return hasLast ? last : PitchSimplifySettings {}; }
    /** Every preview reports the dialog's settings, Cancel included (it restores notes, not settings). */
    void remember (const PitchSimplifySettings& settings) noexcept
    {
        last = settings;
        hasLast = true;
    }
    bool hasRemembered() const noexcept { return hasLast; }

private:
    PitchSimplifySettings last;
    bool hasLast = false;
};
} // namespace glimmerkey::engines
