/*
 * Draws and runs the card that edits the mode and values in `look.newNoteExpression`. designLayout
 * places the parts at full size and works out a fitting transform; the painter draws those
 * rectangles under the transform, while presses and drags read them already transformed through
 * layOut. A press closes the card, switches the mode, or sets a slider and stores its row in the
 * shared MpeDefaultsState; drag steps then follow that row until the next press, an open or a
 * close resets it. registerModal ties press, close and paint to the "mpeDefaults" flag and adds
 * the drag step to a separate list.
 */
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/panels/BlockingModalDrags.h"
#include "pianoroll/panels/MpeDefaultsModal.h"

#include "pianoroll/core/CardFit.h"
#include "pianoroll/core/NoteDesignState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/panels/DarkModalPaint.h"
#include "pianoroll/panels/MpeDefaultSliders.h"
#include "pianoroll/panels/MpeDefaultsRows.h"
#include "pianoroll/core/RollPress.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <cmath>

namespace glimmerkey::pianoroll::mpedefaults
{
namespace
{
const char* const sliderLabels[3] = { "Pressure (Z) - AT", "Slide (Y) - CC74", "Pan (X) - CC10" };
const char* const autoHint = "Inherits from last edited/selected expression";
const char* const manualHint = "Fixed values applied to every new note";
const char* const title = "MPE Expression Defaults";

// The state lives in the registries, so the press that stores a row and the drag that reads it
// work on the same instance.
MpeDefaultsState& dragOf (const RollContext& context)
{
    return context.registries.folderStates.get<MpeDefaultsState>();
}

// Clearing the row along with the flag keeps a drag still under way from carrying over to the next
// time the card is shown.
void closeModal (const RollContext& context)
{
    setModalOpen (context.state, "mpeDefaults", false);
    dragOf (context).dragRow = -1;
    context.host.repaintRoll();
}

void drawSegment (juce::Graphics& g, juce::Rectangle<float> box, bool left, bool selected, const juce::String& label,
                  juce::Colour accent, float s)
{
    juce::Path shape;
    // The four flags round only the outer corners: the left segment's left pair or the right
    // segment's right pair, so the two halves meet with a straight edge.
    shape.addRoundedRectangle (box.getX(), box.getY(), box.getWidth(), box.getHeight(), 4.0f * s, 4.0f * s, left, ! left, left, ! left);
    if (selected)
    {
        g.setColour (accent.withAlpha ((juce::uint8) 0x2e));
        g.fillPath (shape);
        g.setColour (accent.withAlpha ((juce::uint8) 0xd9));
        g.strokePath (shape, juce::PathStrokeType (1.0f * s));
        // The underline takes 60% of the segment but stops growing at 52 units: at scale 1 a
        // segment 148 wide gets 52, not 88.8.
        const float barW = juce::jmin (0.6f * box.getWidth(), 52.0f * s);
        g.setColour (accent);
        g.fillRoundedRectangle (box.getCentreX() - barW / 2.0f, box.getBottom() - 4.5f * s, barW, 2.0f * s, 1.0f * s);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xe0080c14), box.getY(), juce::Colour (0xf0040810), box.getBottom()));
        g.fillPath (shape);
        g.setColour (juce::Colour (0xff475569));
        g.strokePath (shape, juce::PathStrokeType (0.8f * s));
    }
    g.setColour (selected ? juce::Colours::white : juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiCondensedFontSemiBold (12.0f));
    g.drawText (label, box, juce::Justification::centred, false);
}

void drawClose (juce::Graphics& g, juce::Rectangle<float> box, bool hovered, juce::Colour accent, float s)
{
    const auto shape = uikit::roundedTabPath (box, 3.0f * s, 6.0f * s);
    g.setGradientFill (juce::ColourGradient::vertical (hovered ? accent : darkmodal::dividedBy (accent, 1.1f), box.getY(),
                                                       darkmodal::dividedBy (accent, 1.4f), box.getBottom()));
    g.fillPath (shape);
    g.setColour (darkmodal::dividedBy (accent, 1.5f));
    g.strokePath (shape, juce::PathStrokeType (0.8f * s));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x2e));
    g.fillRect (box.getX() + 4.0f * s, box.getY(), box.getWidth() - 11.0f * s, 1.2f * s);
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (14.0f));
    g.drawText ("Close", box, juce::Justification::centred, false);
}

