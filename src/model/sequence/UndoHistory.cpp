#include "model/sequence/UndoHistory.h"

namespace glimmerkey::model
{

void UndoHistory::pushCapped (std::deque<UndoSnapshot>& stack, UndoSnapshot entry)
{
    stack.push_back (std::move (entry));
    while ((int) stack.size() > maxSteps)
        stack.pop_front();
}

void UndoHistory::push (UndoSnapshot entry)
{
    pushCapped (undoStack, std::move (entry));
    redoStack.clear();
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
