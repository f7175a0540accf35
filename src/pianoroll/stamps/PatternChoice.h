#pragma once

namespace glimmerkey::pianoroll
{
struct StampState;
struct Stamp;

/** The pattern the Patterns tab chose, looked up again by its file: the library is shared and
    rescanned, so an index alone could name another pattern by now. -1 (and the choice cleared)
    when it is gone. */
int selectedPatternIndex (StampState& stamp);
/** The chosen pattern, or null. */
const Stamp* selectedPattern (StampState& stamp);
/** Chooses the library's pattern at `index` (-1: none). */
void choosePattern (StampState& stamp, int index);
} // namespace glimmerkey::pianoroll
