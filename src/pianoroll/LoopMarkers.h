#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
/** The roll's loop: where playback ends or wraps, as every player and exporter of the roll asks,
    and the rules that keep the markers consistent. A plain value; the roll owns one. */
struct LoopMarkers
{
    double startBeat = 0.0;  ///< never negative once set
    double endBeat = -1.0;   ///< at least startBeat + 1 once set; counts only while markersSet
    bool markersSet = false; ///< the user has placed loop markers
    bool off = true;         ///< looping is switched off

    /** Where playback runs to while looping is off. */
    static constexpr double noLoopEnd = 999999.0;
    /** Ends at or past this are no loop for the exporters. */
    static constexpr double loopingLimit = 100000.0;

    /** The content of the roll the end rules look at: whether it has notes and the largest
        start + length over them (counted from 0). */
    struct Content
    {
        bool hasNotes = false;
        double endBeat = 0.0;
    };

    /** `playbackEndBeat`: no loop while off; the marker end while set; else the content rounded
        up to whole bars (four bars without notes). */
    double playbackEndBeat (const Content& content, double beatsPerBar) const noexcept;
    /** `lastBarEndBeat`: the content rounded up to whole bars, at least one bar; four bars
        without notes. */
    static double lastBarEndBeat (const Content& content, double beatsPerBar) noexcept;

    /** `setLoopMarkers`: start at least 0, end at least start + 1; markers set, looping on. */
    void set (double start, double end) noexcept;
    /** `clearLoopMarkers`: back to no markers with looping off. */
    void clear() noexcept;

    /** `rulerRangeCanLoop`: a ruler range longer than 1e-6 beat that differs from the active
        loop (or looping is off). */
    bool rulerRangeCanLoop (bool rangeActive, double rangeStart, double rangeEnd) const noexcept;

    /** The loop as an export range (start, end) when it is one: an end below the looping limit
        with the start before it. */
    bool exportRange (const Content& content, double beatsPerBar, double& start, double& end) const noexcept;

    /** The toast of `set`: "Loop 1.00 - 5.00 b". */
    juce::String setToast() const;
};
} // namespace glimmerkey::pianoroll
