#include "pianoroll/core/RollModelSync.h"

#include "model/NoteSequence.h"

namespace glimmerkey::pianoroll
{
void RollModelSync::setModel (model::NoteSequence* newSequence) noexcept
{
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
} // namespace glimmerkey::pianoroll
