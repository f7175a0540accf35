/*
 * Checks the playlist's layout arithmetic on plain numbers and small arrangements, without
 * building a view. The scroll limit depends on the content end and the zoom, and zooming has to
 * move the scroll as well to hold a beat in place. The expected values rest on a 128 px pattern
 * column to the left of the lanes and on a content of at least 16 beats.
 */
#include "editor/playlist/PlaylistGeometry.h"
#include "model/Arrangement.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using editor::playlist::PlaylistGeometry;

TEST (PlaylistGeometry, ScrollStaysBetweenZeroAndContentEndPlusEightMinusHalfTheView)
{
    struct Case
    {
        const char* name;
        // Scroll and end are in beats, zoom in pixels per beat; the width includes the pattern
        // column. In the wide view 1000 px at zoom 2 show 500 beats, so 16 + 8 - 250 is negative
        // and the limit becomes 0.
        double scroll, zoom, end;
        int width;
        double expected;
    } cases[] = {
        { "negative becomes 0", -3.0, 24.0, 16.0, 1128, 0.0 },
        { "inside stays", 2.0, 24.0, 16.0, 1128, 2.0 },
        // 1000 px of lanes at 24 px per beat: 41.67 beats, half is 20.83; 16 + 8 - 20.83 = 3.17
        { "past the end is pulled back", 50.0, 24.0, 16.0, 1128, 24.0 - 1000.0 / 24.0 * 0.5 },
        { "a wide view pins to 0", 10.0, 2.0, 16.0, 1128, 0.0 },
        { "NaN becomes 0", std::nan (""), 24.0, 16.0, 1128, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (PlaylistGeometry::clampedScroll (c.scroll, c.zoom, c.end, c.width), c.expected, 1e-9);
    }
}

TEST (PlaylistGeometry, ContentEndIsTheLatestClipEndAtLeastSixteen)
{
    EXPECT_DOUBLE_EQ (PlaylistGeometry::contentEnd (nullptr), 16.0);
    model::Arrangement a;
    a.reset (4.0);
    EXPECT_DOUBLE_EQ (PlaylistGeometry::contentEnd (&a), 16.0);
    a.addClip (a.tracks().front(), a.patterns().front()->id, 30.0, 4.0);
    EXPECT_DOUBLE_EQ (PlaylistGeometry::contentEnd (&a), 34.0);
}

TEST (PlaylistGeometry, ZoomKeepsTheBeatUnderTheMouseAndStaysInRange)
{
    double scroll = 10.0, zoom = 24.0;
    const float x = 500.0f;
    // x 500 lies 372 px into the lanes, so it shows beat 10 + 372 / 24 = 25.5. At zoom 30 the same
    // pixel is 12.4 beats in, which needs a scroll of 13.1.
    const double beatBefore = PlaylistGeometry { scroll, zoom }.beatAtX (x);
    PlaylistGeometry::zoomAt (scroll, zoom, 1.25, x);
    EXPECT_DOUBLE_EQ (zoom, 30.0);
    EXPECT_NEAR ((PlaylistGeometry { scroll, zoom }.beatAtX (x)), beatBefore, 1e-9);

    // Twelve steps up from 30 already pass 400, and 24 steps down from there pass 2, so both loops
    // run well into the limits.
    for (int i = 0; i < 50; ++i)
        PlaylistGeometry::zoomAt (scroll, zoom, 1.25, x);
    EXPECT_DOUBLE_EQ (zoom, 400.0);
    for (int i = 0; i < 80; ++i)
        PlaylistGeometry::zoomAt (scroll, zoom, 1.0 / 1.25, x);
    EXPECT_DOUBLE_EQ (zoom, 2.0);
}

TEST (PlaylistGeometry, PatternRowsComeFromTheArithmetic)
{
    model::Arrangement a;
    a.reset (4.0);
    const int second = a.addPattern ("B", 4.0).id;
    const int first = a.patterns().front()->id;
    // Rows are 24 px high from y 20 on: 44 is the first pixel of the second row, and 70 falls into
    // a third row that has no pattern.
    EXPECT_EQ (PlaylistGeometry::patternRowAt (&a, { 50, 25 }), first);
    EXPECT_EQ (PlaylistGeometry::patternRowAt (&a, { 50, 44 }), second);
    EXPECT_EQ (PlaylistGeometry::patternRowAt (&a, { 50, 70 }), -1); // past the list
    EXPECT_EQ (PlaylistGeometry::patternRowAt (&a, { 50, 19 }), -1); // the title
    EXPECT_EQ (PlaylistGeometry::patternRowAt (&a, { 128, 25 }), -1); // the lanes
    EXPECT_EQ (PlaylistGeometry::patternRowAt (nullptr, { 50, 25 }), -1);
}
