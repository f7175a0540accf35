#pragma once

#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** The drags of the modals that block the roll (their sliders and scroll bars), asked in turn by
    the one "blockingModals" drag step (fetched with `folderStates.get<BlockingModalDrags>()`).
    Each modal adds its own; a drag that one of them takes ends there. */
struct BlockingModalDrags
{
    std::vector<std::function<bool (const RollContext&, const RollPress&)>> steps;
};
} // namespace glimmerkey::pianoroll
