#include "model/sequence/UndoHistory.h"

#include "model/sequence/LateRelease.h"

#include <utility>

namespace glimmerkey::model
{

void UndoHistory::pushCapped (std::deque<UndoSnapshot>& stack, UndoSnapshot entry)
{
    stack.push_back (std::move (entry));
    while ((int) stack.size() > maxSteps)
    {
        // A step of thousands of notes held alone by the history is thousands of frees: they
        // happen on the release thread, not in the edit.
        LateRelease::shared().release (std::move (stack.front()));
        stack.pop_front();
    }
}

void UndoHistory::push (UndoSnapshot entry)
{
    pushCapped (undoStack, std::move (entry));
    if (! redoStack.empty())
    {
        LateRelease::shared().release (std::move (redoStack));
        redoStack.clear();
    }
}

UndoSnapshot UndoHistory::undo (UndoSnapshot current)
{
    pushCapped (redoStack, std::move (current));
    auto entry = std::move (undoStack.back());
    undoStack.pop_back();
    return entry;
}

UndoSnapshot UndoHistory::redo (UndoSnapshot current)
{
    pushCapped (undoStack, std::move (current));
    auto entry = std::move (redoStack.back());
    redoStack.pop_back();
    return entry;
}

void UndoHistory::clear()
{
    undoStack.clear();
    redoStack.clear();
}

} // namespace glimmerkey::model
