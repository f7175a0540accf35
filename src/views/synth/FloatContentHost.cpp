/*
 * Draws and drives the button strip above a component shown in a floating window. layOutToolbar
 * turns the UI scale and the pin state into three rectangles; painting and the mouse handlers both
 * read them, so what is drawn and what reacts stay the same. A press only sets a flag, and the
 * release decides whether a callback runs. A timer compares the UI scale with the last one seen
 * and resizes the surrounding window when it differs.
 */
#include "views/synth/FloatContentHost.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace
{
// Darkens the colour channels and keeps the alpha. The factor has to lie in 0..1 for a channel to
// stay within a byte; the result is truncated, so 100 at 2/3 gives 66.
juce::Colour scaled (juce::Colour c, float f)
{
    return juce::Colour ((juce::uint8) (c.getRed() * f), (juce::uint8) (c.getGreen() * f), (juce::uint8) (c.getBlue() * f), c.getAlpha());
}
} // namespace

int floatToolbarHeight (float s)
{
    return juce::roundToInt (32.0f * s);
}

int floatWindowMinWidth (float s)
{
    return juce::roundToInt (220.0f * s);
}

std::unique_ptr<FloatContentHost> makeFloatContentHost (glimmerkey::prefs::Preferences& preferences,
                                                        const glimmerkey::prefs::ThemeStore& themes)
{
    auto host = std::make_unique<FloatContentHost> (preferences, themes);
    // Set before the timer starts, so the first tick compares with the real scale and not with the
    // default 100, which would resize the window for a change that never happened.
    host->scalePercent = preferences.uiScalePercent();
    host->followUiScale (250);
    return host;
}

FloatContentHost::FloatContentHost (glimmerkey::prefs::Preferences& preferenceStore, const glimmerkey::prefs::ThemeStore& themeStore)
    : preferences (preferenceStore), themes (themeStore)
{
    // Gives the hit areas valid rectangles before the first resize or paint.
    layOutToolbar();
}

FloatContentHost::~FloatContentHost()
{
    stopTimer();
}

juce::String FloatContentHost::hintText (bool pinned)
{
    return pinned ? "Stays above all windows" : "Hover piano roll to hide, hover away to show";
}

// Null only clears the content. The old component is removed only while it is still a child here,
// so one that another parent has already taken stays there. The content is held by a SafePointer
// and reads as null once it is deleted elsewhere.
void FloatContentHost::setContent (juce::Component* newContent, bool fill)
{
    // The content the host showed before goes back to whoever takes it next.
    if (auto* old = content.getComponent(); old != nullptr && old != newContent && old->getParentComponent() == this)
        removeChildComponent (old);
    content = newContent;
    fillContent = fill;
    if (newContent != nullptr)
    {
        newContent->setVisible (true);
        addAndMakeVisible (newContent);
        // Adding a child does not change this component's own bounds, so the layout has to be
        // asked for.
        resized();
    }
}

// At scale 1 re-dock spans x 6 to 64 and the pin starts at 68. The pin is 58 wide when pinned and
// 50 otherwise, which puts the space button at 130 or 122.
void FloatContentHost::layOutToolbar()
{
    const float s = preferences.uiScaleFactor();
    const auto& prefs = preferences;
    areas.redock = { 6.0f * s, 6.0f * s, 58.0f * s, 20.0f * s };
    areas.pin = { 6.0f * s + 62.0f * s, 6.0f * s, (prefs.detachedSynthOnTop ? 58.0f : 50.0f) * s, 20.0f * s };
    areas.space = { areas.pin.getRight() + 4.0f * s, 6.0f * s, 92.0f * s, 20.0f * s };
}

void FloatContentHost::resized()
{
    layOutToolbar();
    auto* c = content.getComponent();
    if (c == nullptr)
        return;
    const int t = floatToolbarHeight (preferences.uiScaleFactor());
    const int a = juce::jmax (0, getHeight() - t);
    // Without fill the content keeps its size and is only moved: 300x200 in a 400x332 host at
    // scale 1 lands at x 50, y 82. Content larger than the room starts at the left edge and right
    // below the toolbar, never at a negative offset or under the buttons.
    if (fillContent)
        c->setBounds (0, t, getWidth(), a);
    else
        c->setTopLeftPosition (juce::jmax (0, (getWidth() - c->getWidth()) / 2), t + juce::jmax (0, (a - c->getHeight()) / 2));
}

void FloatContentHost::drawButton (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label, bool hovered,
                                   bool pressed, bool active) const
{
    const float s = preferences.uiScaleFactor();
    // Moves only this copy of the rectangle, so the hit area stays put while the button looks
    // pushed in.
    if (pressed)
        area = area.translated (0.0f, s);
    const auto accent = themes.accent();
    juce::ColourGradient fill (active ? scaled (accent, 20.0f / 23.0f) : juce::Colour (hovered ? 0xe8101820 : 0xe0080c14), 0.0f,
                               area.getY(), active ? scaled (accent, 2.0f / 3.0f) : juce::Colour (0xf0040810), 0.0f,
                               area.getBottom(), false);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (area, 3.0f * s);
    g.setColour (active ? scaled (accent, 2.0f / 3.0f) : hovered ? accent.withAlpha ((juce::uint8) 0xe6) : juce::Colour (0xff475569));
    g.drawRoundedRectangle (area, 3.0f * s, juce::jmax (0.8f * s, 0.8f));
    g.setColour (hovered || active ? juce::Colours::white : juce::Colour (0xff94a3b8));
    g.setFont (glimmerkey::uikit::uiFontSemiBold (10.0f));
    g.drawFittedText (label, area.toNearestInt(), juce::Justification::centred, 1);
}

