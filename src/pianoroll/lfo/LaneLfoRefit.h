#pragma once

#include "model/CCAutomationLane.h"
#include "model/NoteData.h"

#include <cstdint>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollHooks;

/** Keeping the LFOs that ride on a note's pressure, slide or pan curve, or on a CC lane, on the
    curve they decorate: after the curve was edited they are rendered again against it. The LFO
    generator works in semitones, so lane values go through it as 12 v - 6. */
namespace laneLfoRefit
{
/** Every expression LFO of the note moved back onto its anchor points (or the points nearest its
    ends, within 0.05) and rendered again over its curve; false when there is none to refit. */
bool refitExpressionLfos (model::NoteData& note);
/** Every LFO of the lane that has rendered points over a range longer than 0.001 beat rendered
    again over the lane's points (its range and anchors stay); false when none was. */
bool refitCcLane (model::CCAutomationLane& lane);

/** The roll's operations on the sequence it shows. */
void reanchorNoteExpressionLfos (const RollContext& context, int noteId);
void refitCcLaneLfos (const RollContext& context, int laneId);

/** When a drag step may refit: at most once per 16 ms, so a fast drag renders at screen rate. */
struct RefitThrottle
{
    std::uint32_t lastMs = 0;
    bool ran = false;
};
/** True (and the time is kept) when more than 16 ms have passed since the last refit. */
bool refitDue (const RollContext& context);

/** Gives the roll's hooks both refits. */
void bindHooks (const RollContext& context, RollHooks& hooks);
} // namespace laneLfoRefit
} // namespace glimmerkey::pianoroll
