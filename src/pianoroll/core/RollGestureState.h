#pragma once

#include "pianoroll/core/PendingHold.h"
#include "pianoroll/core/PerformTake.h"
#include "pianoroll/core/RollGestureKind.h"

#include <cstdint>

namespace glimmerkey::pianoroll
{
/** The gesture in progress and the delayed gestures the timer resolves. */
struct RollGestureState
{
    /** The kind of the gesture in progress (null: none), kept by the roll's gesture slot. */
    const RollGestureKind* activeKind = nullptr;
    /** The largest distance in pixels from the press point a drag reached since the press: the
        release tells a click from a drag by it. */
    float maxDragDistance = 0.0f;
    /** Presses the roll has taken: something a press left waiting for the timer tells by it
        whether another press came since. */
    std::uint32_t pressCount = 0;
    /** The view when a box selection began, put back when it ends. */
    float dragSavedScrollX = 0.0f, dragSavedScrollY = 0.0f;
    bool dragSavedFollowOff = false;
    int contextMenuTargetId = -1;

    PendingHold hold;
    PendingNoteAction holdMenu;
    PendingNoteAction holdSelect;
    int pendingRebaseId = -1;
    /** The model version the group upkeep last left behind (after its own edits). */
    std::uint64_t upkeepVersion = ~std::uint64_t { 0 };
    /** The history's edit step the group upkeep last followed up (NoteSequence::lastEditStep). */
    std::uint64_t upkeepEditStep = 0;
    float lfoSpringOffset = 0.0f;
    int dragOriginNote = -1;
    double dragOriginBeat = 0.0;
    bool pointDragArmed = false;
    /** Set by a Ctrl or Alt wheel zoom, cleared by the next plain wheel event that is not
        momentum: while set, a trackpad's trailing momentum does not turn into scrolling. */
    bool wheelZoomLatch = false;

    PerformTake perform;

    bool isDragging() const noexcept { return activeKind != nullptr; }
    /** A drag moves or resizes notes in time: the audio side keeps the notes it changes sounding,
        and the timeline only grows while it runs. */
    bool editsNoteTiming() const noexcept { return activeKind != nullptr && activeKind->editsNoteTiming; }
    /** Whether the gesture in progress is of this kind. */
    bool isKind (const RollGestureKind& kind) const noexcept { return activeKind == &kind; }

    /** Drops what a drag or a held press left armed (a pattern switch, an undo from outside). */
    void clearTransient() noexcept
    {
        pointDragArmed = false;
        hold.cancel();
        holdMenu = {};
        holdSelect = {};
    }
};
} // namespace glimmerkey::pianoroll
