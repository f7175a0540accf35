/*
 * Checks the label of a pitch point in two ways: first as text, by calling pitchPointLabelText on
 * a plain note with the cents preference on and then off, and then as paint, by rendering a roll
 * and reading from the bench's report whether and where the labels were drawn. The cents
 * preference belongs to a shared instance, so the text test puts it back at its end.
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/paint/PitchPointLabels.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

namespace
{
// Each pair is a point's place as a fraction of the note's length and its offset in semitones;
// with the note on beats 2 to 6, a fraction of 0.5 lands on beat 4.
model::NoteData bentNote (int key, std::initializer_list<std::pair<double, double>> points)
{
    model::NoteData n;
    n.noteNumber = key;
    n.startBeat = 2.0;
    n.lengthBeats = 4.0;
    for (const auto& [t, v] : points)
        n.pitchPoints.push_back (RollPaintBench::pitchPoint (t, v));
    return n;
}
} // namespace

TEST (PitchPointLabels, TextsNameTheKeyTheOffsetAndTheCents)
{
    RollPaintBench bench;
    juce::Image image (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (image);
    const auto c = bench.context (g);
    auto& prefs = prefs::Preferences::instance();
    const bool was = prefs.pitchLabelsCents;
    model::NoteData note;
    note.noteNumber = 60;

    prefs.pitchLabelsCents = true;
    struct Case
    {
        double offset;
        const char* offsetText;
        bool cents;
    };
    // The last case shows the split: 0.25 semitones rounds to "0st", and the remainder moves into
    // the detail, which stays empty for whole semitones.
    for (const auto& k : { Case { 3.0, "+3st", false }, Case { 0.0, "0st", false }, Case { -2.0, "-2st", false },
                           Case { 0.25, "0st", true } })
    {
        SCOPED_TRACE (k.offsetText);
        const auto label = pianoroll::pitchPointLabelText (c, note, k.offset);
        EXPECT_EQ (label.offset, juce::String (k.offsetText));
        EXPECT_EQ (label.detail.isNotEmpty(), k.cents) << label.detail;
    }
    // 60 + 500 is far above the top key, so the name must match that of an offset of 67.
    EXPECT_EQ (pianoroll::pitchPointLabelText (c, note, 500.0).name,
               pianoroll::pitchPointLabelText (c, note, 127.0 - 60.0).name) << "held to key 127";

    // With cents off the offset itself carries one decimal, 1.25 giving "+1.3st", and zero keeps a
    // plus sign.
    prefs.pitchLabelsCents = false;
    auto label = pianoroll::pitchPointLabelText (c, note, 1.25);
    EXPECT_EQ (label.offset, "+1.3st");
    EXPECT_TRUE (label.detail.isEmpty());
    EXPECT_EQ (pianoroll::pitchPointLabelText (c, note, 0.0).offset, "+0.0st");
    prefs.pitchLabelsCents = was;
}

TEST (PitchPointLabels, DraggedPointsGetOnePillPerLabelAndNothingWithoutADrag)
{
    RollPaintBench bench;
    bench.hideBackdrop();
    bench.scrollTo (0.0, 80.0);
    const int id = bench.addNote (bentNote (64, { { 0.0, 0.0 }, { 0.3, 2.0 }, { 0.5, 2.0 }, { 0.7, 2.0 }, { 1.0, 0.0 } }));
    bench.state.tool.tool = pianoroll::toolSelect; // three points under Pencil would show their box instead
    auto& sel = bench.state.selection;
    sel.primaryId = id;
    for (int i : { 1, 2, 3 })
        sel.points.insert (id, i);

    bench.render();
    EXPECT_FALSE (bench.report.contains ("drawPitchPointLabels")) << "no drag, no labels";

    bench.state.curveEdit.pointDrag.active = true;
    bench.state.curveEdit.pointDrag.index = 2;
    const auto image = bench.render();
    ASSERT_TRUE (bench.report.contains ("drawPitchPointLabels"));
    const auto drawn = bench.report.boundsOf ("drawPitchPointLabels");
    // One pill for the three equal labels, centred on their mean x (the middle point), above them.
    const auto geo = bench.geometry();
    const float midX = geo.beatToX (2.0 + 4.0 * 0.5);
    EXPECT_NEAR ((float) drawn.getCentreX(), midX, 2.0f);
    // The middle of key 64's row, moved by the pixels of the 2 semitone bend.
    const float pointY = geo.pitchToY (64.0) + geo.rowHeight() * 0.5f + geo.semitonesToPixelsAt (64.0, 2.0);
    EXPECT_LT ((float) drawn.getBottom(), pointY);
    EXPECT_NEAR ((float) drawn.getHeight(), 26.0f, 1.0f);
    const auto centre = RollPaintBench::pixel (image, drawn.getCentre());
    EXPECT_GT (centre.getAlpha(), 150) << "the dark pill";

    // The drag is still active here, so hiding the points is by itself enough to remove the
    // labels.
    bench.state.curveEdit.pitchPointsHidden = true;
    bench.render();
    EXPECT_FALSE (bench.report.contains ("drawPitchPointLabels"));
}
