#pragma once

#include "pianoroll/chopgen/ChopGeneratorState.h"

#include <cstddef>
#include <set>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** K over a big selection, away from the message thread: the job chops the notes' immutable
    cells and makes the sketch's whole new note list (its cells, the undo step's change and the
    new ids), and the sequence swaps it in when nothing changed the notes meanwhile. */
namespace quickChopJob
{
/** From this many notes to chop, K runs as a job: below it the chop and its publish take well
    under a frame's worth of waiting, and a job would only add its hand-over. */
constexpr std::size_t notesForJob = 4096;

/** Whether a quick chop's job is under way (a second K waits for it rather than chopping the
    notes it is chopping again). */
bool isRunning (const RollContext& context);

/** Starts the job over the notes of `chosen` with the remembered chop (its slice `cuts`, the
    whole of each note), showing "Chopping notes… 40 %  ·  Esc to cancel" in the status line.
    Its end takes the new list in as one undo step and selects the new notes; an edit made
    meanwhile has the chop made of the notes as they then stand (quickChop::chopNotes); a cancel
    leaves the sketch as it was. */
void start (const RollContext& context, std::set<int> chosen, const LastChop& chop, std::vector<double> cuts);
} // namespace quickChopJob
} // namespace glimmerkey::pianoroll
