#pragma once

#include "dialogs/engines/GrooveEngine.h"

namespace glimmerkey::pianoroll
{
/** The groove the grid and playback follow, and the one saved when the Groove dialog opened (put
    back when the roll closes with the dialog still open). */
struct RollGrooveState
{
    dialogs::GrooveSettings current;
    dialogs::GrooveSettings atDialogOpen;
    bool dialogOpen = false;
};
} // namespace glimmerkey::pianoroll
