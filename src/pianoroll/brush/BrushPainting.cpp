/*
 * Draws what the brush tools show over the roll: the floating panel, the stroke in progress with
 * its pitch label, and the razor line. The paint functions read BrushState without changing it and
 * return the screen area they drew in, or an empty rectangle when there was nothing to draw. Panel
 * positions come from brushpanel::layOut, which the press and hover code also uses, so what is
 * seen and what is hit agree. Stroke samples stay in beats and pitch and become pixels through
 * RollGeometry on each repaint.
 */
#include "pianoroll/brush/BrushPainting.h"

#include "pianoroll/brush/BrushPanel.h"
#include "pianoroll/brush/BrushState.h"
#include "pianoroll/core/PitchNaming.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollPaintContext.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "theory/KeySpelling.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll::brushpaint
{
namespace
{
// Places a sample by the centre of its nearest row plus the remaining fraction of a semitone.
// Pitch 60.3 gives the middle of row 60 moved by 0.3 semitones.
juce::Point<float> strokePointOnScreen (const RollGeometry& geo, const BrushSample& s)
{
    // The row is limited to the MIDI range before geometry is asked for it. The remainder is taken
    // from the limited row, so pitch 130 becomes row 127 with an offset of 3 semitones rather than
    // an invalid row.
    const int row = juce::jlimit (0, 127, (int) std::lround (s.pitch));
    const float y = geo.noteRowToY (row) + geo.rowHeight() / 2.0f + geo.semitonesToPixelsAt (row, s.pitch - row);
    return { geo.beatToX (s.beat), y };
}

// Paints from back to front: shadow, gradient body, border, then a faint light line along the top
// edge. The controls are drawn on top afterwards, so this has to run first.
void drawPanelBody (juce::Graphics& g, juce::Rectangle<float> panel)
{
    juce::Path body;
    body.addRoundedRectangle (panel, 3.0f);
    juce::DropShadow (juce::Colour (0x50000000), 10, { 0, 3 }).drawForPath (g, body);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), panel.getX(), panel.getY(), juce::Colour (0xf2060a12),
                                             panel.getX(), panel.getBottom(), false));
    g.fillPath (body);
    g.setColour (juce::Colour (0xff334155));
    // Half a pixel inwards keeps the 1 px border inside the panel's rectangle, since a stroke is
    // centred on its outline.
    g.drawRoundedRectangle (panel.reduced (0.5f), 3.0f, 1.0f);
    g.setColour (juce::Colour (0x12ffffff));
    // The highlight stops 3 px short at both ends, which is the corner radius, so it does not
    // stick out past the rounded corners.
    g.fillRect (panel.getX() + 3.0f, panel.getY(), panel.getWidth() - 6.0f, 1.0f);
}
} // namespace

juce::Colour contrastTextColour (juce::Colour colour) noexcept
{
    // The largest channel decides, not perceived brightness, so pure blue counts as bright. The
    // limit falls between 140 (0.549, white text) and 141 (0.553, black text).
    const auto largest = juce::jmax (colour.getRed(), colour.getGreen(), colour.getBlue());
    return largest / 255.0f > 0.55f ? juce::Colours::black : juce::Colours::white;
}

// The outer border is drawn last, over the fill and the inner ring. It is centred on the edge of
// r, so half its width falls outside and a repaint area must allow for that. Selection wins over
// hover: a selected swatch looks the same with the pointer on it.
void drawBrushSwatch (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour top, juce::Colour bottom, bool selected,
                      bool hovered)
{
    g.setGradientFill (juce::ColourGradient (top, r.getX(), r.getY(), bottom, r.getX(), r.getBottom(), false));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (juce::Colour (0x66000000));
    g.drawRoundedRectangle (r.reduced (1.5f), 2.0f, 1.0f);
    if (selected)
    {
        g.setColour (juce::Colours::white);
        g.drawRoundedRectangle (r, 3.0f, 1.5f);
    }
    else
    {
        g.setColour (juce::Colour (hovered ? 0x90ffffff : 0x40ffffff));
        g.drawRoundedRectangle (r, 3.0f, 1.0f);
    }
}

