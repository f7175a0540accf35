#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The Brush and Cut tools: the BRUSH panel (its presses, drags and painting), the stroke and the
    razor line (their presses, gestures and previews). */
void registerBrush (RollRegistries& r);
} // namespace glimmerkey::pianoroll
