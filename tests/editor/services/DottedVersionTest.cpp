/*
 * Two tables pin how a dotted text becomes four ints and when one version beats another. Each row
 * runs under its own trace, so a failure names its text.
 */
#include "editor/services/DottedVersion.h"

#include <gtest/gtest.h>

using namespace glimmerkey::editor;

TEST (DottedVersion, FieldsReadLikeAtoiButHeldInRange)
{
    // An unreadable field is 0 but keeps its place: "3..1" gives 3, 0, 1, 0. The lowest int is
    // written as a subtraction because 2147483648 doesn't fit an int.
    const struct
    {
        const char* text;
        std::array<int, 4> fields;
    } cases[] = {
        { "0.9.10.1", { 0, 9, 10, 1 } },
        { "1.0", { 1, 0, 0, 0 } },
        { "v1.0", { 0, 0, 0, 0 } },
        { " 2.-3.+4.5.6", { 2, -3, 4, 5 } },
        { "3..1", { 3, 0, 1, 0 } },
        { "", { 0, 0, 0, 0 } },
        { "7beta.2rc", { 7, 2, 0, 0 } },
        { "99999999999.1", { 2147483647, 1, 0, 0 } },
        { "-99999999999", { -2147483647 - 1, 0, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (parseVersion (c.text).fields, c.fields);
    }
}

TEST (DottedVersion, OnlyAStrictlyGreaterVersionIsNewer)
{
    const struct
    {
        const char* latest;
        bool newer;
    } cases[] = {
        { "0.9.10.1", false }, { "0.9.10.2", true },   { "0.9.11", true },  { "0.10", true },
        { "1.0", true },       { "v1.0", false },      { "0.9.10.1.7", false }, { "0.9.9.99", false },
        { "0.9.10", false },   { "99999999999", true }, { "", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.latest);
        EXPECT_EQ (isNewerVersion (c.latest, "0.9.10.1"), c.newer);
    }
}
