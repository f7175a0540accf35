#pragma once

#include <vector>

namespace glimmerkey::pianoroll
{
/** The repeat span around the selection: its notes, its beat range (the selection's range plus
    what dragging a bracket added), the gesture on it and the copies a duplicate drag would make. */
struct RollRepeatSpanState
{
    std::vector<int> ids; ///< sorted
    double start = 0.0, end = 0.0;
    double selectionStart = 0.0, selectionEnd = 0.0; ///< the selection's range as last seen
    int mode = 0;    ///< 0 idle, 1 left bracket dragged, 2 right bracket dragged, 3 duplicate dragged
    int hovered = 0; ///< same numbering, 0 none
    int copyCount = 0; ///< positive after the span, negative before it
    float pressX = 0.0f, pressY = 0.0f; ///< where the duplicate button was pressed
};
} // namespace glimmerkey::pianoroll
