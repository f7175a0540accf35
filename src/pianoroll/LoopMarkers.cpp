/*
 * Works out where the roll's loop ends and keeps its markers in order. Playback takes the placed
 * end or else rounds the content up to bars. The export range starts from that same end.
 */
#include "pianoroll/LoopMarkers.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// An end already on a bar line stays: with 4-beat bars, 8 gives 8 and 8.5 gives 12.
double wholeBars (double beats, double beatsPerBar) noexcept
{
    return std::ceil (beats / beatsPerBar) * beatsPerBar;
}

double usableBar (double beatsPerBar) noexcept
{
    return std::isfinite (beatsPerBar) && beatsPerBar > 0.0 ? beatsPerBar : 4.0;
}
} // namespace

double LoopMarkers::playbackEndBeat (const Content& content, double beatsPerBar) const noexcept
{
    if (off)
        return noLoopEnd;
    if (markersSet && endBeat > 0.0)
        return endBeat;
    const double bar = usableBar (beatsPerBar);
    if (! content.hasNotes)
        return 4.0 * bar;
    // Notes ending at beat 0 give 0 here, where lastBarEndBeat gives one bar.
    return wholeBars (std::max (0.0, content.endBeat), bar);
}

double LoopMarkers::lastBarEndBeat (const Content& content, double beatsPerBar) noexcept
{
    const double bar = usableBar (beatsPerBar);
    if (! content.hasNotes)
        return 4.0 * bar;
    return std::max (wholeBars (std::max (0.0, content.endBeat), bar), bar);
}

void LoopMarkers::set (double start, double end) noexcept
{
    startBeat = std::isfinite (start) ? std::max (start, 0.0) : 0.0;
    // Measured from the start as just clamped, so the order matters: set (-2, 0.5) stores 0 and 1.
    endBeat = std::isfinite (end) ? std::max (end, startBeat + 1.0) : startBeat + 1.0;
    markersSet = true;
    off = false;
}

void LoopMarkers::clear() noexcept
{
    *this = LoopMarkers();
}

bool LoopMarkers::rulerRangeCanLoop (bool rangeActive, double rangeStart, double rangeEnd) const noexcept
{
    // Negated so that a NaN bound is refused too.
    if (! rangeActive || ! (rangeStart + 1.0e-6 < rangeEnd))
        return false;
    return off || std::abs (startBeat - rangeStart) >= 1.0e-6 || std::abs (endBeat - rangeEnd) >= 1.0e-6;
}

bool LoopMarkers::exportRange (const Content& content, double beatsPerBar, double& start, double& end) const noexcept
{
    const double e = playbackEndBeat (content, beatsPerBar);
    // While off, the end is 999999, past the limit of 100000; on refusal start and end stay
    // untouched.
    if (! (e < loopingLimit) || ! (startBeat < e))
        return false;
    start = startBeat;
    end = e;
    return true;
}

juce::String LoopMarkers::setToast() const
{
    return "Loop " + juce::String (startBeat, 2) + " - " + juce::String (endBeat, 2) + " b";
}
} // namespace glimmerkey::pianoroll
