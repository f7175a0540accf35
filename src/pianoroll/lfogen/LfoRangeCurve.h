#pragma once

#include "model/NoteData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** The LFO generator's range curve, shaped in the roll while the generator is open on a span of
    a note's pitch points: the roll's copy of the note's points (the curve the LFO rides on), whose
    interior points can be moved, added, bent and removed. Every change goes to the generator at
    once, so its preview follows; the note itself takes the curve only when the generator applies.
    The span's first and last points are never moved or removed here. */
namespace lfoRange
{
/** The generator is open on a pitch span whose range curve the roll holds. */
bool isOpen (const RollContext& context);

/** The range curve and its span's first and last index (empty when not open). */
const std::vector<model::PitchPoint>& points (const RollContext& context);

/** Where a range point lies on screen. */
juce::Point<float> pointOnScreen (const RollContext& context, const model::NoteData& note, const model::PitchPoint& p);

/** The interior range point nearest the pointer within 12 px (the earlier one on a tie); -1 none. */
int pointAt (const RollContext& context, float x, float y);

/** A press that may add a point to the range: inside the span (not on its ends), on the note's
    curve or the range curve (`onCurve`), or else on the note. `segment` is the range segment under
    the pointer. */
bool insertHitTest (const RollContext& context, float x, float y, int& segment, bool& onCurve);

/** The range point under the pointer placed: the beat snapped unless Shift, the pitch unless Ctrl
    (and onto the highlighted scale). */
void placePoint (const RollContext& context, float x, float y, const juce::ModifierKeys& mods);

/** Sets (t, v) on the range: an interior point at t (within 1e-4) takes the value, else a point is
    inserted. Nothing on or outside the span's ends. */
void setPoint (const RollContext& context, double t, double v);

/** Removes an interior range point (never the span's ends). */
void removePoint (const RollContext& context, int index);

/** Hands an edited range curve to the generator (`delta` +1 inserted at `at`, -1 removed, 0 moved). */
void push (const RollContext& context, const std::vector<model::PitchPoint>& points, int at, int delta);

/** The press on the range: an interior point starts its drag; a press on the range's curve arms a
    bend (Alt bends at once and a click places a point); Alt off the curve places a point. */
bool press (const RollContext& context, const RollPress& press);

/** A right press on an interior range point removes it. */
bool pressRemove (const RollContext& context, const RollPress& press);
} // namespace lfoRange
} // namespace glimmerkey::pianoroll
