#pragma once

#include <cstdint>

namespace glimmerkey::pianoroll
{
/** A press on a curve handle that becomes a hold when the button stays down: kind 1 a pitch
    point's handle, 3 an expression point's, 5 a CC-lane point's (0 none). The release clears it;
    a double click marks it consumed. */
struct PendingHold
{
    int kind = 0;
    int id = -1;
    int index = -1;
    bool inHandle = false; ///< the in handle was pressed (else the out handle)
    bool consumed = false;
    std::uint32_t stampMs = 0;
    float x = 0.0f, y = 0.0f;

    bool isArmed() const noexcept { return kind != 0 && ! consumed; }
    void cancel() noexcept
    {
        kind = 0;
        consumed = false;
    }
};

/** A delayed action on a note (the hold menu, the hold-select): armed with a time stamp. */
struct PendingNoteAction
{
    bool armed = false;
    int noteId = -1;
    int value = 0;
    std::uint32_t stampMs = 0;
};
} // namespace glimmerkey::pianoroll
