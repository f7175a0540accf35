#pragma once

#include "voice/analysis/TrackerFrame.h"

#include <vector>

namespace glimmerkey::voice
{
/** Moves each note change in the frames of a whole recording back to where the new note began.

    The tracker holds on to the pitch it follows, and its 1024-sample window still holds the previous
    note while the next one starts, so for the first tens of milliseconds of a note the frames show
    the old pitch, a blend of both, or a sub-harmonic of the old note. An analysis of a finished
    recording knows what came next: once a new pitch has held for a while, the frames just before
    it take its pitch where they were losing the old note's periodicity (confidence below what the
    old note held) or belong to a short stretch of some other pitch. A stretch of up to 250 ms exactly
    an octave below, right before a note (short stretches of other pitches may lie between), is that
    note's own start and is raised to it: while both notes sound, a lag at which both repeat wins
    (two periods of a note are three of the one a fifth above it), and the tracker keeps that doubled
    period until the new note alone repeats as well over one. The price: a legato leap up an octave
    from a note shorter than 250 ms is heard as one note. A frame without pitch ends the search: a
    note that starts out of silence has nothing to take over.

    Only the pitch of frames is rewritten; confidence, level and every other measure stay. */
class NoteChangeBackfill
{
public:
    /** Rewrites `frames`, analysed `hopSeconds` apart, in place. */
    static void apply (std::vector<TrackerFrame>& frames, double hopSeconds);
};
} // namespace glimmerkey::voice
