// A crowded view over a pile of notes on one row (a move that ran past the sketch's start holds
// thousands of them at beat 0, each running to its own end): the notes pass draws the top few at
// every column and leaves out the notes wholly under them, so its work does not grow with the pile;
// notes that only share a row or a start, or that run past the top ones, are drawn whole, and so is
// every note of a view that is not crowded, unless its rows lie deeper than a pile's top notes.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/BuriedNotes.h"
#include "pianoroll/paint/NotesPass.h"
#include "pianoroll/support/RollPaintBench.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/support/FillWatcher.h"
#include "support/ForwardingRenderer.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;
using glimmerkey::pianoroll::BuriedNotes;

/** The software renderer, counting what it is asked to draw: glyphs (the notes' labels) and
    every other fill, stroke or picture. */
class CountingRenderer : public glimmerkey::test::ForwardingRenderer
{
public:
    using ForwardingRenderer::ForwardingRenderer;

    int glyphs = 0, shapes = 0;

    void fillRect (const juce::Rectangle<int>& r, bool replace) override
    {
        ++shapes;
        ForwardingRenderer::fillRect (r, replace);
    }
    void fillRect (const juce::Rectangle<float>& r) override
    {
        ++shapes;
        ForwardingRenderer::fillRect (r);
    }
    void fillRectList (const juce::RectangleList<float>& list) override
    {
        ++shapes;
        ForwardingRenderer::fillRectList (list);
    }
    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        ++shapes;
        ForwardingRenderer::fillPath (path, t);
    }
    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override
    {
        ++shapes;
        ForwardingRenderer::drawImage (image, t);
    }
    void drawLine (const juce::Line<float>& line) override
    {
        ++shapes;
        ForwardingRenderer::drawLine (line);
    }
    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        ++glyphs;
        ForwardingRenderer::drawGlyph (glyph, t);
    }
};

struct PassCount
{
    int glyphs = 0, shapes = 0;
    juce::Image image;
};

/** The notes pass alone over the bench's frame, counted (`beforeCounting` runs between the
    frame that lays the roll out and the counted pass). */
PassCount countNotesPass (RollPaintBench& bench, const std::function<void()>& beforeCounting = {})
{
    bench.render(); // syncs the notes and lays the roll out
    if (beforeCounting)
        beforeCounting();
    PassCount count;
    count.image = juce::Image (juce::Image::ARGB, bench.geometry().width(), bench.geometry().height(), true,
                               juce::SoftwareImageType());
    CountingRenderer renderer (count.image);
    {
        juce::Graphics g (renderer);
        const auto context = bench.context (g);
        glimmerkey::pianoroll::drawNotes (context, bench.memory);
    }
    count.glyphs = renderer.glyphs;
    count.shapes = renderer.shapes;
    return count;
}

/** A view of 40 pixels a beat with the rows from 72 down; `crowd` plain notes, each a sliver, on
    a row far below the view make it crowded (more notes in view than pixel columns) or not. */
void frameWithCrowd (RollPaintBench& bench, int crowd)
{
    bench.hideBackdrop();
    bench.zoomToPixelsPerBeat (40.0f);
    bench.scrollTo (0.0, 72.0);
    // One publish for the lot: a publish per note rebuilt the list thousands of times.
    model::NoteSequence::BatchScope batch (bench.sequence);
    for (int i = 0; i < crowd; ++i)
        bench.addNote (44, 0.5 + i * (24.0 / juce::jmax (1, crowd)), 0.004);
}

/** `count` copies of a note: four beats from beat 2 on row 64, flat or with a bent
    curve of a dozen points (each copy bent its own way); `selectedFrom` and on are selected. */
