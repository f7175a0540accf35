#pragma once

namespace glimmerkey::pianoroll
{
/** What the roll's painters keep between paints (picture caches, anchors, scratch buffers). Owned
    by the roll next to its paint passes; it is never part of the roll's state. The painters fill
    it in as they land. */
struct RollPaintMemory
{
};
} // namespace glimmerkey::pianoroll
