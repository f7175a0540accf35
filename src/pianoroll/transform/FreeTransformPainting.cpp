/*
 * Paints the free transform mesh and its command bar over the piano roll, and works out where the
 * bar goes. Mesh nodes are held in beat and pitch and pass through MeshScreenMapping to become
 * pixels, while the bar is laid out directly in pixels times the UI scale. layoutFreeTransformBar
 * is the one source of the bar's rectangles: painting calls it afresh, and updateFreeTransformBar
 * copies its result into the shared state. Painting never writes to the state, so
 * updateFreeTransformBar must run again after the mesh, geometry or hint preference changes, or
 * the stored rectangles drift from the picture.
 */
#include "pianoroll/transform/FreeTransformPainting.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/transform/FreeTransformInput.h"
#include "pianoroll/transform/TransformStates.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll
{
namespace
{
using Point = FreeTransformState::Point;
// Amber marks what is hovered or dragged, as well as guides, previews and switched-on toggles.
// Orange is for curve handles at rest.
const juce::Colour amber (0xfffbbf24), orange (0xfff97316);

float textWidth (const juce::Font& font, const juce::String& text) { return font.getStringWidthFloat (text); }

// Strokes the edge from node (col, row) to the node at col + 1 when horizontal, or at row + 1 when
// not. That neighbour is read without a range check, so callers stop one short of the last column
// or row.
void strokeEdge (juce::Graphics& g, const FreeTransformState& s, const MeshScreenMapping& m, int col, int row,
                 bool horizontal, float width, juce::Colour colour)
{
    juce::Path path;
    path.startNewSubPath (m.toScreen (s.node (col, row)));
    const int nc = horizontal ? col + 1 : col, nr = horizontal ? row : row + 1;
    // Curved handles at either end can bend the edge, so two points are enough only when neither
    // node is curved. Otherwise the edge is approximated by 24 short chords, each sample being
    // taken in content space and then mapped to pixels.
    if (! s.handlesAt (col, row).curved && ! s.handlesAt (nc, nr).curved)
    {
        path.lineTo (m.toScreen (s.node (nc, nr)));
    }
    else
    {
        for (int i = 1; i <= 24; ++i)
            path.lineTo (m.toScreen (s.edgePoint (col, row, horizontal, i / 24.0)));
    }
    // The uint8 cast selects the overload that takes alpha from 0 to 255; the float overload
    // expects 0 to 1. A bare int would be ambiguous between the two.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x73));
    // The shadow is one pixel wider and one pixel lower than the line, and has to be drawn first
    // so that the line covers all but its rim.
    g.strokePath (path, juce::PathStrokeType (width + 1.0f), juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (width));
}

// Strokes a path in dashes; on and off are the pixel lengths of dash and gap.
void dashedPath (juce::Graphics& g, const juce::Path& path, float on, float off, float width, juce::Colour colour)
{
    juce::Path dashed;
    const float dashes[] = { on, off };
    // createDashedStroke yields the outline of the dashes with the width already applied, so the
    // result is filled, not stroked again. The last argument is the number of entries in the dash
    // array.
    juce::PathStrokeType (width).createDashedStroke (dashed, path, dashes, 2);
    g.setColour (colour);
    g.fillPath (dashed);
}

// Builds a line of constant u (vertical) or constant v across the whole mesh, following its
// deformation. The other coordinate runs from 0 to 1 in 24 steps, giving 25 points, so the line
// bends with the mesh instead of cutting straight across.
juce::Path warpedLine (const FreeTransformState& s, const MeshScreenMapping& m, bool vertical, double position)
{
    juce::Path path;
    for (int i = 0; i <= 24; ++i)
    {
        const double t = i / 24.0;
        const auto p = m.toScreen (vertical ? s.mapPoint (position, t) : s.mapPoint (t, position));
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    return path;
}

void drawSquare (juce::Graphics& g, juce::Point<float> at, float half, float outline, juce::Colour colour)
{
    const juce::Rectangle<float> box (at.x - half, at.y - half, half * 2, half * 2);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    g.fillRect (box.translated (0.0f, 1.0f));
    g.setColour (juce::Colours::white);
    g.fillRect (box);
    g.setColour (colour);
    // drawRect keeps its outline inside the box, so half is the full reach of the square whatever
    // the outline width.
    g.drawRect (box, outline);
}

juce::Path diamond (juce::Point<float> at, float r)
{
    juce::Path p;
    p.startNewSubPath (at.x, at.y - r);
    p.lineTo (at.x + r, at.y);
    p.lineTo (at.x, at.y + r);
    p.lineTo (at.x - r, at.y);
    p.closeSubPath();
    return p;
}

// Later layers cover earlier ones: edges, guides and slice preview, mirror link, nodes, the
// selected node's handles, then the angle label. Nodes come after the edges so that their squares
// hide the line joins.
void drawMesh (const RollPaintContext& c, const FreeTransformState& s, const MeshScreenMapping& m, juce::Colour accent2)
{
    auto& g = c.g;
    const int lastCol = s.cols() - 1, lastRow = s.rows() - 1;
    for (int col = 0; col <= lastCol; ++col)
        for (int row = 0; row < lastRow; ++row)
        {
            // A whole column line lights up, not just the segment under the pointer, because the
            // test looks at col alone. While a line is dragged (dragKind 2 here, 3 for rows), its
            // mirrored partner lights up with it.
            const bool hot = col == s.hoverColumnLine || (s.dragKind == 2 && (col == s.dragCol || col == s.mirrorCol));
            const bool border = col == 0 || col == lastCol;
            strokeEdge (g, s, m, col, row, false, hot ? 2.6f : (border ? 2.0f : 1.2f),
                        hot ? amber : accent2.withAlpha (border ? 0.95f : 0.7f));
        }
    for (int row = 0; row <= lastRow; ++row)
        for (int col = 0; col < lastCol; ++col)
        {
            const bool hot = row == s.hoverRowLine || (s.dragKind == 3 && (row == s.dragRow || row == s.mirrorRow));
            const bool border = row == 0 || row == lastRow;
            strokeEdge (g, s, m, col, row, true, hot ? 2.6f : (border ? 2.0f : 1.2f),
                        hot ? amber : accent2.withAlpha (border ? 0.95f : 0.7f));
        }
    if (s.crossGuides)
    {
        dashedPath (g, warpedLine (s, m, true, s.guideU), 5.0f, 4.0f, 1.0f, amber.withAlpha ((juce::uint8) 0xe6));
        dashedPath (g, warpedLine (s, m, false, s.guideV), 5.0f, 4.0f, 1.0f, amber.withAlpha ((juce::uint8) 0xe6));
    }
    if (s.slicePreview)
        dashedPath (g, warpedLine (s, m, s.slicePreviewVertical, s.slicePreviewPos), 5.0f, 4.0f, 1.6f, amber.withAlpha (0.9f));
    // While a node is dragged, a faint dashed link ties it to its mirrored partner. Both index
    // pairs are checked first because node() is about to be called with them, and without a valid
    // partner there is no link.
    if (s.dragKind == 1 && s.validNode (s.mirrorCol, s.mirrorRow) && s.validNode (s.dragCol, s.dragRow))
    {
        juce::Path link;
        link.startNewSubPath (m.toScreen (s.node (s.dragCol, s.dragRow)));
        link.lineTo (m.toScreen (s.node (s.mirrorCol, s.mirrorRow)));
        dashedPath (g, link, 4.0f, 4.0f, 1.2f, amber.withAlpha (0.6f));
    }
    // Nodes whose centre lies more than 7 px outside the note grid are skipped; the margin keeps
    // squares that still overlap the grid's edge.
    const auto reach = c.geometry.noteGridArea().expanded (7.0f);
    for (int row = 0; row <= lastRow; ++row)
        for (int col = 0; col <= lastCol; ++col)
        {
            const auto at = m.toScreen (s.node (col, row));
            if (! reach.contains (at))
                continue;
            const bool corner = (col == 0 || col == lastCol) && (row == 0 || row == lastRow);
            const bool hot = (col == s.hoverCol && row == s.hoverRow)
                             || (s.dragKind == 1 && ((col == s.dragCol && row == s.dragRow) || (col == s.mirrorCol && row == s.mirrorRow)));
            // An ordinary node gets a half size of 5 px, a corner 6, and a hovered or dragged
            // corner 5 + 1 + 1.5 = 7.5.
            const float half = 5.0f + (corner ? 1.0f : 0.0f) + (hot ? 1.5f : 0.0f);
            drawSquare (g, at, half, corner ? 2.0f : 1.4f, hot ? amber : (corner ? accent2 : accent2.withAlpha ((juce::uint8) 217)));
        }
    // Handles appear only for the selected node, and only if it is curved; other curved nodes show
    // their bent edges alone.
    if (s.validNode (s.selectedCol, s.selectedRow) && s.handlesAt (s.selectedCol, s.selectedRow).curved)
    {
        const auto h = s.handlesAt (s.selectedCol, s.selectedRow);
        const auto nodeAt = m.toScreen (s.node (s.selectedCol, s.selectedRow));
        for (int k = 0; k < 4; ++k)
        {
            const auto at = m.toScreen (s.handlePosition (s.selectedCol, s.selectedRow, k));
            const bool hot = k == s.hoverHandle || (s.dragKind == 6 && k == s.dragHandle);
            // Handles 0 and 1 form the horizontal pair and 2 and 3 the vertical one. Each pair has
            // its own broken flag, shown by dashed stems on both of its handles.
            const bool broken = k < 2 ? h.hBroken : h.vBroken;
            juce::Path stem;
            stem.startNewSubPath (nodeAt);
            stem.lineTo (at);
            g.setColour (juce::Colours::black.withAlpha (0.45f));
            g.strokePath (stem, juce::PathStrokeType (1.6f), juce::AffineTransform::translation (0.0f, 1.0f));
            const auto colour = (hot ? amber : orange).withAlpha (0.7f);
            if (broken)
                dashedPath (g, stem, 4.0f, 3.0f, 1.0f, colour);
            else
            {
                g.setColour (colour);
                g.strokePath (stem, juce::PathStrokeType (1.0f));
            }
            // Centre-to-tip distance of the diamond: 4 * 1.3 = 5.2 px at rest, 5.5 * 1.3 = 7.15 px
            // when hovered or dragged.
            const float r = (4.0f + (hot ? 1.5f : 0.0f)) * 1.3f;
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.fillPath (diamond (at.translated (0.0f, 1.0f), r));
            g.setColour (hot ? amber : orange);
            g.fillPath (diamond (at, r));
            g.setColour (juce::Colours::white.withAlpha (0.8f));
            g.strokePath (diamond (at, r), juce::PathStrokeType (1.0f));
        }
    }
    // During a rotation the angle is shown on the pivot. pivotX and pivotY are used as pixels
    // here, without going through the mapping as nodes do.
    if (s.dragKind == 4)
    {
        // One decimal place plus a degree sign. The sign is outside ASCII, so its bytes must be
        // wrapped in CharPointer_UTF8 for juce::String to decode them properly.
        const auto text = juce::String (s.shownAngle, 1) + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0"));
        const auto font = uikit::uiFont (11.0f);
        const float w = textWidth (font, text) + 14.0f;
        const juce::Rectangle<float> box (s.pivotX - w * 0.5f, s.pivotY - 10.0f, w, 20.0f);
        g.setColour (juce::Colour (0xe0101623));
        g.fillRoundedRectangle (box, 5.0f);
        g.setColour (amber);
        g.setFont (font);
        g.drawText (text, box, juce::Justification::centred, false);
    }
}

/** APPLY and CANCEL: rounded top-left and bottom-right corners, chamfered top-right and bottom-left. */
juce::Path commandShape (juce::Rectangle<float> r)
{
    // The outline runs clockwise from the top edge. Each rounded corner is a quadratic curve whose
    // control point is the rectangle's true corner, while each chamfer is a plain diagonal.
    const float rad = 4.0f, ch = 5.0f;
    juce::Path p;
    p.startNewSubPath (r.getX() + rad, r.getY());
    p.lineTo (r.getRight() - ch, r.getY());
    p.lineTo (r.getRight(), r.getY() + ch);
    p.lineTo (r.getRight(), r.getBottom() - rad);
    p.quadraticTo (r.getRight(), r.getBottom(), r.getRight() - rad, r.getBottom());
    p.lineTo (r.getX() + ch, r.getBottom());
    p.lineTo (r.getX(), r.getBottom() - ch);
    p.lineTo (r.getX(), r.getY() + rad);
    p.quadraticTo (r.getX(), r.getY(), r.getX() + rad, r.getY());
    p.closeSubPath();
    return p;
}

// Moves each channel towards white, keeping the given share of its distance from 255: keep 1
// changes nothing and keep 0 gives white. With keep 0.926 a channel of 100 becomes 255 - 155 *
// 0.926, rounded to 111. Alpha is carried over.
juce::Colour lightened (juce::Colour c, float keep)
{
    auto channel = [keep] (juce::uint8 v) { return (juce::uint8) juce::roundToInt (255.0f - (255.0f - v) * keep); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

void drawCommand (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& label, const juce::String& key,
                  bool highlighted, juce::Colour accent)
{
    const auto shape = commandShape (r);
    const auto top = highlighted ? lightened (accent, 0.926f) : juce::Colour (0xff1c2534);
    const auto bottom = highlighted ? accent.withMultipliedBrightness (0.769f) : juce::Colour (0xff101724);
    g.setGradientFill (juce::ColourGradient (top, r.getX(), r.getY(), bottom, r.getX(), r.getBottom(), false));
    g.fillPath (shape);
    g.setColour (highlighted ? lightened (accent, 0.741f).withAlpha ((juce::uint8) 0xcc) : juce::Colour (0xff475569));
    g.strokePath (shape, juce::PathStrokeType (0.9f));
    const auto labelFont = uikit::uiFont (10.5f), keyFont = uikit::uiFont (8.5f);
    const float lw = textWidth (labelFont, label), kw = textWidth (keyFont, key);
    // Label, 5 px gap and key name are centred as one group. With widths 40 and 25 around a centre
    // of 100, the label starts at 65 and the key at 110, ending at 135.
    const float x = r.getCentreX() - (lw + 5.0f + kw) * 0.5f;
    g.setFont (labelFont);
    g.setColour (highlighted ? juce::Colours::white : juce::Colour (0xffcbd5e1));
    g.drawText (label, juce::Rectangle<float> (x, r.getY(), lw + 1.0f, r.getHeight()), juce::Justification::centredLeft, false);
    g.setFont (keyFont);
    g.setColour (highlighted ? juce::Colours::white.withAlpha ((juce::uint8) 0xb2) : juce::Colour (0xff7c8aa0));
    g.drawText (key, juce::Rectangle<float> (x + lw + 5.0f, r.getY() + 1.0f, kw + 1.0f, r.getHeight()),
                juce::Justification::centredLeft, false);
}

// Draws a snap switch. The on flag affects only the colours; horizontal chooses the direction of
// the arrow, true for time and false for pitch.
void drawToggle (juce::Graphics& g, juce::Rectangle<float> r, bool on, bool horizontal)
{
    if (on)
    {
        g.setGradientFill (juce::ColourGradient (amber.withAlpha ((juce::uint8) 0x6b), r.getX(), r.getY(),
                                                 amber.withAlpha ((juce::uint8) 0x38), r.getX(), r.getBottom(), false));
        g.fillRoundedRectangle (r, 5.0f);
        g.setColour (amber.withAlpha ((juce::uint8) 0xe6));
    }
    else
    {
        g.setColour (juce::Colour (0x12ffffff));
        g.fillRoundedRectangle (r, 5.0f);
        g.setColour (juce::Colour (0x22ffffff));
    }
    g.drawRoundedRectangle (r, 5.0f, 0.8f);
    const auto icon = on ? juce::Colours::white : juce::Colour (0xff9fb0c6);
    g.setColour (icon);
    // A small magnet (a U) at the left and a double-headed arrow along the snapped axis.
    const auto c = r.getCentre();
    juce::Path magnet;
    // JUCE measures arc angles clockwise from the top, so a quarter turn to three quarters runs
    // from the right, through the bottom, to the left. The path therefore ends at the foot of the
    // left leg, which the next lineTo draws; the right leg needs its own sub-path.
    magnet.addCentredArc (c.x - 6.0f, c.y + 1.0f, 3.5f, 3.5f, 0.0f, juce::MathConstants<float>::halfPi,
                          juce::MathConstants<float>::halfPi * 3.0f, true);
    magnet.lineTo (c.x - 9.5f, c.y - 4.0f);
    magnet.startNewSubPath (c.x - 2.5f, c.y + 1.0f);
    magnet.lineTo (c.x - 2.5f, c.y - 4.0f);
    g.strokePath (magnet, juce::PathStrokeType (1.4f));
    juce::Path arrow;
    const float ax = c.x + 5.0f;
    if (horizontal)
        arrow.addArrow ({ ax - 4.0f, c.y, ax + 5.0f, c.y }, 1.2f, 4.0f, 3.0f);
    else
        arrow.addArrow ({ ax, c.y + 5.0f, ax, c.y - 5.0f }, 1.2f, 4.0f, 3.0f);
    g.fillPath (arrow);
    // addArrow puts a head on the end of its line only, so a second arrow pointing the other way
    // is laid over the first to supply the other head.
    juce::Path back;
    if (horizontal)
        back.addArrow ({ ax + 4.0f, c.y, ax - 5.0f, c.y }, 1.2f, 4.0f, 3.0f);
    else
        back.addArrow ({ ax, c.y - 4.0f, ax, c.y + 6.0f }, 1.2f, 4.0f, 3.0f);
    g.fillPath (back);
}

// Paints the bar from ready-made rectangles, background first. Positions come from the layout,
// except for the separator, which is worked out here.
void drawBar (const RollPaintContext& c, const FreeTransformState& s, const FreeTransformBarLayout& bar, juce::Colour accent)
{
    auto& g = c.g;
    const auto r = bar.bar;
    g.setColour (juce::Colour (0x55000000));
    g.fillRoundedRectangle (r.translated (0.0f, 2.0f), 7.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf4141c2c), r.getX(), r.getY(), juce::Colour (0xf40b111c), r.getX(),
                                             r.getBottom(), false));
    g.fillRoundedRectangle (r, 7.0f);
    g.setColour (juce::Colour (0x2affffff));
    g.drawRoundedRectangle (r, 7.0f, 1.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.drawHorizontalLine ((int) r.getY() + 1, r.getX() + 7.0f, r.getRight() - 7.0f);

    // The two mode buttons touch, so their union forms one continuous trough, over which the
    // current mode is drawn as a smaller raised pill.
    const auto segment = bar.movePoints.getUnion (bar.refit);
    g.setColour (juce::Colour (0x12ffffff));
    g.fillRoundedRectangle (segment, 5.0f);
    g.setColour (juce::Colour (0x22ffffff));
    g.drawRoundedRectangle (segment, 5.0f, 0.8f);
    const auto current = (s.mode == 1 ? bar.refit : bar.movePoints).reduced (1.5f);
    g.setGradientFill (juce::ColourGradient (accent.withAlpha ((juce::uint8) 0x8c), current.getX(), current.getY(),
                                             accent.withAlpha ((juce::uint8) 0x4c), current.getX(), current.getBottom(), false));
    g.fillRoundedRectangle (current, 4.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0xe6));
    g.drawRoundedRectangle (current, 4.0f, 0.8f);
    g.setFont (uikit::uiFont (10.5f));
    g.setColour (s.mode == 0 ? juce::Colours::white : juce::Colour (0xff9fb0c6));
    g.drawText ("MOVE POINTS", bar.movePoints, juce::Justification::centred, false);
    g.setColour (s.mode == 1 ? juce::Colours::white : juce::Colour (0xff9fb0c6));
    g.drawText ("REFIT", bar.refit, juce::Justification::centred, false);

    drawToggle (g, bar.snapTime, s.snapTime, true);
    drawToggle (g, bar.snapPitch, s.snapPitch, false);
    g.setColour (juce::Colour (0x22ffffff));
    // Falls in the gap between the pitch toggle, which ends at 212 + 30 = 242, and APPLY, which
    // starts at 255. It must be moved by hand if those offsets in layoutFreeTransformBar change.
    const float separator = r.getX() + 248.0f * c.geometry.uiScale();
    g.drawVerticalLine ((int) separator, bar.apply.getY() + 1.0f, bar.apply.getBottom() - 1.0f);
    drawCommand (g, bar.apply, "APPLY", "Enter", true, accent);
    drawCommand (g, bar.cancel, "CANCEL", "Esc", false, accent);

    // The hint rectangle stays empty when the hint has been dismissed, so no separate flag is
    // needed here.
    if (! bar.hint.isEmpty())
    {
        g.setColour (juce::Colour (0xe00b111c));
        g.fillRoundedRectangle (bar.hint, 4.0f);
        g.setColour (juce::Colour (0x1effffff));
        g.drawRoundedRectangle (bar.hint, 4.0f, 0.8f);
        g.setColour (juce::Colour (0xffb6c2d4));
        g.setFont (uikit::uiFont (11.0f));
        // The text starts 7 px in and leaves 21 px at the right for the close cross. The final
        // 1.0f forbids squeezing the letters horizontally, so the text relies on the one or two
        // lines chosen by the layout.
        g.drawFittedText (freeTransformHintText,
                          juce::Rectangle<float> (bar.hint.getX() + 7.0f, bar.hint.getY(), bar.hint.getWidth() - 28.0f,
                                                  bar.hint.getHeight())
                              .toNearestInt(),
                          juce::Justification::centredLeft, bar.hintTwoLines ? 2 : 1, 1.0f);
        g.setColour (juce::Colour (0xff8a98ad));
        g.setFont (uikit::uiFont (10.0f));
        g.drawText (juce::String (juce::CharPointer_UTF8 ("\xc3\x97")), bar.hintClose, juce::Justification::centred, false);
    }
}
} // namespace

// Computes all bar rectangles without changing the state. A closed or unusable mesh gives a
// default layout with empty rectangles. The bar prefers a place above the mesh, aligned with its
// left edge, and is then fitted to the note grid.
FreeTransformBarLayout layoutFreeTransformBar (const FreeTransformState& s, const RollGeometry& geometry, bool hintDismissed)
{
    FreeTransformBarLayout out;
    if (! s.open || ! s.meshUsable())
        return out;
    const float k = geometry.uiScale();
    const auto grid = geometry.noteGridArea();
    const auto m = meshScreenMapping (geometry);
    float meshLeft = 1e30f, meshTop = 1e30f;
    // Only the nodes count towards the top left of the mesh; a curved edge that bulges past them
    // does not move the bar.
    for (const auto& n : s.nodes)
    {
        const auto at = m.toScreen (n);
        meshLeft = std::min (meshLeft, at.x);
        meshTop = std::min (meshTop, at.y);
    }
    if (! std::isfinite (meshLeft) || ! std::isfinite (meshTop))
        meshLeft = grid.getX(), meshTop = grid.getY();

    // The width is the sum of what follows below: CANCEL starts at 351 and is 92 wide, and 8 of
    // padding makes 451. The 457 used for the right limit is this width plus a 6 unit margin.
    const float barW = 451.0f * k, barH = 36.0f * k;
    float c = 0.0f;
    const float available = std::max (grid.getWidth() - 12.0f * k, 120.0f * k);
    const float hintW = textWidth (uikit::uiFont (11.0f), freeTransformHintText);
    if (! hintDismissed)
    {
        out.hintTwoLines = available < hintW + 32.0f * k;
        // c is the height the hint adds below the bar, including a gap of 4, so the box itself is
        // 40 or 22 units high. It stays 0 when the hint is dismissed, which also skips the hint
        // rectangles further down.
        c = (out.hintTwoLines ? 44.0f : 26.0f) * k;
    }
    const float left = grid.getX() + 6.0f * k;
    // Follows the mesh's left edge within the grid margins. At scale 1, with a grid from 60 to 800
    // and a mesh at 500, the limit is 800 - 457 = 343, so the bar ends at 794. In a grid too
    // narrow for the bar the left margin wins and the bar runs over on the right.
    const float x = meshLeft < left ? left : std::min (std::max (grid.getRight() - 457.0f * k, left), meshLeft);
    // Leaves 30 units between the hint, or the bar if there is none, and the mesh. At scale 1 with
    // a mesh top of 300 and c = 26, y is 208: the bar ends at 244, the hint spans 248 to 270, and
    // the mesh begins 30 lower.
    float y = meshTop - 36.0f * k - c - 30.0f * k;
    // With no room above, the bar drops to 16 units below the mesh's top, overlapping the mesh,
    // but no lower than leaves bar and hint 4 units above the grid's bottom.
    if (y < grid.getY() + 4.0f * k)
        y = std::min (meshTop + 16.0f * k, grid.getY() + grid.getHeight() - 36.0f * k - c - 4.0f * k);
    out.bar = { x, y, barW, barH };
    const float y0 = y + 6.0f * k, h = 24.0f * k;
    out.movePoints = { x + 8.0f * k, y0, 104.0f * k, h };
    out.refit = { x + 112.0f * k, y0, 62.0f * k, h };
    out.snapTime = { x + 180.0f * k, y0, 30.0f * k, h };
    out.snapPitch = { x + 212.0f * k, y0, 30.0f * k, h };
    out.apply = { x + 255.0f * k, y0, 92.0f * k, h };
    out.cancel = { x + 351.0f * k, y0, 92.0f * k, h };
    if (c > 0.0f)
    {
        const float w = out.hintTwoLines ? available : std::min (hintW + 32.0f * k, available);
        // The hint is clamped by its own width, so one wider than the bar may start further left
        // than the bar does.
        const float hx = x < left ? left : std::min (std::max (grid.getRight() - w - 6.0f * k, left), x);
        out.hint = { hx, y + 40.0f * k, w, c - 4.0f * k };
        // The close area is the rightmost 18 units of the hint and lies inside it, so a point on
        // the cross is in both rectangles.
        out.hintClose = { hx + w - 18.0f * k, y + 40.0f * k, 18.0f * k, c - 4.0f * k };
    }
    return out;
}

// Stores the current layout in the shared state. When the transform is closed the layout is empty,
// so this also clears rectangles left from the last time it was open.
void updateFreeTransformBar (const RollContext& context)
{
    auto& s = freeTransformOf (context);
    // Without a preferences service the hint counts as not dismissed and is given its space.
    const bool dismissed = context.services.preferences != nullptr && context.services.preferences->shiftScaleHintDismissed2;
    const auto bar = layoutFreeTransformBar (s, context.surface.geometry(), dismissed);
    s.barRect = bar.bar;
    s.movePointsRect = bar.movePoints;
    s.refitRect = bar.refit;
    s.snapTimeRect = bar.snapTime;
    s.snapPitchRect = bar.snapPitch;
    s.applyRect = bar.apply;
    s.cancelRect = bar.cancel;
    s.hintRect = bar.hint;
    s.hintCloseRect = bar.hintClose;
}

namespace freetransform
{
// Paints the mesh, then the bar on top, and returns the pixel bounds of grid, bar and hint
// together, or an empty rectangle when nothing is drawn.
juce::Rectangle<int> drawFreeTransform (const RollPaintContext& c, const FreeTransformState& s)
{
    if (! s.open || ! s.meshUsable())
        return {};
    const auto m = meshScreenMapping (c.geometry);
    const auto grid = c.geometry.noteGridArea();
    {
        // The clip holds the mesh within the grid's sides and top but lets it extend down to the
        // bottom of the roll. The inner scope ends before the bar is drawn, which lifts the clip
        // so that the bar can reach past the grid.
        juce::Graphics::ScopedSaveState save (c.g);
        c.g.reduceClipRegion (juce::Rectangle<float> (grid.getX(), grid.getY(), grid.getWidth(),
                                                      (float) c.geometry.height() - grid.getY())
                                  .toNearestInt());
        drawMesh (c, s, m, c.themes.accent2());
    }
    const auto bar = layoutFreeTransformBar (s, c.geometry, c.preferences.shiftScaleHintDismissed2);
    drawBar (c, s, bar, c.themes.accent());
    // getUnion ignores an empty rectangle, so a dismissed hint does not stretch the bounds to the
    // origin. Rounding outwards to whole pixels keeps partly covered edge pixels inside.
    return grid.getUnion (bar.bar).getUnion (bar.hint).getSmallestIntegerContainer();
}
} // namespace freetransform
} // namespace glimmerkey::pianoroll
