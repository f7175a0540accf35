/*
 * Guards the order in which a pointer release is offered to the roll's slots. It takes the slot
 * names from the release table of a plain bench and compares positions pair by pair; each pair
 * starts where the last one ended, so together they fix one chain from scrub to noteMenu. Other
 * slots may stand in between.
 */
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using glimmerkey::test::RollBench;

TEST (ReleaseCommitOrder, TheCommitsRunWhereTheReleaseOrderPutsThem)
{
    RollBench bench;
    const auto& releases = bench.roll().registries().releases;
    const auto names = releases.names();
    const auto at = [&names] (const char* name) {
        const auto it = std::find_if (names.begin(), names.end(), [name] (const char* n) { return std::strcmp (n, name) == 0; });
        return it == names.end() ? -1 : (int) (it - names.begin());
    };
    // Each pair: the first is tried before the second.
    const std::pair<const char*, const char*> before[] = {
        { "scrub", "activeGesture" },          { "activeGesture", "stampStroke" },
        { "stampStroke", "performNote" },      { "performNote", "performRecording" },
        { "performRecording", "quickDeleteNote" }, { "quickDeleteNote", "quickDeletePoint" },
        { "quickDeletePoint", "pointMenu" },   { "pointMenu", "noteMenu" },
    };
    for (const auto& [first, second] : before)
    {
        SCOPED_TRACE (std::string (first) + " before " + second);
        // A missing name gives -1, which would pass as "before" anything, so both names must be
        // found first.
        ASSERT_GE (at (first), 0);
        ASSERT_GE (at (second), 0);
        EXPECT_LT (at (first), at (second));
    }
    for (const char* bound : { "scrub", "stampStroke", "performNote", "performRecording", "quickDeleteNote",
                               "quickDeletePoint", "pointMenu", "noteMenu" })
        EXPECT_TRUE (releases.isBound (bound)) << bound;
}
