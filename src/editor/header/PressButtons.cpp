/*
 * Paints the header buttons that act on the mouse press and runs their callback. Settings and
 * fullscreen draw an icon inside a box of their own, while follow and reveal draw theirs as
 * segments, using shared helpers that scale a path to the button and stroke it. The follow and
 * reveal states are plain fields read during painting, so setting one needs a repaint to show.
 */
#include "editor/header/PressButtons.h"

#include "editor/header/HeaderBox.h"
#include "prefs/Theme.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiStyleKit.h"

namespace glimmerkey::editor
{
namespace
{
// The half-pixel inset matches a one-pixel outline; the clamp keeps a button that has no size yet
// from giving a negative box.
juce::Rectangle<float> inner (const juce::Component& c)
{
    return { 0.5f, 0.5f, (float) juce::jmax (c.getWidth() - 1, 0), (float) juce::jmax (c.getHeight() - 1, 0) };
}

// The icon is 16 px at scale 1 but leaves 8 px of the height free: a 22 px high button gets
// min(16, 14) = 14. A button lower than that margin gets 0, not a negative size.
float segmentIconSize (const juce::Component& c, const prefs::Preferences& preferences)
{
    const float k = headerbox::uiScale (preferences);
    return juce::jmax (0.0f, juce::jmin (16.0f * k, (float) c.getHeight() - 8.0f * k));
}

// Strokes `grid` centred in the whole button but shows only what lies in `clip`, so a caller can
// draw parts of one icon in different colours without them shifting.
void strokeSegmentIcon (juce::Graphics& g, const juce::Path& grid, const juce::Component& c, juce::Colour colour,
                        juce::Rectangle<float> clip, const prefs::ThemeStore& themes, const prefs::Preferences& preferences)
{
    const float d = segmentIconSize (c, preferences);
    const auto box = c.getLocalBounds().toFloat();
    // The path is scaled before it is stroked, so the width has to be scaled too: 2 units of a
    // 24-unit grid become about 1.33 px at d = 16.
    const juce::PathStrokeType stroke (2.0f * d / 24.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    // Restores the clip on return; otherwise whatever is drawn next would stay cut to this part.
    juce::Graphics::ScopedSaveState keep (g);
    g.reduceClipRegion (clip.getSmallestIntegerContainer());
    // The dark copy one pixel lower is a drop shadow and has to be drawn first, so that the icon
    // covers it.
    if (! themes.currentTheme().isToolbarLight())
    {
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.strokePath (headerbox::iconInBox (grid, box.translated (0.0f, 1.0f), d), stroke);
    }
    g.setColour (colour);
    g.strokePath (headerbox::iconInBox (grid, box, d), stroke);
}
} // namespace

PressButton::PressButton (const juce::String& tooltip, const prefs::ThemeStore& themesToUse) : themes (themesToUse)
{
    setTooltip (tooltip);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void PressButton::mouseDown (const juce::MouseEvent&)
{
    // repaint() only marks the button dirty, so the paint that follows shows the state onClick has
    // left.
    repaint();
    if (onClick)
        onClick();
}

void SettingsButton::paint (juce::Graphics& g)
{
    const bool hovered = isMouseOver();
    headerbox::paintBox (g, *this, hovered, themes);
    const auto box = inner (*this);
    const float side = juce::jmin (box.getWidth(), box.getHeight()) * 0.58f;
    uikit::drawSvgPathIcon (g, uikit::gearIconPath(), box.withSizeKeepingCentre (side, side),
                            juce::Colour (hovered ? 0xffe0e8f0 : 0xffd0d8e0), 1.5f);
}

void FullscreenButton::paint (juce::Graphics& g)
{
    const bool hovered = isMouseOver();
    headerbox::paintBox (g, *this, hovered, themes);
    const auto box = inner (*this);
    const float side = juce::jmin (box.getWidth(), box.getHeight()) * 0.54f;
    // Asked anew at each paint; an unset callback counts as windowed.
    const bool full = isFullscreen && isFullscreen();
    uikit::drawSvgPathIcon (g,
                            full ? "M14 10 21 3 M20 10 14 10 14 4 M3 21 10 14 M4 14 10 14 10 20"
                                 : "M15 15 21 21 M15 9 21 3 M21 16v5h-5 M21 8V3h-5 M3 16v5h5 M3 21 9 15 M3 8V3h5 M9 9 3 3",
                            box.withSizeKeepingCentre (side, side), juce::Colour (hovered ? 0xffe0e8f0 : 0xffd0d8e0), 2.0f);
}

void FullscreenButton::mouseEnter (const juce::MouseEvent&)
{
    // The tooltip is brought up to date here, before it can appear, because nothing tells the
    // button when the window's state changes.
    setTooltip (isFullscreen && isFullscreen() ? "Exit fullscreen (F11)" : "Fullscreen (F11)");
    repaint();
}

juce::String FollowButton::modeText (int mode)
{
    switch (mode)
    {
        case 1: return "Follow: Play - the view keeps the playhead in sight";
        case 2: return "Follow: Cam - the view rides the camera path";
        case 3: return "Follow: Note - the view glides after the followed note";
        // Takes in 0 and any value outside 1..3.
        default: return "Follow: Off";
    }
}

// Modes 0 and 1 share the plain arrow and differ only in the lit segment; mode 2 has its own
// picture and returns early.
void FollowButton::paint (juce::Graphics& g)
{
    const bool on = followMode != 0;
    headerbox::paintSegment (g, *this, true, on, isMouseOver(), themes);
    juce::Path icon;
    if (followMode == 2)
    {
        // Cam: the camera path's curve through its keys, as the roll draws it.
        icon.startNewSubPath (3.0f, 18.0f);
        icon.cubicTo (8.0f, 18.0f, 8.5f, 6.0f, 13.0f, 6.0f);
        icon.cubicTo (16.5f, 6.0f, 17.5f, 12.0f, 21.0f, 12.0f);
        // The circles are centred on the curve's end points (3,18), (13,6) and (21,12), so moving
        // a key means changing both.
        icon.addEllipse (1.5f, 16.5f, 3.0f, 3.0f);
        icon.addEllipse (11.5f, 4.5f, 3.0f, 3.0f);
        icon.addEllipse (19.5f, 10.5f, 3.0f, 3.0f);
        strokeSegmentIcon (g, icon, *this, headerbox::segmentIconColour (on, themes), getLocalBounds().toFloat(), themes, preferences);
        return;
    }
    if (followMode == 3)
        icon.addEllipse (1.5f, 16.0f, 5.0f, 4.0f); // Note: the followed note's head behind the arrow
    icon.startNewSubPath (8.0f, 9.0f);
    icon.lineTo (12.0f, 9.0f);
    icon.lineTo (12.0f, 4.2f);
    icon.lineTo (20.15f, 12.0f);
    icon.lineTo (12.0f, 19.8f);
    icon.lineTo (12.0f, 15.0f);
    icon.lineTo (8.0f, 15.0f);
    icon.closeSubPath();
    // A separate open line behind the arrow; it stays out of the closed arrow outline.
    icon.startNewSubPath (4.0f, 9.0f);
    icon.lineTo (4.0f, 15.0f);
    strokeSegmentIcon (g, icon, *this, headerbox::segmentIconColour (on, themes), getLocalBounds().toFloat(), themes, preferences);
}

// The dash is given as UTF-8 bytes, which a plain juce::String literal would not decode.
RevealButton::RevealButton (const prefs::ThemeStore& themesToUse, const prefs::Preferences& preferencesToUse)
    : PressButton (juce::String::fromUTF8 ("Reveal mode \xe2\x80\x94 highlights active notes during playback"), themesToUse),
      preferences (preferencesToUse)
{
}

void RevealButton::paint (juce::Graphics& g)
{
    headerbox::paintSegment (g, *this, false, revealOn, isMouseOver(), themes);
    juce::Path eye;
    eye.startNewSubPath (2.0f, 12.0f);
    eye.quadraticTo (7.0f, 4.6f, 12.0f, 4.6f);
    eye.quadraticTo (17.0f, 4.6f, 22.0f, 12.0f);
    eye.quadraticTo (17.0f, 19.4f, 12.0f, 19.4f);
    eye.quadraticTo (7.0f, 19.4f, 2.0f, 12.0f);
    eye.addEllipse (9.0f, 9.0f, 6.0f, 6.0f);
    const auto colour = headerbox::segmentIconColour (revealOn, themes);
    const auto box = getLocalBounds().toFloat();
    const float d = segmentIconSize (*this, preferences);
    const auto c = box.getCentre();
    // The same eye is stroked twice, the left half at full strength and the right half dimmed.
    // With an odd width both clips round outwards and share the middle pixel column, which the
    // divider drawn last covers.
    strokeSegmentIcon (g, eye, *this, colour, box.withRight (c.x), themes, preferences);
    strokeSegmentIcon (g, eye, *this, colour.withMultipliedAlpha (0.28f), box.withLeft (c.x), themes, preferences);
    g.setColour (colour.withMultipliedAlpha (0.85f));
    g.fillRect (c.x - 0.7f, c.y - 0.42f * d, 1.4f, 0.84f * d);
}
} // namespace glimmerkey::editor
