#pragma once

namespace glimmerkey::processor
{
/** The three frequencies of one block that the lock-note scope follows, published together so the
    window never pairs the last note of one block with the range of another. */
struct LockNoteFrequencies
{
    float lastNoteHz = 0.0f, lowestHz = 0.0f, highestHz = 0.0f;
};
} // namespace glimmerkey::processor
