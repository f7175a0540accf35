#include "model/NoteSequence.h"

#include <new>

namespace glimmerkey::model
{

void NoteSequence::beginPreviews()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (! withoutPreviews.isFollowing())
        withoutPreviews.start (makeUndoEntryLocked());
}

void NoteSequence::endPreviews() noexcept
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    withoutPreviews.stop();
}

bool NoteSequence::showsPreviews() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return withoutPreviews.isFollowing();
}

NoteSequence::PreviewWrite::PreviewWrite (NoteSequence& s) noexcept : sequence (s)
{
    std::lock_guard<std::mutex> lock (sequence.sequenceMutex);
    if (! sequence.withoutPreviews.isFollowing())
        return;
    try
    {
        sequence.withoutPreviews.follow (sequence.makeUndoEntryLocked());
    }
    catch (const std::bad_alloc&)
    {
        // The edits made beside cannot be told apart from the preview any more: the history goes
        // back to recording the content as it sees it, which loses no edit.
        sequence.withoutPreviews.stop();
    }
}

NoteSequence::PreviewWrite::~PreviewWrite()
{
    std::lock_guard<std::mutex> lock (sequence.sequenceMutex);
    if (! sequence.withoutPreviews.isFollowing())
        return;
    try
    {
        sequence.withoutPreviews.seeWithoutCarrying (sequence.makeUndoEntryLocked());
    }
    catch (const std::bad_alloc&)
    {
        sequence.withoutPreviews.stop();
    }
}

} // namespace glimmerkey::model
