// Notes on an output channel of their own, rendered through the roll bench: the outline in the
// channel's colour, the badge only on wide notes, the channel new notes take from the selected
// note, and a note's look captured as the design for new notes. The pass on its own: copies
// stacked on one spot outlined as the one on top.
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/ChannelOutlines.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/support/RollPaintBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
using glimmerkey::test::RollPaintBench;
namespace co = glimmerkey::pianoroll::channelOutlines;

namespace channeloutlinestest
{
/** Pixels inside `area` within a small distance of `colour`. */
int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - colour.getRed()) < 24 && std::abs (p.getGreen() - colour.getGreen()) < 24
                && std::abs (p.getBlue() - colour.getBlue()) < 24)
                ++count;
        }
    return count;
}

TEST (ChannelOutlines, ChannelColoursStepRoundTheHueWheel)
{
    EXPECT_FLOAT_EQ (co::channelColour (1).getHue(), 0.0f);
    EXPECT_NEAR (co::channelColour (3).getHue(), 14.0f / 15.0f, 1.0e-3f);
    EXPECT_NEAR (co::channelColour (15).getHue(), 8.0f / 15.0f, 1.0e-3f);
    EXPECT_NEAR (co::channelColour (2).getSaturation(), 0.7f, 0.01f);
}

class Outlines : public ::testing::Test
{
protected:
    Outlines() : bench ({ 1200, 700 })
    {
        bench.showAround (2.0, 60.0);
        wide = bench.addNote (60, 4.0, 2.0);
        narrow = bench.addNote (64, 8.0, 0.01);
        plain = bench.addNote (67, 4.0, 2.0);
    }
    juce::Rectangle<int> boxOf (int id) { return bench.noteBox (id).getSmallestIntegerContainer(); }

    RollBench bench;
    int wide = -1, narrow = -1, plain = -1;
};

TEST_F (Outlines, ANoteOnItsOwnChannelIsOutlinedAndBadgedInItsColour)
{
    const auto colour = co::channelColour (2);
    EXPECT_EQ (pixelsNear (bench.render(), boxOf (wide), colour), 0);
    bench.sequence().setNoteOutputChannel (wide, 2);
    bench.tick();
    const auto image = bench.render();
    const auto box = boxOf (wide);
    ASSERT_GT (box.getWidth(), 24);
    ASSERT_GE (bench.geometry().rowHeight(), 9.0f);
    // The outline runs along the whole note; the badge fills its left end.
    EXPECT_GT (pixelsNear (image, box, colour), box.getWidth());
    const juce::Rectangle<int> badge (box.getX() + 4, box.getY() + 3, 11, box.getHeight() - 6);
    EXPECT_GT (pixelsNear (image, badge, colour), badge.getWidth() * badge.getHeight() / 3);
    // A note on channel 0 keeps its plain look.
    EXPECT_EQ (pixelsNear (image, boxOf (plain), colour), 0);
}

TEST_F (Outlines, ANarrowNoteGetsItsOutlineButNoBadge)
{
    // About 20 px wide.
    const float perBeat = bench.geometry().beatToX (1.0) - bench.geometry().beatToX (0.0);
    bench.sequence().setNoteTiming (narrow, 8.0, 20.0 / perBeat);
    bench.sequence().setNoteOutputChannel (narrow, 2);
    bench.tick();
    const auto image = bench.render();
    const auto box = boxOf (narrow);
    ASSERT_LE (box.getWidth(), 24);
    const auto colour = co::channelColour (2);
    EXPECT_GT (pixelsNear (image, box, colour), 10);
    const juce::Rectangle<int> badge (box.getX() + 5, box.getY() + 4, 6, box.getHeight() - 8);
    EXPECT_LT (pixelsNear (image, badge, colour), badge.getWidth() * badge.getHeight() / 3);
}

TEST_F (Outlines, ABentNoteIsTracedAlongItsCurve)
{
    std::vector<glimmerkey::model::PitchPoint> points (2);
    points[0].time = 0.0;
    points[0].pitch = 0.0;
    points[1].time = 1.0;
    points[1].pitch = 3.0;
    bench.sequence().setPitchPoints (wide, points);
    bench.sequence().setNoteOutputChannel (wide, 4);
    bench.tick();
    const auto image = bench.render();
    const auto g = bench.geometry();
    // Near the end the curve is three rows up: the outline is there, not on the note's own row.
    const int x = juce::roundToInt (g.beatToX (5.9));
    const juce::Rectangle<int> bentRow (x - 3, juce::roundToInt (g.pitchToY (63.0)) - 2, 6, juce::roundToInt (g.rowHeight()) + 4);
    EXPECT_GT (pixelsNear (image, bentRow, co::channelColour (4)), 2);
}