void FloatContentHost::paint (juce::Graphics& g)
{
    // The pin state may have changed since the last resize, and with it the pin's width and the
    // space button's place.
    layOutToolbar();
    const float s = preferences.uiScaleFactor();
    const int w = getWidth(), t = floatToolbarHeight (preferences.uiScaleFactor());
    const auto& prefs = preferences;
    g.fillAll (juce::Colour (0xff0a0e18));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff161d2b), 0.0f, 0.0f, juce::Colour (0xff0a0e18), 0.0f, (float) t, false));
    g.fillRect (0, 0, w, juce::jmin (getHeight(), t));
    g.setColour (juce::Colour (0x14ffffff));
    g.fillRect (4, 0, w - 8, 1);
    g.setColour (juce::Colour (0x50000000));
    g.fillRect (0, t - 1, w, 1);

    drawButton (g, areas.redock, "RE-DOCK", hoverRedock, pressRedock, false);
    drawButton (g, areas.pin, prefs.detachedSynthOnTop ? "PINNED" : "AUTO", hoverPin, pressPin, prefs.detachedSynthOnTop);
    drawButton (g, areas.space, prefs.synthSpaceLock ? "SPACE: ROLL" : "SPACE: SYNTH", hoverSpace, pressSpace, prefs.synthSpaceLock);

    const int x = (int) (areas.space.getRight() + 8.0f * s);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (glimmerkey::uikit::uiFont (10.0f));
    // The hint gets what is left of the row. In a host 220 wide at scale 1 and unpinned, it would
    // start at 222, so its width is clamped to 0.
    g.drawText (hintText (prefs.detachedSynthOnTop), x, (int) (6.0f * s), juce::jmax (0, w - juce::roundToInt (6.0f * s) - x),
                (int) (20.0f * s), juce::Justification::centredLeft, true);
}

void FloatContentHost::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.position;
    const bool r = areas.redock.contains (p), pin = areas.pin.contains (p), space = areas.space.contains (p);
    // Repaints only when the pointer enters or leaves a button, not on each move.
    if (r == hoverRedock && pin == hoverPin && space == hoverSpace)
        return;
    hoverRedock = r;
    hoverPin = pin;
    hoverSpace = space;
    setMouseCursor (r || pin || space ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void FloatContentHost::mouseExit (const juce::MouseEvent&)
{
    if (! (hoverRedock || hoverPin || hoverSpace))
        return;
    hoverRedock = hoverPin = hoverSpace = false;
    repaint();
}

void FloatContentHost::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    if (areas.redock.contains (p))
        pressRedock = true;
    else if (areas.pin.contains (p))
        pressPin = true;
    else if (areas.space.contains (p))
        pressSpace = true;
    else
        return;
    repaint();
}

// A button acts only when press and release fall in the same area; dragging off it cancels the
// click.
void FloatContentHost::mouseUp (const juce::MouseEvent& e)
{
    const auto p = e.position;
    if (pressSpace && areas.space.contains (p))
    {
        pressSpace = false;
        auto& prefs = preferences;
        // Flipped and saved before the callback, which can therefore read the new value. The host
        // is still used after that call, so onSpaceToggle must leave it alive.
        prefs.synthSpaceLock = ! prefs.synthSpaceLock;
        prefs.save();
        if (onSpaceToggle)
            onSpaceToggle();
        repaint();
        return;
    }
    // Re-dock and the pin may delete this host: nothing may touch it after their call.
    if (pressRedock && areas.redock.contains (p) && onRedock)
    {
        pressRedock = false;
        onRedock();
        return;
    }
    if (pressPin && areas.pin.contains (p) && onPinToggle)
    {
        pressPin = false;
        // Turns null if the callback deletes this host, which is what the test after the call
        // relies on.
        juce::Component::SafePointer<FloatContentHost> self (this);
        onPinToggle();
        // "PINNED" and "AUTO" differ in width: the toolbar follows the choice at once.
        if (self != nullptr)
        {
            layOutToolbar();
            repaint();
        }
        return;
    }
    // Reached when the release misses the pressed button or its callback is unset; a flag left
    // standing would let a later release fire it.
    pressRedock = pressPin = pressSpace = false;
    repaint();
}

void FloatContentHost::timerCallback()
{
    const int p = preferences.uiScalePercent();
    if (p == scalePercent)
        return;
    const int old = scalePercent;
    scalePercent = p;
    // Going from 100 to 150 percent, a window 300x632 becomes 330x648: the toolbar grows from 32
    // to 48 and the minimum width to 330, while the content's height stays the same. A full-screen
    // window keeps its bounds, and a host that is itself the top level is not resized.
    auto* top = getTopLevelComponent();
    if (top != this)
    {
        auto* peer = top->getPeer();
        if (peer == nullptr || ! peer->isFullScreen())
            top->setBounds (top->getX(), top->getY(), juce::jmax (top->getWidth(), floatWindowMinWidth (preferences.uiScaleFactor())),
                            juce::jmax (1, top->getHeight() - juce::roundToInt (old * 32 / 100.0) + floatToolbarHeight (preferences.uiScaleFactor())));
    }
    // Called directly because the window's size may not have changed, as in full screen, while the
    // toolbar's has.
    resized();
    repaint();
}
