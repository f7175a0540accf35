/*
 * Paints the minimap, the docked navigation bar and the floating popup into software images, then
 * checks them by reading pixels, layout boxes and draw counters. Some tests draw only the
 * minimap's notes, into a small image over a span of beats and keys chosen so that pixel positions
 * can be worked out by hand. Others render the whole roll through the bench and read what the
 * paint left in its memory. Notes added to the bench reach the drawing code through a layout or a
 * render, so one of these comes before the synced notes are read. Panel state or a popup box set
 * by hand is followed by a layout invalidation.
 */
#include "model/NoteData.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/paint/Minimap.h"
#include "pianoroll/paint/PlaybackCursor.h"
#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/support/FillWatcher.h"
#include "pianoroll/support/MinimapDrawing.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/ReviewPicture.h"
#include "processor/triggers/TriggerCue.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

namespace
{
void dock (RollPaintBench& bench, bool floating)
{
    // The three pieces of state have to agree: the header is told whether a docked bar takes room,
    // which is the opposite of floating, and the layout is thrown away last, so that the next one
    // is built from the new panel flags and header together.
    bench.state.panels.navBarVisible = true;
    bench.state.panels.navFloating = floating;
    bench.state.header.update (bench.geometry().uiScale(), ! floating);
    bench.surface.invalidateLayout();
}

/** Where the minimap area draws a beat and the middle of a key's row. */
juce::Point<float> onMinimap (juce::Rectangle<float> m, double beat, double end, int key, pianoroll::MinimapKeys keys)
{
    // Both end keys have a row, hence the 1 added. For keys 57 to 63 there are seven rows, and key
    // 60 lies 3.5 rows above the bottom, in the middle of the area.
    const float ry = m.getHeight() / (float) (keys.high - keys.low + 1);
    return { m.getX() + (float) (beat / end) * m.getWidth(), m.getBottom() - ((float) (key - keys.low) + 0.5f) * ry };
}

// The colour is an index for cueColour, not an ARGB value. An ordinary cue is enabled and tied to
// no "any key" flag unless the test asks otherwise.
processor::TriggerCue cue (double beat, int colour, bool anyKey = false, bool enabled = true)
{
    processor::TriggerCue c;
    c.beat = beat;
    c.colorIndex = colour;
    c.anyKey = anyKey;
    c.enabled = enabled;
    return c;
}
} // namespace

TEST (NavigationMinimap, PitchRangeCoversTheNotesWithRoomOrTheVisibleKeys)
{
    RollPaintBench bench;
    bench.scrollTo (0.0, 80.0);
    const auto geo = bench.geometry();
    // Row 0 is key 127, so row r shows key 127 - r. Two keys of room turn the top into 129 - top
    // and the bottom into 125 - bottom, and both are held within 0 to 127.
    const int top = (int) geo.scrollRows(), bottom = (int) (geo.scrollRows() + geo.visibleRowCount());
    EXPECT_EQ (pianoroll::minimapPitchRange (bench.sync.notes(), geo),
               (pianoroll::MinimapKeys { std::max (0, 125 - bottom), std::min (127, 129 - top) }))
        << "an empty sketch: the visible keys and 2 more on each side";

    struct Case
    {
        const char* name;
        std::vector<std::tuple<int, double, bool>> notes; // key, bend at the end, ghosted
        pianoroll::MinimapKeys expected;
    };
    // The expected ranges add three keys of room beyond the outermost pitch, and bends are rounded
    // outwards to whole keys first. For 64 bent up by 2.5 that is 64 + 3 + 3 = 70, and for 60 bent
    // down by 1.5 it is 60 - 2 - 3 = 55. Results stay in 0 to 127, so key 3 gives 0 and key 124
    // gives 127. A sketch with ghosted notes alone gets the full range, unlike an empty one, which
    // gets the visible keys.
    const Case cases[] = {
        { "keys 60 to 64, flat", { { 60, 0.0, false }, { 64, 0.0, false } }, { 57, 67 } },
        { "a bend up 2.5 widens the top by 3", { { 60, 0.0, false }, { 64, 2.5, false } }, { 57, 70 } },
        { "a bend down 1.5 widens the bottom by 2", { { 60, -1.5, false }, { 64, 0.0, false } }, { 55, 67 } },
        { "ghosted notes do not count", { { 60, 0.0, false }, { 64, 0.0, false }, { 100, 0.0, true } }, { 57, 67 } },
        { "only ghosted notes: everything", { { 60, 0.0, true } }, { 0, 127 } },
        { "low notes reach the bottom", { { 3, 0.0, false }, { 10, 0.0, false } }, { 0, 13 } },
        { "high notes reach the top", { { 100, 0.0, false }, { 124, 0.0, false } }, { 97, 127 } },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        RollPaintBench b;
        for (const auto& [key, bend, ghosted] : k.notes)
        {
            model::NoteData n;
            n.noteNumber = key;
            n.startBeat = 1.0;
            n.lengthBeats = 1.0;
            n.ghosted = ghosted;
            // A flat note keeps an empty point list, so the table covers notes without a curve as
            // well as notes whose curve ends away from their key.
            if (bend != 0.0)
                n.pitchPoints = { RollPaintBench::pitchPoint (0.0, 0.0), RollPaintBench::pitchPoint (1.0, bend) };
            b.addNote (n);
        }
        b.layout(); // syncs the notes
        EXPECT_EQ (pianoroll::minimapPitchRange (b.sync.notes(), b.geometry()), k.expected);
    }
}

