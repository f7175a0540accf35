#pragma once

namespace glimmerkey::pianoroll
{
/** The arithmetic of the drags over scan audio, kept apart from their presses: the Scan Audio
    modal's range strip and a scan layer's time offset. */
namespace scandrags
{
/** The range strip: what edge is dragged (1 start handle, 2 end handle, anything else but 0 the
    whole range), the strip's left x and width, the audio's length and the range in seconds. */
struct RangeStrip
{
    int edge = 0;
    float stripX = 0.0f, stripWidth = 0.0f;
    double total = 0.0, start = 0.0, end = 0.0;
    /** Pointer minus the range's left end at the press (a body drag). */
    float grabX = 0.0f;
};

/** Moves the range for a pointer at x: the range never shorter than 0.1 s (or the whole audio
    when that is shorter) and inside 0..total. False, and nothing changed, when no edge is dragged,
    the audio has no length or the strip no width. */
bool dragRange (RangeStrip& strip, float x) noexcept;

/** A scan layer's offset change for the pointer at `beat`: its travel from the beat grabbed, or,
    snapping, what puts the layer's new offset on the grid (`snap` turns an offset into its
    snapped value). */
template <typename Snap>
double offsetDelta (double beat, double grabBeat, double offsetAtPress, bool snapping, Snap&& snap)
{
    const double d = beat - grabBeat;
    return snapping ? snap (d + offsetAtPress) - offsetAtPress : d;
}
} // namespace scandrags
} // namespace glimmerkey::pianoroll
