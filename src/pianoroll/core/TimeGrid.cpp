/*
 * Answers where a beat lands on the time grid. The constructor brings its inputs into range, so
 * the other methods can shift by the setting and divide by the bar length without checks. Snapping
 * goes from snapNonNegative through snap, which handles the bypass and the groove, to quantize,
 * which picks the dotted step, the beat division or whole bars.
 */
#include "pianoroll/core/TimeGrid.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace glimmerkey::pianoroll
{
TimeGrid::TimeGrid (const RollGridState& grid, float pixelsPerBeat, int autoGridDensity, double beatsPerBar,
                    const engines::GrooveSettings* grooveSettings) noexcept
    : setting (validSetting (grid.gridSetting)),
      triplet (grid.triplet),
      dotted (grid.dotted),
      timeSnap (grid.timeSnap),
      ppb (std::isfinite (pixelsPerBeat) ? pixelsPerBeat : 0.0f),
      density (juce::jlimit (0, 2, autoGridDensity)),
      bpb (std::isfinite (beatsPerBar) && beatsPerBar > 0.0 ? beatsPerBar : 4.0),
      groove (grooveSettings)
{
}

// The upper limit also bounds the shifts made with the setting; -1 selects the zoom-dependent
// grid.
int TimeGrid::validSetting (int s) noexcept
{
    return juce::jlimit (-1, RollGridState::maxGridSetting, s);
}

int TimeGrid::divisionsPerBeat() const noexcept
{
    if (usesDottedGrid())
        return 2 << (setting - 1);
    if (setting == 0)
        return 0;
    if (setting == 1)
        return 1;
    // Setting 3 gives 4 divisions, or 6 with triplets.
    if (setting >= 2)
        return (triplet ? 3 : 2) << (setting - 2);

    static constexpr float densities[] = { 0.75f, 1.0f, 1.6f };
    // The density scales the zoom before the thresholds are read: at 100 pixels per beat, density
    // 0 gives 75 and 2 divisions, density 2 gives 160 and 4. Below 14 the answer is 0, meaning
    // whole bars.
    const float x = ppb * densities[density];
    if (triplet)
    {
        if (x > 720.0f) return 24;
        if (x > 320.0f) return 12;
        if (x > 180.0f) return 6;
        if (x > 80.0f) return 3;
        return x >= 14.0f ? 1 : 0;
    }
    if (x > 1100.0f) return 32;
    if (x > 500.0f) return 16;
    if (x > 220.0f) return 8;
    if (x > 130.0f) return 4;
    if (x > 56.0f) return 2;
    return x >= 14.0f ? 1 : 0;
}

double TimeGrid::dottedStep() const noexcept
{
    return usesDottedGrid() ? 1.5 / (double) (1 << (setting - 1)) : 0.0;
}

double TimeGrid::quantize (double b) const noexcept
{
    if (! std::isfinite (b))
        return b;
    if (usesDottedGrid())
    {
        // The dotted grid restarts at every bar line.
        const double g = dottedStep();
        const double s = std::floor (b / bpb) * bpb;
        double f = s + std::round ((b - s) / g) * g;
        const double e = s + bpb;
        // The last dotted step may overshoot the bar, so the bar line is a candidate too. With 4
        // beats and a step of 1.5, beat 3.6 rounds to 3.0, but 4.0 is nearer and wins.
        f = std::min (f, e);
        return std::abs (f - b) > std::abs (e - b) ? e : f;
    }
    const int n = divisionsPerBeat();
    if (n > 0)
        return std::round (n * b) / n;
    return std::round (b / bpb) * bpb;
}

double TimeGrid::snap (double b, bool bypass) const noexcept
{
    if (bypass || ! timeSnap)
        return b;
    // The groove is taken out first, because quantize knows only straight positions, and put back
    // on the result.
    if (groove != nullptr && groove->isActive())
        return engines::applyGroove (quantize (engines::removeGroove (b, *groove)), *groove);
    return quantize (b);
}

double TimeGrid::snapNonNegative (double b, bool bypass) const noexcept
{
    const double r = snap (b, bypass);
    // Written as a test for greater than 0 so that NaN becomes 0 as well.
    return r > 0.0 ? r : 0.0;
}
} // namespace glimmerkey::pianoroll
