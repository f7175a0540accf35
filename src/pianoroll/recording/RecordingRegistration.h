#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The recording folder: the REC ARMED pill's panel of record flags and armed CC lanes, and the
    recording settings modal. */
void registerRecording (RollRegistries& registries);
} // namespace glimmerkey::pianoroll
