/*
 * Paints the temporary layers that lie over the piano roll: a reference picture, the gamepad
 * cursor, scan progress, the hover crosshair, sounding pitches, curve-hold feedback and the
 * file-drop preview. Each draw function reads its own part of the paint context, returns an empty
 * rectangle when it has nothing to show, and otherwise paints through the context's graphics and
 * returns an area in pixels for what it drew. They keep nothing between calls, so moving effects
 * are worked out from the context's clock on each paint. Two functions return the place of the
 * scan's cancel button and of the drop hint without painting, and the drawing code takes its
 * positions from them.
 */
#include "pianoroll/paint/GridOverlays.h"

#include "pianoroll/core/GridColumn.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/paint/Banners.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "prefs/ThemeStore.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
#include "spectral/ScanLayer.h"
#include "spectral/ScanLayerControls.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
const juce::Colour cyan (0xff00e5ff);

// One source for the words, because dropHintPillBounds measures them and drawDropOverlay draws
// them; the pill fits only while both use the same text and font.
juce::String dropHintText()
{
    return "Drop audio to scan   |   images overlay";
}

/** The grid area with its top kept and its bottom taken down to the component's edge. */
juce::Rectangle<float> gridToBottom (const RollPaintContext& c)
{
    return gridToBottomArea (c.layout.grid, c.geometry.height());
}

/** A small rounded label box centred on x with its top at y. */
juce::Rectangle<float> labelBox (const RollPaintContext& c, const juce::String& text, const juce::Font& font,
                                 float centreX, float top, juce::Colour textColour)
{
    // Leaves 6 pixels on each side of the text.
    const float w = textWidth (font, text) + 12.0f;
    const juce::Rectangle<float> box (centreX - w * 0.5f, top, w, 16.0f);
    c.g.setColour (juce::Colour (0xdd0a1520));
    c.g.fillRoundedRectangle (box, 4.0f);
    c.g.setColour (textColour);
    c.g.setFont (font);
    c.g.drawText (text, box, juce::Justification::centred, false);
    return box;
}

float pulse (std::uint32_t nowMs, float rate) noexcept
{
    // The remainder stays below 2^24, so it converts to float exactly; a large raw millisecond
    // count would be rounded and make the wave step.
    return 0.5f * std::sin (rate * (float) (nowMs % 10000000u)) + 0.5f;
}
} // namespace

// Places the picture by a beat and a row, so it scrolls and zooms with the music. The result is
// only the part of it inside the visible grid area.
juce::Rectangle<int> drawImageOverlay (const RollPaintContext& c)
{
    const auto& overlay = c.state.overlays.image;
    const auto& geo = c.geometry;
    if (! overlay.shown || ! overlay.picture.isValid() || ! geo.hasGrid())
        return {};
    const auto clip = gridToBottom (c).getSmallestIntegerContainer();
    if (clip.isEmpty())
        return {};
    // Brings back the caller's clip and opacity on every way out, including the early returns
    // below.
    juce::Graphics::ScopedSaveState save (c.g);
    c.g.reduceClipRegion (clip);

    const float x = geo.beatToX (overlay.anchorBeat);
    // A non-finite row falls back to 60, and the limits keep the cast to int defined. The cast
    // drops the fraction, so 60.7 anchors at row 60.
    const int row = (int) juce::jlimit (-1.0e6, 1.0e6, std::isfinite (overlay.anchorRow) ? overlay.anchorRow : 60.0);
    const float y = geo.noteRowToY (row);
    // The picture's natural size shows at the default zooms; it stretches with the zoom from there.
    const float refPpb = (float) (geo.width() - geo.keyboardWidth()) / ((float) juce::jmax (1, geo.contentBeats()) / RollViewState::defaultZoomX);
    // The row height at default zoom. If 128 / defaultZoomY came to 32 rows, 640 pixels below the
    // header would give 20, and a current row height of 30 would draw the picture 1.5 times as
    // tall.
    const float refRow = (float) (geo.height() - geo.headerHeight()) / (128.0f / RollViewState::defaultZoomY);
    // Written as a negated test so that NaN is refused along with zero and negative values; both
    // numbers are divisors below.
    if (! (refPpb > 0.0f) || ! (refRow > 0.0f))
        return {};
    const float w = (float) overlay.picture.getWidth() * overlay.scaleX * (geo.pixelsPerBeat() / refPpb);
    const float h = (float) overlay.picture.getHeight() * overlay.scaleY * (geo.rowHeight() / refRow);
    // Turns any float into an int without an undefined cast. A non-finite width or height becomes
    // 0, which the size test below then rejects.
    const auto limit = [] (float v) { return (int) juce::jlimit (-1.0e7f, 1.0e7f, std::isfinite (v) ? v : 0.0f); };
    const juce::Rectangle<int> target (limit (x), limit (y), limit (w), limit (h));
    if (target.getWidth() <= 0 || target.getHeight() <= 0)
        return {};
    c.g.setOpacity (juce::jlimit (0.0f, 1.0f, overlay.opacity));
    c.g.drawImage (overlay.picture, target.toFloat(), juce::RectanglePlacement::stretchToFit);
    c.g.setOpacity (1.0f);
    return target.getIntersection (clip);
}

