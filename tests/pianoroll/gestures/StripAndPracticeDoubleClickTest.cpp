// Two double-clicks: on the strip above the grid one clears the time range; on the help card's
// practice notes one adds a point to the note under it.
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/panels/HelpPractice.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
using glimmerkey::pianoroll::HelpPracticeState;

TEST (TimelineStripDoubleClick, ClearsTheTimeRangeOnlyOnTheStripRightOfTheKeys)
{
    RollBench bench ({ 1000, 600 });
    auto& state = bench.state();
    const int keys = state.header.keyboardWidth, navTop = state.header.toolbarHeight, gridTop = state.header.headerHeight;
    const struct
    {
        const char* where;
        int x, y;
        bool clears;
    } cases[] = {
        { "navigation bar top", 400, navTop, true },
        { "ruler's last row", 400, gridTop - 1, true },
        { "at the keys' right edge", keys, navTop + 4, true },
        { "over the keys", keys - 1, navTop + 4, false },
        { "toolbar", 400, navTop - 1, false },
        { "grid", 400, gridTop + 40, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        state.marks.selectionActive = true;
        state.marks.selectionStart = 2.0;
        state.marks.selectionEnd = 6.0;
        bench.doubleClickAt ({ c.x, c.y });
        EXPECT_EQ (! state.marks.selectionActive, c.clears);
        if (c.clears)
        {
            EXPECT_EQ (state.marks.selectionEnd, 0.0);
        }
    }
    // No range: the double-click goes on and nothing changes.
    state.marks.selectionActive = false;
    state.marks.selectionStart = 1.0;
    state.marks.selectionEnd = 3.0;
    bench.doubleClickAt ({ 400, navTop + 2 });
    EXPECT_EQ (state.marks.selectionStart, 1.0);
}

TEST (HelpPracticeDoubleClick, APracticeNoteGetsThePointUnderThePointerKeptInOrder)
{
    namespace practice = glimmerkey::pianoroll::helppractice;
    HelpPracticeState p;
    // 222 px wide (200 past the margin), 100 high: five rows of 20 px.
    p.area = { 100.0f, 50.0f, 222.0f, 100.0f };
    p.notes = { { 1, 0.25f, 0.5f, {} }, { 3, 0.0f, 1.0f, {} } };
    // Note 0: row 1 (y 70..90, drawn 71.5..88.5, middle 80), x 172..272.
    const struct
    {
        float x, y;
        int note;
        float px, py;
    } cases[] = {
        { 222.0f, 80.0f, 0, 0.5f, 0.0f },
        { 172.0f, 71.5f, 0, 0.0f, 1.0f }, // the top edge: 8.5 px up is past 0.4 of the row
        { 272.0f, 88.0f, 0, 1.0f, -1.0f },
        { 171.0f, 80.0f, -1, 0.0f, 0.0f },  // left of the note
        { 222.0f, 70.5f, -1, 0.0f, 0.0f },  // in the gap between rows
        { 130.0f, 120.0f, 1, 0.04f, 0.0f }, // row 3 starts at the margin
        { 400.0f, 80.0f, -1, 0.0f, 0.0f },  // outside the area
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        EXPECT_EQ (practice::noteAt (p, c.x, c.y), c.note);
        if (c.note < 0)
            continue;
        auto copy = p;
        ASSERT_TRUE (practice::addPointAt (copy, c.x, c.y));
        const auto& added = copy.notes[(size_t) c.note].points;
        ASSERT_EQ (added.size(), 1u);
        EXPECT_NEAR (added[0].x, c.px, 1e-3f);
        EXPECT_NEAR (added[0].y, c.py, 1e-3f);
    }

    // Through the roll: only while the help card is open; points stay sorted along the note.
    RollBench bench ({ 1000, 600 });
    auto& held = bench.roll().registries().folderStates.get<HelpPracticeState>();
    held = p;
    bench.doubleClickAt ({ 250, 80 });
    EXPECT_TRUE (held.notes[0].points.empty());
    bench.state().panels.quickStartShown = true;
    bench.doubleClickAt ({ 250, 80 });
    bench.doubleClickAt ({ 190, 80 });
    bench.doubleClickAt ({ 171, 80 }); // beside the note: nothing
    ASSERT_EQ (held.notes[0].points.size(), 2u);
    EXPECT_LT (held.notes[0].points[0].x, held.notes[0].points[1].x);
}