std::vector<int> addPile (RollPaintBench& bench, int count, bool bent, int selectedFrom = 1 << 30)
{
    std::vector<int> ids;
    model::NoteSequence::BatchScope batch (bench.sequence);
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.noteNumber = 64;
        n.startBeat = 2.0;
        n.lengthBeats = 4.0;
        if (bent)
        {
            n.pitchPoints.push_back (RollPaintBench::pitchPoint (0.0, 0.0));
            for (int k = 1; k < 12; ++k)
                n.pitchPoints.push_back (RollPaintBench::pitchPoint (k / 11.0, std::sin (i * 0.3 + k) * 1.5));
        }
        ids.push_back (bench.addNote (n));
        if (i >= selectedFrom)
            bench.state.selection.notes.insert (ids.back());
    }
    return ids;
}

/** `count` copies of one note (four beats from beat 2 on row 64, flat or bent by a dozen
    points), as a duplicate dropped where it was taken leaves them; `selectedFrom` and on are
    selected, the first of those the primary note. */
void addCopies (RollPaintBench& bench, int count, bool bent, int selectedFrom = 1 << 30)
{
    model::NoteData n;
    n.noteNumber = 64;
    n.startBeat = 2.0;
    n.lengthBeats = 4.0;
    if (bent)
        for (int k = 0; k < 12; ++k)
            n.pitchPoints.push_back (RollPaintBench::pitchPoint (k / 11.0, std::sin (k) * 1.5));
    model::NoteSequence::BatchScope batch (bench.sequence);
    for (int i = 0; i < count; ++i)
    {
        const int id = bench.addNote (n);
        if (i < selectedFrom)
            continue;
        bench.state.selection.notes.insert (id);
        if (i == selectedFrom)
            bench.state.selection.primaryId = id;
    }
}

/** The paths the notes pass fills in one colour over the bench's frame. */
std::size_t fillsOfColour (RollPaintBench& bench, juce::Colour colour)
{
    bench.render(); // syncs the notes and lays the roll out
    juce::Image image (juce::Image::ARGB, bench.geometry().width(), bench.geometry().height(), true, juce::SoftwareImageType());
    glimmerkey::test::FillWatcher watcher (image, colour);
    {
        juce::Graphics g (watcher);
        const auto context = bench.context (g);
        glimmerkey::pianoroll::drawNotes (context, bench.memory);
    }
    return watcher.fills.size();
}

/** `count` selected copies of one bent note on row 64 from beat 2, each a hair longer than the
    one before (a move held them at one start, each running to its own end): a staircase whose
    ends lie within a pixel or two of each other. */
void addStaircase (RollPaintBench& bench, int count)
{
    model::NoteSequence::BatchScope batch (bench.sequence);
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.noteNumber = 64;
        n.startBeat = 2.0;
        n.lengthBeats = 4.0 + 0.002 * i;
        n.pitchPoints.push_back (RollPaintBench::pitchPoint (0.0, 0.0));
        n.pitchPoints.push_back (RollPaintBench::pitchPoint (0.5, 0.6));
        n.pitchPoints.push_back (RollPaintBench::pitchPoint (1.0, 0.0));
        const int id = bench.addNote (n);
        bench.state.selection.notes.insert (id);
        if (i == 0)
            bench.state.selection.primaryId = id;
    }
}

/** `count` selected bent notes of a dozen points on row 64 from beat 2, each a hair longer than
    the one before and its curve bent a little further (a duplicate dragged over its notes, or a
    staircase held at one start): a pile of notes that differ, no two alike, their ends and points
    within a pixel or two of each other. */
void addDifferingPile (RollPaintBench& bench, int count)
{
    model::NoteSequence::BatchScope batch (bench.sequence);
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.noteNumber = 64;
        n.startBeat = 2.0;
        n.lengthBeats = 4.0 + 0.0005 * i;
        for (int k = 0; k < 12; ++k)
            n.pitchPoints.push_back (RollPaintBench::pitchPoint (k / 11.0, std::sin (k) * 1.5 + 0.0002 * i * std::sin (k + i)));
        const int id = bench.addNote (n);
        bench.state.selection.notes.insert (id);
        if (i == 0)
            bench.state.selection.primaryId = id;
    }
}
} // namespace