TEST (NavigationMinimap, ABentNoteOneOrTwoPixelsWideCoversTheKeysItsCurveSpansAndNoOthers)
{
    RollPaintBench bench;
    model::NoteData bent;
    bent.noteNumber = 60;
    bent.startBeat = 32.0;
    bent.lengthBeats = 0.25;
    bent.hasCustomColours = true;
    // Red against the green accent passed below: the red channel then shows both that the note was
    // drawn and that it took its own colour.
    bent.colourA = 0xffff0000;
    // Up five keys half way, then down three below its own key at its end.
    bent.pitchPoints = { RollPaintBench::pitchPoint (0.0, 0.0), RollPaintBench::pitchPoint (0.5, 5.0),
                         RollPaintBench::pitchPoint (1.0, -3.0) };
    bench.addNote (bent);
    bench.layout();

    // 400 px for 64 beats: the note is a pixel and a half wide, at x 200.
    juce::Image image (juce::Image::ARGB, 400, 100, true, juce::SoftwareImageType());
    // Keys 50 to 89 make 40 rows of 2.5 px, and 64 beats over 400 px make 6.25 px a beat. The note
    // starts at 32 * 6.25 = 200 and is 0.25 * 6.25 = 1.56 px wide, so column 200 is covered across
    // its whole width.
    const pianoroll::MinimapSpan span { { 0.0f, 0.0f, 400.0f, 100.0f }, 0.0, 64.0, 50, 89 };
    {
        juce::Graphics g (image);
        test::drawMinimapNotes (g, bench.sync.notes(), span, juce::Colour (0xff00ff00));
    }
    const float ry = 100.0f / 40.0f;
    // Gives the pixel row at the middle of a key's row. Key 65 is 15.5 rows up, at 100 - 38.75 =
    // 61.25, so row 61; key 57 is 7.5 rows up, at 81.25, so row 81. The curve has to fill the
    // stretch between them.
    const auto rowY = [ry] (double key) { return (int) std::lround (100.0f - (float) (key - 50 + 0.5) * ry); };
    struct Case
    {
        const char* name;
        double key;
        bool covered;
    };
    // The uncovered samples are two and a half keys beyond the curve's ends, 67.5 over 65 and 54.5
    // under 57, so the thickness of the line and its smoothing do not reach them.
    const Case cases[] = {
        { "its own key", 60, true },  { "the top of the curve", 65, true }, { "the bottom of the curve", 57, true },
        { "two keys above it", 67.5, false }, { "two keys below it", 54.5, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto pixel = image.getPixelAt (200, rowY (c.key));
        if (c.covered)
            EXPECT_GT (pixel.getRed(), 120) << pixel.toDisplayString (true);
        else
            EXPECT_EQ (pixel.getAlpha(), 0) << pixel.toDisplayString (true);
    }
}

TEST (NavigationMinimap, NotesBarsAndCurvesLandWhereTheSpanPutsThem)
{
    RollPaintBench bench;
    // At 6.25 px a beat this note runs from x 50 to x 75, which is why the checks below read
    // column 70 inside it and column 40 before it.
    const int flat = bench.addNote (60, 8.0, 4.0);
    juce::ignoreUnused (flat);
    model::NoteData bent;
    bent.noteNumber = 70;
    bent.startBeat = 32.0;
    bent.lengthBeats = 16.0;
    bent.hasCustomColours = true;
    bent.colourA = 0xffff0000;
    // 40 points: a flat run at +4 then back, read as straight segments.
    for (int i = 0; i < 40; ++i)
        bent.pitchPoints.push_back (RollPaintBench::pitchPoint (i / 39.0, i > 0 && i < 39 ? 4.0 : 0.0));
    bench.addNote (bent);
    bench.layout();

    juce::Image image (juce::Image::ARGB, 400, 100, true, juce::SoftwareImageType());
    const pianoroll::MinimapSpan span { { 0.0f, 0.0f, 400.0f, 100.0f }, 0.0, 64.0, 50, 89 };
    {
        juce::Graphics g (image);
        test::drawMinimapNotes (g, bench.sync.notes(), span, juce::Colour (0xff00ff00));
    }
    const float ry = 100.0f / 40.0f;
    // The flat note: a bar 0.7 rows high at its key's row, in the accent.
    const auto bar = image.getPixelAt (70, (int) (100.0f - 11.0f * ry + 0.5f));
    // The top of key 60's row is 11 rows up, at 100 - 27.5 = 72.5, and the bar is 0.7 * 2.5 = 1.75
    // px high, down to 74.25. Pixel row 73 is therefore covered in full and shows the accent at
    // its strongest.
    EXPECT_GT (bar.getGreen(), 200) << bar.toDisplayString (true);
    EXPECT_EQ (image.getPixelAt (40, (int) (100.0f - 11.0f * ry + 0.5f)).getAlpha(), 0) << "before the note";
    // The bent note in its own colour, 4 keys up in its middle and on its key at the start.
    const auto middle = image.getPixelAt (250, (int) std::lround (100.0f - (20.0f + 4.0f + 0.5f) * ry));
    // Beats 32 to 48 are columns 200 to 300, so column 250 is half way along the note. There the
    // curve is on key 74, near row 39, while the note's own key 70 is near row 49 and has to stay
    // clear.
    EXPECT_GT (middle.getRed(), 150) << middle.toDisplayString (true);
    EXPECT_EQ (image.getPixelAt (250, (int) std::lround (100.0f - (20.0f + 0.5f) * ry)).getAlpha(), 0)
        << "the middle is not on the note's own key";

    // Spans that show nothing draw nothing.
    juce::Image empty (juce::Image::ARGB, 50, 50, true, juce::SoftwareImageType());
    {
        juce::Graphics g (empty);
        // A span of 0.005 beats would give a scale of 10,000 px a beat. The next call has its top
        // key below its bottom one, which makes 58 - 60 + 1 = -1 rows. Both have to be turned away
        // before anything is scaled by them.
        test::drawMinimapNotes (g, bench.sync.notes(), { { 0, 0, 50, 50 }, 4.0, 4.005, 0, 127 }, juce::Colours::white);
        test::drawMinimapNotes (g, bench.sync.notes(), { { 0, 0, 50, 50 }, 0.0, 64.0, 60, 58 }, juce::Colours::white);
    }
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ (empty.getPixelAt (x, y).getAlpha(), 0);
}

namespace
{
/** The minimap's notes drawn with the graphics' own shapes, a fill or a stroke per note: how the
    bar looked before it drew into its pixels itself (curves under 32 points only). */
void drawMinimapNotesAsShapes (juce::Graphics& g, const pianoroll::RollNotes& notes, const pianoroll::MinimapSpan& span,
                               juce::Colour accent)
{
    const auto& r = span.area;
    const double sx = r.getWidth() / (span.b1 - span.b0);
    const float ry = r.getHeight() / (float) (span.k1 - span.k0 + 1);
    const juce::Graphics::ScopedSaveState saved (g);
    // Notes may begin before the span or end after it. The clip cuts them at the area's edges, and
    // the saved state puts the caller's clip back on return.
    g.reduceClipRegion (r.toNearestInt());
    for (const auto& n : notes)
    {
        if (n.ghosted)
            continue;
        // A note is at least a pixel wide, or the short ones would fade out: 0.05 beats at 6.25 px
        // a beat is only 0.31 px.
        const float w = (float) std::max (1.0, n.lengthBeats * sx);
        const float x = (float) ((n.startBeat - span.b0) * sx) + r.getX();
        // withAlpha replaces the alpha of the colour, so notes in their own colour are drawn at
        // 191 and notes in the accent at 166, whatever alpha the stored colour had. The comparison
        // test's limit for a solid pixel, 160, lies under both and has to stay there.
        g.setColour (n.hasCustomColours ? juce::Colour (n.colourA).withAlpha ((juce::uint8) 0xBF)
                                        : accent.withAlpha ((juce::uint8) 0xA6));
        if (n.pitchPoints.empty())
        {
            g.fillRect (x, r.getBottom() - (float) (n.noteNumber - span.k0 + 1) * ry, w, std::max (1.0f, ry * 0.7f));
            continue;
        }
        // The curve is cut into one piece for about every three pixels of width, and never fewer
        // than four. A note 75 px wide gets 25 pieces; one 12 px wide would get 4 by the division
        // and gets 4 by the lower limit too.
        const int third = (int) (w / 3.0f);
        const int c = third >= 5 ? std::max (4, third) : 4;
        const float thickness = std::max (1.0f, ry * 0.5f);
        // The 0.5 puts the line on the middle of the key's row. The bend is added in keys before
        // scaling, so a curve between two keys lands between their rows.
        const auto yAt = [&] (double u) {
            return r.getBottom() - (float) ((n.noteNumber + model::evaluatePitchCurve (n.pitchPoints, u) - span.k0 + 0.5) * ry);
        };
        if (w < 2.0f)
        {
            // Under two pixels of width the curve has no visible shape, so the note becomes a box
            // from its highest to its lowest sample. The count is 4 here, which means samples at
            // 0, 0.25, 0.5, 0.75 and 1; a peak between those would be missed.
            float top = yAt (0.0), bottom = top;
            for (int j = 1; j <= c; ++j)
            {
                top = std::min (top, yAt ((double) j / c));
                bottom = std::max (bottom, yAt ((double) j / c));
            }
            // Half the thickness is added above and below the sampled range, as a stroke along the
            // curve would do. A curve that stays level still gets a box one thickness high.
            g.fillRect (x, top - thickness * 0.5f, w, std::max (thickness, bottom - top + thickness));
            continue;
        }
        juce::Path line;
        line.startNewSubPath (x, yAt (0.0));
        for (int j = 1; j <= c; ++j)
            line.lineTo (x + (float) j / (float) c * w, yAt ((double) j / c));
        g.strokePath (line, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

/** A few notes of every kind the minimap draws: flat bars, bends under two pixels and wider ones,
    steep ones, in the accent and in their own colour, one ghosted, two cut by the span's ends. */
void addMinimapEdgeCases (RollPaintBench& bench)
{
    // A colour of 0 stands for "use the accent", and an empty list of points makes a flat note, so
    // one helper builds every kind in the list below.
    const auto bent = [] (int key, double start, double length, std::initializer_list<std::pair<double, double>> points,
                          juce::uint32 colour = 0, bool ghosted = false) {
        model::NoteData n;
        n.noteNumber = key;
        n.startBeat = start;
        n.lengthBeats = length;
        n.ghosted = ghosted;
        n.hasCustomColours = colour != 0;
        n.colourA = colour;
        for (const auto& [time, pitch] : points)
            n.pitchPoints.push_back (RollPaintBench::pitchPoint (time, pitch));
        return n;
    };
    bench.addNote (bent (60, 2.0, 6.0, {}));
    bench.addNote (bent (72, 9.3, 0.7, {}, 0xff3366ff));
    // Over the test's span of 64 beats in 400 px, this note is 1.25 px wide and the next 1.56 px.
    // Both take the box drawn for notes under two pixels, one in the accent and one in its own
    // colour.
    bench.addNote (bent (64, 12.0, 0.2, { { 0.0, 0.0 }, { 0.5, 3.0 }, { 1.0, -2.0 } }));
    bench.addNote (bent (55, 14.1, 0.25, { { 0.0, -1.0 }, { 1.0, 1.0 } }, 0xffff8800));
    bench.addNote (bent (62, 16.0, 12.0, { { 0.0, 0.0 }, { 0.3, 4.0 }, { 0.6, -5.0 }, { 1.0, 0.0 } }));
    // The curve falls 24 keys, from +12 to -12, in a tenth of 8 beats, about 5 px. It tests steep
    // lines, and keys 58 to 82 still fit the span of 48 to 89.
    bench.addNote (bent (70, 30.0, 8.0, { { 0.0, 0.0 }, { 0.1, 12.0 }, { 0.2, -12.0 }, { 1.0, 0.0 } }, 0xffff0000));
    // A ghosted note is skipped by the shapes version, so if the minimap drew it, its pixels would
    // count as extra.
    bench.addNote (bent (58, 40.0, 4.0, { { 0.0, 0.0 }, { 1.0, 7.0 } }, 0, true));
    // Runs from beat -3 to beat 2 and so is cut by the left end of the span. The note at beat 60
    // lasts until 69 and is cut by the right end at 64.
    bench.addNote (bent (66, -3.0, 5.0, { { 0.0, 1.0 }, { 1.0, -1.0 } }));
    bench.addNote (bent (68, 60.0, 9.0, { { 0.0, 0.0 }, { 0.5, 2.0 }, { 1.0, 0.0 } }, 0xff00ccff));
    bench.layout();
}

/** A take of `count` bent notes crowding a whole-sketch minimap, each under a pixel wide. */
void addCrowdedTake (RollPaintBench& bench, int count)
{
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.noteNumber = 50 + i % 36;
        n.startBeat = i * 0.03;
        // Every fortieth note lasts 6 beats, 37.5 px in the test's span, so wide curves are mixed
        // in with the short ones. Notes start 0.03 beats apart, which puts more than five starts
        // in each pixel column, and many translucent notes overlap.
        n.lengthBeats = i % 40 == 0 ? 6.0 : 0.05;
        // Twelve points keep these curves under the 32 up to which the shapes version is a fair
        // comparison.
        for (int k = 0; k < 12; ++k)
            n.pitchPoints.push_back (RollPaintBench::pitchPoint (k / 11.0, std::sin (i * 0.3 + k) * 1.5));
        bench.addNote (n);
    }
    bench.layout();
}
} // namespace

TEST (NavigationMinimap, DrawsWhatTheGraphicsShapesDrewForEveryKindOfNote)
{
    struct Case
    {
        const char* name;
        std::function<void (RollPaintBench&)> sketch;
    };
    const Case cases[] = { { "edge-cases", addMinimapEdgeCases },
                           { "crowded", [] (RollPaintBench& b) { addCrowdedTake (b, 2000); } } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        RollPaintBench bench;
        k.sketch (bench);
        // The area starts at x 3.5, so the notes' edges are also tested off the pixel grid. The
        // images are larger than the area by a few pixels on each side, so ink spilled past its
        // edges would show up in the comparison.
        const pianoroll::MinimapSpan span { { 3.5f, 2.0f, 400.0f, 60.0f }, 0.0, 64.0, 48, 89 };
        const auto accent = juce::Colour (0xff00ff00);
        juce::Image drawn (juce::Image::ARGB, 410, 64, true, juce::SoftwareImageType());
        juce::Image shapes (juce::Image::ARGB, 410, 64, true, juce::SoftwareImageType());
        {
            juce::Graphics g (drawn);
            test::drawMinimapNotes (g, bench.sync.notes(), span, accent);
        }
        {
            juce::Graphics g (shapes);
            drawMinimapNotesAsShapes (g, bench.sync.notes(), span, accent);
        }
        const juce::String name (k.name);
        test::writeReviewPicture (drawn.rescaled (410 * 3, 64 * 3, juce::Graphics::lowResamplingQuality),
                                  "minimap-" + name + ".png");
        test::writeReviewPicture (shapes.rescaled (410 * 3, 64 * 3, juce::Graphics::lowResamplingQuality),
                                  "minimap-" + name + "-as-shapes.png");

        // The same pixels covered, in the same colours: where either is solid the other shows
        // the note too, in a colour near it; the edges differ by their smoothing alone.
        double difference = 0.0, ink = 0.0;
        int solidMissed = 0, offColour = 0, solidExtra = 0;
        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
            {
                const auto a = drawn.getPixelAt (x, y), b = shapes.getPixelAt (x, y);
                // Differences in alpha are summed over the image and later divided by the alpha
                // the shapes laid down. The limit then means the same for the sparse sketch and
                // for the crowded one.
                difference += std::abs ((int) a.getAlpha() - (int) b.getAlpha());
                ink += b.getAlpha();
                // Only pixels at 160 or more count as solid. One accent note covering a whole
                // pixel gives 166 and passes, while a smoothed edge falls below, so the strict
                // checks leave edges to the summed difference.
                if (b.getAlpha() >= 160)
                {
                    solidMissed += a.getAlpha() == 0 ? 1 : 0;
                    // Both colours are made opaque first, so this compares hue and shade alone; a
                    // difference in coverage is already counted above.
                    offColour += RollPaintBench::distance (a.withAlpha (1.0f), b.withAlpha (1.0f)) >= 40 ? 1 : 0;
                }
                // The opposite direction: a pixel the minimap fills solidly where the shapes left
                // nothing at all, such as a note drawn in the wrong place.
                solidExtra += a.getAlpha() >= 160 && b.getAlpha() == 0 ? 1 : 0;
            }
        // An empty reference picture would let the three counts pass at zero, and the ratio below
        // would divide by zero.
        ASSERT_GT (ink, 0.0);
        EXPECT_EQ (solidMissed, 0);
        EXPECT_EQ (solidExtra, 0);
        EXPECT_EQ (offColour, 0);
        EXPECT_LT (difference / ink, 0.3) << "of the notes' ink, this share differs";
    }
}

TEST (NavigationMinimap, MoreNotesCostTheMinimapNoMoreShapes)
{
    // A shape (and its edge table) per note cost seconds over a sketch of 200,000 notes.
    const juce::Colour own (0xffff0000);
    // Draws a sketch of the given size and returns how many fills in the notes' colour went
    // through the graphics.
    const auto shapesFor = [&] (int count) {
        RollPaintBench bench;
        for (int i = 0; i < count; ++i)
        {
            model::NoteData n;
            n.noteNumber = 60 + i % 12;
            n.startBeat = i * 0.25;
            // Length follows i % 3 and bend follows i % 4, so the first 12 notes already hold
            // every pairing of the two. The sketch of 240 adds more notes but no new kind, which
            // makes the two counts comparable.
            n.lengthBeats = i % 3 == 0 ? 0.1 : 4.0;
            n.hasCustomColours = true;
            n.colourA = own.getARGB();
            if (i % 4 != 0)
                n.pitchPoints = { RollPaintBench::pitchPoint (0.0, 0.0), RollPaintBench::pitchPoint (0.5, 2.0),
                                  RollPaintBench::pitchPoint (1.0, 0.0) };
            bench.addNote (n);
        }
        bench.layout();
        juce::Image image (juce::Image::ARGB, 400, 60, true, juce::SoftwareImageType());
        // The watched colour has to be the one the notes are drawn in, alpha included: red with
        // its alpha replaced by 0xBF.
        test::FillWatcher watcher (image, own.withAlpha ((juce::uint8) 0xBF));
        {
            juce::Graphics g (watcher);
            test::drawMinimapNotes (g, bench.sync.notes(), { { 0.0f, 0.0f, 400.0f, 60.0f }, 0.0, 64.0, 50, 89 },
                                         juce::Colour (0xff00ff00));
        }
        // Equal counts would also come from two empty drawings, so the first note is looked for.
        // It is flat on key 60 at beat 0: with rows of 1.5 px its top is at 60 - 11 * 1.5 = 43.5,
        // and pixel row 44 is inside it.
        EXPECT_GT (image.getPixelAt (0, 44).getAlpha(), 0)
            << "the first note is not drawn";
        return watcher.fills.size();
    };
    EXPECT_EQ (shapesFor (240), shapesFor (12));
}

TEST (NavigationBarPainting, TheDockedBarShowsTheSketchTheViewAndTheArrows)
{
    RollPaintBench bench (1200, 700);
    dock (bench, false);
    bench.addNote (60, 40.0, 8.0);
    bench.scrollTo (8.0, 80.0);
    const auto image = bench.render();
    ASSERT_TRUE (bench.report.contains ("drawNavBar"));
    EXPECT_FALSE (bench.report.contains ("drawNavPopup"));
    const auto& layout = bench.layout();
    const auto bar = layout.boundsOf ("navBar"), m = layout.boundsOf ("navMinimap");
    ASSERT_FALSE (bar.isEmpty());
    EXPECT_EQ (bar.getX(), (float) bench.geometry().keyboardWidth());
    EXPECT_EQ (bar.getY(), (float) layout.navStrip.getY());
    EXPECT_EQ (layout.boundsOf ("navArrowLeft"), juce::Rectangle<float> (bar.getX(), bar.getY(), 18.0f, bar.getHeight()));
    EXPECT_EQ (layout.boundsOf ("navArrowRight").getRight(), bar.getRight());
    EXPECT_EQ (layout.boundsOf ("navCorner"), juce::Rectangle<float> (0.0f, bar.getY(), bar.getX(), bar.getHeight()));

    const auto accent = prefs::ThemeStore::instance().accent();
    const double end = bench.geometry().contentBeats();
    const auto keys = bench.memory.navigation.keys;
    // One note on key 60 with three keys of room on each side gives 57 to 63.
    EXPECT_EQ (keys, (pianoroll::MinimapKeys { 57, 63 }));
    // The note, in the accent, outside the shaded part (beats 8 to 8 + visible are in view, 40 is not).
    const auto note = RollPaintBench::pixel (image, onMinimap (m, 44.0, end, 60, keys));
    // Beat 36 is on the same row, four beats before the note starts. Comparing the two pixels
    // avoids fixing an exact colour for a translucent note under the shading.
    const auto beside = RollPaintBench::pixel (image, onMinimap (m, 36.0, end, 60, keys));
    EXPECT_LT (RollPaintBench::distance (note, accent), RollPaintBench::distance (beside, accent));
    // The viewport: full height in the docked bar, its edge outlined in the accent.
    const auto viewport = bench.memory.navigation.viewport;
    EXPECT_FLOAT_EQ (viewport.getY(), m.getY());
    EXPECT_FLOAT_EQ (viewport.getHeight(), m.getHeight());
    EXPECT_NEAR (viewport.getX(), m.getX() + 8.0f / (float) end * m.getWidth(), 0.5f);
    // Half a pixel in from the left edge is the middle of the outline's first column; reading at
    // half height keeps clear of the corners.
    const auto edge = RollPaintBench::pixel (image, juce::Point<float> (viewport.getX() + 0.5f, viewport.getCentreY()));
    EXPECT_LT (RollPaintBench::distance (edge, accent), 90) << edge.toDisplayString (true);
    // Outside the viewport the minimap is darker than inside.
    const auto inside = RollPaintBench::pixel (image, juce::Point<float> (viewport.getCentreX(), m.getY() + 2.0f));
    const auto outside = RollPaintBench::pixel (image, juce::Point<float> (m.getRight() - 5.0f, m.getY() + 2.0f));
    EXPECT_GT (inside.getBrightness(), outside.getBrightness());

    // A hovered arrow's chevron turns to the accent.
    const auto arrowCentre = layout.boundsOf ("navArrowRight").getCentre();
    const auto chevronAt = juce::Point<float> (arrowCentre.x + 1.5f, arrowCentre.y); // its tip
    EXPECT_LT (RollPaintBench::distance (RollPaintBench::pixel (image, chevronAt), juce::Colour (0xffdbe4f0)), 90)
        << RollPaintBench::pixel (image, chevronAt).toDisplayString (true);
    bench.state.navigation.hoveredArrow = 1;
    const auto hovered = bench.render();
    EXPECT_LT (RollPaintBench::distance (RollPaintBench::pixel (hovered, chevronAt), accent), 90)
        << RollPaintBench::pixel (hovered, chevronAt).toDisplayString (true);

    // Hidden: neither the bar nor its targets.
    bench.state.panels.navBarVisible = false;
    // Hiding needs the header told that no docked bar takes room, then a new layout. The last
    // check relies on boundsOf giving an empty box for a target that is not laid out.
    bench.state.header.update (1.0f, false);
    bench.surface.invalidateLayout();
    bench.render();
    EXPECT_FALSE (bench.report.contains ("drawNavBar"));
    EXPECT_TRUE (bench.layout().boundsOf ("navBar").isEmpty());
}

TEST (NavigationBarPainting, TheCornerIconTurnsAQuarterPerBeatWhilePlaying)
{
    RollPaintBench bench;
    dock (bench, false);
    const auto corner = bench.layout().boundsOf ("navCorner").getCentre();
    const auto accent = prefs::ThemeStore::instance().accent();
    // One sample lies on the diagonal through the icon's centre and one on its horizontal axis.
    // Whichever is nearer to the accent tells which way the arms point.
    const auto onDiagonal = corner + juce::Point<float> (4.0f, 4.0f);
    const auto onAxis = corner + juce::Point<float> (4.5f, 0.0f);
    struct Case
    {
        const char* name;
        bool playing;
        double beat;
        bool diagonal;
    };
    // At a quarter turn a beat, beat 1 is 90 degrees and a four-armed icon looks unturned, while
    // beat 2.5 is 225 degrees, 45 past a quarter, with the arms on the axes. The stopped case uses
    // beat 0.5, which would also be 45 degrees over if the playhead were not ignored.
    const Case cases[] = { { "stopped half-way through a beat: upright", false, 0.5, true },
                           { "playing at beat 1: a quarter turn looks upright", true, 1.0, true },
                           { "playing half-way: arms along the axes", true, 2.5, false } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        bench.state.transport.playing = k.playing;
        bench.state.transport.playheadBeat = k.beat;
        const auto image = bench.render();
        const int diagonal = RollPaintBench::distance (RollPaintBench::pixel (image, onDiagonal), accent);
        const int axis = RollPaintBench::distance (RollPaintBench::pixel (image, onAxis), accent);
        if (k.diagonal)
            EXPECT_LT (diagonal, axis);
        else
            EXPECT_LT (axis, diagonal);
    }
}

TEST (NavigationBarPainting, TheMinimapPictureFollowsEditsAtMostFourTimesASecondButResizesAtOnce)
{
    RollPaintBench bench;
    dock (bench, false);
    model::NoteData n;
    n.noteNumber = 60;
    n.startBeat = 4.0;
    n.lengthBeats = 2.0;
    const int id = bench.addNote (n);
    bench.render();
    // The number of draws so far is the baseline, as setting up may take more than one; the checks
    // below count from here.
    const int first = bench.memory.navigation.minimap.drawnHere();
    EXPECT_GE (first, 1);

    // Edits every 50 ms for a second: the picture follows at most every 250 ms.
    for (int step = 1; step <= 20; ++step)
    {
        // Starts from the note as the bench holds it now, so each step moves it a further quarter
        // beat and leaves the picture out of date again.
        n = *bench.note (id);
        n.startBeat += 0.25;
        bench.replaceNote (n);
        // Time is the bench's own clock, moved by hand, so the result does not depend on how fast
        // the machine paints.
        bench.nowMs += 50;
        bench.render();
    }
    // Twenty steps of 50 ms are 1000 ms, room for four draws at 250 ms each. One more or one fewer
    // is allowed for where the first wait begins.
    const int edits = bench.memory.navigation.minimap.drawnHere() - first;
    EXPECT_GE (edits, 3);
    EXPECT_LE (edits, 5);

    // Without edits nothing is redrawn; a resize redraws at once.
    const int before = bench.memory.navigation.minimap.drawnHere();
    // A full second is well past the wait, so a picture still behind the notes would be redrawn
    // now. An unchanged count shows both that the last edit was already in it and that time alone
    // causes no draw.
    bench.nowMs += 1000;
    bench.render();
    EXPECT_EQ (bench.memory.navigation.minimap.drawnHere(), before);
    bench.nowMs += 1;
    bench.setSize (1000, 700);
    bench.render();
    EXPECT_EQ (bench.memory.navigation.minimap.drawnHere(), before + 1);
    // The picture has whole pixels, so a minimap of fractional width is rounded up to be covered
    // to its right edge.
    EXPECT_EQ (bench.memory.navigation.minimap.current().picture.getWidth(), (int) std::ceil (bench.layout().boundsOf ("navMinimap").getWidth()));
}

TEST (NavigationBarPainting, CueTicksShowOnlyInTriggerModeAndInsideTheTimeline)
{
    RollPaintBench bench;
    dock (bench, false);
    bench.scrollTo (0.0, 80.0);
    const std::vector<processor::TriggerCue> cues { cue (16.0, 0), cue (32.0, 3, false, false), cue (200.0, 4) };
    // The bench is given the address of the list, so the list has to live until the last render
    // that uses it.
    bench.cues = &cues;
    const auto m = bench.layout().boundsOf ("navMinimap");
    const double end = bench.geometry().contentBeats();
    // The position is cut to a whole pixel and moved half a pixel in, so the sample falls in the
    // middle of the tick's column and not on the border between two.
    const auto tickAt = [&] (double beat) {
        return juce::Point<float> ((float) (int) (m.getX() + (float) (beat / end) * m.getWidth()) + 0.5f, m.getY() + 3.0f);
    };
    const auto cyan = pianoroll::cueColour (0);

    bench.state.tool.playbackMode = 0;
    // The AUTO picture is the reference for everything that follows: each check in trigger mode
    // compares the same pixel with and without ticks, so the notes and shading beneath do not
    // matter.
    const auto autoMode = bench.render();
    EXPECT_GT (RollPaintBench::distance (RollPaintBench::pixel (autoMode, tickAt (16.0)), cyan), 60) << "AUTO: no ticks";

    bench.state.tool.playbackMode = 1;
    const auto trigger = bench.render();
    EXPECT_LT (RollPaintBench::distance (RollPaintBench::pixel (trigger, tickAt (16.0)), cyan),
               RollPaintBench::distance (RollPaintBench::pixel (autoMode, tickAt (16.0)), cyan) - 40);
    EXPECT_EQ (RollPaintBench::pixel (trigger, tickAt (32.0)), RollPaintBench::pixel (autoMode, tickAt (32.0)))
        << "a disabled cue gets no tick";
    // The cue past the timeline's end falls outside: the bar looks as in AUTO apart from the first tick.
    int differing = 0;
    for (int x = (int) m.getX(); x < (int) m.getRight(); ++x)
        differing += RollPaintBench::pixel (trigger, juce::Point<int> (x, (int) m.getY() + 3))
                     != RollPaintBench::pixel (autoMode, juce::Point<int> (x, (int) m.getY() + 3));
    // One tick is one pixel wide, so exactly one column of the row may change. A tick for the
    // disabled cue, or one for beat 200 pushed back to the bar's end, would make it two.
    EXPECT_EQ (differing, 1);
}

TEST (NavigationPopupPainting, ThePopupsMinimapIsDrawnOnceWhileTheNotesStayAndAgainWhenTheyChange)
{
    // A drag in the ruler or over the popup repaints it every step: each step drew every note
    // again (a whole big sketch, over ten seconds a drag).
    RollPaintBench bench (1200, 700);
    dock (bench, true);
    bench.state.navigation.popup = { 300.0f, 200.0f, 320.0f, 150.0f };
    bench.surface.invalidateLayout();
    model::NoteData n;
    n.noteNumber = 60;
    n.startBeat = 4.0;
    n.lengthBeats = 2.0;
    const int id = bench.addNote (n);
    bench.addNote (72, 12.0, 4.0);
    bench.render();
    // Held by reference, so drawnHere and current below read the state after each later render.
    // The viewport is copied instead, as its old value is what the scrolled one is compared with.
    auto& popup = bench.memory.navigation.popupMinimap;
    ASSERT_EQ (popup.drawnHere(), 1);
    const auto drawn = bench.memory.navigation.viewport;

    for (int step = 1; step <= 10; ++step)
    {
        // Beat 5 to beat 14 in ten steps: the view moves every time, but no note changes, so the
        // kept picture remains valid.
        bench.scrollTo (4.0 + step, 76.0);
        bench.nowMs += 50;
        bench.render();
    }
    EXPECT_EQ (popup.drawnHere(), 1);
    EXPECT_NE (bench.memory.navigation.viewport, drawn) << "the viewport follows the scroll over the kept picture";

    n = *bench.note (id);
    n.noteNumber = 48;
    bench.replaceNote (n);
    // Lets a full second pass, so that any wait between redraws is over and the changed note has
    // to show in this render.
    bench.nowMs += 1000;
    bench.render();
    EXPECT_EQ (popup.drawnHere(), 2);
    // The picture is over the notes' keys with the popup's two keys of room: 43..77 for 48 and 72.
    EXPECT_EQ (pianoroll::BackgroundMinimapPicture::withMargin (popup.current().keys, 2), (pianoroll::MinimapKeys { 43, 77 }));
}

TEST (NavigationPopupPainting, ThePopupStaysOnScreenAndShowsTheVisibleKeysAndCueLabels)
{
    RollPaintBench bench (1200, 700);
    dock (bench, true);
    // Far off to the right and above the top. It is brought back to x 1200 - 320 - 52 = 828 and y
    // 0, with its size unchanged.
    bench.state.navigation.popup = { 5000.0f, -40.0f, 320.0f, 150.0f };
    bench.surface.invalidateLayout();
    const auto& layout = bench.layout();
    EXPECT_EQ (layout.boundsOf ("navPopup"), juce::Rectangle<float> (1200.0f - 320.0f - 52.0f, 0.0f, 320.0f, 150.0f));
    EXPECT_TRUE (layout.boundsOf ("navBar").isEmpty());
    // The button's place is measured from the popup's corrected right edge, 1148: it starts 56 px
    // to the left of it and is 50 wide, leaving 6 px. Using the stored x of 5000 would put it off
    // the screen.
    EXPECT_EQ (layout.boundsOf ("navDock"), juce::Rectangle<float> (1200.0f - 52.0f - 56.0f, 5.0f, 50.0f, 16.0f));

    bench.state.navigation.popup = { 300.0f, 200.0f, 320.0f, 150.0f };
    bench.surface.invalidateLayout();
    bench.addNote (60, 8.0, 4.0);
    bench.addNote (72, 12.0, 4.0);
    bench.scrollTo (4.0, 76.0);
    const std::vector<processor::TriggerCue> cues { cue (32.0, 2, true) };
    bench.cues = &cues;
    bench.state.tool.playbackMode = 1;
    const auto image = bench.render();
    ASSERT_TRUE (bench.report.contains ("drawNavPopup"));
    EXPECT_FALSE (bench.report.contains ("drawNavBar"));

    const auto q = bench.layout().boundsOf ("navMinimap");
    // The minimap sits inside the popup with 6 px on the left and right, 24 px on top for the
    // title row and 2 px below: 320 - 12 = 308 and 150 - 26 = 124.
    EXPECT_EQ (q, juce::Rectangle<float> (306.0f, 224.0f, 308.0f, 124.0f));
    // The popup widens the keys by 2 more: 55..77 for notes on 60 and 72.
    const pianoroll::MinimapKeys keys { 55, 77 };
    const auto geo = bench.geometry();
    const double end = geo.contentBeats();
    // Keys 55 to 77 are 23 rows, both ends counted, each about 5.4 px high.
    const float ry = q.getHeight() / 23.0f;
    const auto viewport = bench.memory.navigation.viewport;
    // The viewport shows the visible keys: its top at the top row's pitch.
    EXPECT_NEAR (viewport.getY(), std::max (q.getY(), q.getY() + (float) (77.0 - geo.rowPositionToPitch (geo.scrollRows())) * ry), 0.5f);
    EXPECT_NEAR (viewport.getX(), q.getX() + (float) (4.0 / end) * q.getWidth(), 0.5f);
    // Unlike in the docked bar, the popup's viewport also shows which keys are in view, so it is
    // shorter than the minimap.
    EXPECT_LT (viewport.getHeight(), q.getHeight());

    // The any-key cue's star pill sits above its tick, in the cue's colour.
    const float x = q.getX() + (float) (32.0 / end) * q.getWidth();
    const auto pill = RollPaintBench::pixel (image, juce::Point<float> (x - 2.0f, q.getY() + 2.0f));
    // Hue is compared instead of the full colour, so shading or blending matters less. The
    // saturation check goes with it, since a grey has no meaningful hue and could match by chance.
    EXPECT_NEAR (pill.getHue(), pianoroll::cueColour (2).getHue(), 0.03f) << pill.toDisplayString (true);
    EXPECT_GT (pill.getSaturation(), 0.3f);
    juce::ignoreUnused (keys);

    // The title and the DOCK button's text are drawn in white and in the accent.
    const auto dockBox = bench.layout().boundsOf ("navDock").toNearestInt();
    // Counts pixels close to the accent over the whole 50 by 16 button, so the check does not
    // depend on where the letters fall.
    int accentish = 0;
    for (int yy = dockBox.getY(); yy < dockBox.getBottom(); ++yy)
        for (int xx = dockBox.getX(); xx < dockBox.getRight(); ++xx)
            accentish += RollPaintBench::distance (image.getPixelAt (xx, yy), prefs::ThemeStore::instance().accent()) < 40;
    EXPECT_GT (accentish, 20);
}

TEST (NavigationMinimap, AViewOutsideTheSpanDrawsNoViewportAndClearsIt)
{
    RollPaintBench bench;
    bench.scrollTo (8.0, 80.0);
    const auto geo = bench.geometry();
    juce::Image image (juce::Image::ARGB, 200, 40, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    const juce::Rectangle<float> area (0, 0, 200, 40);
    const juce::Rectangle<float> kept (1, 2, 3, 4);
    // The view starts at beat 8, long before the span's 100 to 164. The result is empty and not
    // the box passed in, so a viewport from an earlier frame does not stay behind as a target.
    EXPECT_TRUE (pianoroll::drawMinimapViewport (g, geo, { area, 100.0, 164.0, 0, 127 }, false, juce::Colours::red,
                                                 juce::Colours::yellow, -1.0, kept)
                     .isEmpty());
    // Here the span is 0.001 beats, too short to place anything on. That says nothing about where
    // the view is, so the earlier box is handed back unchanged.
    EXPECT_EQ (pianoroll::drawMinimapViewport (g, geo, { area, 0.0, 0.001, 0, 127 }, false, juce::Colours::red,
                                               juce::Colours::yellow, -1.0, kept),
               kept)
        << "a span too short to draw keeps what was stored";
    // An ordinary span in which the view does show. Yellow is used for the playhead because it has
    // full green and the red of the viewport has none, so the green channel at column 62 (20 / 64
    // * 200 = 62.5) picks out the line.
    const auto shown = pianoroll::drawMinimapViewport (g, geo, { area, 0.0, 64.0, 0, 127 }, true, juce::Colours::red,
                                                       juce::Colours::yellow, 20.0, kept);
    EXPECT_FALSE (shown.isEmpty());
    // The playhead's line at beat 20.
    EXPECT_GT (image.getPixelAt ((int) (20.0 / 64.0 * 200.0), 1).getGreen(), 150);
}
