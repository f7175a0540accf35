#include "model/sequence/UndoHistory.h"

#include "model/sequence/LateRelease.h"

#include <cstddef>
#include <deque>
#include <utility>

namespace glimmerkey::model
{

namespace
{
/** About how many curve points dropping the steps frees: the points of the notes only they
    hold, counted on the first cells and scaled to all of them. Looking at every cell of a step
    of thousands of notes would cost about as much as freeing the light ones. */
double pointsHeldAlone (const std::deque<UndoSnapshot>& steps)
{
    constexpr std::size_t looked = 1024;
    std::size_t cells = 0, seen = 0, points = 0;
    for (const auto& step : steps)
    {
        if (step.notes == nullptr || step.notes.use_count() != 1)
            continue;
        cells += step.notes->size();
        for (const auto& cell : *step.notes)
        {
            if (seen == looked)
                break;
            ++seen;
            if (cell == nullptr || cell.use_count() != 1)
                continue;
            points += 1 + cell->pitchPoints.size();
            for (const auto& lfo : cell->pitchLfos)
                points += lfo.shapePoints.size() + lfo.generatedPoints.size();
        }
    }
    return seen == 0 ? 0.0 : (double) points * (double) cells / (double) seen;
}

/** Drops the steps: on the release thread when they alone hold many notes' curves (a command
    over thousands of notes undone, say: tens of thousands of frees the edit would otherwise
    wait for), here when they are small, which the editing thread frees fastest itself. */
void dropSteps (std::deque<UndoSnapshot>& steps)
{
    constexpr double worthHandingOver = 100000.0;
    if (pointsHeldAlone (steps) >= worthHandingOver)
        LateRelease::shared().release (std::move (steps));
    steps.clear();
}
} // namespace

void UndoHistory::pushCapped (std::deque<UndoSnapshot>& stack, UndoSnapshot entry)
{
    stack.push_back (std::move (entry));
    if ((int) stack.size() > maxSteps)
    {
        std::deque<UndoSnapshot> oldest;
        while ((int) stack.size() > maxSteps)
        {
            oldest.push_back (std::move (stack.front()));
            stack.pop_front();
        }
        dropSteps (oldest);
    }
}

void UndoHistory::push (UndoSnapshot entry)
{
    lastEdit = ++stepsRecorded;
    pushCapped (undoStack, std::move (entry));
    if (! redoStack.empty())
        dropSteps (redoStack);
}

UndoSnapshot UndoHistory::undo (UndoSnapshot current)
{
    lastEdit = 0;
    pushCapped (redoStack, std::move (current));
    auto entry = std::move (undoStack.back());
    undoStack.pop_back();
    return entry;
}

UndoSnapshot UndoHistory::redo (UndoSnapshot current)
{
    lastEdit = 0;
    pushCapped (undoStack, std::move (current));
    auto entry = std::move (redoStack.back());
    redoStack.pop_back();
    return entry;
}

void UndoHistory::clear()
{
    lastEdit = 0;
    undoStack.clear();
    redoStack.clear();
}

} // namespace glimmerkey::model