TEST (PiledNotesPaint, APileOfNotesThatDifferDrawsAFewMarksOnAPlaceHoweverDeepItIs)
{
    const auto hatch = glimmerkey::pianoroll::at (juce::Colours::black, 0.42f);
    struct Case
    {
        const char* name;
        int crowd;
    };
    const Case cases[] = {
        { "a view that is not crowded", 100 },
        { "a crowded view (the bodies too)", 2400 },
    };
    // As many as are drawn on one place, and a hundred times as many.
    constexpr int shallow = BuriedNotes::keptOnTop, deep = 100 * BuriedNotes::keptOnTop;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        struct Counted
        {
            int shapes = 0, withoutPoints = 0;
            std::size_t hatchLines = 0;
        };
        const auto count = [&] (int depth) {
            RollPaintBench bench (1200, 700);
            frameWithCrowd (bench, c.crowd);
            addDifferingPile (bench, depth);
            Counted counted;
            counted.hatchLines = fillsOfColour (bench, hatch);
            // Each mark drawn on its own, not a note's marks from one kept picture.
            const auto forgetMarkPictures = [&] { bench.memory.markPictures.clear(); };
            counted.shapes = countNotesPass (bench, forgetMarkPictures).shapes;
            bench.state.curveEdit.pitchPointsHidden = true;
            counted.withoutPoints = countNotesPass (bench, forgetMarkPictures).shapes;
            if (depth == deep)
            {
                bench.state.curveEdit.pitchPointsHidden = false;
                glimmerkey::test::writeReviewPicture (bench.render(), juce::String ("differing-pile-") + (c.crowd > 1000 ? "crowded" : "plain") + ".png");
            }
            return counted;
        };
        const auto few = count (shallow), many = count (deep);
        ASSERT_GT (few.hatchLines, (std::size_t) 20) << "four beats at 40 px a beat, a line every 5 px";
        ASSERT_GT (few.shapes - few.withoutPoints, shallow * 4) << "every note shows the marks of its points";
        // A hundred times the notes: the point marks and the hatch stay those of a few on each
        // place. The ends spread over 8 px at this zoom (two or three columns more) and the last
        // points with them, over the 2 px squares of the marks (up to ten for one point).
        EXPECT_LE (many.shapes - many.withoutPoints, 10 * (few.shapes - few.withoutPoints));
        EXPECT_LE (many.hatchLines, 5 * few.hatchLines);
        if (c.crowd > 1000)
            EXPECT_LE (many.withoutPoints, 5 * few.withoutPoints);
    }
}

TEST (PiledNotesPaint, ThePassOverAPileInACrowdedViewCostsWhatItsTopNotesCost)
{
    struct Case
    {
        const char* name;
        bool bent;
        bool selectedOnTop;
    };
    const Case cases[] = {
        { "flat notes (labels)", false, false },
        { "bent notes (curves, markers)", true, false },
        { "bent notes, the upper half selected (handles)", true, true },
    };
    constexpr int crowd = 2400, pile = 400;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RollPaintBench top (1200, 700);
        frameWithCrowd (top, crowd);
        addPile (top, BuriedNotes::keptOnTop, c.bent, c.selectedOnTop ? 0 : 1 << 30);
        const auto few = countNotesPass (top);

        RollPaintBench piled (1200, 700);
        frameWithCrowd (piled, crowd);
        addPile (piled, pile, c.bent, c.selectedOnTop ? pile / 2 : 1 << 30);
        const auto many = countNotesPass (piled);
        glimmerkey::test::writeReviewPicture (many.image, juce::String ("piled-notes-") + (c.bent ? "bent" : "flat")
                                                              + (c.selectedOnTop ? "-selected" : "") + ".png");

        // The top notes' labels, bodies and markers only (each copy's curve bends its own way,
        // which may take a shape more or less).
        EXPECT_EQ (many.glyphs, few.glyphs);
        EXPECT_LE (many.shapes, few.shapes + 8);
        if (! c.bent)
            EXPECT_GT (few.glyphs, 0) << "the top notes are wide enough for their labels";
    }
}

