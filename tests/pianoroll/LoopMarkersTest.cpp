/*
 * Checks how loop markers, a content extent and a bar length combine into beats: where playback
 * ends, where the last whole bar ends, and which ranges the ruler and the export may use. The
 * tests work on plain LoopMarkers values, without a roll or a sequence.
 */
#include "pianoroll/LoopMarkers.h"

#include <gtest/gtest.h>

namespace glimmerkey::test
{
using pianoroll::LoopMarkers;

TEST (LoopMarkers, PlaybackEndsAtTheLoopOrTheLastWholeBar)
{
    struct Case
    {
        const char* name;
        LoopMarkers::Content content;
        double playbackEnd, lastBarEnd;
    };
    // The two ends differ for content ending at 0: playback ends at 0, while the last bar end is
    // still one full bar, 4.
    const Case cases[] = {
        { "empty roll", { false, 0.0 }, 16.0, 16.0 },
        { "a note ending at 0.5", { true, 0.5 }, 4.0, 4.0 },
        { "a note ending at exactly 8", { true, 8.0 }, 8.0, 8.0 },
        { "a note ending at 0", { true, 0.0 }, 0.0, 4.0 },
    };
    LoopMarkers automatic;
    automatic.off = false; // looping on without markers: the end follows the content
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_DOUBLE_EQ (automatic.playbackEndBeat (c.content, 4.0), c.playbackEnd);
        EXPECT_DOUBLE_EQ (LoopMarkers::lastBarEndBeat (c.content, 4.0), c.lastBarEnd);
    }
    // A default LoopMarkers has looping off, so the content's end at 3 does not count.
    EXPECT_DOUBLE_EQ (LoopMarkers().playbackEndBeat ({ true, 3.0 }, 4.0), LoopMarkers::noLoopEnd);
    EXPECT_DOUBLE_EQ (LoopMarkers::lastBarEndBeat ({ true, 7.0 }, 3.0), 9.0); // 3/4: bars of 3 beats
}

TEST (LoopMarkers, SettingKeepsStartAndEndApartAndClearingSwitchesOff)
{
    LoopMarkers loop;
    // The start is raised to 0 first, then the end to one beat after it, so -2 becomes 1.
    loop.set (-3.0, -2.0);
    EXPECT_DOUBLE_EQ (loop.startBeat, 0.0);
    EXPECT_DOUBLE_EQ (loop.endBeat, 1.0);
    EXPECT_EQ (loop.setToast(), "Loop 0.00 - 1.00 b");
    loop.set (4.0, 4.5);
    EXPECT_DOUBLE_EQ (loop.endBeat, 5.0);
    EXPECT_FALSE (loop.off);
    // Set markers win over the content, which runs to 40 here.
    EXPECT_DOUBLE_EQ (loop.playbackEndBeat ({ true, 40.0 }, 4.0), 5.0);
    loop.clear();
    EXPECT_TRUE (loop.off);
    EXPECT_FALSE (loop.markersSet);
    EXPECT_DOUBLE_EQ (loop.endBeat, -1.0);
}

TEST (LoopMarkers, RulerRangeAndExportRange)
{
    LoopMarkers loop;
    loop.set (4.0, 8.0);
    EXPECT_FALSE (loop.rulerRangeCanLoop (true, 4.0 + 1e-8, 8.0)) << "equal to the loop within 1e-6";
    EXPECT_TRUE (loop.rulerRangeCanLoop (true, 2.0, 8.0));
    EXPECT_FALSE (loop.rulerRangeCanLoop (false, 2.0, 8.0));
    EXPECT_FALSE (loop.rulerRangeCanLoop (true, 2.0, 2.0));

    double start = -1, end = -1;
    ASSERT_TRUE (loop.exportRange ({ true, 20.0 }, 4.0, start, end));
    EXPECT_DOUBLE_EQ (start, 4.0);
    EXPECT_DOUBLE_EQ (end, 8.0);
    loop.off = true; // looping off: the end lies past the looping limit, so there is no range
    EXPECT_FALSE (loop.exportRange ({ true, 20.0 }, 4.0, start, end));
    // The range refused above as equal to the loop is offered again once looping is off.
    EXPECT_TRUE (loop.rulerRangeCanLoop (true, 4.0, 8.0));
}
} // namespace glimmerkey::test
