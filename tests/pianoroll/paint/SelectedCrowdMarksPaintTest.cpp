// A crowded view of long bent notes that are all selected, one point of each with them (a click on
// a point after Ctrl+A, then a drag that stretched the lot): the point marks and the bezier handles
// of tens of thousands of notes lie on one another over the whole view. A frame draws the few that
// show on each place of a mark's (or a handle's diamond's) size, so what it draws does not grow
// with the notes; a view that is not crowded draws every mark and handle as it always has.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/NotesPass.h"
#include "pianoroll/support/CountedNotesPass.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/ForwardingRenderer.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;

/** `count` bent notes of a dozen points with handles (as a take leaves them), `length` beats each,
    their starts spread evenly over `spread` beats on the `keys` keys from 60 up, each bent its
    own way and detuned by its own few cents; every note selected and its point 5 with it. */
void addSelectedBentNotes (RollPaintBench& bench, int count, double length, double spread, int keys)
{
    const model::NoteSequence::BatchScope batch (bench.sequence);
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.noteNumber = 60 + i % keys;
        // Sung, each a few cents off its key: hundreds of pitches a few cents apart.
        n.microPitch = (double) (i % 97) * 0.0047 - 0.2;
        n.startBeat = spread * i / count;
        n.lengthBeats = length;
        for (int k = 0; k < 12; ++k)
        {
            auto p = RollPaintBench::pitchPoint (k / 11.0, std::sin (i * 0.3 + k) * 1.5);
            p.handleInX = -0.02;
            p.handleOutX = 0.02;
            n.pitchPoints.push_back (p);
        }
        const int id = bench.addNote (n);
        bench.state.selection.notes.insert (id);
        bench.state.selection.points.insert (id, 5);
        if (i == 0)
            bench.state.selection.primaryId = id;
    }
}

glimmerkey::test::CountedNotesPass crowdOf (int notes)
{
    RollPaintBench bench (400, 300);
    bench.hideBackdrop();
    bench.zoomToPixelsPerBeat (2.0f);
    bench.scrollTo (0.0, 66.0);
    addSelectedBentNotes (bench, notes, 80.0, 60.0, 3);
    const auto grid = bench.layout().grid;
    EXPECT_GT ((float) notes, grid.getWidth()) << "the view must hold more notes than it has pixel columns";
    return glimmerkey::test::countNotesPassDraws (bench);
}
} // namespace

TEST (SelectedCrowdMarksPaint, MarksAndHandlesOfACrowdDoNotGrowWithItsNotes)
{
    // Twice the notes over the same view: on each place the crowd already held more marks and
    // handles than show there.
    const auto some = crowdOf (800);
    const auto twice = crowdOf (1600);
    glimmerkey::test::writeReviewPicture (twice.image, "selected-crowd-marks.png");
    ASSERT_GT (some.images, 0) << "no point mark was drawn";
    ASSERT_GT (some.paths, 0) << "no handle or body was drawn";
    // Drawn one for each note, they grew by four fifths (and the handles by as much).
    EXPECT_LT (twice.images, some.images * 4 / 3) << "the marks grew with the notes: " << some.images << " -> " << twice.images;
    EXPECT_LT (twice.paths, some.paths * 4 / 3) << "the handles grew with the notes: " << some.paths << " -> " << twice.paths;
}

namespace
{
/** The software renderer counting the small pictures it draws: a point mark's sprites (a note's
    body picture is as wide as the note). */
struct SpriteCounter : glimmerkey::test::ForwardingRenderer
{
    using ForwardingRenderer::ForwardingRenderer;
    void drawImage (const juce::Image& picture, const juce::AffineTransform& t) override
    {
        if (picture.getWidth() <= 32 && picture.getHeight() <= 32)
            ++sprites;
        ForwardingRenderer::drawImage (picture, t);
    }
    int sprites = 0;
};

/** A view that is not crowded (400 x 300, 40 px a beat) holding one selected note of `points`
    pitch points from beat 1 to 3, every point selected, bent a semitone up and down three times
    over the note; the notes pass painted with the note's marks drawn from their sprites (no
    picture of them kept yet), counting what it drew. */
struct SelectedPointsOfOneNote
{
    explicit SelectedPointsOfOneNote (int points)
    {
        bench.hideBackdrop();
        bench.zoomToPixelsPerBeat (40.0f);
        bench.scrollTo (0.0, 66.0);
        model::NoteData n;
        n.noteNumber = 62;
        n.startBeat = 1.0;
        n.lengthBeats = 2.0;
        for (int k = 0; k < points; ++k)
        {
            const double t = points == 1 ? 0.5 : k / (points - 1.0);
            n.pitchPoints.push_back (RollPaintBench::pitchPoint (t, std::sin (t * 6.0 * juce::MathConstants<double>::pi)));
        }
        id = bench.addNote (n);
        bench.state.selection.notes.insert (id);
        for (int k = 0; k < points; ++k)
            bench.state.selection.points.insert (id, k);
        bench.render();
        bench.memory.markPictures.clear();
        SpriteCounter renderer (image);
        {
            juce::Graphics g (renderer);
            const auto context = bench.context (g);
            glimmerkey::pianoroll::drawNotes (context, bench.memory);
        }
        marks = renderer.sprites;
    }

    /** Where the note's curve lies at note time t. */
    juce::Point<int> curveAt (double t)
    {
        const auto geometry = bench.geometry();
        const auto* note = bench.note (id);
        const double base = note->effectivePitch();
        return { (int) std::round (geometry.beatToX (note->startBeat + t * note->lengthBeats)),
                 (int) std::round (geometry.pitchToY (base) + geometry.rowHeight() * 0.5f
                                   + geometry.semitonesToPixelsAt (base, note->pitchAtNormalized (t))) };
    }

    RollPaintBench bench { 400, 300 };
    juce::Image image { juce::Image::ARGB, 400, 300, true, juce::SoftwareImageType() };
    int id = -1, marks = 0;
};
} // namespace

TEST (SelectedCrowdMarksPaint, ARecordedBendsSelectedPointsShowOneOnEachPlaceAndPointsApartShowEach)
{
    const SelectedPointsOfOneNote one (1);
    ASSERT_GT (one.marks, 0) << "a selected point drew no mark";
    // Points a note's eighth apart show every one of their marks.
    const SelectedPointsOfOneNote apart (9);
    glimmerkey::test::writeReviewPicture (apart.image, "selected-points-apart.png");
    EXPECT_EQ (apart.marks, 9 * one.marks);
    // A recorded bend's 3,000 selected points lie a few hundredths of a pixel apart: each drew
    // its marks over the ones before it, a hundred deep on each pixel of the ribbon.
    SelectedPointsOfOneNote dense (3000);
    glimmerkey::test::writeReviewPicture (dense.image, "selected-recorded-bend.png");
    EXPECT_LT (dense.marks, 300 * one.marks) << "every selected point drew its marks";
    // The ribbon still shows amber all along the curve.
    for (const double t : { 0.02, 0.25, 0.5, 0.75, 0.98 })
    {
        const auto at = dense.curveAt (t);
        const auto colour = RollPaintBench::pixel (dense.image, at);
        EXPECT_GT (colour.getAlpha(), 200) << "no mark at t = " << t << " " << at.toString();
        EXPECT_GT (colour.getRed(), colour.getBlue() + 60) << "not amber at t = " << t << " " << colour.toDisplayString (true);
    }
}
