#pragma once

#include "pianoroll/commands/NoteEraser.h"
#include "pianoroll/keys/NoteClipboard.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
/** What the keys folder keeps for the roll's lifetime (fetched through the folder states). */
struct RollKeysState
{
    /** Copied notes (Ctrl+C, the note menus' Copy). */
    NoteClipboard clipboard;

    /** The notes the last chord step made or moved, and when: a step within 1.5 s on the same
        notes moves them on instead of copying again. */
    std::set<int> lastChordStep;
    std::uint32_t lastChordStepMs = 0;

    /** Hold-to-erase: the key that started it, where the eraser's stroke was last, and whether
        this hold already took its one undo step. */
    int holdEraseKey = 0;
    noteeraser::EraseStroke eraseStroke;
    bool holdUndoTaken = false;
    bool holdEraseDragging = false;

    /** A note the selection audition sounds and when (on the roll's clock) it ends. */
    struct AuditionNote
    {
        int note = 60, channel = 2;
        std::uint32_t endsAtMs = 0;
    };
    std::vector<AuditionNote> selectionAudition;

    /** The last Space the Stamp tool took (presses closer than 200 ms are ignored). */
    std::uint32_t lastStampSpaceMs = 0;
    bool lastStampSpaceSet = false;
};
} // namespace glimmerkey::pianoroll
