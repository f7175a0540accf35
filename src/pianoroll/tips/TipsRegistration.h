#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The header tip and the modifier tip (their paint passes) and the chrome's hover steps. */
void registerTips (RollRegistries& r);
} // namespace glimmerkey::pianoroll
