/*
 * Checks the tool strip and its icons on three levels. The strip's layout and hit test run on
 * plain numbers, with no component. The icons are then drawn into off-screen images and judged by
 * inked pixels and by the bounds and length of their outlines. Last, a full render and real clicks
 * show that both work inside the roll. One index ties it together: button i of the strip shows
 * icon i and selects tool i, so a change to the order of the tools has to reach the strip, the
 * icons and these expectations alike.
 */
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/TransportStripLayout.h"
#include "pianoroll/paint/ToolIcons.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

TEST (ToolStrip, ButtonsFitBesideTheCentredPlaybackGroup)
{
    struct Case
    {
        const char* name;
        float width, leftCluster;
        bool hosted;
        // The scale goes in; buttonWidth and left are the expected results. The left edge is the
        // width less a margin of 6, seven buttons and six gaps of 5. In the tight hosted case the
        // strip starts at 1000 - 6 - 250.5 - 30 = 713.5, where buttons of 36 would start it at
        // 712.
        float scale, buttonWidth, left;
    };
    // "Playback:" taken as 72 px wide (+ 8): the group is 196 s + 80.
    const Case cases[] = {
        { "wide: capped at 36 s", 1200.0f, 0.0f, false, 1.0f, 36.0f, 1200.0f - 6.0f - 252.0f - 30.0f },
        { "narrow: never below 26 s", 700.0f, 0.0f, false, 1.0f, 26.0f, 700.0f - 6.0f - 182.0f - 30.0f },
        { "hosted with room: unchanged", 1200.0f, 0.0f, true, 1.0f, 36.0f, 1200.0f - 6.0f - 252.0f - 30.0f },
        { "hosted, tight: narrowed for the Space group", 1000.0f, 0.0f, true, 1.0f, 250.5f / 7.0f,
          1000.0f - 6.0f - 250.5f - 30.0f },
        { "hosted, tight, but the left cluster is in the way", 1000.0f, 250.0f, true, 1.0f, 36.0f,
          1000.0f - 6.0f - 252.0f - 30.0f },
        { "scale 2 caps at 72", 2400.0f, 0.0f, false, 2.0f, 72.0f, 2400.0f - 6.0f - 504.0f - 30.0f },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        pianoroll::TransportStripInputs in;
        in.width = k.width;
        // The header grows with the scale so that the expected top follows from it: a 24 s button
        // centred in 40 s leaves (40 - 24) / 2 = 8 s above.
        in.headerBarHeight = 40.0f * k.scale;
        in.leftClusterEnd = k.leftCluster;
        in.hosted = k.hosted;
        in.scale = k.scale;
        // The label's width is handed in ready measured, so the expected numbers depend on no
        // font. It stays 80 at scale 2 too.
        in.labelWidth = 80.0f;
        const auto strip = pianoroll::computeTransportStripLayout (in);
        EXPECT_EQ (strip.count, 7);
        EXPECT_NEAR (strip.buttonWidth, k.buttonWidth, 1.0e-3);
        EXPECT_NEAR (strip.left, k.left, 1.0e-3);
        EXPECT_FLOAT_EQ (strip.buttonHeight, 24.0f * k.scale);
        EXPECT_FLOAT_EQ (strip.top, 8.0f * k.scale);
        // The gap does not scale, which is why the scale 2 case still subtracts 30 for its six
        // gaps.
        EXPECT_FLOAT_EQ (strip.gap, 5.0f);
    }
}

TEST (ToolStrip, PressesFindTheButtonButNotTheGaps)
{
    // Buttons 30 wide and 24 high, 5 apart, the first at (100, 8): button i covers x from 100 + 35
    // i to 130 + 35 i, and y from 8 to 32.
    pianoroll::TransportStripLayout strip { 30.0f, 24.0f, 5.0f, 100.0f, 8.0f, 7 };
    struct Case
    {
        float x, y;
        int button;
    };
    // Both edges belong to a button: 130 and 32 still hit button 0, and 340, the right edge of the
    // last one, hits button 6.
    const Case cases[] = { { 100.0f, 8.0f, 0 },   { 130.0f, 32.0f, 0 },  { 131.0f, 20.0f, -1 }, { 134.9f, 20.0f, -1 },
                           { 135.0f, 20.0f, 1 },  { 100.0f + 6 * 35.0f + 30.0f, 20.0f, 6 }, { 341.0f, 20.0f, -1 },
                           { 99.9f, 20.0f, -1 }, { 120.0f, 7.9f, -1 }, { 120.0f, 32.1f, -1 } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.x) + "," + juce::String (k.y));
        EXPECT_EQ (strip.buttonAt (k.x, k.y), k.button);
    }
    // A strip that was never laid out must answer -1 even at its own origin, not button 0.
    EXPECT_EQ (pianoroll::TransportStripLayout {}.buttonAt (0.0f, 0.0f), -1);
}

