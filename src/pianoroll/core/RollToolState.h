#pragma once

#include "pianoroll/core/RollTools.h"

namespace glimmerkey::pianoroll
{
/** The tool in hand and the view modes the header toggles. */
struct RollToolState
{
    int tool = toolPencil;
    int toolBeforePencil = toolPencil; ///< the tool a switch to the Pencil left
    int followMode = 0; ///< 0 off, 1 play, 2 camera path, 3 follow note
    int followedNoteId = -1;
    bool cleanView = false;
    bool reveal = false;
    double markerBeat = 0.0;
    bool spaceBarDrivesHost = false;
    bool holdErase = false; ///< the hold-to-erase key is down
    bool triggerPattern = false; ///< the pattern shown was made as a trigger pattern
    int playbackMode = 0; ///< mirrored from the processor: 1 = TRIGGER
    /** The expression curve shown and edited on the notes: 0 none (pitch curves), 1 pan,
        2 pressure, 3 slide. */
    int expressionLaneInEdit = 0;
};
} // namespace glimmerkey::pianoroll