// Shows only while the gamepad drives the roll and its cursor is active. The mode label and the
// box selection are independent, so both can appear at once.
juce::Rectangle<int> drawGamepadOverlay (const RollPaintContext& c)
{
    const auto& pad = c.state.overlays.gamepad;
    const auto& geo = c.geometry;
    if (! pad.drivesRoll || ! pad.cursor.active || ! geo.hasGrid())
        return {};
    const auto accent = c.themes.accent();
    pad.cursor.paint (c.g, geo, accent);
    const auto font = uikit::uiFontSemiBold (10.0f);
    const float cx = geo.beatToX (pad.cursor.snappedBeat);
    const float r = geo.rowHeight();
    if (pad.mode != 0)
    {
        // Mode 2 is the move label; any other non-zero mode gets the length label.
        const juce::String text = pad.mode == 2 ? juce::String ("MOVE  (D-pad)")
                                                : juce::String (juce::CharPointer_UTF8 ("LENGTH  (D-pad \xe2\x86\x90\xe2\x86\x92)"));
        // The offset adds up to 12 pixels below the bottom of the cursor's row.
        labelBox (c, text, font, cx, geo.noteRowToY (pad.cursor.row) + r + 14.0f - 2.0f, accent);
    }
    if (pad.boxSelect)
    {
        const juce::Point<float> a (geo.beatToX (pad.anchorBeat), geo.noteRowToY (pad.anchorRow));
        const juce::Point<float> b (cx, geo.noteRowToY (pad.cursor.row) + r);
        const auto box = juce::Rectangle<float> (a, b);
        c.g.setColour (at (accent, 0.12f));
        c.g.fillRect (box);
        c.g.setColour (at (accent, 0.6f));
        c.g.drawRect (box, 1.5f);
        // The label appears only when something is selected. It starts 18 pixels above the box and
        // is 16 high, which leaves a gap of 2.
        const int count = (int) c.state.selection.notes.size();
        if (count > 0)
            labelBox (c, juce::String (count) + " selected", font, box.getCentreX(), box.getY() - 18.0f, accent);
    }
    return c.layout.grid.getSmallestIntegerContainer();
}

// Uses the same origin as the progress panel in drawScanStatus (110 left of and 14 above the
// grid's centre), so the two must be changed together. With the centre at (500, 300) the panel
// spans x 380 to 620 and the button 624 to 640, just outside it.
juce::Rectangle<float> scanCancelButton (juce::Rectangle<float> grid) noexcept
{
    const auto centre = grid.getCentre();
    return { centre.x - 110.0f + 234.0f, centre.y - 14.0f + 6.0f, 16.0f, 16.0f };
}

