#pragma once

namespace glimmerkey::pianoroll
{
class RollCommandTable;

/** The Stamp tool's audition-key picker and the scan layers' A/B swap. */
void registerLauncherRows (RollCommandTable& table);
} // namespace glimmerkey::pianoroll
