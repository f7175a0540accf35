#pragma once

namespace glimmerkey::pianoroll
{
class RollLayoutSteps;

/** Adds the layout steps of every clickable thing painting draws (after the core's areas), so that
    press and hover handling find them without a paint having happened. */
void registerRollPaintLayout (RollLayoutSteps& steps);
} // namespace glimmerkey::pianoroll
