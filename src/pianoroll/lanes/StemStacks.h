#pragma once

#include "pianoroll/lanes/StemStarts.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
class RollNotes;

/** Which of the roll's notes start on a beat that a note before them (in the notes' order)
    already starts on, so the velocity lane draws a stack of notes held at one start as one stem
    unless they are selected. It depends on the notes alone: made again only when they change and
    a frame asks, where the starts collected on every frame cost each frame of a big sketch's
    crowd a search of a table as large as the view's notes per note (the frames of a wheel step,
    or the one after a click that unselected them). A chopped note draws its slices and stacks on
    nothing. Message thread only. */
class StemStacks
{
public:
    /** Follows `notes` (their change stamp) for a frame that asks about `asked` stems. False when
        the caller had better collect the starts it draws itself: the flags are out of date and
        the frame asks about a small part of the notes (a walk of the whole sketch at each drag
        step of a zoomed-in view would cost more than the view's starts), or the notes' ids reach
        too far for a flag each (a few far-flung ids). The starts are collected in `starts`, the
        table the caller collects its own in. */
    bool refresh (const RollNotes& notes, std::size_t asked, StemStarts& starts);

    /** True when note `id` starts where a note before it does (after a refresh that held). */
    bool stacked (int id) const noexcept { return id >= 0 && (std::size_t) id < flags.size() && flags[(std::size_t) id] == onAStack; }

private:
    enum : std::uint8_t { unseen, onItsOwn, onAStack };
    std::vector<std::uint8_t> flags;
    std::uint64_t builtStamp = 0;
    std::size_t builtSize = 0;
    bool built = false;
    bool usable = false;
};
} // namespace glimmerkey::pianoroll
