#pragma once

#include "model/NoteData.h"
#include "model/sequence/NoteCellList.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::model
{
struct ArrangementClip;
}

namespace glimmerkey::editor::playlist
{
struct PlaylistGeometry;

/** The miniature notes inside a clip box: each pass of the pattern (at most 64), notes as short
    bars, bent notes as paths of at most 96 segments, everything outside the area skipped. */
struct ClipMiniature
{
    static constexpr int maxPasses = 64;
    static constexpr int maxSegments = 96;

    /** `notes`: the pattern's notes; `span`: one pass before the clip's offset. */
    static void paint (juce::Graphics& g, juce::Rectangle<float> area, const model::NoteCellList& notes,
                       const model::ArrangementClip& clip, double span, const PlaylistGeometry& geometry, juce::Colour base,
                       bool light);

    /** Whether a note is drawn as a curve: more than one pitch point and a bend beyond 0.05 or a
        pitch LFO. */
    static bool isBent (const model::NoteData& note);
    /** The note's pitch offset at note time t (0..1): a generated LFO covering t, else its curve. */
    static double pitchAt (const model::NoteData& note, double t);
};
} // namespace glimmerkey::editor::playlist
