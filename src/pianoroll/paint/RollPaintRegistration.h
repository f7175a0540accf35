#pragma once

namespace glimmerkey::pianoroll
{
class RollPaintPasses;

/** Binds every painter of this folder to its step of the paint order: one line per pass. */
void registerRollPaintPasses (RollPaintPasses& passes);
} // namespace glimmerkey::pianoroll
