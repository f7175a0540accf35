#pragma once

#include "model/NoteData.h"

namespace glimmerkey::theory
{
/** Where a retune with a root that follows the bass looks for the notes sounding with the note
    it tunes. A walk over a list answers one note's questions; a whole selection's retune asks
    one per pitch point of every note and needs an index that does not walk the notes at each
    beat. Every lookup answers for the one reference offset it was made for. */
class BassLookup
{
public:
    virtual ~BassLookup() = default;

    /** Whether a note with an id other than `note`'s sounds at `note`'s start by the plain
        [start, end) test, without the covering rule's tolerances. */
    virtual bool otherSoundsAtStart (const model::NoteData& note) const = 0;
    /** Whether a note with an id other than ownNoteId covers the beat (noteCoversBeat). */
    virtual bool otherCovers (double beat, int ownNoteId, bool atEnd) const = 0;
    /** bassPitchClassAt over the notes. */
    virtual int pitchClassAt (double beat, int ownNoteId, bool atEnd) const = 0;
};
} // namespace glimmerkey::theory
