#pragma once

#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
struct RollPaintMemory;

/** The running figure on the primary note's pitch curve at the playhead, leaning with the curve's
    slope, its stride following the tempo. Drawn while the runner is switched on and playback runs
    inside a primary note that has pitch points. */
juce::Rectangle<int> drawRunner (const RollPaintContext& context, RollPaintMemory& memory);

/** What to repaint while playing so the runner moves cleanly: where the last two paints drew it,
    widened by half its width for the way it runs until the next paint; empty when neither drew it. */
juce::Rectangle<int> runnerRepaintArea (const RollPaintMemory& memory) noexcept;
/** Forgets where the runner drew (it was switched on or off: it starts afresh). */
void forgetRunnerPlaces (RollPaintMemory& memory) noexcept;

/** Run cycles per beat at a tempo: 0.5 at 90 BPM, 0.00625 more per BPM, held to 0.4..1.2 (120 BPM
    without a tempo). */
double runnerCyclesPerBeat (double tempoBpm) noexcept;
/** The frame (0..35) shown at a playhead beat. */
int runnerFrameIndex (double tempoBpm, double playheadBeat) noexcept;
} // namespace glimmerkey::pianoroll
