// A view zoomed out over more notes than the grid has pixel columns: a bent note a pixel or two
// wide is drawn as the keys its curve covers, in its own colour (a selected one in its selected
// colour), and nothing else of it shows around it.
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

struct NarrowNote
{
    const char* name;
    double startBeat;
    juce::uint32 colour;
    bool selected;
    int id = -1;
};

/** The column of `box` (a note's body) whose pixel at `y` is the most opaque. */
int mostCoveredColumn (const juce::Image& image, juce::Rectangle<float> box, int y)
{
    int best = (int) std::floor (box.getX());
    for (int x = best; x <= (int) std::ceil (box.getRight()); ++x)
        if (image.getPixelAt (x, y).getAlpha() > image.getPixelAt (best, y).getAlpha())
            best = x;
    return best;
}
} // namespace

TEST (NarrowBentNotes, ACrowdedViewDrawsEachNarrowNoteAsTheKeysItsCurveCoversInItsColour)
{
    RollPaintBench bench (1200, 700);
    bench.hideBackdrop();
    // A pixel and a half a beat: a note of one beat is narrower than two pixels.
    bench.zoomToPixelsPerBeat (1.5f);
    bench.scrollTo (0.0, 72.0);

    std::vector<NarrowNote> notes = {
        { "a red note", 100.0, 0xffdc2626, false },
        { "a green note", 140.0, 0xff16a34a, false },
        { "a selected blue note", 180.0, 0xff2563eb, true },
        { "an amber note", 220.0, 0xffd97706, false },
    };
    // Each note's curve climbs three keys from key 62 and comes back.
    for (auto& n : notes)
    {
        model::NoteData bent;
        bent.noteNumber = 62;
        bent.startBeat = n.startBeat;
        bent.lengthBeats = 1.0;
        bent.hasCustomColours = true;
        bent.colourA = bent.colourB = n.colour;
        bent.pitchPoints = { RollPaintBench::pitchPoint (0.0, 0.0), RollPaintBench::pitchPoint (0.5, 3.0),
                             RollPaintBench::pitchPoint (1.0, 0.0) };
        n.id = bench.addNote (bent);
        if (n.selected)
            bench.state.selection.notes.insert (n.id);
    }
    // The crowd: plain notes far below, spread over the beats in view (published once: added
    // one by one, each would publish the whole list again).
    {
        const model::NoteSequence::BatchScope batch (bench.sequence);
        for (int i = 0; i < 2400; ++i)
            bench.addNote (44, 2.0 + i * 0.25, 0.1);
    }

    const auto image = bench.render();
    glimmerkey::test::writeReviewPicture (image, "narrow-bent-notes-crowded.png");

    const float rowH = bench.geometry().rowHeight();
    const auto rowCentre = [&] (int key) { return (int) (bench.geometry().pitchToY (key) + rowH * 0.5f); };
    ASSERT_GT (rowCentre (60) - rowCentre (67), 20) << "the rows are too fine to tell keys apart";
    const auto box0 = bench.noteBox (notes.front().id);
    ASSERT_LT (box0.getWidth(), 2.0f);

    for (const auto& n : notes)
    {
        SCOPED_TRACE (n.name);
        const auto box = bench.noteBox (n.id);
        const int x = mostCoveredColumn (image, box, rowCentre (63));
        const auto middle = image.getPixelAt (x, rowCentre (63));
        ASSERT_GT (middle.getAlpha(), 128);
        const auto own = juce::Colour (n.colour);
        const auto expected = n.selected ? own.interpolatedWith (juce::Colours::white, 0.35f) : own;
        EXPECT_LE (RollPaintBench::distance (middle, expected), 6) << middle.toDisplayString (true);
        // Every key the curve passes through, and none two keys beyond it.
        for (int key = 62; key <= 65; ++key)
            EXPECT_GT (image.getPixelAt (x, rowCentre (key)).getAlpha(), middle.getAlpha() / 2) << "key " << key;
        EXPECT_EQ (image.getPixelAt (x, rowCentre (67)).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (x, rowCentre (60)).getAlpha(), 0);
    }

    // Nothing of any note (shadow, shading, label) shows beside its own columns in the rows of
    // the curves, so a note drawn off its place is seen.
    const int top = rowCentre (70), bottom = rowCentre (57);
    const int left = (int) box0.getX() - 100, right = (int) bench.noteBox (notes.back().id).getRight() + 100;
    int stray = 0;
    juce::Point<int> firstStray;
    for (int x = left; x < right; ++x)
    {
        bool inNote = false;
        for (const auto& n : notes)
        {
            const auto box = bench.noteBox (n.id);
            inNote = inNote || (x >= (int) std::floor (box.getX()) && x <= (int) std::ceil (box.getRight()));
        }
        if (inNote)
            continue;
        for (int y = top; y <= bottom; ++y)
            if (image.getPixelAt (x, y).getAlpha() != 0 && stray++ == 0)
                firstStray = { x, y };
    }
    EXPECT_EQ (stray, 0) << "the first at " << firstStray.toString();
}

TEST (NarrowBentNotes, EveryNoteOfACrowdOfNarrowBentNotesShowsOnItsKeys)
{
    RollPaintBench bench (1200, 700);
    bench.hideBackdrop();
    // A take's notes: a dozen points with handles each, one an eighth of a beat after another.
    model::NoteSequence::NoteList crowd;
    for (int i = 0; i < 6000; ++i)
    {
        model::NoteData n;
        n.noteNumber = 60 + i % 17;
        n.startBeat = 2.0 + i * 0.125;
        n.lengthBeats = 0.5;
        for (int k = 0; k < 12; ++k)
            n.pitchPoints.push_back ({ k / 11.0, std::sin (i * 0.3 + k) * 1.5, -0.02, 0.0, 0.02, 0.0, false, false });
        crowd.push_back (n);
    }
    bench.sequence.setNotesWithNewIds (crowd);
    bench.render(); // the timeline takes the notes' length
    // Half a pixel a beat: every note is a fraction of a pixel wide.
    bench.zoomToPixelsPerBeat (0.5f);
    bench.scrollTo (0.0, 82.0);
    const auto image = bench.render();
    glimmerkey::test::writeReviewPicture (image, "narrow-bent-notes-take.png");

    const auto view = bench.geometry();
    ASSERT_LT (view.pixelsPerBeat() * 0.5f, 1.0f);
    const float rowH = view.rowHeight();
    int missing = 0;
    double firstMissing = -1.0;
    for (const auto& n : bench.sequence.copyNotes())
    {
        const int x = (int) std::floor (view.beatToX (n.startBeat + n.lengthBeats * 0.5));
        const int y = (int) (view.pitchToY (n.noteNumber + n.pitchAt (n.startBeat + n.lengthBeats * 0.5)) + rowH * 0.5f);
        if (image.getPixelAt (x, y).getAlpha() == 0 && missing++ == 0)
            firstMissing = n.startBeat;
    }
    EXPECT_EQ (missing, 0) << "the first starts at beat " << firstMissing;
}