// Shows one of two panels for the active scan layer: progress while it analyses, or the
// out-of-memory message once it has stopped. With neither, nothing is drawn.
juce::Rectangle<int> drawScanStatus (const RollPaintContext& c)
{
    const auto* layer = c.scanLayers != nullptr ? c.scanLayers->activeLayer() : nullptr;
    if (layer == nullptr)
        return {};
    auto& g = c.g;
    const auto centre = c.layout.grid.getCentre();
    const auto& analyzer = *layer->analyzer;
    if (analyzer.isAnalysing())
    {
        const float ox = centre.x - 110.0f, oy = centre.y - 14.0f;
        const juce::Rectangle<float> panel (ox - 10.0f, oy - 8.0f, 240.0f, 44.0f);
        g.setColour (juce::Colour (0xee0a1520));
        g.fillRoundedRectangle (panel, 8.0f);
        g.setColour (juce::Colour (0x44ffffff));
        g.drawRoundedRectangle (panel, 8.0f, 1.0f);
        const float progress = juce::jlimit (0.0f, 1.0f, analyzer.progress());
        g.setFont (uikit::uiFontSemiBold (10.0f));
        g.setColour (juce::Colour (0xff7dd3fc));
        // The cast cuts the percentage down, so 0.999 reads 99% and 100% appears only at full
        // progress.
        g.drawText ("Analyzing... " + juce::String ((int) (progress * 100.0f)) + "%", panel.withHeight (16.0f),
                    juce::Justification::centred, false);
        g.setColour (juce::Colour (0x33ffffff));
        g.fillRoundedRectangle (ox, oy + 2.0f, 220.0f, 24.0f, 4.0f);
        const float f = progress * 220.0f;
        // A quarter done fills 55 of the 220 pixels. A fill of 2 pixels or less, up to about 0.9%
        // progress, is left out.
        if (f > 2.0f)
        {
            g.setColour (juce::Colour (0xff22d3ee));
            g.fillRoundedRectangle (ox, oy + 2.0f, f, 24.0f, 4.0f);
            // A shine over the top half of the fill's left half, its alpha swinging between 0 and
            // 0.3 with the clock.
            g.setColour (at (juce::Colours::white, 0.3f * pulse (c.nowMs, 0.004f)));
            g.fillRoundedRectangle (ox, oy + 2.0f, f * 0.5f, 12.0f, 4.0f);
        }
        const auto cancel = scanCancelButton (c.layout.grid);
        g.setColour (juce::Colour (0x66ffffff));
        g.fillRoundedRectangle (cancel, 3.0f);
        g.setColour (juce::Colours::white);
        g.drawText ("X", cancel, juce::Justification::centred, false);
        // The button lies to the right of the panel, so the panel alone would not cover what was
        // drawn.
        return panel.getUnion (cancel).getSmallestIntegerContainer();
    }
    // Tested only after the analysing branch, so a running scan shows its progress and not the
    // failure message.
    if (! analyzer.failedForMemory())
        return {};
    const float ox = centre.x - 150.0f, oy = centre.y - 20.0f;
    const juce::Rectangle<float> panel (ox, oy, 300.0f, 40.0f);
    g.setColour (juce::Colour (0xee1a0a0a));
    g.fillRoundedRectangle (panel, 8.0f);
    g.setColour (juce::Colour (0xaaef4444));
    g.drawRoundedRectangle (panel, 8.0f, 1.0f);
    g.setFont (uikit::uiFontSemiBold (9.0f));
    g.setColour (juce::Colour (0xfffca5a5));
    g.drawText (juce::String (juce::CharPointer_UTF8 ("Scan failed \xe2\x80\x94 not enough memory")),
                juce::Rectangle<float> (ox, oy, 300.0f, 22.0f), juce::Justification::centred, false);
    g.setFont (uikit::uiFont (7.5f));
    g.setColour (juce::Colour (0xaaef4444));
    g.drawText ("Try a larger FFT size or shorter audio file", juce::Rectangle<float> (ox, oy + 18.0f, 300.0f, 22.0f),
                juce::Justification::centred, false);
    return panel.getSmallestIntegerContainer();
}

