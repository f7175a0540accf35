/*
 * Lays out, paints and handles input for the Camera Settings card. designLayout computes the card
 * at its design size together with a transform that fits it into the window; paint draws that
 * layout through the transform, while press and drag use layOut, which has the transform already
 * applied. A slider drag runs through press, drag and release, joined by flags in the shared
 * CameraSettingsState. Values are set in the preferences as the pointer moves, and release saves
 * them.
 */
#include "pianoroll/camera/CameraSettingsModal.h"

#include "pianoroll/core/CardFit.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/cursors/RollCursors.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll::camerasettings
{
namespace
{
const juce::Colour dim (0xff64748b);
const juce::String noteText = "Session only: starts at Off every time Glimmerkey opens. The Follow settings are saved.";

// Sizes in pixels with the UI scale already applied. Most are row heights, but `box` is the side
// of the tick box and `knob` is a radius.
struct Rows
{
    float title, section, label, hint, box, knob, button;
};

// Each size is the larger of what its font needs and a scaled minimum, so text taller than the
// minimum is not cut off. At scale 1, a title font 22 px high gives max(4 + 22, 24) = 26, and one
// 18 px high gives 24.
Rows rowsFor (float s)
{
    return { juce::jmax (4.0f * s + uikit::uiFontSemiBold (18.0f).getHeight(), 24.0f * s),
             juce::jmax (5.0f * s + uikit::uiFontSemiBold (12.0f).getHeight(), 18.0f * s),
             juce::jmax (4.0f * s + uikit::uiFontSemiBold (12.0f).getHeight(), 16.0f * s),
             juce::jmax (4.0f * s + uikit::uiFont (10.0f).getHeight(), 14.0f * s),
             juce::jmax (0.85f * uikit::uiFontSemiBold (12.0f).getHeight(), 13.0f * s),
             juce::jmax (0.6f * uikit::uiFont (10.0f).getHeight(), 7.0f * s),
             juce::jmax (8.0f * s + uikit::uiFontSemiBold (12.0f).getHeight(), 26.0f * s) };
}

/** Lays the body out from `top`; the y below its last item. */
float layBody (CameraSettingsLayout& l, const Rows& rows, float x, float w, float top)
{
    // The gaps depend on this, so `scale` has to be set before the call.
    const float s = l.scale;
    float y = top;
    l.followHeader = { x, y, w, rows.section };
    y += rows.section + 7.0f * s;
    l.followRow = { x, y, w, rows.label };
    // Centred in the label's row; the hint below is indented by the box and the same gap of 9 as
    // the label.
    l.followBox = { x, y + (rows.label - rows.box) / 2.0f, rows.box, rows.box };
    y += rows.label + 1.0f * s;
    l.followHint = { x + rows.box + 9.0f * s, y, w - rows.box - 9.0f * s, rows.hint };
    y += rows.hint + 9.0f * s;
    // Moves the shared `y` on through its reference capture, so the order of the calls is the
    // order on the card.
    const auto slider = [&] (juce::Rectangle<float>& row, juce::Rectangle<float>& track, juce::Rectangle<float>& ends) {
        row = { x, y, w, rows.label };
        y += rows.label + 2.0f * s;
        // As tall as the knob's diameter plus a margin, so the whole knob can be grabbed: with a
        // radius of 7 at scale 1 it is 18 px high, though the painted bar is much thinner.
        track = { x, y, w, 2.0f * rows.knob + 4.0f * s };
        y += track.getHeight() + 2.0f * s;
        ends = { x, y, w, rows.hint };
        y += rows.hint;
    };
    slider (l.smoothingRow, l.smoothingTrack, l.smoothingEnds);
    y += 12.0f * s;
    l.shakeHeader = { x, y, w, rows.section };
    y += rows.section + 7.0f * s;
    slider (l.shakeRow, l.shakeTrack, l.shakeEnds);
    y += 4.0f * s;
    // Two hint rows high, because the note is painted on up to two lines.
    l.note = { x, y, w, 2.0f * rows.hint };
    y = l.note.getBottom() + 12.0f * s;
    l.pathHeader = { x, y, w, rows.section };
    y += rows.section + 7.0f * s;
    l.drawPath = { x, y, w, rows.button };
    y += rows.button + 2.0f * s;
    l.pathHint = { x, y, w, 2.0f * rows.hint };
    return l.pathHint.getBottom();
}

CameraSettingsState& dragsOf (const RollContext& context)
{
    // Holds which slider is being dragged between one event and the next.
    return context.registries.folderStates.get<CameraSettingsState>();
}

void close (const RollContext& context)
{
    setModalOpen (context.state, "camera", false);
    // Clears the drag flags, so a release after closing is not taken for the end of a slider drag.
    dragsOf (context) = {};
    context.host.repaintRoll();
}

// The caller passes the value twice: as finished text, and as the fraction that places the knob.
// `row` carries the label and value, `ends` the words below the bar.
void paintSlider (juce::Graphics& g, const CameraSettingsLayout& l, juce::Rectangle<float> row, juce::Rectangle<float> track,
                  juce::Rectangle<float> ends, const juce::String& label, const juce::String& value, float fraction,
                  const char* left, const char* right, juce::Colour accent)
{
    const float s = l.scale;
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (12.0f));
    g.drawText (label, row, juce::Justification::centredLeft, false);
    g.setFont (uikit::uiFontSemiBold (11.0f));
    g.drawText (value, row, juce::Justification::centredRight, false);

    const float t = juce::jmax (4.0f * s, 4.0f), cy = track.getCentreY();
    // The range is that of the knob's centre. With a left of 100, a width of 300 and a fraction of
    // 0.25, the centre is at 175.
    const float x0 = l.rangeLeft, x1 = l.rangeLeft + l.rangeWidth;
    const float knobX = x0 + juce::jlimit (0.0f, 1.0f, fraction) * l.rangeWidth;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0e1220), 0.0f, cy - t / 2, juce::Colour (0xff1a2030), 0.0f, cy + t / 2, false));
    g.fillRoundedRectangle (x0, cy - t / 2, x1 - x0, t, t / 2);
    // Each channel is divided by 1.2, so 180 becomes 150. This shade starts the filled bar and
    // ends the knob's gradient.
    const auto darker = juce::Colour::fromFloatRGBA (accent.getFloatRed() / 1.2f, accent.getFloatGreen() / 1.2f, accent.getFloatBlue() / 1.2f, 1.0f);
    g.setGradientFill (juce::ColourGradient (darker, x0, cy, accent, knobX, cy, false));
    // At least as wide as the bar is thick, so the fill keeps its round shape at value 0.
    g.fillRoundedRectangle (x0, cy - t / 2, juce::jmax (t, knobX - x0), t, t / 2);

    const float r = l.knobRadius;
    juce::Path knob;
    knob.addEllipse (knobX - r, cy - r, 2 * r, 2 * r);
    juce::DropShadow (juce::Colour (0x60000000), (int) juce::jmax (3.0f * s, 1.0f), { 0, (int) juce::jmax (s, 1.0f) }).drawForPath (g, knob);
    // Lightens by shrinking each channel's distance to white: 140 is 115 away, which becomes about
    // 100 and gives roughly 155.
    const auto light = juce::Colour::fromRGB ((juce::uint8) (255 - (255 - accent.getRed()) / 1.15f), (juce::uint8) (255 - (255 - accent.getGreen()) / 1.15f),
                                              (juce::uint8) (255 - (255 - accent.getBlue()) / 1.15f));
    g.setGradientFill (juce::ColourGradient (light, knobX, cy - r, darker, knobX, cy + r, false));
    g.fillPath (knob);
    const float dot = juce::jmax (2.0f * s, 2.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xe6));
    g.fillEllipse (knobX - dot, cy - dot, 2 * dot, 2 * dot);

    g.setColour (dim);
    g.setFont (uikit::uiFont (10.0f));
    // Each word gets its own half of the row, so the two cannot run into each other.
    g.drawText (left, ends.withWidth (ends.getWidth() / 2), juce::Justification::centredLeft, false);
    g.drawText (right, ends.withTrimmedLeft (ends.getWidth() / 2), juce::Justification::centredRight, false);
}
} // namespace

