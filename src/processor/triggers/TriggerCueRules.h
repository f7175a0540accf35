#pragma once

#include "model/NoteData.h"
#include "model/sequence/PublishedNoteList.h"
#include "processor/triggers/TriggerPublisher.h"

#include <vector>

namespace glimmerkey::processor
{
/** The rules that tie a played key to a trigger cue and a cue to a stretch of the sketch. Pure
    functions of the published cues and the played notes; safe on the audio thread. */
namespace TriggerCueRules
{
    using NoteList = model::PublishedNoteList;

    /** The cue a key starts: the first enabled cue whose note (or pitch class, for an all-octaves
        cue) matches, else the first enabled any-key cue; -1 when none. Without cues, cue 0 unless
        `triggerNote` names a different key. */
    int chooseCue (const PublishedTriggerCues& cues, int key, int triggerNote) noexcept;

    /** The cue at `index`, or a default cue (beat 0, no end, no loop) for an index past the list. */
    const PublishedCue& cueAt (const PublishedTriggerCues& cues, int index) noexcept;

    /** Beats of a cue's sync grid (sync 1 two beats, 2..7 one to 32 bars); 0 for no grid. */
    double syncGridBeats (int sync, double beatsPerBar) noexcept;

    /** Where in its grid a hit lands: fmod (position, grid), or 0 when that is within 0.1 beat of
        the next grid line, when there is no grid or the position is not finite. */
    double syncPhase (double grid, double position) noexcept;

    /** The window a cue without an end or loop length gets: from `beat` to the furthest end of the
        notes sounding after it (at least one bar, at most 64 beats), rounded up to whole bars.
        With `onlyNotesStartingWithin`, notes starting 64 beats or more after `beat` do not count. */
    double computedWindowLength (const NoteList& notes, double beat, double beatsPerBar,
                                 bool onlyNotesStartingWithin) noexcept;

    /** A poly slot's loop length: the cue's end when after its beat, else its loop duration when
        above 0, else the computed window. */
    double slotLoopLength (const PublishedCue& cue, const NoteList& notes, double beatsPerBar) noexcept;

    /** A poly slot's loop-back offset: loopBack - beat when the loop-back point is after the beat. */
    double slotLoopBackOffset (const PublishedCue& cue) noexcept;

    struct Window
    {
        double start = 0.0;
        double end = 0.0;
    };

    /** The window a mono cue loops in: from its beat for its loop duration when above 0, else to
        its end when after its beat, else the computed window. */
    Window monoWindow (const PublishedCue& cue, const NoteList& notes, double beatsPerBar) noexcept;

    /** The end of a note as it sounds (its end override when above 0). */
    double noteEnd (const model::NoteData& note) noexcept;
} // namespace TriggerCueRules
} // namespace glimmerkey::processor
