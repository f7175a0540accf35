#pragma once

namespace glimmerkey::pianoroll
{
class RollPressRouter;

/** Binds every press handler of this folder to its candidate of the press order: one line each. */
void registerRollPresses (RollPressRouter& router);
} // namespace glimmerkey::pianoroll
