#pragma once

namespace glimmerkey::pianoroll
{
struct RollLayoutContext;
class RollLayout;
class LayoutDigest;

/** Lays out the on-note LFO controls of the notes in focus and the pull-up rails: for each pitch
    LFO its place (span, span y, depth band top), and the targets "lfoSpeedPanel", "lfoLockStart",
    "lfoLockEnd", "lfoShapeChip", "lfoPhase", "lfoTickStart", "lfoTickEnd", "lfoSpeedHandle" and
    "lfoEnvelopePoint" (from: the point's index), each with the note id and the LFO's index; and
    "lfoRail" targets (index: the rail's number, from and to: its first and last point). The LFO
    painter draws them where they are laid out. */
void layoutLfoControls (const RollLayoutContext& context, RollLayout& layout);

/** What the LFO controls' layout reads beyond the surface's key: the notes' version, the live
    previews, the LFO and selection state and the look settings of the note pen. */
void digestLfoControlInputs (const RollLayoutContext& context, LayoutDigest& digest);
} // namespace glimmerkey::pianoroll
