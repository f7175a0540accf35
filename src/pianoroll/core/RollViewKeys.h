#pragma once

namespace glimmerkey::processor::state
{
class ViewStateValues;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollState;

/** The roll's values saved with the sketch through the view-state mirror: the view, the tool and
    view modes, the scale highlight, the grid, the quick generators and the look of notes and the
    playhead. Each restored value is checked on its own; one that is not finite or outside its
    range keeps its default, so a damaged state costs that one value and nothing else. */
namespace viewkeys
{
/** Declares the saved values kept here beyond those the saved format has always held (once per
    process, when the window's parts are registered, before any state is read). */
void declare();
void apply (const RollContext& context, const processor::state::ViewStateValues& mirror);
void store (const RollState& state, processor::state::ViewStateValues& mirror);
} // namespace viewkeys
} // namespace glimmerkey::pianoroll
