#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The width of the key column: the user's width when set (28..240), else wide enough for 46 px,
    the custom row names and the ratio labels of a root-dependent snap tuning. Stores it in the
    header metrics and returns it. */
int updatePitchLabelWidth (const RollContext& context);
} // namespace glimmerkey::pianoroll
