#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** Binds the Tuning Snap modal, the snap tuning's resolution and the MTS-ESP watch. */
void registerTuning (RollRegistries& r);
} // namespace glimmerkey::pianoroll