juce::String pitchLabel (const RollPaintContext& c, double pitch)
{
    // Stands in when the context carries no key spelling; it is built once and shared by later
    // calls.
    static const theory::KeySpelling plainSpelling;
    const int nearest = (int) std::lround (pitch);
    auto text = spellNoteName (c.spelling != nullptr ? *c.spelling : plainSpelling, juce::jlimit (0, 127, nearest), 0);
    const double cents = (pitch - nearest) * 100.0;
    // Offsets under half a cent are left out, as they would round to a label of 0. Only the plus
    // sign is written here, because a negative number brings its own: 60.12 adds " +12¢" to the
    // name of note 60, and 59.92 adds " -8¢" to the same name.
    if (std::abs (cents) >= 0.5)
        text << (cents > 0.0 ? " +" : " ") << juce::String ((int) std::lround (cents)) << juce::String (juce::CharPointer_UTF8 ("\xc2\xa2"));
    return text;
}

juce::Rectangle<int> paintPanel (const RollPaintContext& c, const BrushState& brush)
{
    // The layout is worked out afresh for each paint, so a resize, a drag of the panel or a new
    // recent colour shows without any cached rectangles to invalidate.
    const auto l = brushpanel::layOut (c.state, c.geometry, brush, c.preferences);
    if (! l.shown())
        return {};
    auto& g = c.g;
    const auto accent = c.themes.accent();
    const auto& prefs = c.preferences;
    const auto mouse = c.state.hover.mouse;
    drawPanelBody (g, l.panel);

    g.setColour (juce::Colour (0x28ffffff));
    // Six grip dots, three across and two down, centred in the title strip that drags the panel.
    // Columns start 10 and 2 px left of the centre and 6 px right of it; rows start 4 and 10 px
    // below the top.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            g.fillEllipse (l.panel.getCentreX() - 10.0f + 8.0f * (float) i, l.panel.getY() + 4.0f + 6.0f * (float) j, 2.5f, 2.5f);

    g.setColour (accent);
    g.setFont (uikit::uiFontSemiBold (12.0f));
    g.drawText ("BRUSH", l.heading, juce::Justification::centredLeft, false);

    g.setColour (juce::Colour (0xffe2e8f0));
    g.setFont (uikit::uiFontSemiBold (11.0f));
    // The name takes the left 60 % of the row and the value the right 40 %, so the two texts
    // cannot overlap.
    g.drawText ("Simplify", l.simplifyRow.withWidth (l.simplifyRow.getWidth() * 0.6f), juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFont (11.0f));
    g.drawText (juce::String (prefs.brushSimplify, 2), l.simplifyRow.withTrimmedLeft (l.simplifyRow.getWidth() * 0.6f),
                juce::Justification::centredRight, false);

    const auto track = l.sliderTrack;
    // The inverse of brushpanel::simplifyAt: 0.05 lies at the left end, 1 at the right, and 0.525
    // in the middle, since (0.525 - 0.05) / 0.95 is 0.5. Both must change together or the knob
    // leaves the pointer.
    const float f = juce::jlimit (0.0f, 1.0f, (prefs.brushSimplify - 0.05f) / 0.95f);
    g.setColour (juce::Colour (0xff1b2130));
    g.fillRoundedRectangle (track, 3.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0xbf));
    // The filled part is never narrower than 6 px, the track's height, so its rounded ends keep
    // their shape at the lowest value.
    g.fillRoundedRectangle (track.withWidth (juce::jmax (f * track.getWidth(), 6.0f)), 3.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xeb));
    // The knob is 10 px across: 3 px down reaches the middle of the 6 px track, and 5 px back
    // centres the circle there.
    g.fillEllipse (track.getX() + f * track.getWidth() - 5.0f, track.getY() + 3.0f - 5.0f, 10.0f, 10.0f);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (9.0f));
    g.drawText ("Detail", l.labels.withWidth (l.labels.getWidth() / 2.0f), juce::Justification::centredLeft, false);
    g.drawText ("Smooth", l.labels.withTrimmedLeft (l.labels.getWidth() / 2.0f), juce::Justification::centredRight, false);

    const bool snapOn = prefs.brushSnapStart2;
    g.setColour (snapOn ? accent.withAlpha ((juce::uint8) 0x47) : juce::Colour (0x14ffffff));
    g.fillRoundedRectangle (l.snapBox, 3.0f);
    g.setColour (snapOn ? accent : juce::Colour (0xff475569));
    g.drawRoundedRectangle (l.snapBox, 3.0f, 1.0f);
    if (snapOn)
    {
        // The tick's points are offsets within the 13 px box. The layout does not scale that box,
        // so these numbers need no scale either.
        juce::Path tick;
        const auto o = l.snapBox.getTopLeft();
        tick.startNewSubPath (o + juce::Point<float> (3.0f, 6.5f));
        tick.lineTo (o + juce::Point<float> (5.5f, 9.5f));
        tick.lineTo (o + juce::Point<float> (10.0f, 3.5f));
        g.setColour (accent);
        g.strokePath (tick, juce::PathStrokeType (1.8f));
    }
    g.setColour (juce::Colour (0xffe2e8f0));
    g.setFont (uikit::uiFont (11.0f));
    // 21 px clears the 13 px box and leaves a gap of 8 px.
    g.drawText ("Snap start to grid", l.snapRow.withTrimmedLeft (21.0f), juce::Justification::centredLeft, false);

    g.setFont (uikit::uiFontSemiBold (11.0f));
    // The label width must match labelW in brushpanel::layOut, where the chips of this row begin.
    g.drawText ("Colour", l.colourRow.withWidth (52.0f * l.scale), juce::Justification::centredLeft, false);
    const auto autoTop = c.themes.currentNoteFillColour(), autoBottom = c.themes.currentNoteColour();
    // A brushColour of 0 means automatic, so the Auto chip is selected then, and the colour chip
    // for any other value.
    drawBrushSwatch (g, l.autoChip, autoTop, autoBottom, prefs.brushColour == 0, l.autoChip.contains (mouse));
    // The label crosses both gradient colours, so its contrast is judged on the colour halfway
    // between them.
    g.setColour (contrastTextColour (autoTop.interpolatedWith (autoBottom, 0.5f)));
    g.setFont (uikit::uiFontSemiBold (10.0f));
    g.drawText ("Auto", l.autoChip, juce::Justification::centred, false);
    // The chip shows the chosen colour, else the newest entry at the front of the recent list,
    // else the automatic colour. In the last two cases it is drawn unselected, because brushColour
    // is still 0.
    const juce::Colour picked (prefs.brushColour != 0 ? prefs.brushColour
                               : ! prefs.brushRecentColours.empty() ? prefs.brushRecentColours.front()
                                                                    : autoBottom.getARGB());
    drawBrushSwatch (g, l.colourChip, picked, picked, prefs.brushColour != 0, l.colourChip.contains (mouse));
    g.setColour (contrastTextColour (picked));
    g.drawText (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6")), l.colourChip, juce::Justification::centred, false);

    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFont (11.0f));
    g.drawText ("Recent", l.recentRow, juce::Justification::centredLeft, false);
    for (int j = 0; j < 6; ++j)
    {
        const auto slot = l.recentSlots[(size_t) j];
        if (j < l.recentCount)
        {
            // Reading the list by slot index is in range because recentCount is capped by the
            // list's size in the layout.
            const juce::Colour colour (prefs.brushRecentColours[(size_t) j]);
            drawBrushSwatch (g, slot, colour, colour, colour.getARGB() == prefs.brushColour, slot.contains (mouse));
            continue;
        }
        g.setColour (juce::Colour (0x14ffffff));
        g.fillRoundedRectangle (slot, 3.0f);
        g.setColour (juce::Colour (0x28ffffff));
        g.drawRoundedRectangle (slot, 3.0f, 1.0f);
    }

    g.setColour (juce::Colour (0x1affffff));
    g.fillRect (l.separator);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (10.0f));
    // Each hint line takes half of the hints rectangle, which is 28 px times the scale high.
    const float hintH = 14.0f * l.scale;
    g.drawText ("Hold Shift or Right-click: lock pitch", l.hints.withHeight (hintH), juce::Justification::centredLeft, false);
    g.drawText ("Ctrl+drag: box select", l.hints.withTrimmedTop (hintH).withHeight (hintH), juce::Justification::centredLeft, false);
    // The returned area reaches beyond the panel because the drop shadow falls outside it.
    return l.panel.expanded (12.0f).getSmallestIntegerContainer();
}

