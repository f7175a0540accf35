#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** The Highlight (Select) tool's press: a handle of the selection's box stretches the selection,
    a press on a selected note moves the whole selection (its primary note unchanged), and any
    other press starts a rubber band, which replaces the selection unless Shift adds to it. */
bool pressHighlightTool (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