// The layout in roll coordinates, for comparing with the pointer. It must not be painted through
// `fit` again, which would apply the transform twice. `scale` keeps its design value.
CameraSettingsLayout layOut (const RollGeometry& geometry)
{
    auto l = designLayout (geometry);
    if (l.fit.isIdentity())
        return l;
    // Each rectangle that is hit-tested has to be in this list; one left out would stay at its
    // design place while the card is shown elsewhere.
    for (auto* r : { &l.panel, &l.close, &l.title, &l.followHeader, &l.followRow, &l.followBox, &l.followHint, &l.smoothingRow,
                     &l.smoothingTrack, &l.smoothingEnds, &l.shakeHeader, &l.shakeRow, &l.shakeTrack, &l.shakeEnds, &l.note, &l.pathHeader, &l.drawPath, &l.pathHint })
        *r = r->transformedBy (l.fit);
    // The fit only scales and moves (no rotation): its x scale is the scale.
    const float k = l.fit.mat00;
    // A position is both scaled and moved, while the width and the radius below are only scaled.
    // With a scale of 0.5 and a shift of 100, a left of 200 stays 200 and a width of 300 becomes
    // 150.
    l.rangeLeft = juce::Point<float> (l.rangeLeft, 0.0f).transformedBy (l.fit).x;
    l.rangeWidth *= k;
    l.knobRadius *= k;
    return l;
}

