#pragma once

#include "model/NoteData.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Copies of many notes added to the sketch away from the message thread (a paste of a big
    clipboard, a chord step of a big selection): the job makes the sketch's whole new note list
    with the copies after its notes (their cells, the undo step's change and their ids), and the
    sequence swaps it in when nothing changed the notes meanwhile. */
namespace addedCopiesJob
{
/** From this many copies the adding runs as a job: below it the copies and their publish take
    well under a frame's worth of waiting, and a job would only add its hand-over. */
constexpr std::size_t copiesForJob = 4096;

/** Whether copies are being added in a job (a second big paste or chord step is passed by while
    it runs, rather than adding copies beside copies it has not seen). */
bool isRunning (const RollContext& context);

/** Adds `copies` (each where it goes, with its group) as new notes in one undo step, one by one
    here, then snaps them to the tuning when its snap is on: their ids, in the copies' order. */
std::vector<int> addNow (const RollContext& context, std::vector<model::NoteData> copies);

/** Adds `copies` as addNow() would, in a job whose status line reads `doing` ("Pasting
    notes…") with its percentage and "Esc to cancel". Once they are in, `then` gets their ids on
    the message thread; an edit made meanwhile has them added to the notes as they then stand; a
    cancel leaves the sketch as it was and says "<`what`> cancelled · the sketch is unchanged". */
void start (const RollContext& context, const juce::String& doing, const juce::String& what, std::vector<model::NoteData> copies,
            std::function<void (const std::vector<int>& added)> then);
} // namespace addedCopiesJob
} // namespace glimmerkey::pianoroll