// Paints from the full-size layout and lets the graphics transform shrink it, so text, strokes and
// boxes scale together. The returned area is the whole roll, because the veil covers all of it.
juce::Rectangle<int> paint (const RollPaintContext& c)
{
    const auto l = designLayout (c.geometry);
    const auto& e = c.state.look.newNoteExpression;
    const bool manual = e.mode == 1;
    const auto accent = c.themes.accent();
    const float s = l.scale;
    auto& g = c.g;
    // The veil goes down before the transform is added; under it, the veil would shrink with the
    // card and leave the roll's edges uncovered.
    darkmodal::drawVeil (g, c.geometry.width(), c.geometry.height());
    const juce::Graphics::ScopedSaveState shown (g);
    g.addTransform (l.fit);
    darkmodal::drawCard (g, l.panel, 6.0f * s, s, 5.0f * s);

    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (18.0f));
    g.drawText (title, l.title, juce::Justification::centredLeft, false);
    // The rows stack from one cursor, as the layout placed them.
    const auto style = DefaultsRowStyle::forModal (s, accent, ! manual);
    DefaultsRowCursor cursor { l.innerX, l.modeHeader.getY(), l.innerWidth };
    paintDefaultsCaption (g, cursor, style, "MODE");
    drawSegment (g, l.autoSegment, true, ! manual, "Auto", accent, s);
    drawSegment (g, l.manualSegment, false, manual, "Manual", accent, s);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    g.fillRect (l.manualSegment.getX(), l.manualSegment.getY() + 2.0f * s, 1.0f, l.manualSegment.getHeight() - 4.0f * s);
    g.setColour (juce::Colour (0xff7c8aa0));
    g.setFont (uikit::uiFont (10.5f));
    g.drawText (manual ? manualHint : autoHint, l.hint, juce::Justification::centredLeft, false);

    // The segments and the hint came from layout rectangles and did not move the cursor, so it
    // jumps past them here. From this point the steps of 12 and 10 units must equal those in
    // designLayout, or the drawn sliders drift away from their press areas.
    cursor.y = l.firstDividerY;
    paintDefaultsSeparator (g, cursor, style);
    cursor.y += 12.0f * s;
    paintDefaultsCaption (g, cursor, style, "DEFAULT VALUES");
    cursor.y += 10.0f * s;
    for (int i = 0; i < 3; ++i)
    {
        juce::Rectangle<float> hit;
        // Auto mode shows the inherited values and leaves the fixed ones stored, so they reappear
        // on a switch back to Manual. `hit` goes unused here, since press takes its rectangles
        // from layOut.
        paintDefaultsSliderRow (g, cursor, style, sliderLabels[i], manual ? e.fixed[i] : e.inherited[i], hit);
    }
    paintDefaultsSeparator (g, cursor, style);
    // The mouse is in roll coordinates but `l.close` is at full size, so the point is taken back
    // through the inverse of the fit before the test.
    drawClose (g, l.close, c.state.hover.mouseInside && l.close.contains (c.state.hover.mouse.transformedBy (l.fit.inverted())), accent, s);
    return { 0, 0, c.geometry.width(), c.geometry.height() };
}

// Tests the shown rectangles in order: Close, the mode segments, the sliders, then anywhere
// outside the panel, which also closes. It returns true in every case, even for a press on an
// empty part of the card that changes nothing.
bool press (const RollContext& context, const RollPress& p)
{
    const auto l = layOut (context.surface.geometry());
    const auto at = p.point();
    auto& expression = context.state.look.newNoteExpression;
    auto& drag = dragOf (context);
    drag.dragRow = -1; // a drag belongs to the press that started it
    if (l.close.contains (at))
        closeModal (context);
    else if (l.autoSegment.contains (at) || l.manualSegment.contains (at))
    {
        // The segments share an edge, and a rectangle holds its left edge but not its right, so a
        // press exactly on the border selects Manual.
        expression.mode = l.manualSegment.contains (at) ? 1 : 0;
        context.host.repaintRoll();
    }
    else if (const int row = pressMpeDefaultSlider (expression, l.sliders, at); row >= 0)
    {
        drag.dragRow = row;
        context.host.repaintRoll();
    }
    else if (! l.panel.contains (at))
        closeModal (context);
    return true;
}

