#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
class RollLayout;
struct LfoPlace;

namespace lfoInPlace
{
bool hasHandles (const model::PitchPoint& p) noexcept;

/** Where the LFO open on its note lies on screen, as the layout placed it: its note and record,
    its place, its depth envelope's points and its width. Presses and hover read the same. */
struct OpenLfo
{
    const model::NoteData* note = nullptr;
    const model::PitchLfo* lfo = nullptr;
    int noteId = -1, index = -1;
    const LfoPlace* place = nullptr;
    std::vector<std::pair<int, juce::Point<float>>> points; ///< depth-envelope points laid out
    float width = 0.0f;                                     ///< the LFO's width in pixels
    float depthPixels = 0.0f;

    /** A target the layout placed for this LFO (empty when none). */
    juce::Rectangle<float> target (const RollLayout& layout, const char* id) const;
    /** Where point i's in (or out) handle is drawn, the point being at `at`. */
    juce::Point<float> handleOf (int i, juce::Point<float> at, bool in) const;
};

/** The open LFO; `lfo` is null when none is open or it is gone. */
OpenLfo openLfoOf (const RollContext& context);

/** Whether `at` is on an LFO's label (its speed handle, laid out as `label`): inside the label
    grown by 3 px, or within 7 px of its middle across and 5 px above its top to 5 px below its
    bottom. */
bool onLabel (juce::Rectangle<float> label, juce::Point<float> at) noexcept;

/** The pointer lies along the open LFO's envelope line (within 7 px, 4 px past its ends). */
bool onDepthLine (const RollContext& context, juce::Point<float> at, const OpenLfo& o);
} // namespace lfoInPlace
} // namespace glimmerkey::pianoroll