// The two lines are decided separately: over the keyboard the vertical one is hidden while the
// horizontal one can still show. The cut tool gets dashed amber lines, the other tools solid cyan
// ones.
juce::Rectangle<int> drawHoverCrosshair (const RollPaintContext& c)
{
    const auto& hover = c.state.hover;
    if (! hover.crosshair)
        return {};
    const auto& geo = c.geometry;
    const auto grid = c.layout.grid;
    const float W = (float) geo.width(), H = (float) geo.height();
    const float K = (float) geo.keyboardWidth(), Hh = (float) geo.headerHeight();
    const float mx = hover.mouse.x, my = hover.mouse.y;
    const bool showV = K <= mx && mx <= W, showH = Hh <= my && my <= H;
    auto& g = c.g;
    if (c.state.tool.tool == toolCut)
    {
        const float lengths[] = { 5.0f, 4.0f };
        if (showV)
        {
            // Moves the line to the middle of a pixel column, so a thin stroke stays within one
            // column and is not spread over two: 12.7 becomes 12.5.
            const float x = std::floor (mx) + 0.5f;
            g.setColour (amber);
            g.drawDashedLine ({ x, grid.getY(), x, H }, lengths, 2, 0.6f);
        }
        if (showH)
        {
            const float y = std::floor (my) + 0.5f;
            g.setColour (at (amber, 0.55f));
            g.drawDashedLine ({ grid.getX(), y, grid.getRight(), y }, lengths, 2, 0.5f);
        }
    }
    else
    {
        g.setColour (at (cyan, 0.7f));
        if (showV)
            g.fillRect (juce::Rectangle<float> ((float) (int) mx, grid.getY(), 1.0f, juce::jmax (0.0f, H - grid.getY())));
        if (showH)
            g.fillRect (juce::Rectangle<float> (grid.getX(), (float) (int) my, grid.getWidth(), 1.0f));
    }
    return showV || showH ? gridToBottom (c).getSmallestIntegerContainer() : juce::Rectangle<int>();
}

// Marks each sounding channel's pitch at the keyboard's edge, with a dot over the keys and a short
// tick into the grid.
juce::Rectangle<int> drawSoundingPitchMarkers (const RollPaintContext& c)
{
    if (c.processor == nullptr)
        return {};
    const auto sounding = processor::feedsFacet (c.processor)->soundingPitches();
    const auto mask = sounding.channels;
    const auto& geo = c.geometry;
    if (mask == 0 || ! geo.hasGrid())
        return {};
    const float r = geo.rowHeight();
    const float K = (float) geo.keyboardWidth(), Hh = (float) geo.headerHeight(), H = (float) geo.height();
    const auto accent = c.themes.accent();
    juce::Rectangle<float> drawn;
    for (int channel = 0; channel < 16; ++channel)
    {
        // Bit n of the mask stands for channel n counted from 0, so a mask of 5 marks channels 0
        // and 2.
        if (((mask >> channel) & 1u) == 0)
            continue;
        const float p = sounding.pitch[(std::size_t) channel];
        if (! std::isfinite (p))
            continue;
        // Unfolded rows count down from pitch 127 at row 0, and fractions are kept: 60.5 gives
        // 66.5, midway between two rows. Folded rows need the geometry's own mapping.
        const double row = geo.isFolded() ? geo.pitchToRowPosition (p) : 127.0 - p;
        // The half row aims at the row's centre. With 20-pixel rows, a scroll of 60 rows and a
        // 30-pixel header, position 66.5 lands at 10 + 130 + 30 = 170.
        const float y = r * 0.5f + (float) (row - geo.scrollRows()) * r + Hh;
        if (! (Hh < y && y < H))
            continue;
        c.g.setColour (at (accent, 0.3f));
        c.g.fillRect (juce::Rectangle<float> (K, y - 0.75f, 22.0f, 1.5f));
        const juce::Rectangle<float> dot (K - 10.0f, y - 4.0f, 8.0f, 8.0f);
        c.g.setColour (accent);
        c.g.fillEllipse (dot);
        c.g.setColour (at (juce::Colours::black, 0.55f));
        c.g.drawEllipse (dot, 1.0f);
        drawn = drawn.isEmpty() ? dot.getUnion ({ K, y - 0.75f, 22.0f, 1.5f })
                                : drawn.getUnion (dot).getUnion ({ K, y - 0.75f, 22.0f, 1.5f });
    }
    return drawn.getSmallestIntegerContainer();
}