TEST (PiledNotesPaint, CopiesPiledInAViewThatIsNotCrowdedCostWhatTheTopCopiesCost)
{
    struct Case
    {
        const char* name;
        bool bent;
        /** Half of the copies (the upper half) selected, one of them the primary note. */
        bool halfSelected;
    };
    const Case cases[] = {
        { "flat copies (labels)", false, false },
        { "bent copies (curves, shading, markers)", true, false },
        { "bent copies, the upper half selected (end handles)", true, true },
    };
    // A view of a few notes (far from crowded): hundreds of copies on one place, as many
    // duplicates dropped where they were taken leave them.
    constexpr int pile = 400;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The copies drawn: the top ones of the unselected and of the selected, and the primary.
        const int shown = BuriedNotes::keptOnTop;
        RollPaintBench top (1200, 700);
        frameWithCrowd (top, 100);
        if (c.halfSelected)
        {
            addCopies (top, shown, c.bent);
            addCopies (top, shown + 1, c.bent, 0);
        }
        else
            addCopies (top, shown, c.bent);
        const auto few = countNotesPass (top);

        RollPaintBench piled (1200, 700);
        frameWithCrowd (piled, 100);
        addCopies (piled, pile, c.bent, c.halfSelected ? pile / 2 : 1 << 30);
        const auto many = countNotesPass (piled);
        glimmerkey::test::writeReviewPicture (many.image, juce::String ("piled-copies-") + (c.bent ? "bent" : "flat")
                                                              + (c.halfSelected ? "-selected" : "") + ".png");
        EXPECT_EQ (many.glyphs, few.glyphs);
        EXPECT_EQ (many.shapes, few.shapes);
        // The copies under the top ones are not drawn at all: the two frames are the same.
        EXPECT_EQ (RollPaintBench::pixelsOffBy (few.image, many.image, few.image.getBounds(), 0), 0);
    }
}

TEST (PiledNotesPaint, OnlyNotesUnderFourThatCoverThemInACrowdedViewLoseTheirLabels)
{
    struct Case
    {
        const char* name;
        int crowd;
        double startStep, lengthStep;
        /** The last four notes are selected and twice as long as the rest (drawn over them). */
        bool longSelectionOnTop;
        int labelsShown;
    };
    // Twelve flat notes on one row, each wide enough for its label.
    const Case cases[] = {
        { "copies in a view that is not crowded (the top ones show)", 100, 0.0, 0.0, false, BuriedNotes::keptOnTop },
        { "a view that is not crowded, each note a hair longer (no copies)", 100, 0.0, 0.001, false, 12 },
        { "one start, lengths a beat apart (the longer ones show their ends)", 2400, 0.0, 1.0, false, 12 },
        { "one length, starts a beat apart", 2400, 1.0, 0.0, false, 12 },
        { "a pile in a crowded view", 2400, 0.0, 0.0, false, BuriedNotes::keptOnTop },
        { "shorter notes under four longer selected ones", 2400, 0.0, 0.0, true, BuriedNotes::keptOnTop },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RollPaintBench bench (1200, 700);
        frameWithCrowd (bench, c.crowd);
        for (int i = 0; i < 12; ++i)
        {
            const bool onTop = c.longSelectionOnTop && i >= 8;
            model::NoteData n;
            n.noteNumber = 64;
            n.startBeat = 2.0 + c.startStep * i;
            n.lengthBeats = (c.longSelectionOnTop ? (onTop ? 4.0 : 2.0) : 4.0) + c.lengthStep * i;
            const int id = bench.addNote (n);
            if (onTop)
                bench.state.selection.notes.insert (id);
        }
        const auto counted = countNotesPass (bench);

        RollPaintBench one (1200, 700);
        frameWithCrowd (one, c.crowd);
        model::NoteData n;
        n.noteNumber = 64;
        n.startBeat = 2.0;
        n.lengthBeats = 4.0;
        one.addNote (n);
        const auto single = countNotesPass (one);
        ASSERT_GT (single.glyphs, 0);
        EXPECT_EQ (counted.glyphs, c.labelsShown * single.glyphs);
    }
}

