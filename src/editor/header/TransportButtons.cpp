/*
 * Draws the record, microphone, play, sound and loop controls as vector shapes and reports clicks
 * through callbacks. The state flags are public fields that paint() reads; a click changes none of
 * them here, and setting one does not repaint by itself. The first four controls share
 * ReleaseButton for the release test, the plate and the icon centre, while LoopButton stands apart
 * and fires on the press. advancePulse and nextSignalLit only return the next value, so the caller
 * has to store it.
 */
#include "editor/header/TransportButtons.h"

#include "editor/header/HeaderBox.h"
#include "prefs/Theme.h"
#include "prefs/ThemeStore.h"

#include <cmath>

namespace glimmerkey::editor
{
namespace
{
// Scales each channel's distance from 255 by `keep` and leaves alpha alone: 1 returns the colour
// unchanged, 0 gives white. With `keep` 0.5 a channel of 55 becomes 255 - 200 * 0.5 = 155.
juce::Colour towardWhite (juce::Colour c, float keep)
{
    auto lift = [keep] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) (255.0f - (255.0f - (float) v) * keep)); };
    return juce::Colour::fromRGBA (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}
} // namespace

ReleaseButton::ReleaseButton (const juce::String& tooltip)
{
    setTooltip (tooltip);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void ReleaseButton::mouseUp (const juce::MouseEvent& e)
{
    if (! headerbox::releasedInside (*this, e))
        return;
    // A right release with no onRightClick set falls through to onClick, so a button without a
    // menu answers to either mouse button.
    if (e.mods.isRightButtonDown() && onRightClick)
        onRightClick();
    else if (onClick)
        onClick();
}

void ReleaseButton::paintPlate (juce::Graphics& g, juce::Colour fill)
{
    if (flat)
        return;
    // The plate keeps a one-pixel margin on each side, and its corner radius follows its height: a
    // 32 px high button gets a 30 px plate with a radius of 12.
    const float h = (float) getHeight() - 2.0f;
    g.setColour (fill);
    g.fillRoundedRectangle (1.0f, 1.0f, (float) getWidth() - 2.0f, h, 0.4f * h);
}

// This works out to half the width and half the height, and it does not depend on `flat`, so the
// icon stays in place when the plate is not drawn.
juce::Point<float> ReleaseButton::iconCentre() const
{
    return juce::Rectangle<float> (1.0f, 1.0f, (float) getWidth() - 2.0f, (float) getHeight() - 2.0f).getCentre();
}

//==============================================================================
RecordButton::RecordButton (const prefs::Preferences& preferencesToUse)
    : ReleaseButton ("Arm recording. Red ring = armed, filled + pulsing = recording now."), preferences (preferencesToUse)
{
}

float RecordButton::advancePulse (float phase) noexcept
{
    phase += 0.25f;
    // A single subtraction is enough because one step is far smaller than a turn. From 6.25 the
    // sum is 6.5, which wraps to about 0.217, so the sine carries on without a jump.
    if (phase > 6.2831855f)
        phase -= 6.2831855f;
    return phase;
}

void RecordButton::paint (juce::Graphics& g)
{
    // Kept in the public field rather than in a local, so it holds the hover state as of the last
    // paint.
    hovered = isMouseOver();
    // The flat look loses the red outline along with the plate; there the filled dot alone tells
    // armed from idle.
    if (! flat)
    {
        paintPlate (g, juce::Colour (armed ? (hovered ? 0xff3a1214 : 0xe63a1214) : (hovered ? 0xff334155 : 0xff1a2235)));
        if (armed)
        {
            g.setColour (juce::Colour (0xe6ef4444));
            const float h = (float) getHeight() - 2.0f;
            g.drawRoundedRectangle (1.0f, 1.0f, (float) getWidth() - 2.0f, h, 0.4f * h, 1.4f);
        }
    }
    const float k = headerbox::uiScale (preferences);
    // The dot wants 14 px at scale 1 but leaves 4 px above and below it inside the plate: a 20 px
    // high button gives 18 - 8 = 10. The floor of 0 keeps a very low button from getting a
    // negative size.
    const float d = juce::jmax (0.0f, juce::jmin (14.0f * k, ((float) getHeight() - 2.0f) - 8.0f * k));
    const auto c = iconCentre();
    if (recording)
    {
        // Maps the sine to 0..1. Over one pulse the halo reaches 3 to 5 px beyond the dot and its
        // opacity runs from 0.2 to 0.5; it is drawn first so that the dot lies on top.
        const float p = std::sin (pulsePhase) * 0.5f + 0.5f;
        const float r = d / 2.0f + 3.0f + 2.0f * p;
        g.setColour (juce::Colour (0xffef4444).withAlpha ((juce::uint8) juce::jlimit (0, 255, juce::roundToInt ((0.2f + 0.3f * p) * 255.0f))));
        g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    }
    const juce::Rectangle<float> dot (c.x - d / 2.0f, c.y - d / 2.0f, d, d);
    if (armed)
    {
        g.setColour (juce::Colour (0xffef4444));
        g.fillEllipse (dot);
    }
    else
    {
        g.setColour (juce::Colour (hovered ? 0xffef4444 : 0xffb4b4b4));
        g.drawEllipse (dot, hovered ? 2.0f : 1.6f);
    }
}

//==============================================================================
MicButton::MicButton (const prefs::ThemeStore& themesToUse)
    : ReleaseButton ("Voice / audio recording - click to enable, right-click for settings"), themes (themesToUse)
{
}

void MicButton::paint (juce::Graphics& g)
{
    const bool hovered = isMouseOver();
    paintPlate (g, juce::Colour (hovered ? 0xff334155 : 0xff1a2235));
    const auto c = iconCentre();
    // The icon is laid out on a 24-unit grid that fills 62% of the plate's shorter side, so a 24
    // px plate gives 0.62 px per unit.
    const float s = juce::jmin ((float) getWidth() - 2.0f, (float) getHeight() - 2.0f) * 0.62f / 24.0f;
    juce::Path mic;
    mic.addRoundedRectangle (c.x - 3.0f * s, c.y - 10.0f * s, 6.0f * s, 13.0f * s, 3.0f * s);
    mic.startNewSubPath (c.x + 7.0f * s, c.y - 2.0f * s);
    mic.lineTo (c.x + 7.0f * s, c.y);
    // JUCE measures arc angles clockwise from the top, so this runs from the right through the
    // bottom to the left. It continues the open sub-path, which joins both short uprights into one
    // cradle.
    mic.addCentredArc (c.x, c.y, 7.0f * s, 7.0f * s, 0.0f, juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi * 3.0f);
    mic.lineTo (c.x - 7.0f * s, c.y - 2.0f * s);
    mic.startNewSubPath (c.x, c.y + 7.0f * s);
    mic.lineTo (c.x, c.y + 10.0f * s);
    const bool light = themes.currentTheme().isToolbarLight();
    // The order sets the priority: recording hides the active colour, and active hides the hover
    // colour. On an active button only the plate shows the hover.
    const auto colour = recording ? juce::Colour (0xffef4444)
                        : active  ? themes.playColour()
                        : hovered ? juce::Colour (light ? 0xe60b1220 : 0xe6ffffff)
                                  : juce::Colour (0xffb4b4b4);
    g.setColour (colour);
    // The 1.2 px floor takes over below 0.6 px per unit and keeps the strokes visible on small
    // buttons.
    g.strokePath (mic, juce::PathStrokeType (juce::jmax (2.0f * s, 1.2f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

//==============================================================================
PlayButton::PlayButton (const prefs::ThemeStore& themesToUse) : ReleaseButton ("Play / Pause"), themes (themesToUse)
{
}

void PlayButton::paint (juce::Graphics& g)
{
    const bool hovered = isMouseOver();
    const auto play = themes.playColour();
    const auto lifted = towardWhite (play, 2.0f / 3.0f);
    if (! flat)
    {
        // The gradient plate is filled here instead of through paintPlate, which takes a single
        // colour, so `flat` needs its own check above.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff334155), 0.0f, 0.0f, juce::Colour (0xff1a2235), 0.0f, (float) getHeight(), false));
        g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 4.0f);
    }
    const auto c = iconCentre();
    if (! playing)
    {
        const float s = 0.46f * ((float) getHeight() - 2.0f);
        juce::Path triangle;
        // The base lies 0.28 s left of the centre and the tip 0.52 s right of it. That puts the
        // centroid almost exactly on the centre, so the triangle looks balanced although its
        // bounding box sits to the right.
        triangle.addTriangle (c.x - 0.28f * s, c.y - s / 2.0f, c.x - 0.28f * s, c.y + s / 2.0f, c.x + 0.52f * s, c.y);
        g.setColour (juce::Colour (0x4c000000));
        g.fillPath (triangle, juce::AffineTransform::translation (0.6f, 0.8f));
        g.setColour (hovered ? lifted.withAlpha ((juce::uint8) 0xe6) : juce::Colour (0xffb4b4b4));
        g.fillPath (triangle);
        const auto edge = hovered ? play : juce::Colour (0xffb4b4b4);
        // The outline is a darker shade of the fill at 40% opacity: a channel of 180 becomes 128.
        g.setColour (juce::Colour::fromRGBA ((juce::uint8) (edge.getRed() * 0.71428573f), (juce::uint8) (edge.getGreen() * 0.71428573f),
                                             (juce::uint8) (edge.getBlue() * 0.71428573f), 0x66));
        g.strokePath (triangle, juce::PathStrokeType (0.7f, juce::PathStrokeType::mitered));
        return;
    }
    const float h = (float) getHeight() - 8.0f;
    // The bars run from -5.5 to -2.5 and from 2.5 to 5.5 around the centre, mirrored with a 5 px
    // gap. Only their height follows the button's size.
    for (const float x : { c.x - 5.5f, c.x + 2.5f })
    {
        g.setColour (juce::Colour (0x4c000000));
        g.fillRoundedRectangle (x + 0.6f, c.y - 0.26f * h + 0.8f, 3.0f, 0.52f * h, 1.0f);
        g.setColour (hovered ? lifted : play);
        g.fillRoundedRectangle (x, c.y - 0.26f * h, 3.0f, 0.52f * h, 1.0f);
    }
}

//==============================================================================
SoundButton::SoundButton (const prefs::ThemeStore& themesToUse) : ReleaseButton ("Toggle audio output"), themes (themesToUse)
{
}

// The gap between the two thresholds stops the lamp from flickering: a level of 0.002 keeps a lit
// lamp lit and an unlit one dark. A NaN level fails both comparisons and turns it off.
bool SoundButton::nextSignalLit (bool lit, float level) noexcept
{
    if (level > 0.004f)
        return true;
    return lit && level > 0.0008f;
}

void SoundButton::paint (juce::Graphics& g)
{
    const bool hovered = isMouseOver();
    paintPlate (g, juce::Colour (hovered ? 0xff334155 : 0xff1a2235));
    const auto c = iconCentre();
    const float u = ((float) getHeight() - 2.0f) * 0.045f;
    // The shift comes after the scaling, so it is 2 real pixels to the left, making room for the
    // waves or the cross. Speaker, waves and cross all go through this transform and stay aligned.
    const auto unit = juce::AffineTransform::scale (u).translated (c.x - 2.0f, c.y);
    juce::Path speaker;
    speaker.addRectangle (-5.0f, -2.5f, 3.0f, 5.0f);
    speaker.addQuadrilateral (-2.0f, -2.5f, 2.0f, -5.0f, 2.0f, 5.0f, -2.0f, 2.5f);
    speaker.applyTransform (unit);
    const auto play = themes.playColour();
    if (outputOn)
    {
        const auto mixed = towardWhite (play, 0.71428573f);
        g.setColour (juce::Colour (0x40000000));
        g.fillPath (speaker, juce::AffineTransform::translation (0.8f, 1.0f));
        g.setColour (signalLit ? play : juce::Colour (0xffb4b4b4));
        g.fillPath (speaker);
        g.setColour ((signalLit ? mixed : juce::Colour (0xffc5c5c5)).withAlpha ((juce::uint8) 0x66));
        g.strokePath (speaker, juce::PathStrokeType (0.8f, juce::PathStrokeType::mitered));
        juce::Path waves;
        // Each arc spans 0.6 rad either side of a quarter turn, so it opens to the right of the
        // speaker. The last argument starts a new sub-path; without it a line would join the two
        // arcs.
        for (const float r : { 2.0f, 3.8f })
            waves.addCentredArc (4.0f, 0.0f, r, r, 0.0f, 0.9708f, 2.1708f, true);
        waves.applyTransform (unit);
        g.setColour (signalLit ? mixed.withAlpha ((juce::uint8) 0xd9) : juce::Colour (0x73b4b4b4));
        // The path is already in pixels here, so a thickness of `u` equals one icon unit.
        g.strokePath (waves, juce::PathStrokeType (u));
        return;
    }
    // With the output off, signalLit has no effect: the speaker is red and a cross stands where
    // the waves would be.
    const auto red = juce::Colour (hovered ? 0xffef4444 : 0xffdc2626);
    g.setColour (juce::Colour (0x4c000000));
    g.fillPath (speaker, juce::AffineTransform::translation (0.5f, 0.8f));
    g.setColour (red);
    g.fillPath (speaker);
    juce::Path cross;
    cross.startNewSubPath (3.5f, -2.5f);
    cross.lineTo (7.0f, 2.5f);
    cross.startNewSubPath (7.0f, -2.5f);
    cross.lineTo (3.5f, 2.5f);
    cross.applyTransform (unit);
    g.strokePath (cross, juce::PathStrokeType (1.3f * u, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

//==============================================================================
LoopButton::LoopButton (const prefs::ThemeStore& themesToUse, const prefs::Preferences& preferencesToUse)
    : themes (themesToUse), preferences (preferencesToUse)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

// Any mouse button triggers this, and dragging away before the release does not cancel it.
void LoopButton::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

void LoopButton::paint (juce::Graphics& g)
{
    const bool hovered = isMouseOver();
    const auto accent = themes.accent();
    const auto base = juce::Colour (hovered ? 0xffcbd5e1 : 0xff8fa0b5);
    // A loop held by the host wins over loopOn: the icon then takes the neutral colour at about
    // 55% opacity, and hovering still brightens it.
    const auto colour = hostLoopInCharge ? base.withAlpha ((juce::uint8) 0x8c)
                        : loopOn         ? (hovered ? towardWhite (accent, 0.7692308f) : accent)
                                         : base;
    const float k = headerbox::uiScale (preferences);
    // Sizes are rounded to whole pixels to keep the straight edges crisp, and the half width
    // shrinks to fit a narrow button. At scale 2 with enough room they are 13, 7, 4, 3 and 5.
    const float hw = (float) juce::roundToInt (juce::jmin (6.5f * k, ((float) getWidth() - 2.0f) / 2.0f - 1.0f));
    const float hh = (float) juce::roundToInt (3.5f * k);
    const float cut = (float) juce::roundToInt (2.0f * k);
    const float stroke = juce::jmax ((float) juce::roundToInt (1.5f * k), 1.0f);
    const float arrow = (float) juce::roundToInt (2.5f * k);
    auto c = getLocalBounds().toFloat().getCentre();
    // An odd stroke needs a centre line on a half pixel to cover whole ones: 3 px around 10.5
    // fills 9 to 12.
    if (((int) stroke) % 2 == 1)
        c += { 0.5f, 0.5f };
    juce::Path loop;
    // Runs anticlockwise from the arrow's base along the top and stays open at the upper right,
    // where the arrow head fills the gap.
    loop.startNewSubPath (c.x + hw - arrow, c.y - hh);
    loop.lineTo (c.x - hw + cut, c.y - hh);
    loop.lineTo (c.x - hw, c.y - hh + cut);
    loop.lineTo (c.x - hw, c.y + hh - cut);
    loop.lineTo (c.x - hw + cut, c.y + hh);
    loop.lineTo (c.x + hw - cut, c.y + hh);
    loop.lineTo (c.x + hw, c.y + hh - cut);
    loop.lineTo (c.x + hw, c.y - hh + cut);
    g.setColour (colour);
    g.strokePath (loop, juce::PathStrokeType (stroke));
    juce::Path head;
    head.addTriangle (c.x + hw - arrow, c.y - hh - arrow, c.x + hw - arrow, c.y - hh + arrow, c.x + hw + arrow * 0.6f, c.y - hh);
    g.fillPath (head);
    // The amber dot for an available selection loop is left out while the host controls looping.
    if (selectionLoopAvailable && ! hostLoopInCharge)
    {
        g.setColour (juce::Colour (0xfff59e0b));
        g.fillEllipse ((float) getWidth() - 7.0f - 2.5f, 2.0f - 2.5f + 2.5f, 5.0f, 5.0f);
    }
}
} // namespace glimmerkey::editor