// A ring beside the press point that fills as a note is held, complete after 1300 ms.
juce::Rectangle<int> drawCurveHoldRing (const RollPaintContext& c)
{
    const auto& hold = c.state.curveEdit.noteHold;
    if (! hold.armed)
        return {};
    // The signed cast makes a start time slightly later than the paint's clock negative, which
    // clamps to 0 and does not read as a very long hold.
    const float w = juce::jlimit (0.0f, 1.0f, (float) (juce::int32) (c.nowMs - hold.startMs) / 1300.0f);
    // Hides the ring for the first 156 ms, so a quick click does not flash it.
    if (w < 0.12f)
        return {};
    // Fades in until w reaches 0.35, which is 455 ms. At 300 ms w is about 0.23 and the alpha
    // about 0.48.
    const float a = juce::jlimit (0.0f, 1.0f, (w - 0.12f) / 0.23f);
    const float cx = hold.anchorX + 16.0f, cy = hold.anchorY - 16.0f;
    auto& g = c.g;
    g.setColour (alphaTimes (juce::Colour (0x66000000), a));
    g.fillEllipse (cx - 13.0f, cy - 13.0f, 26.0f, 26.0f);
    g.setColour (alphaTimes (juce::Colour (0x66ffffff), a));
    g.drawEllipse (cx - 11.0f, cy - 11.0f, 22.0f, 22.0f, 2.0f);
    juce::Path arc;
    // Angle 0 is at the top and grows clockwise, so the arc closes like a clock hand going round
    // once.
    arc.addCentredArc (cx, cy, 11.0f, 11.0f, 0.0f, 0.0f, w * juce::MathConstants<float>::twoPi, true);
    g.setColour (at (c.themes.accent(), a));
    g.strokePath (arc, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return juce::Rectangle<float> (cx - 14.0f, cy - 14.0f, 28.0f, 28.0f).getSmallestIntegerContainer();
}

// Highlights the two pitch points that bound the held curve segment. The note is looked up by its
// id on each paint, and nothing is drawn when it is not found.
juce::Rectangle<int> drawHeldSegmentPoints (const RollPaintContext& c)
{
    const auto& hold = c.state.curveEdit.noteHold;
    if (! hold.segmentHold)
        return {};
    const auto* note = c.notes.findById (hold.noteId);
    if (note == nullptr)
        return {};
    const auto& geo = c.geometry;
    const float x0 = geo.beatToX (note->startBeat);
    const float w = geo.pixelsPerBeat() * (float) note->lengthBeats;
    const double base = note->effectivePitch();
    const float centreY = geo.pitchToY (base) + geo.rowHeight() * 0.5f;
    juce::Rectangle<float> drawn;
    for (int index : { hold.first, hold.second })
    {
        // Skips negative indices and those past the end, so one missing point does not stop the
        // other from being drawn.
        if (! juce::isPositiveAndBelow (index, (int) note->pitchPoints.size()))
            continue;
        const auto& p = note->pitchPoints[(std::size_t) index];
        // Time is a fraction of the note's length: 0.5 in a 4-beat note at 40 pixels per beat lies
        // 80 pixels from its start. Pitch is an offset in semitones from the base. This local also
        // hides the colour helper of the same name for the rest of the loop body.
        const juce::Point<float> at (x0 + w * (float) p.time, centreY + geo.semitonesToPixelsAt (base, p.pitch));
        const auto outer = juce::Rectangle<float> (16.0f, 16.0f).withCentre (at);
        c.g.setColour (juce::Colour (0x44fbbf24));
        c.g.fillEllipse (outer);
        c.g.setColour (amber);
        c.g.fillEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre (at));
        drawn = drawn.isEmpty() ? outer : drawn.getUnion (outer);
    }
    return drawn.getSmallestIntegerContainer();
}

// Returns an empty rectangle when the hint has no room, and callers must check for that.
juce::Rectangle<float> dropHintPillBounds (const RollState& state, const RollGeometry& geo)
{
    const float s = geo.uiScale();
    const auto grid = geo.noteGridArea();
    const auto width = textWidth (uikit::uiCondensedFontSemiBold (14.0f), dropHintText()) + 36.0f * s;
    auto pill = juce::Rectangle<float> (width, 38.0f * s).withCentre (grid.getCentre());
    // The warning banner was there first (often saying why the last drop failed): the hint goes
    // just below it, and stays away when the grid has no room left there.
    const auto banner = warningBannerBounds (state, geo);
    if (banner.isEmpty() || ! pill.intersects (banner))
        return pill;
    // At scale 1, a banner ending at 300 puts the 38-pixel pill at 310 to 348, and it is kept only
    // if the grid reaches down to 354 or further.
    pill.setY (banner.getBottom() + 10.0f * s);
    return pill.getBottom() <= grid.getBottom() - 6.0f * s ? pill : juce::Rectangle<float>();
}

