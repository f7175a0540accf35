/*
 * Places one pattern note on the absolute beat line for one pass, works out its end, and adds it
 * to the set if it overlaps the block. The curve origin is kept apart from the start, so a note
 * entered partway continues its curves.
 */
#include "processor/engine/TriggerNoteEmitter.h"

#include "processor/engine/EngineTraceLog.h"
#include "processor/engine/PlaybackId.h"
#include "processor/engine/TraceLine.h"

#include <algorithm>

namespace glimmerkey::processor
{
bool emitTriggerNote (const TriggerNoteContext& c, int pass, double loopBackOffset, double windowStart,
                      double windowEnd, ViewNoteSet& out, EngineTraceLog* trace) noexcept
{
    constexpr double epsilon = 0.000001;
    if (c.note == nullptr || c.noteEnd <= loopBackOffset || c.noteStart >= c.sectionEnd)
        return false;
    // A tied note keeps sounding across the seam, so later passes do not start it again.
    if (pass >= 1 && c.looping && c.noteStart <= loopBackOffset + epsilon && c.keyTied)
        return false;

    const double appear = std::max (c.noteStart - loopBackOffset, 0.0) + windowStart;
    // With noteStart 1, loop-back offset 2, windowStart 8 and no clip, the note appears at 8 but
    // its curves count from 7.
    const double curveOrigin = appear - (std::max (loopBackOffset - c.noteStart, 0.0) + c.clip);
    const double length = c.note->lengthBeats;

    double end;
    // A note reaching the section end lasts as long as its key sounds after the loop-back: offset
    // 2, keyLoopBackEnd 3, sectionEnd 8, sectionLength 6 and windowEnd 14 give 15.
    if (c.looping && c.noteStart < c.sectionEnd - epsilon && c.noteEnd >= c.sectionEnd && c.keyLoopBackEnd >= 0.0)
        end = c.keyLoopBackEnd >= c.sectionEnd - epsilon
                  ? 1.0e9 // held until the cue stops
                  : std::min (c.keyLoopBackEnd - loopBackOffset, c.sectionLength) + windowEnd;
    else
        end = std::min (windowEnd, curveOrigin + length);

    const double start = std::max (c.earliestStart, appear);
    // A note that began before the block still counts; one ending exactly at blockStart does not.
    if (! (end > c.blockStart) || ! (start < c.blockEnd))
        return false;

    PlaybackNote view;
    view.note = c.note;
    view.id = PlaybackId::make (c.note->id, c.slot, pass);
    view.start = start;
    view.length = length;
    view.endOverride = end;
    view.curveOrigin = curveOrigin;
    if (! out.add (view))
        return false;

    if (trace != nullptr && trace->isEnabled())
    {
        TraceLine line;
        line << "  TRIG emit slot=" << c.slot << " k=" << pass << " note=" << c.note->noteNumber << " appearAt=";
        line.fixed (start, 4) << " gateEnd=";
        line.fixed (windowEnd, 4) << " id=" << view.id;
        trace->write (line);
    }
    return true;
}
} // namespace glimmerkey::processor