// A step for a drag begun on a slider. It returns false, changing nothing, when the card is
// closed, the mode is not Manual or no row is held; the row check also guards the array index
// below.
bool drag (const RollContext& context, const RollPress& d)
{
    auto& expression = context.state.look.newNoteExpression;
    const int row = dragOf (context).dragRow;
    if (! isModalOpen (context.state, "mpeDefaults") || expression.mode != 1 || row < 0 || row > 2)
        return false;
    // The layout is computed afresh at each step, so the value stays right if the roll is resized
    // during a drag. Only x counts, so the pointer may leave the row: with a track at 100 and 300
    // wide, x = 175 gives 0.25 and x = 460 gives 1.2, held to 1.
    const auto track = layOut (context.surface.geometry()).tracks[(size_t) row];
    const double v = (d.x - track.getX()) / track.getWidth();
    expression.fixed[row] = std::isfinite (v) ? juce::jlimit (0.0, 1.0, v) : 0.0;
    context.host.repaintRoll();
    return true;
}
} // namespace

// Only the rectangles are transformed. `innerX`, `innerWidth` and the divider positions stay at
// full size, so they must not be mixed with the rectangles returned here once the card is shrunk.
MpeDefaultsLayout layOut (const RollGeometry& geometry)
{
    auto l = designLayout (geometry);
    if (l.fit.isIdentity())
        return l;
    for (auto* r : { &l.panel, &l.title, &l.modeHeader, &l.autoSegment, &l.manualSegment, &l.hint, &l.valuesHeader, &l.close })
        *r = r->transformedBy (l.fit);
    for (auto* rows : { &l.labels, &l.tracks, &l.sliders })
        for (auto& r : *rows)
            r = r.transformedBy (l.fit);
    return l;
}

