#pragma once

namespace glimmerkey::pianoroll
{
class RollPaintPasses;
struct RollPaintMemory;
struct RollRegistries;

/** The paint folder: its passes (with their memory, kept among the folders' states) and the
    layout steps of what painting draws. */
void registerPaint (RollRegistries& registries);

/** Binds every painter of this folder to its step of the paint order: one line per pass. The
    painters keep their caches in `memory`, which must outlive `passes`. */
void registerRollPaintPasses (RollPaintPasses& passes, RollPaintMemory& memory);
} // namespace glimmerkey::pianoroll