TEST (PiledNotesPaint, AStaircaseOfSelectedCopiesShowsOneEndHandleABoxAndMarksOnlyWhatShows)
{
    // The end handles' shadow and the stacked copies' hatch, each drawn in a colour of its own.
    const auto handleShadow = glimmerkey::pianoroll::at (juce::Colours::black, 0.35f * 0.45f);
    const auto hatch = glimmerkey::pianoroll::at (juce::Colours::black, 0.42f);
    struct Case
    {
        const char* name;
        int crowd;
        bool thinned;
    };
    const Case cases[] = {
        { "a view that is not crowded draws every handle", 100, false },
        { "a crowded view", 2400, true },
    };
    constexpr int stairs = 300;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RollPaintBench one (1200, 700);
        frameWithCrowd (one, c.crowd);
        addStaircase (one, 2); // the shorter is the stacked copy of the longer
        const auto handlesOfTwo = fillsOfColour (one, handleShadow);
        const auto hatchOfOne = fillsOfColour (one, hatch);
        ASSERT_EQ (handlesOfTwo, 2u);
        ASSERT_GT (hatchOfOne, 20u) << "four beats at 40 px a beat, a line every 5 px";

        RollPaintBench many (1200, 700);
        frameWithCrowd (many, c.crowd);
        addStaircase (many, stairs);
        const auto handles = fillsOfColour (many, handleShadow);
        const auto hatchLines = fillsOfColour (many, hatch);
        glimmerkey::test::writeReviewPicture (many.render(), juce::String ("staircase-of-copies-") + (c.thinned ? "crowded" : "plain") + ".png");
        // The hatch of a copy whose columns already hold the hatches of a few copies is left out,
        // crowded or not: a few copies are hatched for each of the columns the ends reach (they
        // lie within 24 px, six columns and the one they start in).
        EXPECT_LE (hatchLines, hatchOfOne * BuriedNotes::keptOnTop * 8);
        if (! c.thinned)
        {
            EXPECT_EQ (handles, (std::size_t) stairs);
            continue;
        }
        // The ends lie within 24 px (two boxes of a handle's size, three where they straddle
        // one more).
        EXPECT_LE (handles, 4u);
    }
}

TEST (PiledNotesPaint, CopiesOfALongStaircaseInACrowdedViewFillPathsOnlyForTheMarksThatShowMoreThanASliver)
{
    // A crowded view over long bent notes pasted over themselves, each starting a pixel after the
    // one before and drawn over it: every note lies on a partner of its pitch, and each shows only
    // its first few pixels from under the ones after it, while its end reaches columns no note
    // before it did. The copies' hatch lines and the kept notes' outlines are the only paths
    // filled in these colours.
    const auto hatchLine = glimmerkey::pianoroll::at (juce::Colours::black, 0.42f);
    const auto outline = glimmerkey::pianoroll::at (juce::Colours::black, 0.7f);
    struct Case
    {
        const char* name;
        int stairs;
    };
    const Case cases[] = { { "a short staircase", 40 }, { "ten times as long", 400 } };
    std::size_t paths[2] = {};
    for (std::size_t k = 0; k < std::size (cases); ++k)
    {
        SCOPED_TRACE (cases[k].name);
        RollPaintBench bench (1200, 700);
        frameWithCrowd (bench, 2400);
        {
            model::NoteSequence::BatchScope batch (bench.sequence);
            for (int i = 0; i < cases[k].stairs; ++i)
            {
                model::NoteData n;
                n.noteNumber = 64;
                n.startBeat = 2.0 + 0.025 * i; // a pixel apart at 40 px a beat
                n.lengthBeats = 8.0;
                n.pitchPoints.push_back (RollPaintBench::pitchPoint (0.0, 0.0));
                n.pitchPoints.push_back (RollPaintBench::pitchPoint (0.5, 0.6));
                n.pitchPoints.push_back (RollPaintBench::pitchPoint (1.0, 0.0));
                bench.addNote (n);
                bench.addNote (n);
            }
        }
        const auto hatchPaths = fillsOfColour (bench, hatchLine);
        const auto outlinePaths = fillsOfColour (bench, outline);
        ASSERT_GT (hatchPaths, 0u) << "the copies on top, showing their whole tail, keep their hatch";
        ASSERT_GT (outlinePaths, 0u) << "and the kept note its outline";
        paths[k] = hatchPaths + outlinePaths;
        if (k == 1)
            glimmerkey::test::writeReviewPicture (bench.render(), "long-staircase-of-copies-crowded.png");
    }
    // Ten times the stairs: the marks filled as paths are those of the few notes on top, not a
    // few for each copy whose end reaches a new column.
    EXPECT_LE (paths[1], paths[0] + 4 * (std::size_t) BuriedNotes::keptOnTop);
}