// The layout before fitting, in the coordinates paint draws in. `fit` is stored but not applied to
// the rectangles here.
CameraSettingsLayout designLayout (const RollGeometry& geometry)
{
    CameraSettingsLayout l;
    // The lower bound keeps the gaps and sizes from shrinking to nothing at a tiny UI scale.
    const float s = juce::jmax (0.25f, geometry.uiScale());
    l.scale = s;
    const auto rows = rowsFor (s);
    l.knobRadius = rows.knob;
    const float rollW = (float) geometry.width(), rollH = (float) geometry.height();
    // The roll's width less a margin, held between a minimum and a scaled maximum. At scale 1, a
    // roll of 1000 px gives 380, one of 300 gives 268, and one of 200 gives 240, wider than the
    // roll itself; `fit` deals with that.
    const float W = juce::jmin (juce::jmax (rollW - 32.0f, 240.0f), 380.0f * s);
    const float left = std::floor ((rollW - W) / 2.0f);
    const float innerX = left + 22.0f * s, innerW = juce::jmax (W - 44.0f * s, 40.0f);
    const float head = (18.0f + 10.0f) * s + rows.title;
    // Measured first, then placed: the body's height sets the panel's.
    const float body = layBody (l, rows, innerX, innerW, 0.0f);
    // The first pass started at 0, so its result is the body's height. At scale 1 with a title row
    // of 24, the head is 52, and a body of 300 makes the panel 368 high.
    const float H = body + head + 16.0f * s;
    const float top = std::floor ((rollH - H) / 2.0f);
    // Overwrites the rectangles of the measuring pass with their final places.
    layBody (l, rows, innerX, innerW, top + head);
    l.panel = { left, top, W, H };
    // The close cross gets a square at least 24 scaled pixels wide, centred on the title's row
    // even if that row is lower.
    const float Q = juce::jmax (rows.title, 24.0f * s);
    const float titleY = top + 18.0f * s;
    l.close = { left + W - 22.0f * s - Q, titleY + (rows.title - Q) / 2.0f, Q, Q };
    // Ends short of the cross, so a long title is cut before it reaches it.
    l.title = { innerX, titleY, juce::jmax (20.0f, l.close.getX() - 8.0f * s - innerX), rows.title };
    // Inset by the knob's radius at both ends, so the knob stays inside the track at 0 and 1. The
    // minimum width of 1 keeps valueAt from dividing by zero here.
    l.rangeLeft = innerX + rows.knob;
    l.rangeWidth = juce::jmax (innerW - 2.0f * rows.knob, 1.0f);
    // At a small window or a large UI scale the card is shown smaller, whole.
    l.fit = cardFit (l.panel, cardRoom (rollW, rollH));
    return l;
}

// The reverse of the knob's placement: with a left of 100 and a width of 300, x = 175 gives 0.25.
// Positions past either end give 0 or 1, so a drag may run off the track.
float valueAt (const CameraSettingsLayout& l, float x) noexcept
{
    const float v = (x - l.rangeLeft) / l.rangeWidth;
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}

juce::String smoothingText (float value)
{
    // Cut, not rounded: 0.999 shows as 99%, and 100% appears only at the full value.
    return juce::String ((int) (value * 100.0f)) + "%";
}

juce::String shakeText (float value)
{
    // "Off" stands for exactly zero; a tiny amount such as 0.004 shows as 0%.
    return value <= 0.0f ? juce::String ("Off") : juce::String ((int) (value * 100.0f)) + "%";
}

