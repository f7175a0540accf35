#pragma once

#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
/** Where notes of each pitch start and end (pitch in hundredths of a semitone), so a selected note
    can tell whether a note of its pitch touches it: a joined side gets no halo margin. */
class SamePitchSpans
{
public:
    static int keyOf (double pitch) noexcept;

    void clear();
    void add (double pitch, double start, double end);
    /** Sorts the starts and ends; call once after the last add. */
    void finish();

    /** Another note of the pitch starts within `tolerance` beats of `end` (the note's own start is
        discounted when its length is within the tolerance). */
    bool joinedRight (double pitch, double start, double end, double tolerance) const;
    /** Another note of the pitch ends within `tolerance` beats of `start`. */
    bool joinedLeft (double pitch, double start, double end, double tolerance) const;

private:
    /** A pitch key and a beat. */
    using Entry = std::pair<int, double>;
    static int countWithin (const std::vector<Entry>& sorted, int key, double value, double tolerance);

    // Two flat lists ordered by pitch, then beat: a frame with thousands of pitches in view (bent
    // or detuned notes) fills and sorts two vectors, with no bucket per pitch to make or walk.
    std::vector<Entry> starts, ends;
};
} // namespace glimmerkey::pianoroll
