#pragma once

#include <unordered_map>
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
    /** Sorts every bucket; call once after the last add. */
    void finish();

    /** Another note of the pitch starts within `tolerance` beats of `end` (the note's own start is
        discounted when its length is within the tolerance). */
    bool joinedRight (double pitch, double start, double end, double tolerance) const;
    /** Another note of the pitch ends within `tolerance` beats of `start`. */
    bool joinedLeft (double pitch, double start, double end, double tolerance) const;

private:
    struct Bucket
    {
        std::vector<double> starts, ends;
    };
    static int countWithin (const std::vector<double>& sorted, double value, double tolerance);

    std::unordered_map<int, Bucket> buckets;
};
} // namespace glimmerkey::pianoroll
