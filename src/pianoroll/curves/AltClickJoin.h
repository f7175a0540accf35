#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** Alt-click joins: with the last pitch point of a note selected, an Alt press on the first third
    of a later note (at least 12 px of it) joins the two with the roll's join settings, as one undo
    step; the joined note becomes the selection. A note that starts before the first one ends is
    refused with a toast. Presses elsewhere go on. */
bool pressAltClickJoin (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
