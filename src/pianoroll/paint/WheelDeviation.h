#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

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
        maxLength = 0.0;
        for (const auto& n : notes)
            add (n);
        sortIndex();
    }
    /** The same over a list of notes (the ones in view: no other can own the wheel there). */
    void index (const std::vector<const model::NoteData*>& notes)
    {
        byStart.clear();
        maxLength = 0.0;
        for (const auto* n : notes)
            add (*n);
        sortIndex();
    }

    /** The pitch offset the shared wheel plays at a beat: the owner's (a bent note beats a flat
        one, then the later start, then the higher id), 0 when nothing sounds. */
    double wheelBendAt (double beat) const noexcept;

    /** Draws the note's band, or nothing when its own bend stays within 0.05 semitone of the wheel
        (only the part within 32 px of the grid is looked at). */
    void draw (juce::Graphics& g, const model::NoteData& note, const RollGeometry& geometry,
               juce::Rectangle<float> grid, juce::Colour accent);

    /** The note's own offset at a beat (its curve, LFO points inside an LFO's range). */
    static double ownOffsetAt (const model::NoteData& note, double beat) noexcept;

private:
    void add (const model::NoteData& n)
    {
        if (! n.ghosted)
        {
            byStart.push_back (&n);
            maxLength = juce::jmax (maxLength, n.lengthBeats);
        }
    }
    void sortIndex();

    std::vector<const model::NoteData*> byStart;
    double maxLength = 0.0;
    std::vector<float> xs, ys;
};
} // namespace glimmerkey::pianoroll