juce::Rectangle<int> paintPreview (const RollPaintContext& c, const BrushState& brush)
{
    // One sample makes no line, so nothing appears until the second arrives. The check stands
    // before saveState, which keeps the save and restore paired on every path.
    if (! brush.strokeActive || brush.stroke.size() < 2 || ! c.geometry.hasGrid())
        return {};
    auto& g = c.g;
    const auto& geo = c.geometry;
    auto clip = geo.noteGridArea();
    clip.setBottom (juce::jmin (clip.getBottom(), (float) geo.height()));
    g.saveState();
    // The stroke, its end dot and the label are all cut off at the note grid, so none of them
    // spills over what lies around it.
    g.reduceClipRegion (clip.getSmallestIntegerContainer());

    juce::Path path;
    // Samples within 3 px of the last one drawn add nothing a user can see under a 6 px stroke,
    // and leaving them out keeps a long stroke's repaint short.
    juce::Point<float> last = strokePointOnScreen (geo, brush.stroke.front());
    path.startNewSubPath (last);
    for (size_t i = 1; i < brush.stroke.size(); ++i)
    {
        const auto p = strokePointOnScreen (geo, brush.stroke[i]);
        // Distance is measured from the last point drawn, not the previous sample, so slow
        // movement adds up until it passes 3 px. The final sample is exempt, which makes the line
        // reach the end dot.
        if (i + 1 < brush.stroke.size() && p.getDistanceSquaredFrom (last) < 9.0f)
            continue;
        path.lineTo (p);
        last = p;
    }
    const auto accent = c.themes.accent();
    g.setColour (accent.withAlpha ((juce::uint8) 0x40));
    // A wide, faint stroke goes under a narrow, stronger one along the same path, which gives the
    // line its glow.
    g.strokePath (path, juce::PathStrokeType (6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (accent.withAlpha ((juce::uint8) 0xd9));
    g.strokePath (path, juce::PathStrokeType (2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto end = strokePointOnScreen (geo, brush.stroke.back());
    g.setColour (accent);
    g.fillEllipse (end.x - 5.0f, end.y - 5.0f, 10.0f, 10.0f);
    const auto text = pitchLabel (c, brush.stroke.back().pitch);
    const auto font = uikit::uiFontSemiBold (13.0f);
    // The label starts 14 px right of the stroke's end and is centred on it in height. The 14 px
    // added to the text width leaves 7 px on each side.
    const juce::Rectangle<float> box (end.x + 14.0f, end.y - 10.0f, (float) font.getStringWidth (text) + 14.0f, 20.0f);
    g.setColour (juce::Colour (0xdd0a0f1a));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0x80));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xf2));
    g.setFont (font);
    g.drawText (text, box, juce::Justification::centred, false);
    g.restoreState();
    // The whole clip is reported rather than the path's bounds, which would miss the stroke width,
    // the dot and the label.
    return clip.getSmallestIntegerContainer();
}

juce::Rectangle<int> paintRazorLine (const RollPaintContext& c, const BrushState& brush)
{
    const juce::Line<float> line (brush.razorStart, brush.razorEnd);
    // Written as a negated comparison so that a NaN length also returns here. A line under 3 px,
    // such as a click without a drag, is not shown.
    if (! brush.razorActive || ! (line.getLength() >= 3.0f))
        return {};
    auto& g = c.g;
    const float dashes[] = { 6.0f, 4.0f };
    g.setColour (juce::Colour (0x73ff3333));
    g.drawDashedLine (line, dashes, 2, 1.0f);
    // The rectangle is built from two opposite corners in either order, so a line drawn up or to
    // the left works too. The margin of 2 px gives a horizontal or vertical line an area that is
    // not empty.
    return juce::Rectangle<float> (brush.razorStart, brush.razorEnd).expanded (2.0f).getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll::brushpaint
