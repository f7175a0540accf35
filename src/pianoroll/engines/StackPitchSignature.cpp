/*
 * Reads a note's pitch at evenly spaced beats into a signature: clamped within the note when it is
 * read as a partner, then patched where the asking note is read unclamped.
 */
#include "pianoroll/engines/StackPitchSignature.h"

#include "model/NoteData.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
double stackReadingBeat (const model::NoteData& a, int k) noexcept
{
    return a.startBeat + k * a.lengthBeats / 6.0;
}

StackPitchSignature StackPitchSignature::ofPartner (const model::NoteData& b) noexcept
{
    StackPitchSignature s;
    s.read = true;
    const double base = b.noteNumber + b.microPitch;
    for (int k = 0; k < stackPitchReadings; ++k)
        s.heard[(size_t) k] = base + b.pitchAt (juce::jlimit (b.startBeat, b.startBeat + b.lengthBeats, stackReadingBeat (b, k)));
    return s;
}
StackPitchSignature StackPitchSignature::asProbe (const model::NoteData& a) const noexcept
{
    auto s = *this;
    const double base = a.noteNumber + a.microPitch;
    // Only beats outside the note were clamped by ofPartner, so `*this` has to come from this same
    // `a`; the negated test also rereads a beat that is not a number.
    for (int k = 0; k < stackPitchReadings; ++k)
        if (const double beat = stackReadingBeat (a, k); ! (beat >= a.startBeat && beat <= a.startBeat + a.lengthBeats))
            s.heard[(size_t) k] = base + a.pitchAt (beat);
    return s;
}
} // namespace glimmerkey::pianoroll
