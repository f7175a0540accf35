/*
 * Lays out and draws a bubble with a close cross and sorts releases into dismiss or click.
 * Painting, hit testing and the cross's box all derive the bubble's top from stemOffset, so their
 * offsets must change together. Setting that field triggers no layout; closeBounds follows at the
 * next resize or paint.
 */
#include "editor/header/ViewSwitchTip.h"

#include "editor/header/HeaderBox.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
ViewSwitchTip::ViewSwitchTip (const prefs::ThemeStore& themesToUse) : themes (themesToUse)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

// The clickable area starts one pixel above the bubble's top edge, which takes in its outline:
// with a stemOffset of 20 it begins at 27, the bubble at 28.
bool ViewSwitchTip::hitTest (int, int y)
{
    return (float) y >= stemOffset + 7.0f;
}

void ViewSwitchTip::updateCloseBounds()
{
    // Placed from the size alone so a release can be judged before any paint.
    const float y0 = stemOffset + 8.0f;
    // The cross gets a square as high as the bubble allows: height 40 without a stem gives a side
    // of 30. Too low a component gives 0, never a negative size.
    const float side = juce::jmax (0.0f, (float) getHeight() - y0 - 2.0f);
    closeBounds = { (float) getWidth() - 2.0f - side, y0 + 1.0f, side, side };
}

void ViewSwitchTip::resized()
{
    updateCloseBounds();
}

void ViewSwitchTip::paint (juce::Graphics& g)
{
    updateCloseBounds();
    const auto accent = themes.accent();
    const float w = (float) getWidth(), h = (float) getHeight();
    const float y0 = stemOffset + 8.0f;
    juce::Path bubble;
    bubble.addRoundedRectangle (1.0f, y0, w - 2.0f, h - y0, 5.0f);
    if (stemOffset > 0.0f)
    {
        g.setColour (accent.withAlpha ((juce::uint8) 0xcc));
        // The inner jmax keeps the upper limit from falling below the lower one, which jlimit
        // requires: a width of 15 would otherwise give 5 against 10.
        g.fillRect (juce::jlimit (10.0f, juce::jmax (10.0f, w - 10.0f), arrowX) - 1.5f, 0.0f, 3.0f, y0);
    }
    else
    {
        const float tip = juce::jlimit (13.0f, juce::jmax (13.0f, w - 13.0f), arrowX);
        juce::Path arrow;
        arrow.addTriangle (tip - 7.0f, y0, tip, y0 - 6.5f, tip + 7.0f, y0);
        bubble.addPath (arrow);
    }
    g.setColour (juce::Colour (0xea0f1523));
    g.fillPath (bubble);
    g.setColour (accent.withAlpha ((juce::uint8) 0xcc));
    g.strokePath (bubble, juce::PathStrokeType (1.6f));

    g.setColour (juce::Colour (0xffdbe4f0));
    g.setFont (uikit::uiCondensedFontSemiBold (13.0f));
    // The text area ends where the cross's box begins, and text that does not fit is cut with an
    // ellipsis.
    g.drawText (text, juce::Rectangle<float> (12.0f, y0, juce::jmax (0.0f, closeBounds.getX() - 12.0f), h - y0),
                juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0x33ffffff));
    g.fillRect (closeBounds.getX(), y0 + 5.0f, 1.0f, juce::jmax (0.0f, h - y0 - 10.0f));
    const auto c = closeBounds.getCentre();
    g.setColour (juce::Colour (0xffc3cfdd));
    g.drawLine (c.x - 4.0f, c.y - 4.0f, c.x + 4.0f, c.y + 4.0f, 1.7f);
    g.drawLine (c.x + 4.0f, c.y - 4.0f, c.x - 4.0f, c.y + 4.0f, 1.7f);
}

void ViewSwitchTip::mouseMove (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void ViewSwitchTip::mouseUp (const juce::MouseEvent& e)
{
    if (! headerbox::releasedInside (*this, e))
        return;
    // The cross is tested first, so a release on it never counts as a click, even when onDismiss
    // is not set.
    if (closeBounds.contains (e.position))
    {
        if (onDismiss)
            onDismiss();
    }
    else if (onClick)
        onClick();
}
} // namespace glimmerkey::editor