TEST (PiledNotesPaint, AKeptCopyShowingPartOfItselfInACrowdedViewStrokesTheOutlineOfThatPartOnly)
{
    // A crowded view over long bent notes pasted over themselves, each pair starting half a beat
    // (20 px) after the one before and drawn over it: each note shows a few dozen columns from
    // under the ones after it, more than a sliver, so it is marked as a whole note is, but only
    // there. Its outline's strokes are filled from the outline of that part (and the few pixels a
    // stroke reaches in from beyond it), not of the whole 320 px curve: a crowd of such notes
    // stroked every curve whole, frames of most of a second.
    const auto outline = glimmerkey::pianoroll::at (juce::Colours::black, 0.7f);
    constexpr float noteWidth = 8.0f * 40.0f;
    RollPaintBench bench (1200, 700);
    frameWithCrowd (bench, 2400);
    {
        model::NoteSequence::BatchScope batch (bench.sequence);
        for (int i = 0; i < 12; ++i)
        {
            model::NoteData n;
            n.noteNumber = 64;
            n.startBeat = 2.0 + 0.5 * i;
            n.lengthBeats = 8.0;
            n.pitchPoints.push_back (RollPaintBench::pitchPoint (0.0, 0.0));
            n.pitchPoints.push_back (RollPaintBench::pitchPoint (0.5, 0.6));
            n.pitchPoints.push_back (RollPaintBench::pitchPoint (1.0, 0.0));
            bench.addNote (n);
            bench.addNote (n);
        }
    }
    bench.render();
    juce::Image image (juce::Image::ARGB, bench.geometry().width(), bench.geometry().height(), true, juce::SoftwareImageType());
    glimmerkey::test::FillWatcher watcher (image, outline);
    {
        juce::Graphics g (watcher);
        const auto context = bench.context (g);
        glimmerkey::pianoroll::drawNotes (context, bench.memory);
    }
    ASSERT_GT (watcher.fills.size(), 4u) << "the kept copies keep their outlines";
    std::size_t wholeOutlines = 0;
    float furthestPastItsClip = 0.0f;
    for (const auto& fill : watcher.fills)
    {
        furthestPastItsClip = juce::jmax (furthestPastItsClip, fill.shape.getWidth() - (float) fill.clip.getWidth());
        wholeOutlines += fill.shape.getWidth() >= noteWidth ? 1 : 0;
    }
    // A part of the outline is stroked in the clip of its columns: what it fills reaches past them
    // by the line's half width, a stroke's reach and a sample at most on either side.
    EXPECT_LE (furthestPastItsClip, 2.0f * 24.0f);
    // The note on top shows its whole length, and only its outline is stroked whole.
    EXPECT_LE (wholeOutlines, 2u);
    glimmerkey::test::writeReviewPicture (bench.render(), "long-staircase-of-copies-parts-crowded.png");
}

