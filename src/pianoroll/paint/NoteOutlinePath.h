#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
class RollGeometry;

/** A note's simplified outline in roll pixels: the full-row rounded rectangle of a note without
    pitch points or LFOs, else its pitch line (at most 400 segments) stroked at the note's
    thickness with round ends. `thickness` is the roll's note thickness (used when the note has
    none of its own). */
juce::Path noteOutlinePath (const model::NoteData& note, const RollGeometry& geometry, float thickness);
} // namespace glimmerkey::pianoroll
