// The keys' names, the ruler's numbers and the tool buttons come from kept pictures once they have
// been drawn twice. A frame painted after a change must be the frame a fresh roll paints in the
// same state: each change below alters what one of those pictures shows, so a picture matched by
// too little would leave an old label, number or button on screen.
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

#include <functional>

using glimmerkey::test::RollPaintBench;

TEST (KeysAndHeaderRepaint, AFrameAfterAChangeEqualsAFreshRollsFrame)
{
    struct Case
    {
        const char* name;
        std::function<void (RollPaintBench&)> change;
        float scale = 1.0f;
    };
    const Case cases[] = {
        { "nothing changed", [] (RollPaintBench&) {} },
        { "nothing changed, at scale 2", [] (RollPaintBench&) {}, 2.0f },
        { "the pointer over the keys", [] (RollPaintBench& b) { b.state.hover.mouse = { 20.0f, 300.0f }; b.state.hover.mouseInside = true; } },
        { "a key pressed", [] (RollPaintBench& b) { b.state.audition.pianoKeyHeld = 72; } },
        { "a note selected", [] (RollPaintBench& b) { b.state.selection.primaryId = b.addNote (67, 2.0, 1.0); } },
        { "another theme", [] (RollPaintBench&) { glimmerkey::prefs::ThemeStore::instance().setCurrentIndex (3); } },
        { "realistic keys", [] (RollPaintBench&) { glimmerkey::prefs::Preferences::instance().realisticPianoKeys = true; } },
        { "scrolled down by part of a row", [] (RollPaintBench& b) { b.scrollTo (0.0, 77.6); } },
        { "scrolled in time by part of a beat", [] (RollPaintBench& b) { b.state.view.scrollX += 2.37f; } },
        { "zoomed in pitch", [] (RollPaintBench& b) { b.state.view.zoomY *= 1.6f; } },
        { "zoomed in time", [] (RollPaintBench& b) { b.state.view.zoomX *= 1.7f; } },
        { "the window resized", [] (RollPaintBench& b) { b.setSize (760, 480); } },
        { "the key highlighted", [] (RollPaintBench& b) { b.state.scale.highlight = true; b.state.scale.root = 2; } },
        { "three beats to the bar", [] (RollPaintBench& b) { b.state.time.numerator = 3; } },
        { "another tool", [] (RollPaintBench& b) { b.state.tool.tool = 4; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RollPaintBench warm (900, 520);
        warm.render (c.scale);
        warm.render (c.scale);
        warm.render (c.scale); // the labels and buttons now come from pictures
        c.change (warm);
        warm.render (c.scale);
        const auto afterChange = warm.render (c.scale); // a changed label is kept from here on

        RollPaintBench fresh (900, 520);
        c.change (fresh);
        const auto expected = fresh.render (c.scale);
        ASSERT_TRUE (fresh.report.contains ("drawPianoKeys"));
        ASSERT_TRUE (fresh.report.contains ("drawToolIcons"));
        // A picture's ink is composited before the frame, which rounds a level or two differently;
        // a stale or misplaced label differs by far more.
        EXPECT_EQ (RollPaintBench::pixelsOffBy (afterChange, expected, expected.getBounds(), 3), 0);
    }
}
