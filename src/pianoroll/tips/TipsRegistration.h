#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The header tip and the modifier tip (their paint passes), the chrome's hover steps and the
    hint strip's following of the grid's foot. */
void registerTips (RollRegistries& r);
} // namespace glimmerkey::pianoroll
