// Whether a selected note's side touches another note of its pitch (that side gets no halo
// margin): pitches told apart to the hundredth of a semitone, the tolerance's edges, the note's
// own start discounted when it is shorter than the tolerance, and a frame's spans forgotten by
// the next.
#include "pianoroll/paint/SamePitchSpans.h"

#include <gtest/gtest.h>


using glimmerkey::pianoroll::SamePitchSpans;

namespace
{
struct SpanCase
{
    const char* what;
    double pitch, start, end, tolerance;
    bool right, left;
};
} // namespace

TEST (SamePitchSpans, JoinsOnlyNotesOfThePitchWithinTheTolerance)
{
    SamePitchSpans spans;
    // A frame's notes: 60 over [0, 1] and [1, 2]; 60.01 (the next hundredth) over [2, 3]; 62 over
    // [5, 5.001], shorter than the tolerance.
    spans.add (60.0, 0.0, 1.0);
    spans.add (60.0, 1.0, 2.0);
    spans.add (60.01, 2.0, 3.0);
    spans.add (62.0, 5.0, 5.001);
    spans.finish();

    const SpanCase cases[] = {
        { "first of two touching notes", 60.0, 0.0, 1.0, 0.01, true, false },
        { "second of two, a cent below the next", 60.0, 1.0, 2.0, 0.01, false, true },
        { "a neighbour just inside the tolerance", 60.0, 0.0, 0.995, 0.01, true, false },
        { "a neighbour just outside the tolerance", 60.0, 0.0, 0.98, 0.01, false, false },
        { "a cent above the touching notes", 60.01, 2.0, 3.0, 0.01, false, false },
        { "under half a cent off rounds to the pitch", 60.004, 2.0, 3.0, 0.01, false, true },
        { "a pitch with no notes", 64.0, 0.0, 1.0, 0.01, false, false },
        { "a note shorter than the tolerance, alone", 62.0, 5.0, 5.001, 0.01, false, false },
    };
    for (const auto& k : cases)
    {
        EXPECT_EQ (spans.joinedRight (k.pitch, k.start, k.end, k.tolerance), k.right) << k.what;
        EXPECT_EQ (spans.joinedLeft (k.pitch, k.start, k.end, k.tolerance), k.left) << k.what;
    }

    // The next frame knows only its own notes.
    spans.clear();
    spans.add (60.0, 5.0, 6.0);
    spans.finish();
    EXPECT_FALSE (spans.joinedRight (60.0, 0.0, 1.0, 0.01)) << "a note of an earlier frame still joins";
    EXPECT_TRUE (spans.joinedLeft (60.0, 6.0, 7.0, 0.01));
}
