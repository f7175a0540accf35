#pragma once

#include "model/NoteData.h"

namespace glimmerkey::pianoroll
{
/** 8192 / the bend range, the range held to 1..96 semitones. */
double bendUnitsPerSemitone (int bendRange) noexcept;

/** The 14-bit pitch-bend value (0..16383) of a note's curve plus micro pitch at a position 0..1. */
int pitchBendValueAt (const model::NoteData& note, double position, int bendRange) noexcept;

/** A note's pitch moved by `steps` steps of an N-division grid (12-TET for N below 2 or 12), as
    an integer key and the detune from it in semitones. */
struct SplitPitch
{
    int key = 60;
    double detune = 0.0;
};
SplitPitch splitPitchForOutput (const model::NoteData& note, int steps, int divisions) noexcept;
} // namespace glimmerkey::pianoroll
