#pragma once

#include "pianoroll/core/NamedSteps.h"
#include "pianoroll/core/RollPress.h"

#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What a drag step decided. */
enum class DragOutcome
{
    goOn,          ///< not this step's (or a step that lets the chain go on): the next is tried
    taken,         ///< the step took the event; the roll repaints
    takenNoRepaint ///< the step took the event and repainted what it needed itself
};

/** A pointer move with a button held: the largest distance from the press is raised first, then
    ordered named steps try the event (a modal or panel that is open swallows it before the grid
    sees it), the first that takes it ending the chain. The gesture in progress (RollGestureSlot)
    gets the event at the "activeGesture" step. Folders bind their steps by name. */
class RollDragRouter
{
public:
    using Step = std::function<DragOutcome (const RollContext&, const RollPress&)>;

    RollDragRouter();

    bool bind (const char* name, Step step) { return entries.bind (name, std::move (step)); }
    bool isBound (const char* name) const noexcept { return entries.isBound (name); }

    /** `distance`: the event's distance in pixels from the press point. The name of the step that
        took the event, or nullptr. */
    const char* dispatch (const RollContext& context, const RollPress& drag, float distance) const;
    std::vector<const char*> names() const { return entries.names(); }

private:
    NamedSteps<Step> entries;
};
} // namespace glimmerkey::pianoroll
