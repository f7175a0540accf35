#pragma once

#include <juce_events/juce_events.h>

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollHooks;
struct RollPaintMemory;

/** Drives the roll's note flashes from the message thread: captures the notes an edit asks to
    flash, steps the flashes on the roll's 16 ms flash timer (repainting only their areas) and drops
    them all at once. The timer's callback must call tick. */
namespace noteFlashes
{
void flash (const RollContext& context, RollPaintMemory& memory, juce::Timer& timer, const std::vector<int>& ids);
void tick (const RollContext& context, RollPaintMemory& memory, juce::Timer& timer);
void clear (const RollContext& context, RollPaintMemory& memory, juce::Timer& timer);

/** Points the roll's flash hooks (`flashNotes`, `clearNoteFlashes`) at the flashes of the roll's
    paint memory, stepped by a flash timer of the folder's own (made with the roll, gone with it). */
void bindHooks (const RollContext& context, RollHooks& hooks);
} // namespace noteFlashes
} // namespace glimmerkey::pianoroll
