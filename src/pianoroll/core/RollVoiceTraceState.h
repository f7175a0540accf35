#pragma once

#include <cstddef>
#include <vector>

namespace glimmerkey::pianoroll
{
/** One point of the live voice trace: what the voice tracker heard at a beat while a voice take
    records. A pitch of 0 or less means none (the tracker lost the voice); a level or amount below 0
    means none. */
struct VoiceTracePoint
{
    float beat = 0.0f;
    float rawPitch = 0.0f;  ///< the tracker's pitch (MIDI note number with fraction)
    float notePitch = 0.0f; ///< the pitch the take's note plays
    float laneLevel = -1.0f; ///< 0..1, the value sent for the lane the expression panel shows
    float amountA = -1.0f, amountB = -1.0f, amountC = -1.0f; ///< 0..1, the voice's expression amounts
};

/** The live voice trace the roll draws over the notes while a voice take records. */
struct RollVoiceTraceState
{
    /** Room made when a take starts, so a take of a few minutes never reallocates mid-paint. */
    static constexpr int reservedPoints = 8192;

    std::vector<VoiceTracePoint> points;
    /** The voice panel's trace switch. */
    bool visible = true;
    /** The expression panel's lane kind when the take started (its lane curve is drawn there);
        -1 when the panel was closed. */
    int laneKind = -1;

    /** A new take: the old trace goes, the lane is the one shown now. */
    void startTake (int lane)
    {
        points.clear();
        points.reserve ((std::size_t) reservedPoints);
        laneKind = lane;
    }

    /** Points heard since the last tick; true when the roll should repaint (the trace is shown). */
    bool append (const std::vector<VoiceTracePoint>& heard)
    {
        if (heard.empty())
            return false;
        points.insert (points.end(), heard.begin(), heard.end());
        return visible;
    }

    /** The trace switch; hiding the trace drops what it held. */
    void setVisible (bool shown)
    {
        visible = shown;
        if (! shown)
            points.clear();
    }
};
} // namespace glimmerkey::pianoroll
