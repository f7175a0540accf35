#include "model/ExpandedNoteIds.h"

#include <gtest/gtest.h>

#include <set>

using glimmerkey::model::ExpandedNoteIds;

TEST (ExpandedNoteIds, APartLeftOutOfAPassLosesItsIdWhateverElseThePassAskedForTwice)
{
    // A pass that asks for every part again frees nothing; one that skips a part frees exactly
    // that part's id, even when it asked for another part twice (a count of what was asked must
    // not take a repeat for the part it skipped).
    ExpandedNoteIds ids;
    ids.beginPass();
    const int a0 = ids.idFor (1, 0), a1 = ids.idFor (1, 1), b2 = ids.idFor (2, 2);
    ids.endPass();
    EXPECT_EQ (ids.size(), 3u);
    EXPECT_EQ (std::set<int> ({ a0, a1, b2 }).size(), 3u);

    ids.beginPass();
    EXPECT_EQ (ids.idFor (1, 0), a0);
    EXPECT_EQ (ids.idFor (1, 1), a1);
    ids.keep (b2);
    ids.endPass();
    EXPECT_EQ (ids.size(), 3u);

    ids.beginPass();
    EXPECT_EQ (ids.idFor (1, 0), a0);
    EXPECT_EQ (ids.idFor (1, 0), a0); // three asks over two parts of three
    ids.keep (b2);
    ids.keep (12345); // not one of its ids: ignored
    ids.endPass();
    EXPECT_EQ (ids.size(), 2u);

    // The freed part comes back with a new id, not the one it had: playback must not take the
    // new part for the voice it followed before.
    ids.beginPass();
    EXPECT_EQ (ids.idFor (1, 0), a0);
    const int again = ids.idFor (1, 1);
    EXPECT_NE (again, a1);
    EXPECT_NE (again, b2);
    ids.keep (b2);
    ids.endPass();
    EXPECT_EQ (ids.size(), 3u);

    // A pass that asks for nothing frees everything, and a kept id that was freed stays freed.
    ids.beginPass();
    ids.endPass();
    EXPECT_EQ (ids.size(), 0u);
    ids.beginPass();
    ids.keep (a0);
    ids.endPass();
    EXPECT_EQ (ids.size(), 0u);
}

TEST (ExpandedNoteIds, IdsStayInTheirRangeAndApartAcrossManyPasses)
{
    // Thousands of parts come and go, as a slice count dragged up and down does: every id in use
    // is negative, at or above the lowest, and held by one part only.
    ExpandedNoteIds ids;
    for (int pass = 0; pass < 40; ++pass)
    {
        ids.beginPass();
        std::set<int> seen;
        const int parts = 2 + (pass * 7) % 30;
        for (int source = 1; source <= 200; ++source)
            for (int part = 0; part < parts; ++part)
            {
                const int id = ids.idFor (source, part);
                ASSERT_LT (id, 0);
                ASSERT_GE (id, ExpandedNoteIds::lowestId);
                ASSERT_TRUE (seen.insert (id).second) << "pass " << pass;
            }
        ids.endPass();
        ASSERT_EQ (ids.size(), seen.size());
    }
}
