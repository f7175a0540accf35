/*
 * Describes the music at a beat in one line of text: the chord sounding there and the likely keys
 * so far. Both come from the same notes but are gathered differently: the chord from the set of
 * pitch classes sounding at that beat, the keys from a histogram of everything begun before it.
 * The public functions taking notes by value wrap them as pointers and share one path. Ghosted
 * notes count in neither.
 */
#include "theory/PlayheadReadout.h"

#include "theory/ChordNaming.h"
#include "theory/KeyEstimation.h"
#include "theory/TheoryMath.h"

#include <set>

namespace glimmerkey::theory
{
namespace
{
// The pointers stay good only while the vector lives and is not resized; callers here use them
// within one call.
std::vector<const model::NoteData*> pointersTo (const std::vector<model::NoteData>& notes)
{
    std::vector<const model::NoteData*> pointers;
    pointers.reserve (notes.size());
    for (const auto& note : notes)
        pointers.push_back (&note);
    return pointers;
}

std::set<int> soundingPitchClasses (const std::vector<const model::NoteData*>& notes, double x)
{
    std::set<int> sounding;
    for (const auto* each : notes)
    {
        const auto& note = *each;
        if (note.ghosted)
            continue;
        const double end = note.soundEndBeat > 0.0 ? note.soundEndBeat : note.startBeat + note.lengthBeats;
        // The end is exclusive, so of two notes that meet at x only the later one sounds.
        if (! (note.startBeat <= x && x < end))
            continue;

        double bend = 0.0;
        // Very short notes skip the curve, which keeps the division away from a zero length.
        // Otherwise a curve from beat 4 over 2 beats is read at 0.5 when x is 5; key 60 bent by
        // 1.6 there rounds to 62, pitch class 2.
        if (note.lengthBeats >= 0.0001)
        {
            const double origin = note.curveOriginBeat >= 0.0 ? note.curveOriginBeat : note.startBeat;
            bend = note.pitchAtNormalized (std::clamp ((x - origin) / note.lengthBeats, 0.0, 1.0));
        }
        sounding.insert (pitchClassOf (roundToInt32 (note.noteNumber + bend)));
    }
    return sounding;
}

std::array<int, 12> histogramUntil (const std::vector<const model::NoteData*>& notes, double x)
{
    std::array<int, 12> histogram {};
    for (const auto* each : notes)
    {
        const auto& note = *each;
        if (note.ghosted || ! (note.startBeat + note.lengthBeats > 0.0) || ! (note.startBeat < x))
            continue;
        if (note.pitchPoints.empty())
        {
            ++histogram[(size_t) pitchClassOf (note.noteNumber)];
            continue;
        }
        // A bent note counts once for each point reached, so points at 0, 0.5 and 1 on a note from
        // beat 4 to 6 add two counts at beat 5.
        for (const auto& point : note.pitchPoints)
            if (note.startBeat + note.lengthBeats * point.time <= x)
                ++histogram[(size_t) pitchClassOf (roundToInt32 (note.noteNumber + point.pitch))];
    }
    return histogram;
}
} // namespace

std::array<int, 12> pitchClassHistogramUntil (const std::vector<model::NoteData>& notes, double x)
{
    return histogramUntil (pointersTo (notes), x);
}

juce::String playheadReadout (const std::vector<model::NoteData>& notes, double x)
{
    return playheadReadoutShared (pointersTo (notes), x);
}

juce::String playheadReadoutShared (const std::vector<const model::NoteData*>& notes, double x)
{
    const auto chord = recogniseChord (soundingPitchClasses (notes, x));
    const auto keys = detectKeyCandidates (histogramUntil (notes, x));

    juce::String text;
    if (chord.isNotEmpty())
        text = "Chord: " + chord;

    // Tracks the first key shown rather than the first candidate, since weak ones are skipped, and
    // the text may already hold a chord.
    bool first = true;
    for (const auto& key : keys)
    {
        if (key.percent < 20.0f)
            continue;
        if (first)
        {
            if (text.isNotEmpty())
                text << "  |  ";
            text << "Key: ";
            first = false;
        }
        else
        {
            text << "  ";
        }
        // The cast drops the fraction: 99.9 shows as 99%.
        text << key.name << " " << juce::String ((int) key.percent) << "%";
    }
    return text;
}
} // namespace glimmerkey::theory