TEST (ToolIcons, EachIconFillsItsSquareAtEveryScale)
{
    pianoroll::ToolIconSet icons;
    for (float scale : { 0.75f, 1.0f, 2.0f })
        for (int tool = 0; tool < pianoroll::ToolIconSet::count; ++tool)
        {
            SCOPED_TRACE ("scale " + juce::String (scale) + ", tool " + juce::String (tool));
            const float c = pianoroll::toolIconSize (tool, scale);
            EXPECT_FLOAT_EQ (c, (tool == 0 || tool == 5 ? 16.0f : 18.0f) * scale);
            // Room for the largest icon: 36 px at scale 2, centred on 32, spans 14 to 50.
            juce::Image image (juce::Image::ARGB, 64, 64, true);
            {
                juce::Graphics g (image);
                icons.draw (g, tool, { 2.0f, 2.0f, 60.0f, 60.0f }, c, juce::Colours::white);
            }
            // Grows to the box of all pixels with alpha above 40, so the faint fringe of
            // anti-aliasing does not widen it.
            juce::Rectangle<int> inked;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    if (image.getPixelAt (x, y).getAlpha() > 40)
                        inked = inked.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                : inked.getUnion ({ x, y, 1, 1 });
            // One pixel of slack on each side, for strokes that end between pixels.
            const auto square = juce::Rectangle<float> (c, c).withCentre ({ 32.0f, 32.0f }).expanded (1.0f);
            ASSERT_FALSE (inked.isEmpty());
            EXPECT_TRUE (square.contains (inked.toFloat())) << inked.toString() << " in " << square.toString();
            // The lower bound catches an icon that ignores the scale: at scale 2 it needs 0.7 x 36
            // = 25.2 px, more than an 18 px drawing has.
            EXPECT_GE ((float) juce::jmax (inked.getWidth(), inked.getHeight()), 0.7f * c) << inked.toString();
        }
    EXPECT_TRUE (icons.outline (7).isEmpty()) << "the Camera tool has no button";
}

TEST (ToolIcons, ThePointStampPerformAndCutIconsAreTheirGivenDrawings)
{
    // Their drawings come as SVG text or geometry: the outlines span the boxes those give.
    pianoroll::ToolIconSet icons;
    // Boxes are in units of the 24-unit icon grid. For Cut, 24 / 37 = 0.649 scales the height of
    // 30 to 19.46, and centring leaves (24 - 19.46) / 2 = 2.27 above it.
    const struct
    {
        int tool;
        juce::Rectangle<float> box;
        const char* name;
    } drawings[] = {
        { pianoroll::toolPoint, { 2.0f, 2.0f, 20.0f, 20.0f }, "Point: two dots, a line and a curve" },
        { pianoroll::toolStamp, { 4.0f, 2.0f, 16.0f, 20.0f }, "Stamp: handle, base and line" },
        { pianoroll::toolPerform, { 5.0f, 2.0f, 14.0f, 20.0f }, "Perform: a mouse of 14 x 20" },
        { pianoroll::toolCut, { 0.0f, 2.27f, 24.0f, 19.46f }, "Cut: its 37 x 30 box fitted to the grid" },
    };
    for (const auto& d : drawings)
    {
        SCOPED_TRACE (d.name);
        const auto bounds = icons.outline (d.tool).getBoundsTransformed ({});
        EXPECT_NEAR (bounds.getX(), d.box.getX(), 0.5f) << bounds.toString();
        EXPECT_NEAR (bounds.getY(), d.box.getY(), 0.5f) << bounds.toString();
        EXPECT_NEAR (bounds.getRight(), d.box.getRight(), 0.5f) << bounds.toString();
        EXPECT_NEAR (bounds.getBottom(), d.box.getBottom(), 0.5f) << bounds.toString();
    }
    // The Cut symbol is filled, with the block's slot left open.
    juce::Image image (juce::Image::ARGB, 48, 48, true);
    {
        juce::Graphics g (image);
        icons.draw (g, pianoroll::toolCut, { 0.0f, 0.0f, 48.0f, 48.0f }, 48.0f, juce::Colours::white);
    }
    // Maps the symbol's 37 x 30 units to this image: k is about 1.30 px per unit, and the 38.9 px
    // high drawing starts about 4.5 px down.
    const float k = 48.0f / 37.0f, top = (48.0f - 30.0f * k) * 0.5f;
    EXPECT_GT (image.getPixelAt ((int) (22.0f * k), (int) (top + 24.0f * k)).getAlpha(), 200) << "the block is filled";
    EXPECT_LT (image.getPixelAt ((int) (28.0f * k), (int) (top + 8.0f * k)).getAlpha(), 40) << "its slot is open";
    EXPECT_GT (image.getPixelAt ((int) (14.0f * k), (int) (top + 4.0f * k)).getAlpha(), 200) << "the triangle is filled";
}

