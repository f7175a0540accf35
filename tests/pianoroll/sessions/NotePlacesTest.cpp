#include "pianoroll/sessions/NotePlaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using glimmerkey::pianoroll::NotePlaces;

namespace
{
NotePlaces::IdAt idsOf (const std::vector<int>& ids)
{
    return [&ids] (std::size_t place) { return ids[place]; };
}
} // namespace

// The places remembered from one look are only guesses at the next: a list that changed shape in
// between (a note deleted before the others, notes reordered, one gone) must still give the place
// of the id, the first of it where it is found anew, and none for an id that is not there.
TEST (NotePlaces, EachLookFindsTheFirstPlaceOfAnIdHoweverTheListChangedSinceTheLast)
{
    const int empty = NotePlaces::noNote;
    struct Case
    {
        const char* name;
        std::vector<int> next;
    };
    const std::vector<Case> cases {
        { "unchanged", { 5, 7, 9, 11 } },
        { "one deleted before the others", { 7, 9, 11 } },
        { "reordered", { 11, 9, 7, 5 } },
        { "one gone, one new", { 5, 12, 9, 11 } },
        { "an id twice", { 9, 5, 9, 7, 11 } },
        { "an id twice, found anew", { 7, 7, 5, 11 } },
        { "an empty place", { 5, empty, 9, 11 } },
        { "empty", {} },
    };
    const std::vector<int> askers { 5, 7, 9, 11, 13 };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const std::vector<int> first { 5, 7, 9, 11 };
        NotePlaces places;
        places.lookIn (first.size(), idsOf (first));
        for (std::size_t k = 0; k < askers.size(); ++k)
            EXPECT_EQ (places.find (k, askers[k]), k < first.size() ? k : NotePlaces::none);

        places.lookIn (c.next.size(), idsOf (c.next));
        for (std::size_t k = 0; k < askers.size(); ++k)
        {
            // A place that still holds the id is kept (an id twice: the place it was found at);
            // any other is found again, the first of the id.
            std::size_t expected = NotePlaces::none;
            if (k < first.size() && k < c.next.size() && c.next[k] == askers[k])
                expected = k;
            for (std::size_t p = 0; p < c.next.size() && expected == NotePlaces::none; ++p)
                if (c.next[p] == askers[k])
                    expected = p;
            // Asked twice: the place found is remembered, and found again.
            EXPECT_EQ (places.find (k, askers[k]), expected) << "id " << askers[k];
            EXPECT_EQ (places.find (k, askers[k]), expected) << "id " << askers[k] << ", again";
        }
    }
}
