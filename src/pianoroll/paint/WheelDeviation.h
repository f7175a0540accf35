#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
class RollGeometry;

/** In the one-channel pitch-wheel output all notes share one wheel, so while notes overlap only one
    can bend. For a note whose own bend departs from what the wheel plays, a faint band follows the
    wheel's bend moved onto the note's row. */
class WheelDeviation
{
public:
    /** Indexes the notes by start (once per paint) for the owner search. */
    template <typename Notes>
    void index (const Notes& notes)
    {
        byStart.clear();
        for (const auto& n : notes)
            add (n);
        findOwners();
    }
    /** The same over a list of notes (the ones in view: no other can own the wheel there). */
    void index (const std::vector<const model::NoteData*>& notes)
    {
        byStart.clear();
        for (const auto* n : notes)
            add (*n);
        findOwners();
    }

    /** The pitch offset the shared wheel plays at a beat: the owner's (a bent note beats a flat
        one, then the later start, then the higher id, then the earlier in the list), 0 when
        nothing sounds. A look-up among the owners the index found, whatever the notes stacked
        over the beat. */
    double wheelBendAt (double beat) const noexcept;
    /** The note that owns the wheel at a beat, or null. */
    const model::NoteData* ownerAt (double beat) const noexcept;

    /** Draws the note's band, or nothing when its own bend stays within 0.05 semitone of the wheel
        (only the part within 32 px of the grid is looked at). */
    void draw (juce::Graphics& g, const model::NoteData& note, const RollGeometry& geometry,
               juce::Rectangle<float> grid, juce::Colour accent);

    /** The note's own offset at a beat (its curve, LFO points inside an LFO's range). */
    static double ownOffsetAt (const model::NoteData& note, double beat) noexcept;

private:
    void add (const model::NoteData& n)
    {
        // A note whose start or end is not a number sounds at no beat.
        if (! n.ghosted && std::isfinite (n.startBeat) && std::isfinite (n.startBeat + n.lengthBeats) && n.lengthBeats >= 0.0)
            byStart.push_back (&n);
    }
    /** Sweeps the notes in order of start once, keeping the sounding ones in a heap by how
        strongly each claims the wheel: the owner changes only where a note starts or ends, so
        the owners at those beats and between them answer every later look-up. Asking every
        note stacked over a beat at each sample of each note's band was the square of a crowd. */
    void findOwners();

    /** Whether `a` claims the wheel before `b` (`a` and `b` index byStart). */
    bool claimsBefore (std::uint32_t a, std::uint32_t b) const noexcept;

    std::vector<const model::NoteData*> byStart;
    std::vector<std::uint32_t> sounding;         ///< a heap of byStart places, the strongest claim on top
    std::vector<double> changes;                 ///< the beats where a note starts or ends, in order
    std::vector<const model::NoteData*> ownerOn; ///< the owner at changes[k] itself
    std::vector<const model::NoteData*> ownerAfter; ///< the owner between changes[k] and changes[k + 1]
    std::vector<float> xs, ys;
};
} // namespace glimmerkey::pianoroll
