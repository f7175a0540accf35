#pragma once

#include <cstddef>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The one limit on what an edit may make of the sketch: as many notes as chopped parts can
    play at once. The Chop dialog meets it when its parts are made; every edit that multiplies
    notes (a quick chop, unison, an arpeggio, a paste, a duplicate, ...) asks before it does any
    work, so that a key pressed again and again never freezes the window. */
namespace noteLimit
{
/** The most notes an edit may leave the sketch with (and the most chopped parts that can play). */
std::size_t mostNotes() noexcept;

/** How many notes the sketch would hold after an edit that takes `removed` notes away and adds
    `added` (none below zero). */
std::size_t notesAfter (const RollContext& context, std::size_t removed, std::size_t added);

/** Whether an edit that leaves the sketch `notes` notes may go ahead. When it may not, the roll
    says why and nothing is changed: ask before the edit's work. */
bool allows (const RollContext& context, std::size_t notes);

/** Shows why an edit was refused: it would have made `count` notes, or (`choppedParts`) chopped
    the notes into `count` parts. */
void tellRefused (const RollContext& context, std::size_t count, bool choppedParts);
} // namespace noteLimit
} // namespace glimmerkey::pianoroll
