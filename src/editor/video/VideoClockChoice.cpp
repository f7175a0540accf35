/*
 * Picks the beat and label for the video in a fixed order of preference: a running clock first,
 * then the host's cursor, then the roll's marker. Its only lasting effect is on the caller's
 * CursorMemory, which must be kept between calls.
 */
#include "editor/video/VideoClockChoice.h"

#include <cmath>

namespace glimmerkey::editor
{
VideoClockChoice VideoClockChoice::choose (const Input& in, CursorMemory& cursor)
{
    VideoClockChoice c;
    if (in.playlistMode)
    {
        if (in.patternBeat.has_value())
        {
            c.label = "playlist";
            c.beat = in.patternBeat;
            c.playing = in.playing;
            return c;
        }
        if (in.playing)
        {
            c.label = "playlist (pattern silent)";
            return c;
        }
    }
    else if (in.playing)
    {
        c.label = in.standalone ? juce::String() : juce::String ("roll");
        c.beat = in.position;
        c.playing = true;
        return c;
    }

    // Stopped: the roll's marker, or the host's cursor once it has moved.
    c.label = in.standalone && ! in.playlistMode ? juce::String() : juce::String ("roll marker");
    c.beat = in.markerBeat;
    // The first reported cursor is only remembered. If that was 4.0, the marker drives until a
    // report differs, say 8.0; from then on moved stays set, even if the cursor returns to 4.0.
    if (! in.standalone && in.hostPositionReported)
    {
        if (! cursor.known)
        {
            cursor.known = true;
            cursor.remembered = in.hostCursor;
        }
        else if (std::abs (in.hostCursor - cursor.remembered) > 1e-6)
            cursor.moved = true;
        if (! cursor.moved)
            c.label = "roll marker (DAW cursor idle)";
        else
        {
            c.label = "DAW cursor";
            c.beat = in.hostCursorBeat >= 0.0 ? in.hostCursorBeat : in.markerBeat;
        }
    }
    return c;
}
} // namespace glimmerkey::editor