// Returns true on every path, so no press gets through to the roll while the modal handles it.
bool press (const RollContext& context, const RollPress& press)
{
    const auto l = layOut (context.surface.geometry());
    const auto at = press.point();
    // A press beside the card closes it just as the cross does. This is tested first, so the tests
    // below only see presses on the panel.
    if (l.close.contains (at) || ! l.panel.contains (at))
    {
        close (context);
        return true;
    }
    if (l.drawPath.contains (at))
    {
        // The Camera tool: clicks on the grid add the path's points, F then offers Cam.
        close (context);
        context.state.tool.tool = toolCamera;
        context.state.layoutStale = true;
        rollcursors::showToolCursor (context, press.y);
        context.host.repaintRoll();
        return true;
    }
    // Without preferences there is nothing to set, yet the press is still taken. Closing and the
    // path button work regardless, as they come earlier.
    if (context.services.preferences == nullptr)
        return true;
    prefs::PreferenceAccessors prefs (*context.services.preferences);
    auto& drags = dragsOf (context);
    // The whole row toggles the setting, label included, not just the box.
    if (l.followRow.contains (at))
        prefs.setCameraRightClickFollow (! prefs.cameraRightClickFollow());
    else if (l.smoothingTrack.contains (at) || l.smoothingRow.contains (at))
    {
        // The flag hands the following moves to drag. The value is set at once, so a click without
        // a drag also moves the knob; a press on the label row counts too and uses its x.
        drags.smoothingDragging = true;
        prefs.setCameraFollowSmoothing (valueAt (l, press.x), false);
    }
    else if (l.shakeTrack.contains (at) || l.shakeRow.contains (at))
    {
        drags.shakeDragging = true;
        prefs.setCameraShake (valueAt (l, press.x), false);
    }
    else
        return true;
    context.host.repaintRoll();
    return true;
}

// Goes by the flags alone and does not test where the pointer is, so a slider keeps following once
// the pointer has left its track or the card.
bool drag (const RollContext& context, const RollPress& d)
{
    auto& drags = dragsOf (context);
    if ((! drags.smoothingDragging && ! drags.shakeDragging) || context.services.preferences == nullptr)
        return false;
    // Computed anew on each move, so a resize during the drag is taken into account.
    const auto l = layOut (context.surface.geometry());
    prefs::PreferenceAccessors prefs (*context.services.preferences);
    // One test is enough, since a press sets just one of the two flags.
    if (drags.smoothingDragging)
        prefs.setCameraFollowSmoothing (valueAt (l, d.x), false);
    else
        prefs.setCameraShake (valueAt (l, d.x), false);
    return true;
}

bool release (const RollContext& context)
{
    auto& drags = dragsOf (context);
    if (! drags.smoothingDragging && ! drags.shakeDragging)
        return false;
    // Cleared even when there are no preferences to save to, so the drag ends in any case.
    drags = {};
    // Saving here means one save for a whole drag instead of one per move.
    if (context.services.preferences != nullptr)
        context.services.preferences->save();
    context.host.repaintRoll();
    return true;
}

// The comparison includes modifier keys, so Shift+Escape does not close the modal.
bool key (const RollContext& context, const juce::KeyPress& k)
{
    // Escape closes it; every other key goes on to the roll.
    if (k != juce::KeyPress (juce::KeyPress::escapeKey))
        return false;
    close (context);
    return true;
}

