/*
 * Renders piano-roll notes into an image and samples single pixels to check their colour, opacity
 * and place, and calls the label and slice code directly where no picture is needed. In the
 * drawing tests a RollPaintBench holds the notes and the view state: notes and selection go in
 * first, render() paints them, and noteBox() then gives the rectangle from which the sample
 * positions are worked out. The backdrop is hidden before rendering, so a pixel with alpha 0 means
 * that nothing was painted there.
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/paint/ChopSlices.h"
#include "pianoroll/paint/NotePainter.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ReviewPicture.h"
#include "uikit/UiFonts.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

namespace
{
model::PitchPoint point (double time, double pitch)
{
    model::PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    return p;
}

// Alpha is compared separately from the bench's colour distance, so a faded pixel of the right hue
// does not pass for a solid one. Both differences must stay within the same tolerance.
bool nearWithAlpha (juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return RollPaintBench::distance (a, b) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}
} // namespace

TEST (NotePainting, AFlatNoteFillsItsRowWithItsColourForEachState)
{
    RollPaintBench bench;
    bench.hideBackdrop();
    const auto& themes = prefs::ThemeStore::instance();
    // The default fill runs from `top` to `bottom` down the row. The sample is taken at the box's
    // vertical centre, which is why the plain case expects the 0.5 mix of the two.
    const auto top = themes.currentTheme().noteFillColour(), bottom = themes.currentNoteColour();

    model::NoteData custom;
    custom.noteNumber = 72;
    custom.startBeat = 8.0;
    custom.lengthBeats = 2.0;
    custom.hasCustomColours = true;
    custom.colourA = custom.colourB = 0xffe11d48;
    const int plain = bench.addNote (76, 2.0, 2.0);
    const int own = bench.addNote (custom);
    const int chosen = bench.addNote (68, 2.0, 2.0);
    // Copied after the custom colours are set, so the ghost differs from `own` just in its row and
    // its ghosted flag. Any difference in opacity then comes from the ghosting.
    auto ghost = custom;
    ghost.noteNumber = 64;
    ghost.ghosted = true;
    const int ghosted = bench.addNote (ghost);
    // Set before render(), since the selection colour is chosen while painting. The other notes
    // keep their unselected look in the same image.
    bench.state.selection.primaryId = chosen;

    const auto image = bench.render();
    ASSERT_TRUE (bench.report.contains ("drawNotes"));

    struct Case
    {
        const char* name;
        int id;
        juce::Colour expected;
    };
    const Case cases[] = {
        { "plain: halfway down the default gradient", plain, top.interpolatedWith (bottom, 0.5f) },
        { "own colours A = B: solid", own, juce::Colour (0xffe11d48) },
        { "selected: the selection colour", chosen, themes.noteHighlightColour().withAlpha (1.0f) },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        const auto box = bench.noteBox (k.id);
        ASSERT_FALSE (box.isEmpty());
        // Right of the label, in the middle of the row.
        const auto inside = RollPaintBench::pixel (image, juce::Point<float> (box.getRight() - 6.0f, box.getCentreY()));
        EXPECT_TRUE (nearWithAlpha (inside, k.expected, 10)) << inside.toDisplayString (true) << " vs "
                                                     << k.expected.toDisplayString (true);
        // Outside the row above it nothing of the note is drawn.
        EXPECT_EQ (RollPaintBench::pixel (image, juce::Point<float> (box.getCentreX(), box.getY() - 3.0f)).getAlpha(), 0);
    }

    // Ghosted: its colour at 30 % (a touch more where its faint shadow lies under it).
    const auto box = bench.noteBox (ghosted);
    const auto faint = RollPaintBench::pixel (image, juce::Point<float> (box.getRight() - 6.0f, box.getCentreY()));
    // 0.3 * 255 is 76.5, so alphas from 62 to 91 pass; the margin leaves room for the shadow.
    EXPECT_NEAR (faint.getAlpha(), 0.3f * 255.0f, 15.0f);
    // The full colour has red 225 (e1) and green 29 (1d). The wide gap between them must survive
    // the fading, so a grey or white ghost fails here.
    EXPECT_GT (faint.getRed(), faint.getGreen() + 60);
}

TEST (NotePainting, ANoteOutsideTheGridDrawsNothing)
{
    RollPaintBench bench;
    bench.hideBackdrop();
    // Ends at beat -38, so no part of it reaches into the view.
    bench.addNote (72, -40.0, 2.0);  // far left of the view
    bench.addNote (72, 5000.0, 2.0); // far right
    const auto image = bench.render();
    const auto grid = bench.layout().grid.toNearestInt();
    const int pillsTop = (int) bench.layout().modePillsY - 30; // the mode strip sits over the grid's foot
    // The quick bar and the side buttons (with their shadows) stand along the grid's right edge.
    const int controls = (int) bench.layout().boundsOf ("quickBarButton", 0).getX() - 6;
    // Counts painted pixels on every second column and row of the part of the grid that is free of
    // overlays. One stray pixel among those sampled is enough to fail.
    int drawn = 0;
    // Below the header's shadow and the loop's hint flag hanging from the grid's top.
    for (int y = grid.getY() + 16; y < juce::jmin (grid.getBottom(), pillsTop); y += 2)
        for (int x = grid.getX() + 8; x < controls; x += 2)
            drawn += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_EQ (drawn, 0);
}

TEST (NotePainting, ABentNoteFollowsItsPitchPointsAtTheGeometrysPositions)
{
    RollPaintBench bench;
    bench.hideBackdrop();
    model::NoteData n;
    n.noteNumber = 66;
    n.startBeat = 2.0;
    n.lengthBeats = 8.0;
    // Point times are fractions of the note's length and pitches are semitones relative to its own
    // row. The middle point therefore lies at beat 2 + 0.5 * 8 = 6 and at pitch 66 + 5 = 71.
    n.pitchPoints = { point (0.0, 0.0), point (0.5, 5.0), point (1.0, 0.0) };
    const int id = bench.addNote (n);
    const auto image = bench.render();
    const auto geo = bench.geometry();
    const auto box = bench.noteBox (id);
    const float peakX = box.getX() + box.getWidth() * 0.5f;
    // Half a row is added to get from the position of pitch 71 to the middle of its row, where the
    // curve's body is expected.
    const float peakY = geo.pitchToY (71.0) + geo.rowHeight() * 0.5f; // five semitones up
    EXPECT_GT (RollPaintBench::pixel (image, juce::Point<float> (peakX, peakY)).getAlpha(), 200);
    // Its own row is empty at the peak but for the dashed base line: the curve has left it.
    EXPECT_EQ (RollPaintBench::pixel (image, juce::Point<float> (peakX, box.getCentreY() + 4.0f)).getAlpha(), 0);
    // Near the start the curve sits on the note's row.
    EXPECT_GT (RollPaintBench::pixel (image, juce::Point<float> (box.getX() + 6.0f, box.getCentreY())).getAlpha(), 200);
}

TEST (NotePainting, LabelsNameTheKeyWithItsCents)
{
    RollPaintBench bench;
    bench.hideBackdrop();
    // The image just gives the Graphics something to draw on; labelText() is checked by its
    // returned string, so 10 x 10 pixels are enough.
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);
    const auto c = bench.context (g);
    const pianoroll::NotePainter painter (c, bench.memory);
    struct Case
    {
        int key;
        double micro;
        const char* text;
    };
    // The micro pitch is in semitones and is rounded to whole cents: 0.004 is 0.4 cents, which
    // rounds to 0 and adds no suffix, 0.124 gives +12, and -0.076 is -7.6 cents, shown as -8. The
    // bytes c2 a2 are the cent sign in UTF-8.
    const Case cases[] = {
        { 60, 0.0, "C5" },
        { 60, 0.004, "C5" },
        { 60, 0.124, "C5 +12\xc2\xa2" },
        { 61, -0.076, "C#5 -8\xc2\xa2" },
        { 69, 0.0, "A5" },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.text);
        model::NoteData n;
        n.noteNumber = k.key;
        n.microPitch = k.micro;
        EXPECT_EQ (painter.labelText (n), juce::String (juce::CharPointer_UTF8 (k.text)));
    }
}

TEST (NotePainting, ALabelTooLongForItsNoteDropsItsCentsRatherThanBeingCut)
{
    RollPaintBench bench;
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);
    const auto c = bench.context (g);
    const pianoroll::NotePainter painter (c, bench.memory);
    model::NoteData n;
    n.noteNumber = 76; // E6 (C5 is 60)
    n.microPitch = 0.25;
    // The widths below are measured with the same font that is handed to fittedLabel(); with
    // another font the rooms would no longer lie just above and below the limits.
    const auto font = uikit::uiCondensedFontBold (13.0f);
    const auto whole = painter.labelText (n);
    ASSERT_EQ (whole, juce::String (juce::CharPointer_UTF8 ("E6 +25\xc2\xa2")));
    const float wholeWidth = font.getStringWidthFloat (whole), nameWidth = font.getStringWidthFloat ("E6");
    struct Case
    {
        float room;
        const char* shown;
    };
    // Walks the room down past both limits: the whole label fits, then the name alone fits, then
    // nothing does. A label is shown whole, as the bare name, or not at all.
    const Case cases[] = { { wholeWidth + 1.0f, "E6 +25\xc2\xa2" },
                           { wholeWidth - 2.0f, "E6" }, // once cut to "E6 +2": another pitch
                           { nameWidth + 0.5f, "E6" },
                           { nameWidth - 1.0f, "" } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.room);
        EXPECT_EQ (painter.fittedLabel (n, font, k.room), juce::String (juce::CharPointer_UTF8 (k.shown)));
    }
    // Without cents there is no shorter form to fall back on.
    n.microPitch = 0.0;
    EXPECT_EQ (painter.fittedLabel (n, font, nameWidth - 1.0f), juce::String()) << "a bare name too long is left out";
}

TEST (ChopSlices, IntervalsLeadInTailAndGapsAsTheSettingsSay)
{
    model::NoteData parent;
    parent.startBeat = 4.0;
    parent.lengthBeats = 4.0;
    parent.chopOn = true;
    parent.chop.gap = 0.0;
    // The same vector goes through all the calls. The second count of four and the empty result at
    // the end hold only if buildChopSlices() clears it before filling it.
    std::vector<model::NoteData> slices;

    // No interval: mode 0 with fewer than two cut times.
    parent.chop.sliceTimes = { 0.5 };
    EXPECT_FALSE (pianoroll::buildChopSlices (parent, slices));
    EXPECT_TRUE (slices.empty());

    // Four equal slices over the whole note, flat parent: flat slices.
    parent.chop.sliceTimes = { 0.0, 0.25, 0.5, 0.75, 1.0 };
    ASSERT_TRUE (pianoroll::buildChopSlices (parent, slices));
    ASSERT_EQ (slices.size(), 4u);
    // The second slice starts a quarter into the note: 4 + 0.25 * 4 = 5, and lasts 0.25 * 4 = 1
    // beat.
    EXPECT_DOUBLE_EQ (slices[1].startBeat, 5.0);
    EXPECT_DOUBLE_EQ (slices[1].lengthBeats, 1.0);
    EXPECT_TRUE (slices[1].pitchPoints.empty());

    // A range from 0.25 to 0.75: a lead-in and a tail; a gap of half shortens each slice.
    parent.chop.rangeStart = 0.25;
    parent.chop.rangeEnd = 0.75;
    // Cut times are fractions of the range, not of the note: 0.5 lands at 0.25 + 0.5 * 0.5 = 0.5
    // of the note. The result is a lead-in at beat 4, slices at 5 and 6, and a tail at 7.
    parent.chop.sliceTimes = { 0.0, 0.5, 1.0 };
    parent.chop.gap = 0.5;
    parent.pitchPoints = { point (0.0, 0.0), point (1.0, 4.0) };
    ASSERT_TRUE (pianoroll::buildChopSlices (parent, slices));
    ASSERT_EQ (slices.size(), 4u);
    EXPECT_DOUBLE_EQ (slices[0].startBeat, 4.0);  // lead-in
    // The lead-in keeps its full quarter of the note; the gap does not shorten it.
    EXPECT_DOUBLE_EQ (slices[0].lengthBeats, 1.0);
    EXPECT_DOUBLE_EQ (slices[1].startBeat, 5.0);
    EXPECT_DOUBLE_EQ (slices[1].lengthBeats, 0.5); // a quarter of the note, halved by the gap
    EXPECT_DOUBLE_EQ (slices[3].startBeat, 7.0);  // tail
    EXPECT_FALSE (slices[1].pitchPoints.empty()); // a bent parent gives bent slices
    // The parent rises from 0 to 4 semitones, and this slice begins a quarter of the way along, so
    // its first point must sit at 0.25 * 4 = 1.
    EXPECT_NEAR (slices[1].pitchPoints.front().pitch, 1.0, 1.0e-9);

    // A range end of 0.999 or more gives no tail; a gap that leaves less than 0.001 drops the slice.
    parent.chop.rangeStart = 0.0;
    parent.chop.rangeEnd = 0.9995;
    parent.chop.gap = 0.9999;
    // The result is true although no slice is left: it tells that there were intervals to cut, not
    // that any survived. Each interval is about half the note, and the gap leaves 0.0001 of that,
    // far below the limit.
    ASSERT_TRUE (pianoroll::buildChopSlices (parent, slices));
    EXPECT_TRUE (slices.empty());
}

TEST (NotePainting, AChoppedNoteIsDrawnAsItsSlicesOnly)
{
    RollPaintBench bench;
    bench.hideBackdrop();
    model::NoteData n;
    n.noteNumber = 72;
    n.startBeat = 2.0;
    n.lengthBeats = 8.0;
    n.chopOn = true;
    n.chop.gap = 0.5;
    n.chop.sliceTimes = { 0.0, 0.5, 1.0 };
    const int id = bench.addNote (n);
    const auto image = bench.render();
    const auto box = bench.noteBox (id);
    // Two slices of a quarter of the note each: the gap after the first (1/4 .. 1/2) is empty.
    EXPECT_GT (RollPaintBench::pixel (image, juce::Point<float> (box.getX() + box.getWidth() * 0.2f, box.getCentreY())).getAlpha(), 200);
    EXPECT_EQ (RollPaintBench::pixel (image, juce::Point<float> (box.getX() + box.getWidth() * 0.4f, box.getCentreY())).getAlpha(), 0);
    EXPECT_GT (RollPaintBench::pixel (image, juce::Point<float> (box.getX() + box.getWidth() * 0.7f, box.getCentreY())).getAlpha(), 200);
    // The second slice covers 0.5 to 0.75 of the note, so the gap also applies after the last
    // slice and the note's final quarter stays empty.
    EXPECT_EQ (RollPaintBench::pixel (image, juce::Point<float> (box.getX() + box.getWidth() * 0.9f, box.getCentreY())).getAlpha(), 0);
}

TEST (NotePainting, AGhostHiddenDuringPlaybackTakesItsPitchHandlesAlong)
{
    struct Case
    {
        const char* name;
        bool chopped, playing;
    };
    // Chopped notes are drawn as slices rather than as one body, so hiding is checked for both
    // ways of drawing, each with playback stopped as a counterpart.
    for (const auto& k : { Case { "stopped", false, false }, Case { "playing", false, true },
                           Case { "chopped, stopped", true, false }, Case { "chopped, playing", true, true } })
    {
        SCOPED_TRACE (k.name);
        RollPaintBench bench;
        bench.hideBackdrop();
        prefs::Preferences::instance().hideGhostsDuringPlayback = true;
        model::NoteData n;
        n.noteNumber = 66;
        n.startBeat = 2.0;
        n.lengthBeats = 8.0;
        n.ghosted = true;
        auto middle = RollPaintBench::pitchPoint (0.5, 0.0);
        // The handle's end is an offset from its point: 0.1 of the note's length to the right and
        // 1.5 semitones up.
        middle.handleOutX = 0.1;
        middle.handleOutY = 1.5;
        n.pitchPoints = { RollPaintBench::pitchPoint (0.0, 0.0), middle, RollPaintBench::pitchPoint (1.0, 0.0) };
        if (k.chopped)
        {
            n.chopOn = true;
            n.chop.sliceTimes = { 0.0, 0.5, 1.0 };
        }
        const int id = bench.addNote (n);
        bench.state.selection.primaryId = id;
        bench.state.selection.notes.insert (id);
        // Index 1 is the middle point, the one with the handle. It is selected along with its note
        // so that the handle shows when playback is stopped.
        bench.state.selection.points.insert (id, 1);
        bench.state.transport.playing.store (k.playing);

        const auto image = bench.render();
        glimmerkey::test::writeReviewPicture (image, juce::String ("ghost-handles-") + (k.chopped ? "chopped-" : "") + (k.playing ? "playing" : "stopped") + ".png");
        const auto box = bench.noteBox (id);
        const auto geo = bench.geometry();
        // Point time 0.5 plus offset 0.1 gives 0.6 of the width; 1.5 semitones up is 1.5 rows,
        // subtracted because y grows downwards.
        const juce::Point<float> handleEnd (box.getX() + box.getWidth() * 0.6f, box.getCentreY() - 1.5f * geo.rowHeight());
        const auto diamond = RollPaintBench::pixel (image, handleEnd);
        // Both the handle's end and the note's body must vanish while playing. When stopped, the
        // handle is expected at full opacity even though its note is ghosted.
        if (k.playing)
        {
            EXPECT_EQ (diamond.getAlpha(), 0) << diamond.toDisplayString (true);
            EXPECT_EQ (RollPaintBench::pixel (image, juce::Point<float> (box.getX() + 6.0f, box.getCentreY())).getAlpha(), 0);
        }
        else
            EXPECT_TRUE (nearWithAlpha (diamond, juce::Colour (0xfff97316), 12)) << diamond.toDisplayString (true);
    }
}
