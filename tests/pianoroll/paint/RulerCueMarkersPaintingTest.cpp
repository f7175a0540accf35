#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PlaybackCursor.h"
#include "pianoroll/paint/RulerCueMarkers.h"
#include "pianoroll/support/RollPaintBench.h"
#include "processor/triggers/TriggerCue.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

namespace
{
processor::TriggerCue makeRulerCue (double beat, double end, int colour, bool enabled = true, double loopBack = -1.0)
{
    processor::TriggerCue cue;
    cue.beat = beat;
    cue.endBeat = end;
    cue.colorIndex = colour;
    cue.enabled = enabled;
    cue.loopBack = loopBack;
    return cue;
}

/** An open trigger setup with three cues (the second selected) over a roll in trigger view. */
struct CueRuler
{
    RollPaintBench bench { 1200, 600 };
    std::vector<processor::TriggerCue> cues { makeRulerCue (2.0, 6.0, 0), makeRulerCue (8.0, 14.0, 1, true, 11.0),
                                              makeRulerCue (16.0, -1.0, 2, false) };
    juce::Image plain, marked;

    CueRuler()
    {
        bench.scrollTo (0.0, 72.0);
        bench.cues = &cues;
        bench.selectedCue = 1;
        plain = bench.render();
        bench.state.marks.viewMode = 1;
        marked = bench.render();
    }

    float x (double beat) const { return bench.geometry().beatToX (beat); }
    float headerBottom() const { return (float) bench.geometry().headerHeight(); }
    float rulerTop() const { return headerBottom() - (float) bench.state.header.rulerHeight; }
    juce::Colour at (const juce::Image& image, float px, float py) const
    {
        return RollPaintBench::pixel (image, juce::Point<float> (px, py));
    }
};
} // namespace

TEST (RulerCueMarkersPainting, EachCueGetsADiamondInItsColourAndOnlyInTriggerView)
{
    CueRuler ruler;
    const float Hh = ruler.headerBottom();
    struct Case
    {
        const char* name;
        double beat;
        float radius;
        juce::Colour colour;
    };
    const Case cases[] = { { "an enabled cue", 2.0, 5.0f, pianoroll::cueColour (0) },
                           { "the selected cue, lighter and larger", 8.0, 7.0f, pianoroll::lighten (pianoroll::cueColour (1), 0.7692308f) },
                           { "a disabled cue, grey", 16.0, 5.0f, juce::Colour (0xff475569) } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        const float cx = ruler.x (k.beat), cy = Hh - k.radius - 1.0f;
        EXPECT_LE (RollPaintBench::distance (ruler.at (ruler.marked, cx, cy), k.colour), 30)
            << ruler.at (ruler.marked, cx, cy).toDisplayString (true);
        EXPECT_GT (RollPaintBench::distance (ruler.at (ruler.plain, cx, cy), k.colour), 30) << "not there outside trigger view";
        // The diamond's corners stay inside its half-diagonal: left of it the ruler shows.
        EXPECT_EQ (ruler.at (ruler.marked, cx - k.radius - 2.0f, cy), ruler.at (ruler.plain, cx - k.radius - 2.0f, cy));
    }

    // Unselected cues draw a faint dashed line down the grid (5 on, 5 off); the selected one does not.
    const float gridY = Hh + 2.0f;
    EXPECT_NE (ruler.at (ruler.marked, ruler.x (2.0), gridY), ruler.at (ruler.plain, ruler.x (2.0), gridY));
    EXPECT_EQ (ruler.at (ruler.marked, ruler.x (2.0), gridY + 5.0f), ruler.at (ruler.plain, ruler.x (2.0), gridY + 5.0f));
    EXPECT_NE (ruler.at (ruler.marked, ruler.x (16.0), gridY), ruler.at (ruler.plain, ruler.x (16.0), gridY));
}

