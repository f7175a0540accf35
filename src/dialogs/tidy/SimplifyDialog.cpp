#include "dialogs/tidy/SimplifyDialog.h"
#include "dialogs/tidy/TidyDialogKit.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
void pointCountText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, const juce::Font& font, juce::Colour colour,
                     juce::Justification justification)
{
    g.setFont (font);
    g.setColour (colour);
    g.drawText (text, box.toNearestIntEdges(), justification, true);
}

void pointCountButton (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& label, juce::Colour c, juce::uint8 top,
                       juce::uint8 bottom, juce::uint8 outline)
{
    g.setGradientFill (juce::ColourGradient (c.withAlpha (top), 0.0f, r.getY(), c.withAlpha (bottom), 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (c.withAlpha (outline));
    g.drawRoundedRectangle (r, 4.0f, 0.8f);
    pointCountText (g, label, r, uikit::uiFontSemiBold (11.0f), c, juce::Justification::centred);
}
} // namespace

float SimplifyDialog::scale() const
{
    return preferences.uiScaleFactor();
}

SimplifyDialog::SimplifyDialog (const prefs::Preferences& preferencesToUse, const prefs::ThemeStore& themesToUse)
    : preferences (preferencesToUse), themes (themesToUse)
{
    setWantsKeyboardFocus (true);
}

SimplifyDialog::~SimplifyDialog() = default;

juce::String SimplifyDialog::subtitle() const
{
    if (noteCount == 1)
        return juce::String (totalPoints) + " points on 1 note";
    return juce::String (totalPoints) + " points across " + juce::String (noteCount) + " notes";
}

void SimplifyDialog::layOut()
{
    const float s = scale(), W = (float) getWidth();
    closeRect = { W - 38.0f * s, 14.0f * s, 24.0f * s, 24.0f * s };
    sliderRect = { 13.0f * s, 76.0f * s, W - 26.0f * s, 18.0f * s };
    const float half = (W - 40.0f * s) / 2.0f;
    removeBeziersRect = { 20.0f * s, 108.0f * s, half, 17.0f * s };
    roundToSemitoneRect = { 20.0f * s + half, 108.0f * s, half, 17.0f * s };
    const float pair = 2.0f * 90.0f * s + 8.0f * s;
    const float left = 20.0f * s + ((W - 40.0f * s) - pair) / 2.0f;
    cancelRect = { left, 132.0f * s, 90.0f * s, 28.0f * s };
    applyRect = { left + 98.0f * s, 132.0f * s, 90.0f * s, 28.0f * s };
}

void SimplifyDialog::setTargetFromMouse (float x)
{
    const float s = scale(), W = (float) getWidth();
    const double a = juce::jlimit (0.0, 1.0, (double) ((x - 20.0f * s) / (W - 40.0f * s)));
    const int target = juce::jlimit (2, std::max (2, maxPoints), (int) std::round ((maxPoints - 2) * a) + 2);
    if (target == targetPoints)
        return;
    targetPoints = target;
    if (onChange)
        onChange (targetPoints);
    repaint();
}

void SimplifyDialog::mouseDown (const juce::MouseEvent& e)
{
    layOut();
    const auto p = e.position;
    sliderDrag = false;
    windowDrag = false;
    if (closeRect.contains (p))
    {
        if (onCancel)
            onCancel();
        return;
    }
    if (p.y < 42.0f * scale())
    {
        windowDrag = true;
        dragStartMouse = e.getScreenPosition();
        dragStartPosition = getPosition();
        return;
    }
    if (sliderRect.contains (p))
    {
        sliderDrag = true;
        setTargetFromMouse (p.x);
    }
    else if (removeBeziersRect.contains (p) || roundToSemitoneRect.contains (p))
    {
        auto& option = removeBeziersRect.contains (p) ? removeBeziers : roundToSemitone;
        option = ! option;
        if (onChange)
            onChange (targetPoints);
        repaint();
    }
    else if (applyRect.contains (p))
    {
        if (onApply)
            onApply();
    }
    else if (cancelRect.contains (p))
    {
        if (onCancel)
            onCancel();
    }
}

void SimplifyDialog::mouseDrag (const juce::MouseEvent& e)
{
    if (sliderDrag)
    {
        setTargetFromMouse (e.position.x);
        return;
    }
    if (! windowDrag)
        return;
    auto to = dragStartPosition + (e.getScreenPosition() - dragStartMouse);
    // The dialog keeps itself inside its parent.
    if (auto* parent = getParentComponent())
        to = { std::max (0, std::min (to.x, parent->getWidth() - getWidth())), std::max (0, std::min (to.y, parent->getHeight() - getHeight())) };
    setTopLeftPosition (to);
}

void SimplifyDialog::mouseUp (const juce::MouseEvent&)
{
    sliderDrag = false;
    windowDrag = false;
}

void SimplifyDialog::mouseMove (const juce::MouseEvent& e)
{
    layOut();
    const auto p = e.position;
    if (closeRect.contains (p) || sliderRect.contains (p) || removeBeziersRect.contains (p) || roundToSemitoneRect.contains (p)
        || applyRect.contains (p) || cancelRect.contains (p))
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    else if (p.y < 42.0f * scale())
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    else
        setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

bool SimplifyDialog::keyPressed (const juce::KeyPress& key)
{
    return tidykit::escapeOrReturn (key, onCancel, onApply);
}

void SimplifyDialog::paint (juce::Graphics& g)
{
    layOut();
    const float s = scale(), W = (float) getWidth(), H = (float) getHeight();
    const auto accent = themes.accent();
    const auto mouse = isMouseOver (true) ? getMouseXYRelative().toFloat() : juce::Point<float> (-1.0e6f, -1.0e6f);
    const juce::Colour label (0xffb0bec5);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), 0.0f, 0.0f, juce::Colour (0xf2060a12), 0.0f, H, false));
    g.fillRoundedRectangle (0.0f, 0.0f, W, H, 5.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (0.5f, 0.5f, W - 1.0f, H - 1.0f, 5.0f, 1.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.fillRect (5.0f, 0.0f, W - 10.0f, 1.0f);

    pointCountText (g, "Simplify Pitch Points", { 20.0f * s, 14.0f * s, W - 68.0f * s, 22.0f * s }, uikit::uiFontSemiBold (15.0f),
                    juce::Colours::white, juce::Justification::centredLeft);
    tidykit::drawCloseCross (g, closeRect, closeRect.contains (mouse) ? juce::Colours::white : juce::Colour (0xff64748b), 1.5f);
    pointCountText (g, subtitle(), { 20.0f * s, 40.0f * s, W - 40.0f * s, 14.0f * s }, uikit::uiFont (10.5f), juce::Colour (0xff94a3b8),
                    juce::Justification::centredLeft);
    pointCountText (g, "Points", { 20.0f * s, 58.0f * s, 50.0f * s, 18.0f * s }, uikit::uiFontSemiBold (11.0f), label,
                    juce::Justification::centredLeft);
    pointCountText (g, juce::String (targetPoints), { W - 50.0f * s, 58.0f * s, 30.0f * s, 18.0f * s }, uikit::uiFontSemiBold (11.0f),
                    juce::Colours::white, juce::Justification::centredRight);

    const float trackW = W - 40.0f * s;
    g.setColour (juce::Colour (0xff1e293b));
    g.fillRoundedRectangle (20.0f * s, 82.5f * s, trackW, 5.0f * s, 2.5f);
    const float p = maxPoints > 2 ? (float) (targetPoints - 2) / (float) (maxPoints - 2) : 0.0f;
    const float L = juce::jlimit (0.0f, 1.0f, p) * trackW;
    g.setColour (accent.withAlpha ((juce::uint8) 140));
    g.fillRoundedRectangle (20.0f * s, 82.5f * s, L, 5.0f * s, 2.5f);
    g.setColour (accent);
    g.fillEllipse (20.0f * s + L - 7.0f * s, 78.0f * s, 14.0f * s, 14.0f * s);
    g.setColour (juce::Colours::white);
    g.fillEllipse (20.0f * s + L - 2.5f * s, 82.5f * s, 5.0f * s, 5.0f * s);
    pointCountText (g, "2", { 20.0f * s, 93.0f * s, 20.0f * s, 10.0f * s }, uikit::uiFont (8.5f), juce::Colour (0xff64748b),
                    juce::Justification::centredLeft);
    pointCountText (g, juce::String (maxPoints), { W - 40.0f * s, 93.0f * s, 20.0f * s, 10.0f * s }, uikit::uiFont (8.5f),
                    juce::Colour (0xff64748b), juce::Justification::centredRight);

    const auto option = [&] (juce::Rectangle<float> r, bool on, const juce::String& text) {
        const juce::Rectangle<float> box (r.getX(), r.getY(), 13.0f * s, 13.0f * s);
        g.setColour (on ? accent.withAlpha (0.25f) : juce::Colour (0xff1e293b));
        g.fillRoundedRectangle (box, 2.5f);
        g.setColour (on ? accent : juce::Colour (0xff334155));
        g.drawRoundedRectangle (box, 2.5f, 0.7f);
        if (on)
            tidykit::drawCheckMark (g, box, juce::Colours::white);
        pointCountText (g, text, { box.getX() + 19.0f * s, 107.0f * s, r.getWidth() - 19.0f * s, 16.0f * s }, uikit::uiFont (10.5f), label,
                        juce::Justification::centredLeft);
    };
    option (removeBeziersRect, removeBeziers, "Remove Beziers");
    option (roundToSemitoneRect, roundToSemitone, "Round to Semitone");

    pointCountButton (g, cancelRect, "Cancel", juce::Colour (0xffef4444), 0x1a, 0x0d, 0x73);
    pointCountButton (g, applyRect, "Apply", juce::Colour (0xff22c55e), 0x26, 0x14, 0x80);
}
} // namespace glimmerkey::dialogs