TEST (PiledNotesPaint, EachEndHandleIsFilledUnderAClipOfItsOwnSize)
{
    // Every fill builds its edge table over the whole clip: an end handle's six fills under the
    // roll's clip each cost a table as tall as the roll, and a crowd of a whole selection draws
    // thousands of handles (a frame of a zoomed-out sketch of notes stretched long spent a quarter
    // of its time there). Each handle's shadow is filled under a clip cut to the handle.
    const auto handleShadow = glimmerkey::pianoroll::at (juce::Colours::black, 0.35f * 0.45f);
    for (const int crowd : { 100, 2400 })
    {
        SCOPED_TRACE (crowd > 1000 ? "a crowded view" : "a view that is not crowded");
        RollPaintBench bench (1200, 700);
        frameWithCrowd (bench, crowd);
        addStaircase (bench, 40);
        bench.render();
        juce::Image image (juce::Image::ARGB, bench.geometry().width(), bench.geometry().height(), true, juce::SoftwareImageType());
        glimmerkey::test::FillWatcher watcher (image, handleShadow);
        {
            juce::Graphics g (watcher);
            const auto context = bench.context (g);
            glimmerkey::pianoroll::drawNotes (context, bench.memory);
        }
        ASSERT_FALSE (watcher.fills.empty()) << "the selected notes show their end handles";
        int tallest = 0, widest = 0;
        bool shadowsInsideTheirClips = true;
        for (const auto& fill : watcher.fills)
        {
            tallest = juce::jmax (tallest, fill.clip.getHeight());
            widest = juce::jmax (widest, fill.clip.getWidth());
            shadowsInsideTheirClips = shadowsInsideTheirClips && fill.clip.toFloat().contains (fill.shape);
        }
        // A handle is at most 24 px, its shadow and edge a few pixels more.
        EXPECT_LE (tallest, 40);
        EXPECT_LE (widest, 40);
        EXPECT_TRUE (shadowsInsideTheirClips) << "no part of a shadow is cut off";
    }
}

TEST (PiledNotesPaint, WideBentNotesPiledDeepOnTheirRowsInAViewOfFewNotesCostWhatTheTopNotesCost)
{
    // A zoomed-in view of far fewer notes than pixel columns, over long bent notes stacked on a
    // few rows, each bent its own way and running across the whole view (a sketch pasted over
    // itself and stretched): every row lies dozens of bodies deep. Drawn one by one, each body
    // cost its whole width in fills (seconds a frame over a big sketch); a pile four times as deep
    // costs what the top notes of each row cost.
    const auto zoomIn = [] (RollPaintBench& bench) {
        bench.hideBackdrop();
        bench.state.view.zoomY = 8.0f; // tall rows, a dozen or so in view
        bench.zoomToPixelsPerBeat (40.0f);
        bench.scrollTo (2.0, 68.0);
    };
    const auto pileOf = [] (RollPaintBench& bench, int count) {
        model::NoteSequence::BatchScope batch (bench.sequence);
        for (int i = 0; i < count; ++i)
        {
            model::NoteData n;
            n.noteNumber = 64 - i % 3;
            n.startBeat = 1.0 + 0.01 * (i % 64);
            n.lengthBeats = 40.0;
            for (int k = 0; k < 12; ++k)
                n.pitchPoints.push_back (RollPaintBench::pitchPoint (k / 11.0, std::sin (i * 0.7 + k) * 1.5));
            bench.addNote (n);
        }
    };
    RollPaintBench shallow (600, 300), deep (600, 300);
    zoomIn (shallow);
    zoomIn (deep);
    // Deep enough even at the shallower pile: in widths, twice the top notes on every row in view.
    shallow.render(); // lays the zoomed view out
    const int rowsInView = (int) std::ceil (shallow.geometry().visibleRowCount());
    const int pile = 2 * BuriedNotes::keptOnTop * juce::jmax (1, rowsInView);
    pileOf (shallow, pile);
    pileOf (deep, 4 * pile);
    const auto few = countNotesPass (shallow);
    const auto many = countNotesPass (deep);
    ASSERT_LT ((int) deep.memory.inView.size(), (int) deep.layout().grid.getWidth()) << "a view of fewer notes than columns, rows " << rowsInView;
    glimmerkey::test::writeReviewPicture (many.image, "wide-bent-notes-piled-deep.png");
    EXPECT_LE (many.shapes, few.shapes + few.shapes / 2);
}
