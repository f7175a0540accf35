#pragma once

#include <functional>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** How a key command edits the sketch: one transaction around the whole command, so a command
    is one undo step however many notes it touches (and none when it changed nothing), published
    once at the end; then the roll's note copy is refreshed and the roll repainted. */
namespace keyedits
{
/** The sequence the roll shows; null when none. */
model::NoteSequence* sequenceOf (const RollContext& context) noexcept;

/** While a drag holds its own open edit, a key's edit would land inside the drag's undo step and
    vanish with its cancel: edit keys are taken and do nothing then. */
bool heldByDrag (const RollContext& context) noexcept;

/** Runs `edit` inside one transaction on the shown sequence; false (nothing run) without one.
    `edit` says whether it changed anything. */
bool asOneStep (const RollContext& context, const std::function<bool (model::NoteSequence&)>& edit);
} // namespace keyedits
} // namespace glimmerkey::pianoroll