TEST_F (Outlines, TheSelectedNotesChannelIsTheChannelForNewNotes)
{
    bench.sequence().setNoteOutputChannel (wide, 5);
    bench.tick();
    bench.pressOnNote (4.5, 60.0);
    bench.release();
    bench.render();
    EXPECT_EQ (bench.state().look.design.outputChannel, 5);
    bench.pressOnGrid (12.0, 55.0);
    bench.release();
    int placed = -1;
    for (const auto& n : bench.sequence().copyNotes())
        if (n.noteNumber == 55)
            placed = n.id;
    ASSERT_GE (placed, 0);
    EXPECT_EQ (bench.note (placed)->outputChannel, 5);

    // Selecting a note on channel 0 sets new notes back to their default channel.
    bench.pressOnNote (4.5, 67.0);
    bench.release();
    bench.render();
    EXPECT_EQ (bench.state().look.design.outputChannel, 0);
}

TEST_F (Outlines, ANotesLookBecomesTheDesignForNewNotes)
{
    auto& seq = bench.sequence();
    seq.setNoteColours (wide, 0xff112233, 0xff445566);
    seq.setNoteLineWidth (wide, 2.5f);
    bench.tick();
    auto& context = bench.roll().context();
    glimmerkey::pianoroll::noteDesign::captureDefaultDesign (context, wide + 999); // unknown: nothing
    EXPECT_FALSE (bench.state().look.design.custom);
    glimmerkey::pianoroll::noteDesign::captureDefaultDesign (context, wide);
    const auto& d = bench.state().look.design;
    EXPECT_TRUE (d.custom);
    EXPECT_EQ (d.colourA, 0xff112233u);
    EXPECT_EQ (d.colourB, 0xff445566u);
    EXPECT_FLOAT_EQ (d.lineWidth, 2.5f);
    // A note without colours of its own gives the theme's note colour and its shade.
    glimmerkey::pianoroll::noteDesign::captureDefaultDesign (context, plain);
    EXPECT_NE (bench.state().look.design.colourA, bench.state().look.design.colourB);
}
/** The channel outlines' pass alone, drawn into a clear image over a few bent notes on channels
    of their own. */
class OutlinesPass : public ::testing::Test
{
protected:
    OutlinesPass() : bench (900, 500)
    {
        bench.scrollTo (0.0, 72.0);
        bench.zoomToPixelsPerBeat (120.0f);
    }

    static glimmerkey::model::NoteData bent (int key, double start, int channel)
    {
        glimmerkey::model::NoteData n;
        n.noteNumber = key;
        n.startBeat = start;
        n.lengthBeats = 1.5;
        n.outputChannel = channel;
        n.pitchPoints = { RollPaintBench::pitchPoint (0.0, 0.0), RollPaintBench::pitchPoint (0.6, 1.2), RollPaintBench::pitchPoint (1.0, -0.5) };
        return n;
    }

    /** An opaque backdrop, so that smoothing shows in the colours. */
    static juce::Image backdrop()
    {
        juce::Image image (juce::Image::ARGB, 900, 500, true, juce::SoftwareImageType());
        image.clear (image.getBounds(), juce::Colour (0xff202020));
        return image;
    }

    juce::Image drawPass()
    {
        auto image = backdrop();
        juce::Graphics g (image);
        glimmerkey::pianoroll::channelOutlines::draw (bench.context (g), bench.memory);
        return image;
    }

    RollPaintBench bench;
};

TEST_F (OutlinesPass, CopiesStackedOnOneSpotAreOutlinedAsTheOneOnTop)
{
    // A note crossed by another on a second channel, then copies of the first stacked on it and
    // drawn after the crossing note: the picture is the one of a single copy drawn last, not the
    // smoothing of eight strokes piled up (which darkens every edge pixel).
    const auto first = bent (62, 1.0, 3), crossing = bent (63, 1.4, 9);
    bench.addNote (crossing);
    bench.addNote (first);
    const auto single = drawPass();
    for (int i = 0; i < 7; ++i)
        bench.addNote (first);
    const auto stacked = drawPass();
    ASSERT_GT (RollPaintBench::pixelsOffBy (single, backdrop(), { 0, 0, 900, 500 }, 0), 100);
    EXPECT_EQ (RollPaintBench::pixelsOffBy (single, stacked, { 0, 0, 900, 500 }, 0), 0);
}
} // namespace channeloutlinestest

