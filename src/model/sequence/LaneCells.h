#pragma once

#include "model/CCAutomationLane.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace glimmerkey::model
{

/** A sequence's CC lanes as the undo history keeps them: each lane in an immutable cell of its
    own, so that the steps share every lane an edit left alone and a point moved on one lane keeps
    a copy of that lane only. */
using LaneCell = std::shared_ptr<const CCAutomationLane>;
using LaneCells = std::vector<LaneCell>;
using SharedLaneCells = std::shared_ptr<const LaneCells>;

/** The lanes in cells; a lane the same bit for bit as one in `previous` shares its cell. */
SharedLaneCells laneCellsOf (const std::vector<CCAutomationLane>& lanes, const SharedLaneCells& previous);

/** The lanes the cells hold (none for null). */
std::vector<CCAutomationLane> lanesOf (const SharedLaneCells& cells);

/** About how many bytes the lanes of `cells` that `other` does not share take. */
std::size_t laneBytesBeyond (const SharedLaneCells& cells, const SharedLaneCells& other) noexcept;

} // namespace glimmerkey::model
