/*
 * Checks the overlays drawn over the grid: a placed picture, the hover crosshair, the note-hold
 * ring and the preview of dragged notes. The tests change the bench's state through references,
 * render, and then ask two things: whether the paint report names the overlay, and whether chosen
 * pixels have the expected colour. Sample positions come from the bench's geometry or layout, so
 * these must be read again after a change of zoom.
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

namespace
{
// The tolerance is inclusive, so a distance equal to it still counts as near.
bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return RollPaintBench::distance (a, b) <= tolerance;
}
} // namespace

TEST (GridOverlaysPainting, TheOverlayPictureKeepsItsPlaceAndStretchesWithTheZoom)
{
    RollPaintBench bench;
    bench.scrollTo (0.0, 70.0);
    juce::Image picture (juce::Image::ARGB, 40, 20, true);
    picture.clear (picture.getBounds(), juce::Colours::red);
    auto& overlay = bench.state.overlays.image;
    overlay.shown = true;
    overlay.picture = picture;
    overlay.opacity = 1.0f;
    overlay.anchorBeat = 1.0;
    // Beat 1 and the top of row 60 fix the picture's top left corner; zoom and scale then stretch
    // it to the right from there.
    overlay.anchorRow = 60.0;

    struct Case
    {
        const char* name;
        float zoomX;
        float scaleX;
        float expectedWidth;
    };
    // The expected width is 40 * (zoomX / 2) * scaleX, as the picture is 40 pixels wide and zoom 2
    // shows it at natural size: zoom 4 gives 80, and scale 1.5 at zoom 2 gives 60.
    const Case cases[] = { { "natural size at the default zoom", 2.0f, 1.0f, 40.0f },
                           { "twice as wide at twice the zoom", 4.0f, 1.0f, 80.0f },
                           { "its own scale on top", 2.0f, 1.5f, 60.0f } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        bench.state.view.zoomX = k.zoomX;
        overlay.scaleX = k.scaleX;
        // Scrolled again for each case, after the zoom is set, so that beat 0 is back at the left
        // before the frame is drawn.
        bench.scrollTo (0.0, 70.0);
        const auto image = bench.render();
        ASSERT_TRUE (bench.report.contains ("imageOverlay"));
        const auto geo = bench.geometry();
        // Ten pixels below the row's top, halfway down the 20 pixel high picture. The samples lie
        // 2 pixels inside its left and right ends and 3 pixels beyond the right one.
        const float x = geo.beatToX (1.0), y = geo.noteRowToY (60) + 10.0f;
        EXPECT_TRUE (near (RollPaintBench::pixel (image, juce::Point<float> (x + 2.0f, y)), juce::Colours::red, 4));
        EXPECT_TRUE (near (RollPaintBench::pixel (image, juce::Point<float> (x + k.expectedWidth - 2.0f, y)),
                           juce::Colours::red, 4));
        EXPECT_FALSE (near (RollPaintBench::pixel (image, juce::Point<float> (x + k.expectedWidth + 3.0f, y)),
                            juce::Colours::red, 60));
    }

    // shown stays true here, so it is the null picture alone that keeps the overlay out of the
    // report.
    overlay.picture = {};
    bench.render();
    EXPECT_FALSE (bench.report.contains ("imageOverlay")) << "an invalid picture draws nothing";
}

TEST (GridOverlaysPainting, TheCrosshairIsDashedAmberForCutAndSolidCyanOtherwise)
{
    RollPaintBench bench;
    // With the backdrop hidden, a pixel's alpha tells whether the crosshair was drawn there; the
    // gap count and the check of the horizontal line rest on this.
    bench.hideBackdrop();
    const auto grid = bench.layout().grid;
    auto& hover = bench.state.hover;
    hover.crosshair = true;
    // Floored to whole pixels, so that the column and row sampled below are those of the mouse
    // position itself.
    hover.mouse = { std::floor (grid.getCentreX()), std::floor (grid.getCentreY()) };

    bench.state.tool.tool = pianoroll::toolPencil;
    auto image = bench.render();
    ASSERT_TRUE (bench.report.contains ("hoverCrosshair"));
    const int mx = (int) hover.mouse.x, my = (int) hover.mouse.y;
    int cyanRows = 0;
    // The alpha is forced to full before comparing, so a translucent line is judged by its colour
    // alone. Every third row is enough to find a solid line.
    for (int y = (int) grid.getY() + 5; y < (int) grid.getBottom() - 5; y += 3)
        cyanRows += near (RollPaintBench::pixel (image, juce::Point<int> (mx, y)).withAlpha (1.0f), juce::Colour (0xff00e5ff), 30);
    EXPECT_GT (cyanRows, 0);
    EXPECT_TRUE (RollPaintBench::pixel (image, juce::Point<int> (mx + 40, my)).getAlpha() > 0) << "the horizontal line";

    bench.state.tool.tool = pianoroll::toolCut;
    image = bench.render();
    int amber = 0, gaps = 0;
    // Every row is read this time, because dashes and gaps both have to be counted. A pixel that
    // is neither nearly clear nor close to amber, such as a soft dash end, counts as neither.
    for (int y = (int) grid.getY() + 2; y < (int) grid.getBottom() - 2; ++y)
    {
        const auto px = RollPaintBench::pixel (image, juce::Point<int> (mx, y));
        if (px.getAlpha() < 10)
            ++gaps;
        else if (near (px.withAlpha (1.0f), juce::Colour (0xfffbbf24), 40))
            ++amber;
    }
    EXPECT_GT (amber, 10);
    EXPECT_GT (gaps, 10) << "dashes leave gaps";

    hover.crosshair = false;
    bench.render();
    EXPECT_FALSE (bench.report.contains ("hoverCrosshair"));
}

TEST (GridOverlaysPainting, TheCurveHoldRingWaitsThenCompletesAtOnePointThreeSeconds)
{
    RollPaintBench bench;
    auto& hold = bench.state.curveEdit.noteHold;
    hold.armed = true;
    hold.anchorX = bench.layout().grid.getCentreX();
    hold.anchorY = bench.layout().grid.getCentreY();

    struct Case
    {
        std::uint32_t heldMs;
        bool drawn;
    };
    // The ring first shows somewhere between 155 and 200 ms of holding, and it stays on after
    // completion for as long as the hold is armed.
    for (const Case k : { Case { 100, false }, Case { 155, false }, Case { 200, true }, Case { 1300, true },
                          Case { 5000, true } })
    {
        SCOPED_TRACE (k.heldMs);
        // The bench's clock stands still; moving the start back by heldMs makes the hold that old.
        hold.startMs = bench.nowMs - k.heldMs;
        bench.render();
        EXPECT_EQ (bench.report.contains ("noteHoldRing"), k.drawn);
    }

    // Complete: the arc in the accent runs all the way round, so its left point shows it too.
    hold.startMs = bench.nowMs - 1300;
    const auto image = bench.render();
    const auto accent = prefs::ThemeStore::instance().accent();
    // The ring is centred 16 pixels right of and 16 above the anchor with a radius of 11, so its
    // leftmost point is 16 - 11 = 5 pixels right of the anchor.
    const juce::Point<float> left (hold.anchorX + 16.0f - 11.0f, hold.anchorY - 16.0f);
    EXPECT_TRUE (near (RollPaintBench::pixel (image, left), accent, 40))
        << RollPaintBench::pixel (image, left).toDisplayString (true);
}

TEST (GridOverlaysPainting, DroppedNotesPreviewLandsOnClampedRowsWithTheirCount)
{
    RollPaintBench bench;
    bench.scrollTo (0.0, 127.0);
    auto& drag = bench.state.overlays.fileDrag;
    drag.over = true;
    drag.notesPreview = true;
    model::NoteData n;
    n.noteNumber = 120;
    n.startBeat = 1.0;
    n.lengthBeats = 2.0;
    drag.notes = { n };
    drag.dropPitchOffset = 20; // would be 140: held to the top row
    // The drop beat is added to the note's own start: 1 + 1 = 2, so with length 2 the preview
    // spans beats 2 to 4 and the sample at beat 3 hits its middle.
    drag.dropBeat = 1.0;
    drag.mouse = { 600.0f, 400.0f };

    const auto image = bench.render();
    ASSERT_TRUE (bench.report.contains ("dropOverlay"));
    const auto geo = bench.geometry();
    const juce::Point<float> inside (geo.beatToX (3.0), geo.noteRowToY (127) + geo.rowHeight() * 0.5f);
    const auto px = RollPaintBench::pixel (image, inside);
    // Blue is compared with red instead of asking for an exact colour, which leaves room for the
    // row's shade to show through the preview.
    EXPECT_GT (px.getBlue(), px.getRed() + 20) << "cyan over the top row: " << px.toDisplayString (true);

    // Without a notes preview the generic hint shows, and nothing is dragged: nothing at all.
    drag.notesPreview = false;
    // The note is still in drag.notes; clearing notesPreview switches to the hint, and clearing
    // over removes the overlay altogether.
    bench.render();
    EXPECT_TRUE (bench.report.contains ("dropOverlay"));
    drag.over = false;
    bench.render();
    EXPECT_FALSE (bench.report.contains ("dropOverlay"));
}
