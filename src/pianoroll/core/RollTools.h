#pragma once

namespace glimmerkey::pianoroll
{
/** The roll's tools, as the saved "uiTool" value numbers them. */
enum RollTool : int
{
    toolPencil = 0,
    toolPoint = 1,
    toolSelect = 2,
    toolCut = 3,
    toolBrush = 4,
    toolStamp = 5,
    toolPerform = 6,
    toolCamera = 7,
    numRollTools = 8
};

/** Every tool but Perform edits notes. */
constexpr bool isEditingTool (int tool) noexcept
{
    return tool >= toolPencil && tool < numRollTools && tool != toolPerform;
}
} // namespace glimmerkey::pianoroll
