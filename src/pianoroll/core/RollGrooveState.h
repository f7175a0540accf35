#pragma once

#include "engines/GrooveEngine.h"

namespace glimmerkey::pianoroll
{
/** The groove the grid and playback follow; while a Groove session is open the grid draws its
    lines stronger (the session keeps the groove it opened with). */
struct RollGrooveState
{
    engines::GrooveSettings current;
    bool dialogOpen = false;
};
} // namespace glimmerkey::pianoroll