TEST (RulerCueMarkersPainting, TheSelectedCueShadesItsSpanAndMarksWhereItReturns)
{
    CueRuler ruler;
    const float Hh = ruler.headerBottom();
    const auto colour = pianoroll::cueColour (1);
    // Inside the span, low in the ruler, the shade pulls the ruler toward the cue's colour.
    const float inside = ruler.x (9.0);
    EXPECT_LT (RollPaintBench::distance (ruler.at (ruler.marked, inside, Hh - 3.0f), colour),
               RollPaintBench::distance (ruler.at (ruler.plain, inside, Hh - 3.0f), colour));
    // Outside it the ruler is as it was.
    EXPECT_EQ (ruler.at (ruler.marked, ruler.x (15.0), Hh - 3.0f), ruler.at (ruler.plain, ruler.x (15.0), Hh - 3.0f));
    // Its edges run from the ruler's top to the roll's bottom.
    EXPECT_NE (ruler.at (ruler.marked, ruler.x (14.0), 500.0f), ruler.at (ruler.plain, ruler.x (14.0), 500.0f));

    // The return pill: on beat 11, resting on the ruler's foot, in the cue's colour.
    juce::Image scratch (juce::Image::ARGB, 1, 1, true);
    juce::Graphics g (scratch);
    const auto c = ruler.bench.context (g);
    const auto pill = pianoroll::cueReturnMarkerBounds (c, ruler.cues[1]);
    ASSERT_FALSE (pill.isEmpty());
    EXPECT_NEAR (pill.getCentreX(), ruler.x (11.0), 0.01f);
    EXPECT_NEAR (pill.getBottom(), Hh - 1.0f, 0.01f);
    EXPECT_NEAR (pill.getHeight(), 11.0f, 0.01f);
    const auto edge = ruler.at (ruler.marked, pill.getX() + 2.0f, pill.getCentreY());
    EXPECT_LT (RollPaintBench::distance (edge, colour), RollPaintBench::distance (ruler.at (ruler.plain, pill.getX() + 2.0f, pill.getCentreY()), colour));

    // No return point, or one at or before the start: no pill.
    EXPECT_TRUE (pianoroll::cueReturnMarkerBounds (c, makeRulerCue (8.0, 14.0, 1)).isEmpty());
    EXPECT_TRUE (pianoroll::cueReturnMarkerBounds (c, makeRulerCue (8.0, 14.0, 1, true, 8.0)).isEmpty());

    // The name pill sits centred over the span at the ruler's top.
    const float top = ruler.rulerTop() + 3.0f;
    const float middle = (ruler.x (8.0) + ruler.x (14.0)) * 0.5f;
    EXPECT_LE (RollPaintBench::distance (ruler.at (ruler.marked, middle, top), colour), 60)
        << ruler.at (ruler.marked, middle, top).toDisplayString (true);
}

TEST (RulerCueMarkersPainting, ACueWithoutAnEndSpansToTheSongEndAndABadSelectionIsIgnored)
{
    CueRuler ruler;
    ruler.cues[1].endBeat = 0.0;
    ruler.cues[1].loopBack = -1.0;
    const auto image = ruler.bench.render();
    // An empty roll's song end is four bars: the span's right edge is at beat 16.
    const float Hh = ruler.headerBottom();
    EXPECT_NE (image.getPixelAt ((int) ruler.x (16.0), 500), ruler.plain.getPixelAt ((int) ruler.x (16.0), 500));
    EXPECT_LT (RollPaintBench::distance (ruler.at (image, ruler.x (15.0), Hh - 3.0f), pianoroll::cueColour (1)),
               RollPaintBench::distance (ruler.at (ruler.plain, ruler.x (15.0), Hh - 3.0f), pianoroll::cueColour (1)));

    for (const int selected : { -1, 3, 1000 })
    {
        SCOPED_TRACE (selected);
        ruler.bench.selectedCue = selected;
        const auto unselected = ruler.bench.render();
        EXPECT_LE (RollPaintBench::distance (ruler.at (unselected, ruler.x (8.0), Hh - 6.0f), pianoroll::cueColour (1)), 30)
            << "every cue drawn as unselected";
    }
}