MpeDefaultsLayout designLayout (const RollGeometry& geometry)
{
    MpeDefaultsLayout l;
    const float s = l.scale = geometry.uiScale();
    const auto semi = [] (float size) { return uikit::uiFontSemiBold (size); };
    const auto condensed = [] (float size) { return uikit::uiCondensedFontSemiBold (size); };
    const auto plain = [] (float size) { return uikit::uiFont (size); };
    const float titleH = juce::jmax (semi (18.0f).getHeight(), 24.0f * s);
    // Only the style's heights are read here, and they depend on its fonts and scale, so any
    // accent and inactive flag will do.
    const auto rows = DefaultsRowStyle::forModal (s, juce::Colours::white, false);
    const float headerH = rows.captionHeight();
    const float hintH = juce::jmax (plain (10.5f).getHeight(), 14.0f * s);
    const float segmentH = juce::jmax (12.0f * s + condensed (12.0f).getHeight(), 30.0f * s);
    const float labelH = rows.labelHeight();
    const float rowH = rows.rowHeight();
    const float closeH = juce::jmax (12.0f * s + semi (14.0f).getHeight(), 30.0f * s);

    // The width is that of the widest line. Both hints are measured whatever the mode, so the card
    // keeps its size when the mode changes; "Manual" counts twice because the segments are equally
    // wide.
    float content = juce::jmax (semi (18.0f).getStringWidthFloat (title) + 8.0f * s, plain (10.5f).getStringWidthFloat (autoHint),
                                plain (10.5f).getStringWidthFloat (manualHint),
                                2.0f * (condensed (12.0f).getStringWidthFloat ("Manual") + 24.0f * s));
    for (const auto* label : sliderLabels)
        content = juce::jmax (content, condensed (11.5f).getStringWidthFloat (label) + semi (11.0f).getStringWidthFloat ("100%") + 14.0f * s);
    content = std::ceil (content);
    // The 44 units are the two side margins of 22. At scale 1, content of 280 makes 324, which is
    // raised to 340 and leaves 296 inside.
    const float w = juce::jmax (content + 44.0f * s, 340.0f * s);
    // This sum must list the same heights and gaps as the steps of `y` below, or the Close button
    // loses its bottom margin. The lone `s` is the first divider's thickness.
    const float h = 16.0f * s + titleH + 14.0f * s + headerH + 6.0f * s + segmentH + 9.0f * s + hintH + 16.0f * s + s + 12.0f * s
                    + headerH + 10.0f * s + 3.0f * (rowH + rows.rowGap()) + rows.separatorHeight() + 12.0f * s + closeH + 16.0f * s;
    // Centred, but never nearer than 4 pixels to the left or top edge, even when the card is
    // larger than the roll.
    const float x = juce::jmax (4.0f, ((float) geometry.width() - w) / 2.0f);
    const float top = juce::jmax (4.0f, ((float) geometry.height() - h) / 2.0f);
    l.panel = { x, top, w, h };
    const float ix = l.innerX = x + 22.0f * s;
    const float iw = l.innerWidth = w - 44.0f * s;
    float y = top + 16.0f * s;
    l.title = { ix, y, iw, titleH };
    y += titleH + 14.0f * s;
    l.modeHeader = { ix, y, iw, headerH };
    y += headerH + 6.0f * s;
    l.autoSegment = { ix, y, iw / 2.0f, segmentH };
    l.manualSegment = { ix + iw / 2.0f, y, iw / 2.0f, segmentH };
    y += segmentH + 9.0f * s;
    l.hint = { ix, y, iw, hintH };
    y += hintH + 16.0f * s;
    l.firstDividerY = y;
    y += rows.separatorHeight() + 12.0f * s;
    l.valuesHeader = { ix, y, iw, headerH };
    y += headerH + 10.0f * s;
    for (size_t i = 0; i < 3; ++i)
    {
        l.labels[i] = { ix, y, iw, labelH };
        l.tracks[i] = { ix, y + labelH + 6.0f * s, iw, rows.trackHeight() };
        // The press area has the track's x and width, so press and drag give the same value for
        // the same x. It only grows upwards and downwards: at scale 1 a track 4 high can be
        // pressed over 16.
        l.sliders[i] = l.tracks[i].expanded (0.0f, 6.0f * s);
        y += rowH + rows.rowGap();
    }
    l.secondDividerY = y;
    y += rows.separatorHeight() + 12.0f * s;
    const float closeW = juce::jmax (semi (14.0f).getStringWidthFloat ("Close") + 34.0f * s, 90.0f * s);
    l.close = { ix + iw - closeW, y, closeW, closeH };
    // At a small window or a large UI scale the card is shown smaller, whole.
    l.fit = cardFit (l.panel, cardRoom ((float) geometry.width(), (float) geometry.height()));
    return l;
}

juce::String menuEntryText (const RollState& state)
{
    return state.look.newNoteExpression.mode == 1 ? "MPE Defaults  (Manual)" : "MPE Defaults  (Auto)";
}

// The row is cleared here too, so the card opens with no slider held and a drag does nothing until
// a press takes one.
void open (const RollContext& context)
{
    setModalOpen (context.state, "mpeDefaults", true);
    dragOf (context).dragRow = -1;
    context.host.repaintRoll();
}

// The record has no drag here; drags arrive through the BlockingModalDrags steps, which is why
// `drag` checks the open flag itself. The key must match the one used in open, closeModal and
// drag.
void registerModal (RollRegistries& r)
{
    RollModalRecord record;
    record.press = press;
    record.close = closeModal;
    record.paintPass = "drawMpeDefaultsModal";
    record.paint = paint;
    r.addModal ("mpeDefaults", std::move (record));
    r.folderStates.get<BlockingModalDrags>().steps.push_back (drag);
}
} // namespace glimmerkey::pianoroll::mpedefaults
