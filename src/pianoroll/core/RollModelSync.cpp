#include "pianoroll/core/RollModelSync.h"

#include "model/NoteSequence.h"

#include <algorithm>

namespace glimmerkey::pianoroll
{
void RollModelSync::setModel (model::NoteSequence* newSequence) noexcept
{
    // Another sequence shown later (a pattern) is told only of what it refuses from then on.
    if (sequence != nullptr && newSequence != nullptr)
        refusalsTold = newSequence->refusedEdits().count;
    else if (newSequence == nullptr)
        refusalsTold = 0;
    memoryRefusalsTold = newSequence != nullptr ? newSequence->editsRefusedForMemory() : 0;
    sequence = newSequence;
    noteCopy.clear();
    laneCopy.clear();
    version = neverCopied;
    lanesVersion = 0;
}

bool RollModelSync::syncNotes()
{
    if (sequence == nullptr)
        return false;
    const auto current = sequence->version();
    if (current == version)
        return false;
    noteCopy.assign (sequence->shareNoteCells());
    // The lanes under a lock scope of their own: an edit between the two leaves both newer than
    // the stored version, and the next refresh copies again.
    sequence->copyCCLanes (laneCopy);
    version = current;
    return true;
}

bool RollModelSync::syncLanes()
{
    if (sequence == nullptr)
        return false;
    const auto current = sequence->lanesVersion();
    if (current == lanesVersion)
        return false;
    sequence->copyCCLanes (laneCopy);
    lanesVersion = current;
    return true;
}
bool RollModelSync::takeNewMemoryRefusal() noexcept
{
    if (sequence == nullptr)
        return false;
    const auto refused = sequence->editsRefusedForMemory();
    if (refused == memoryRefusalsTold)
        return false;
    memoryRefusalsTold = refused;
    return true;
}

std::size_t RollModelSync::takeNewRefusal() noexcept
{
    if (sequence == nullptr)
        return 0;
    const auto refused = sequence->refusedEdits();
    if (refused.count == refusalsTold)
        return 0;
    refusalsTold = refused.count;
    return std::max<std::size_t> (refused.partsAskedFor, 1);
}

bool RollModelSync::takeUndoTrim()
{
    if (undoTrimTold || sequence == nullptr || sequence->undoStepsDroppedForMemory() == 0)
        return false;
    undoTrimTold = true;
    return true;
}
} // namespace glimmerkey::pianoroll
