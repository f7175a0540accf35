// A tool's key pressed with the pointer still over the grid: the status line gives the help of
// the new tool there at once, the same help a move of the pointer to where it already is gives,
// and not the old tool's (or none) until the pointer happens to move.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

namespace glimmerkey::test
{
TEST (ToolKeys, TheHelpUnderAStillPointerIsTheNewToolsAtOnce)
{
    RollBench bench ({ 1000, 600 });
    bench.showAround (4.0, 60.0);
    bench.addNote (60, 2.0, 1.0);
    ASSERT_EQ (bench.state().tool.tool, pianoroll::toolPencil);
    const struct
    {
        const char* where;
        double beat, pitch;
    } spots[] = { { "empty grid", 6.0, 60.0 }, { "on a note", 2.5, 60.0 } };
    const struct
    {
        const char* key;
        int tool;
    } keys[] = { { "E", pianoroll::toolSelect }, { "V", pianoroll::toolPencil }, { "E", pianoroll::toolSelect } };
    for (const auto& spot : spots)
    {
        SCOPED_TRACE (spot.where);
        bench.moveTo (spot.beat, spot.pitch);
        for (const auto& k : keys)
        {
            SCOPED_TRACE (k.key);
            ASSERT_TRUE (bench.typeKey (k.key));
            ASSERT_EQ (bench.state().tool.tool, k.tool);
            const auto afterKey = bench.roll().statusLine();
            bench.moveTo (spot.beat, spot.pitch); // where the pointer already is
            const auto afterMove = bench.roll().statusLine();
            EXPECT_EQ (afterKey.text, afterMove.text);
            EXPECT_EQ (afterKey.icon, afterMove.icon);
        }
    }
}
} // namespace glimmerkey::test
