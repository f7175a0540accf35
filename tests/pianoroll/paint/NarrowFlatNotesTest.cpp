// A view zoomed out over more notes than the grid has pixel columns, as chopping a whole sketch
// leaves it: a note without a curve a pixel or two wide is drawn as its bar in its own colour (a
// selected one in its selected colour), with no shadow, halo or shading spilling beside it; a
// stacked pair of such notes still shows its marks, over the notes' own bars only.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;

/** The plain notes that crowd the view, far below the notes looked at. */
void addNarrowFlatCrowd (RollPaintBench& bench)
{
    // One publish for the lot: a publish per note rebuilt the list 2,400 times.
    model::NoteSequence::BatchScope batch (bench.sequence);
    for (int i = 0; i < 2400; ++i)
        bench.addNote (44, 2.0 + i * 0.25, 0.1);
}

/** Pixels in rows `top`..`bottom` outside the columns of every box in `boxes` (with `margin`) that
    are not clear; `first` is the first of them. */
int straysBeside (const juce::Image& image, const std::vector<juce::Rectangle<float>>& boxes, int top, int bottom,
                  int margin, juce::Point<int>& first)
{
    const int left = (int) boxes.front().getX() - 60, right = (int) boxes.back().getRight() + 60;
    int stray = 0;
    for (int x = left; x < right; ++x)
    {
        bool inNote = false;
        for (const auto& box : boxes)
            inNote = inNote || (x >= (int) std::floor (box.getX()) - margin && x <= (int) std::ceil (box.getRight()) + margin);
        if (inNote)
            continue;
        for (int y = top; y <= bottom; ++y)
            if (image.getPixelAt (x, y).getAlpha() != 0 && stray++ == 0)
                first = { x, y };
    }
    return stray;
}
} // namespace

TEST (NarrowFlatNotes, ACrowdedViewDrawsEachNarrowBarInItsColourAndNothingBesideIt)
{
    RollPaintBench bench (1200, 700);
    bench.hideBackdrop();
    // A pixel a beat: a part of 1.9 beats is narrower than two pixels, and has a column of its own.
    bench.zoomToPixelsPerBeat (1.0f);
    bench.scrollTo (0.0, 72.0);

    struct Bar
    {
        const char* name;
        double start;
        juce::uint32 colour;
        bool selected;
        int id = -1;
    };
    // Parts of one chopped note end to end (the second and third touch), and two apart.
    std::vector<Bar> bars = {
        { "a red part", 100.0, 0xffdc2626, false },   { "a green part", 101.9, 0xff16a34a, true },
        { "a blue part", 103.8, 0xff2563eb, true },   { "an amber part", 140.0, 0xffd97706, false },
        { "a selected part", 180.0, 0xff7c3aed, true },
    };
    for (auto& b : bars)
    {
        model::NoteData flat;
        flat.noteNumber = 63;
        flat.startBeat = b.start;
        flat.lengthBeats = 1.9;
        flat.hasCustomColours = true;
        flat.colourA = flat.colourB = b.colour;
        b.id = bench.addNote (flat);
        if (b.selected)
            bench.state.selection.notes.insert (b.id);
    }
    addNarrowFlatCrowd (bench);

    const auto image = bench.render();
    glimmerkey::test::writeReviewPicture (image, "narrow-flat-notes-crowded.png");

    const auto view = bench.geometry();
    const float rowH = view.rowHeight();
    const int centre = (int) (view.pitchToY (63) + rowH * 0.5f);
    std::vector<juce::Rectangle<float>> boxes;
    for (const auto& b : bars)
    {
        SCOPED_TRACE (b.name);
        const auto box = bench.noteBox (b.id);
        ASSERT_LT (box.getWidth(), 2.0f);
        boxes.push_back (box);
        int x = (int) std::floor (box.getX());
        for (int c = x; c <= (int) std::ceil (box.getRight()); ++c)
            if (image.getPixelAt (c, centre).getAlpha() > image.getPixelAt (x, centre).getAlpha())
                x = c;
        const auto middle = image.getPixelAt (x, centre);
        ASSERT_GT (middle.getAlpha(), 128);
        const auto own = juce::Colour (b.colour);
        const auto expected = b.selected ? own.interpolatedWith (juce::Colours::white, 0.35f) : own;
        EXPECT_LE (RollPaintBench::distance (middle, expected), 6) << middle.toDisplayString (true);
        // The bar keeps to its row.
        EXPECT_EQ (image.getPixelAt (x, (int) (view.pitchToY (65) + rowH * 0.5f)).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (x, (int) (view.pitchToY (61) + rowH * 0.5f)).getAlpha(), 0);
    }

    // No shadow, halo or shading of any bar shows beside its own columns in the rows around them.
    juce::Point<int> first;
    const int top = (int) view.pitchToY (66), bottom = (int) view.pitchToY (60);
    EXPECT_EQ (straysBeside (image, boxes, top, bottom, 0, first), 0) << "the first at " << first.toString();
}

TEST (NarrowFlatNotes, AStackedPairInACrowdedViewIsMarkedOverItsOwnBarsOnly)
{
    RollPaintBench bench (1200, 700);
    bench.hideBackdrop();
    bench.zoomToPixelsPerBeat (1.0f);
    bench.scrollTo (0.0, 72.0);
    // Two identical parts at beat 100 (one is the extra copy, the other is kept), and one alone.
    const int under = bench.addNote (63, 100.0, 1.9);
    const int over = bench.addNote (63, 100.0, 1.9);
    const int alone = bench.addNote (63, 140.0, 1.9);
    addNarrowFlatCrowd (bench);
    const auto image = bench.render();
    glimmerkey::test::writeReviewPicture (image, "narrow-flat-notes-stacked.png");

    const auto view = bench.geometry();
    const int centre = (int) (view.pitchToY (63) + view.rowHeight() * 0.5f);
    const auto shadeAt = [&] (int id) {
        const auto box = bench.noteBox (id);
        return image.getPixelAt ((int) std::floor (box.getCentreX()), centre);
    };
    // The marks change what the pair shows against a bar without a partner.
    EXPECT_GT (RollPaintBench::distance (shadeAt (under), shadeAt (alone)), 20)
        << shadeAt (under).toDisplayString (true) << " beside " << shadeAt (alone).toDisplayString (true);
    juce::ignoreUnused (over);

    // The kept note's outline reaches a pixel and a bit beside its bar, no further.
    juce::Point<int> first;
    const int top = (int) view.pitchToY (66), bottom = (int) view.pitchToY (60);
    EXPECT_EQ (straysBeside (image, { bench.noteBox (under), bench.noteBox (alone) }, top, bottom, 2, first), 0)
        << "the first at " << first.toString();
}
