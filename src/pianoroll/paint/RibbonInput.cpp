/*
 * Supplies the centre line and half width of a note's ribbon at a position u, where 0 is the
 * note's start and 1 its end. The width is either constant or follows one of the note's expression
 * curves.
 */
#include "pianoroll/paint/RibbonInput.h"

#include "pianoroll/core/RollGeometry.h"

namespace glimmerkey::pianoroll
{
double widthSourceValue (const model::NoteData& note, int source, double beat) noexcept
{
    switch (source)
    {
        case 1: return note.pressureAt (beat);
        case 2: return note.slideAt (beat);
        case 3: return note.panAt (beat);
        default: return 1.0;
    }
}

bool hasWidthCurve (const model::NoteData& note, int source) noexcept
{
    if (source < 1 || source > 3)
        return false;
    // Sources 1..3 map to curve kinds 0..2. An edited curve needs two points; otherwise a matching
    // LFO with generated points is enough.
    const int kind = source - 1;
    const bool edited = kind == 0 ? note.pressureEdited : (kind == 1 ? note.slideEdited : note.panEdited);
    if (edited && note.expressionCurve (kind).size() >= 2)
        return true;
    for (const auto& lfo : note.expressionLfos)
        if (lfo.type == kind && ! lfo.generatedPoints.empty())
            return true;
    return false;
}

float RibbonInput::radiusAt (double u) const noexcept
{
    if (! widthCurve)
        return thickness * 0.5f;
    const double beat = note->startBeat + u * note->lengthBeats;
    const float v = (float) juce::jlimit (0.0, 1.0, widthSourceValue (*note, widthSource, beat));
    // The value blends thin to full width, then halves: 4 and 20 px at 0.5 give a radius of 6.
    return ((fullWidth - thinWidth) * v + thinWidth) * 0.5f;
}

float RibbonInput::offset (double semitones) const noexcept
{
    return geometry->semitonesToPixelsAt (basePitch, semitones);
}

float RibbonInput::yAt (double u) const noexcept
{
    return centreY + offset (note->pitchAt (note->startBeat + note->lengthBeats * u));
}
} // namespace glimmerkey::pianoroll
