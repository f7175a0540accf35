#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The Camera tool and its path (press, point drag, right-press removal, drawing) and the Camera
    Settings modal. */
void registerCamera (RollRegistries& r);
} // namespace glimmerkey::pianoroll