juce::Rectangle<int> paint (const RollPaintContext& c)
{
    // The unfitted layout, because the transform set below does the fitting. With layOut the card
    // would be scaled twice.
    const auto l = designLayout (c.geometry);
    auto& g = c.g;
    const float s = l.scale;
    const auto accent = c.themes.accent();
    const auto& prefs = c.preferences;
    g.setColour (juce::Colour (0xcc0a0f1a));
    // Painted before the transform is added, so the dark backdrop covers the whole roll at any
    // card size.
    g.fillRect (0, 0, c.geometry.width(), c.geometry.height());
    // Restores the graphics state on return, so the transform does not affect what is painted
    // afterwards.
    const juce::Graphics::ScopedSaveState shown (g);
    g.addTransform (l.fit);

    const auto p = l.panel;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), 0.0f, p.getY(), juce::Colour (0xf2060a12), 0.0f, p.getBottom(), false));
    g.fillRoundedRectangle (p, 5.0f * s);
    const float edge = juce::jmax (s, 1.0f);
    g.setColour (juce::Colour (0xff334155));
    // A stroke is centred on its outline, so the rectangle is drawn in by half the line width to
    // keep the border inside the panel.
    g.drawRoundedRectangle (p.reduced (edge / 2.0f), 5.0f * s, edge);
    g.setColour (juce::Colour (0x12ffffff));
    g.fillRect (p.getX() + 5.0f * s, p.getY(), p.getWidth() - 10.0f * s, edge);

    // The pointer is in roll coordinates and the cross in design coordinates, so the pointer goes
    // through the inverse of `fit`. This agrees with press, which transforms the rectangles
    // instead.
    g.setColour (l.close.contains (c.state.hover.mouse.transformedBy (l.fit.inverted())) ? juce::Colours::white : dim);
    g.setFont (uikit::uiFontSemiBold (16.0f));
    g.drawText (juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x95")), l.close, juce::Justification::centred, false);
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (18.0f));
    g.drawText ("Camera Settings", l.title, juce::Justification::centredLeft, true);

    g.setColour (accent);
    g.setFont (uikit::uiFontSemiBold (12.0f));
    g.drawText ("FOLLOW", l.followHeader, juce::Justification::centredLeft, false);
    g.drawText ("CAMERA SHAKE", l.shakeHeader, juce::Justification::centredLeft, false);

    const bool follow = prefs.cameraRightClickFollow;
    g.setColour (follow ? accent : juce::Colour (0xff334155));
    g.fillRoundedRectangle (l.followBox, 2.5f * s);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x25));
    g.drawRoundedRectangle (l.followBox, 2.5f * s, juce::jmax (0.6f * s, 0.6f));
    if (follow)
    {
        g.setColour (juce::Colours::white);
        g.setFont (uikit::uiFontSemiBold (9.0f));
        g.drawText (juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x93")), l.followBox, juce::Justification::centred, false);
    }
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (12.0f));
    g.drawText ("Right-Click Follow", l.followRow.withTrimmedLeft (l.followBox.getWidth() + 9.0f * s), juce::Justification::centredLeft, false);
    g.setColour (dim);
    g.setFont (uikit::uiFont (10.0f));
    g.drawText ("Adds Follow Note to the right-click menu.", l.followHint, juce::Justification::centredLeft, false);

    // The same number goes in as text and as the knob's fraction, so the two cannot disagree.
    paintSlider (g, l, l.smoothingRow, l.smoothingTrack, l.smoothingEnds, "Follow Smoothness", smoothingText (prefs.cameraFollowSmoothing),
                 prefs.cameraFollowSmoothing, "Instant", "Smooth", accent);
    paintSlider (g, l, l.shakeRow, l.shakeTrack, l.shakeEnds, "Amount", shakeText (prefs.cameraFollowAmount), prefs.cameraFollowAmount,
                 "Off", "Heavy", accent);

    g.setColour (dim);
    g.setFont (uikit::uiFont (10.0f));
    g.drawFittedText (noteText, l.note.toNearestInt(), juce::Justification::topLeft, 2);

    g.setColour (accent);
    g.setFont (uikit::uiFontSemiBold (12.0f));
    g.drawText ("CAMERA PATH", l.pathHeader, juce::Justification::centredLeft, false);
    // Uses the same inverse mapping as the close cross; while hovered, the button's fill and
    // border become stronger.
    const bool over = l.drawPath.contains (c.state.hover.mouse.transformedBy (l.fit.inverted()));
    g.setColour (accent.withAlpha (over ? 0.35f : 0.2f));
    g.fillRoundedRectangle (l.drawPath, 4.0f * s);
    g.setColour (accent.withAlpha (over ? 1.0f : 0.7f));
    g.drawRoundedRectangle (l.drawPath.reduced (edge / 2.0f), 4.0f * s, edge);
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (12.0f));
    g.drawText (drawCameraPathText, l.drawPath, juce::Justification::centred, false);
    g.setColour (dim);
    g.setFont (uikit::uiFont (10.0f));
    g.drawFittedText ("Click the grid to add its points, drag to move, right-click to delete. Then F picks Cam and Play follows it.",
                      l.pathHint.toNearestInt(), juce::Justification::topLeft, 2);
    // The whole roll, since the backdrop covers all of it and not just the card.
    return { 0, 0, c.geometry.width(), c.geometry.height() };
}
} // namespace glimmerkey::pianoroll::camerasettings