TEST (ToolIcons, ThePencilSelectAndBrushAreStrokedAsThinAsTheirPictures)
{
    // Ink over drawn length (less the round caps) gives the stroke's width: 1.5 grid units for the drawings taken from
    // 256-unit pictures (stroke 16), 2 for those drawn on the 24-unit grid.
    pianoroll::ToolIconSet icons;
    // Ten pixels per grid unit, so a stroke of 1.5 units is 15 px wide and edge pixels weigh
    // little in the sum.
    const float c = 240.0f, unit = c / 24.0f;
    const auto strokeUnits = [&] (int tool) {
        // The 10 px border keeps strokes that reach past the grid's edge from being clipped, which
        // would lose ink.
        juce::Image image (juce::Image::ARGB, 260, 260, true);
        {
            juce::Graphics g (image);
            icons.draw (g, tool, { 10.0f, 10.0f, 240.0f, 240.0f }, c, juce::Colours::white);
        }
        // Summing alpha counts a partly covered pixel by its covered share.
        double ink = 0.0;
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 260; ++x)
                ink += image.getPixelAt (x, y).getFloatAlpha();
        double length = 0.0;
        int openEnds = 0;
        for (juce::PathFlatteningIterator it (icons.outline (tool), {}, 0.01f); it.next();)
        {
            length += juce::Point<float> (it.x1, it.y1).getDistanceFrom ({ it.x2, it.y2 });
            // Counted once per open subpath, at its last segment, so this is the number of open
            // strokes and not of their ends.
            if (it.isLastInSubpath() && ! it.closesSubPath)
                ++openEnds;
        }
        // Each open stroke adds two round caps, a disc of the stroke's width: ink = w L + n pi w^2 / 4.
        const double a = openEnds * juce::MathConstants<double>::pi / 4.0, b = length, area = ink / (unit * unit);
        // The positive root of a w^2 + b w = area. One open stroke 20 long and 2 wide inks 40 +
        // 3.14 = 43.14, and the root gives 2 back. With closed outlines only, a is 0 and the root
        // would divide by zero, so the width is simply area over length.
        return a > 0.0 ? (-b + std::sqrt (b * b + 4.0 * a * area)) / (2.0 * a) : area / b;
    };
    // The tolerance still tells the two groups apart: a stroke of 2 falls outside 1.2 to 1.8, and
    // below one of 1.5 falls outside 1.7 to 2.3.
    for (const int tool : { pianoroll::toolPencil, pianoroll::toolSelect, pianoroll::toolBrush })
        EXPECT_NEAR (strokeUnits (tool), 1.5, 0.3) << "tool " << tool;
    for (const int tool : { pianoroll::toolPoint, pianoroll::toolStamp, pianoroll::toolPerform })
        EXPECT_NEAR (strokeUnits (tool), 2.0, 0.3) << "tool " << tool;
}

TEST (ToolIcons, TheCurrentToolsButtonIsLitAndEveryButtonShowsItsIcon)
{
    RollPaintBench bench (1200, 700);
    // Set before the render, since the lit button is chosen from this state.
    bench.state.tool.tool = pianoroll::toolStamp;
    const auto strip = bench.layout().transport;
    ASSERT_EQ (strip.count, 7);
    const auto image = bench.render();
    EXPECT_TRUE (bench.report.contains ("drawToolIcons"));

    const auto play = prefs::ThemeStore::instance().playColour();
    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE (i);
        const auto r = pianoroll::toolButtonBounds (strip, i).toNearestInt();
        // Beside the icon (left third, mid height) the button's own body shows.
        const auto body = RollPaintBench::pixel (image, juce::Point<int> (r.getX() + 3, r.getCentreY()));
        if (i == pianoroll::toolStamp)
            EXPECT_LT (RollPaintBench::distance (body, play), 90) << body.toString();
        else
            EXPECT_LT (body.getBrightness(), 0.25f) << body.toString();
        // The icon's strokes: near-white pixels inside the icon's square.
        const float c = pianoroll::toolIconSize (i, 1.0f);
        const auto square = juce::Rectangle<float> (c, c).withCentre (r.toFloat().getCentre()).toNearestInt();
        // The saturation limit keeps a bright but coloured button body from counting as icon ink.
        const int inked = test::ComponentBench::countPixels (image, square, [] (juce::Colour p) {
            return p.getBrightness() > 0.85f && p.getSaturation() < 0.2f;
        });
        EXPECT_GT (inked, 8);
    }
}

TEST (ToolIcons, PressingAButtonSelectsItsTool)
{
    test::RollBench bench;
    auto& roll = bench.roll();
    const auto strip = roll.surface().layout().transport;
    ASSERT_EQ (strip.count, 7);
    // Each press picks a tool other than the one before it, so a click that did nothing would
    // show. Pencil comes last and is what the gap check below expects to find unchanged.
    for (int tool : { pianoroll::toolBrush, pianoroll::toolPerform, pianoroll::toolPencil })
    {
        SCOPED_TRACE (tool);
        bench.input().click (pianoroll::toolButtonBounds (strip, tool).getCentre().toInt());
        EXPECT_EQ (bench.state().tool.tool, tool);
    }
    // The gap between two buttons selects nothing.
    const auto gap = pianoroll::toolButtonBounds (strip, 2);
    // About 2 px past button 2 lies inside the 5 px gap, short of button 3.
    bench.input().click ({ (int) gap.getRight() + 2, (int) gap.getCentreY() });
    EXPECT_EQ (bench.state().tool.tool, pianoroll::toolPencil);
}
