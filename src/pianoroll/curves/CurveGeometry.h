#pragma once

#include "model/NoteData.h"
#include "pianoroll/core/NoteHitTests.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
class RollGeometry;

/** Where a note's pitch points and handles lie on screen, and the limits a curve drag keeps to.
    Shared by the curve presses, drags and hover so they all agree with the painters. */
namespace curveGeometry
{
/** The value a point stands for: an automatic end point holds the curve's value there. */
double shownValue (const model::NoteData& note, int index) noexcept;

/** A copy of the note whose pitch point a drag holds, while that point still exists and the
    pointer has a finite place; none otherwise (the note or point went, or a broken event). */
std::optional<model::NoteData> noteWithPoint (model::NoteSequence* sequence, int noteId, int index, const RollPress& press);

/** The point's place on screen (x along the note, y from the note's row centre). */
juce::Point<float> pointOnScreen (const RollGeometry& geometry, const model::NoteData& note, int index) noexcept;

/** The pitch-bend range a curve value is limited to (48 without a processor). */
int bendRange (const RollContext& context) noexcept;

/** The focus the hit tests read: the hovered segment and the point being dragged. */
hits::CurveFocus focusOf (const RollContext& context) noexcept;

/** The first note (in the roll's order) with a Bezier handle under the pointer. */
struct NoteHandle
{
    int noteId = -1;
    hits::HandleHit hit;
    bool found() const noexcept { return noteId >= 0 && hit.index >= 0; }
};
NoteHandle handleAt (const RollContext& context, float x, float y);

/** The pitch point under the pointer (none while the grid draws an expression curve). */
hits::NotePart pointAt (const RollContext& context, float x, float y);

/** The curve segment under the pointer, else the plain segment under a pitch LFO. */
hits::NotePart segmentAt (const RollContext& context, float x, float y);
} // namespace curveGeometry
} // namespace glimmerkey::pianoroll
