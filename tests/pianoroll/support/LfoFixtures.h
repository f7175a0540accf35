#pragma once

#include "model/NoteData.h"
#include "pianoroll/support/RollPaintBench.h"

namespace glimmerkey::test
{
/** A note of key 64 over beats 2..6 with a vibrato LFO (depth 0.5, three cycles) over its
    middle half, between its second and third pitch points. */
inline model::NoteData vibratoNote()
{
    const auto point = &RollPaintBench::pitchPoint;
    model::NoteData n;
    n.noteNumber = 64;
    n.startBeat = 2.0;
    n.lengthBeats = 4.0;
    n.pitchPoints = { point (0.0, 0.0), point (0.25, 0.0), point (0.75, 0.0), point (1.0, 0.0) };
    model::PitchLfo lfo;
    lfo.startTime = 0.25;
    lfo.endTime = 0.75;
    lfo.startAnchor = 1;
    lfo.endAnchor = 2;
    lfo.depth = 0.5;
    lfo.cycles = 3.0;
    for (int i = 0; i <= 12; ++i)
        lfo.generatedPoints.push_back (point (0.25 + 0.5 * i / 12.0, (i % 2 == 0 ? 0.5 : -0.5)));
    n.pitchLfos = { lfo };
    return n;
}
} // namespace glimmerkey::test
