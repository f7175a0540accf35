/*
 * Draws a curved arrow that serves as undo or, mirrored, as redo, and calls onClick on a release
 * inside. `enabled` is a plain field, separate from juce::Component's own enabled state; it
 * governs hover look, colours and clicks, and changing it does not repaint by itself.
 */
#include "editor/header/UndoRedoButton.h"

#include "editor/header/HeaderBox.h"

namespace glimmerkey::editor
{
UndoRedoButton::UndoRedoButton (const prefs::ThemeStore& themesToUse, bool redo) : isRedo (redo), themes (themesToUse)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void UndoRedoButton::paint (juce::Graphics& g)
{
    const bool hovered = isMouseOver() && enabled;
    const auto outline = headerbox::defaultOutline (themes);
    headerbox::paintBox (g, *this, hovered, enabled ? outline : outline.withAlpha ((juce::uint8) 0x80), 0.8f, themes);

    const float w = (float) juce::jmax (getWidth() - 1, 0), h = (float) juce::jmax (getHeight() - 1, 0);
    const float s = juce::jmin (w, h) * 0.62f / 24.0f;
    // Since `w` is one less than the width, w / 2 + 0.5 is the component's true middle, and the
    // 24-unit grid's point (12, 12) lands there.
    const float ox = w / 2.0f + 0.5f - 12.0f * s, oy = h / 2.0f + 0.5f - 12.0f * s;
    // Redo mirrors x within the grid, so the tip at 4 moves to 20 and one set of coordinates
    // serves both directions.
    auto at = [&] (float x, float y) { return juce::Point<float> (ox + (isRedo ? 24.0f - x : x) * s, oy + y * s); };
    juce::Path arrow;
    arrow.startNewSubPath (at (9, 14));
    arrow.lineTo (at (4, 9));
    arrow.lineTo (at (9, 4));
    arrow.startNewSubPath (at (4, 9));
    arrow.lineTo (at (14.5f, 9));
    arrow.cubicTo (at (17.5f, 9), at (20, 11.5f), at (20, 14.5f));
    arrow.cubicTo (at (20, 17.5f), at (17.5f, 20), at (14.5f, 20));
    arrow.lineTo (at (11, 20));
    g.setColour (juce::Colour (! enabled ? 0xff5b6577 : hovered ? 0xffffffff : 0xffd0d8e0));
    g.strokePath (arrow, juce::PathStrokeType (2.0f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void UndoRedoButton::mouseUp (const juce::MouseEvent& e)
{
    repaint();
    if (enabled && headerbox::releasedInside (*this, e) && onClick)
        onClick();
}
} // namespace glimmerkey::editor