// Has two looks: a tinted grid with a text hint when there are no notes to preview, or the dragged
// notes laid out where they would land.
juce::Rectangle<int> drawDropOverlay (const RollPaintContext& c)
{
    const auto& drag = c.state.overlays.fileDrag;
    if (! drag.over)
        return {};
    auto& g = c.g;
    const auto& geo = c.geometry;
    const auto grid = c.layout.grid;
    if (! drag.notesPreview || drag.notes.empty())
    {
        const auto accent = c.themes.accent();
        g.setColour (at (accent, 0.05f));
        g.fillRect (grid);
        g.setColour (at (accent, 0.55f));
        g.drawRoundedRectangle (grid.reduced (3.0f), 8.0f, 1.6f);
        const auto pill = dropHintPillBounds (c.state, geo);
        // The tint and border are already drawn here, so the grid is still reported when only the
        // pill is left out.
        if (pill.isEmpty())
            return grid.getSmallestIntegerContainer();
        const float radius = pill.getHeight() * 0.5f;
        g.setColour (juce::Colour (0xe0080c14));
        g.fillRoundedRectangle (pill, radius);
        g.setColour (at (accent, 0.5f));
        g.drawRoundedRectangle (pill.reduced (0.5f), radius, 1.0f);
        g.setColour (at (juce::Colours::white, 0.92f));
        g.setFont (uikit::uiCondensedFontSemiBold (14.0f));
        g.drawText (dropHintText(), pill, juce::Justification::centred, false);
        return grid.getSmallestIntegerContainer();
    }
    g.setColour (at (cyan, 0.06f));
    g.fillRect (grid);
    {
        // Limits the clip to the notes and the drop line. The count label is drawn after this
        // scope ends, so it can follow the mouse past the grid's edge.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (gridToBottom (c).getSmallestIntegerContainer());
        const float r = geo.rowHeight();
        for (const auto& n : drag.notes)
        {
            // Notes moved out of range are held at the nearest end: an offset of 12 on note 120
            // gives 132, shown at 127.
            const int pitch = juce::jlimit (0, 127, drag.dropPitchOffset + n.noteNumber);
            // Note starts count from the drop position, so the whole group moves with the dashed
            // line.
            const float x = geo.beatToX (n.startBeat + drag.dropBeat);
            const float w = geo.pixelsPerBeat() * (float) n.lengthBeats;
            if (x + w < grid.getX() || x > grid.getRight())
                continue;
            const juce::Rectangle<float> box (x + 2.0f, geo.noteRowToY (pitch) + 2.0f, w - 4.0f, r - 4.0f);
            g.setColour (at (cyan, 0.2f));
            g.fillRoundedRectangle (box, 3.0f);
            g.setColour (at (cyan, 0.5f));
            g.drawRoundedRectangle (box, 3.0f, 1.0f);
        }
        g.setColour (at (cyan, 0.65f));
        drawDashedVerticalLine (g, geo.beatToX (drag.dropBeat), grid.getY(), (float) geo.height(), 6.0f, 4.0f, 1.5f);
    }
    const juce::Rectangle<float> label (drag.mouse.x + 14.0f, drag.mouse.y - 28.0f, 80.0f, 22.0f);
    g.setColour (juce::Colour (0xdd0f172a));
    g.fillRoundedRectangle (label, 4.0f);
    g.setColour (at (cyan, 0.7f));
    g.drawRoundedRectangle (label, 4.0f, 1.0f);
    g.setColour (at (juce::Colours::white, 0.9f));
    g.setFont (uikit::uiFontSemiBold (11.0f));
    g.drawText (juce::String ((int) drag.notes.size()) + " notes", label, juce::Justification::centred, false);
    // The label is joined in because it sits beside the mouse and may reach outside the grid area.
    return gridToBottom (c).getUnion (label).getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
