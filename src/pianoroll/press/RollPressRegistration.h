#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** Binds every press handler of this folder to its candidate of the press order: one line each. */
void registerPress (RollRegistries& registries);
} // namespace glimmerkey::pianoroll
