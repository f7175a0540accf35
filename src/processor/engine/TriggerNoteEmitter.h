#pragma once

#include "processor/engine/PlaybackNotes.h"

namespace glimmerkey::processor
{
class EngineTraceLog;

/** What the trigger playback knows about one note of a triggered pattern when it emits it. Beats
    of the note are relative to the cue's source range. */
struct TriggerNoteContext
{
    const model::NoteData* note = nullptr;
    double noteStart = 0.0;      ///< clipped to the range start (0)
    double noteEnd = 0.0;
    double clip = 0.0;           ///< the part of the note before the range start
    double sectionEnd = 0.0;     ///< the cue's loop length
    double sectionLength = 0.0;  ///< the looping section (loop length minus the loop-back offset)
    bool looping = false;
    bool keyTied = false;        ///< a note of this key crosses the section end
    double keyLoopBackEnd = -1.0; ///< latest end of this key's notes sounding at the loop-back point
    double earliestStart = 0.0;  ///< the slot's earliest allowed start (absolute beats)
    int slot = 0;
    double blockStart = 0.0, blockEnd = 0.0;
};

/** Emits one note of a triggered pattern for one pass of its cue's window [windowStart,
    windowEnd) into the block's trigger notes: shifted to where it appears, gated at the window (or
    held across the loop seam when tied), with the slot as its lane and the pass in its playback id.
    Returns true when a note was added. Audio thread; no allocation. */
bool emitTriggerNote (const TriggerNoteContext& context, int pass, double loopBackOffset, double windowStart,
                      double windowEnd, ViewNoteSet& out, EngineTraceLog* trace = nullptr) noexcept;
} // namespace glimmerkey::processor
