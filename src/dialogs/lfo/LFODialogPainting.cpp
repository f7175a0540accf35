// What the LFO dialog draws itself: body, title, hints, tabs, the speed-anchor selector, the
// Presets face, the grid spinners and, above everything, the open preset panel.
#include "dialogs/lfo/LFODialog.h"

#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::dialogs
{
namespace
{
// Shades from top to bottom only; both points share x = 0, so the width of the face has no
// influence.
juce::ColourGradient faceGradient (juce::Rectangle<float> r)
{
    return juce::ColourGradient (juce::Colour (0xe0080c14), 0.0f, r.getY(), juce::Colour (0xf0040810), 0.0f, r.getBottom(), false);
}

// Rounds the left or right pair of corners on request, so neighbouring tabs join with square edges
// and only the ends of the strip are round.
juce::Path tabPath (juce::Rectangle<float> r, bool left, bool right)
{
    juce::Path p;
    p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 3.0f, 3.0f, left, right, left, right);
    return p;
}
} // namespace

// Draws the body and outline for both the three main tabs and the three anchor segments; callers
// add the text. Index 0 rounds the left end and index 2 the right, so a strip must have exactly
// three parts.
void LFODialog::paintTab (juce::Graphics& g, juce::Rectangle<int> ri, int index, juce::Colour colour, bool active, bool segment) const
{
    const auto r = ri.toFloat();
    const auto path = tabPath (r, index == 0, index == 2);
    if (active)
    {
        g.setGradientFill (juce::ColourGradient (colour.darker (0.1f), 0.0f, r.getY(), colour.darker (0.45f), 0.0f, r.getBottom(), false));
        g.fillPath (path);
        // Anchor segments go without the top highlight, and below without the divider line.
        if (! segment)
        {
            g.setColour (juce::Colours::white.withAlpha (0.18f));
            g.fillRect (r.getX() + 3.0f, r.getY(), r.getWidth() - 6.0f, 1.2f);
        }
        // Each branch leaves its outline colour set for the strokePath call after it.
        g.setColour (colour.darker (0.55f));
    }
    else
    {
        g.setGradientFill (faceGradient (r));
        g.fillPath (path);
        g.setColour (juce::Colour (0xff475569));
    }
    g.strokePath (path, juce::PathStrokeType (0.8f));
    if (! segment && index < 2)
    {
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawVerticalLine ((int) (r.getRight()), r.getY() + 2.0f, r.getBottom() - 2.0f);
    }
}

void LFODialog::drawSeparator (juce::Graphics& g, int y) const
{
    // A position below 1 means no line is drawn, and neither is one when the 8 pixel margins would
    // leave no width.
    if (y < 1 || getWidth() - 8 <= 8)
        return;
    g.setColour (juce::Colour (0x0fffffff));
    g.fillRect (8, y, getWidth() - 16, 1);
}

void LFODialog::drawGridSpinner (juce::Graphics& g, juce::Rectangle<float> r, bool rowsIcon, int value) const
{
    const float cy = r.getY() + r.getHeight() / 2.0f;
    g.setGradientFill (faceGradient (r));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (juce::Colour (0xff475569));
    g.drawRoundedRectangle (r, 3.0f, 0.8f);
    g.setColour (juce::Colour (0xff94a3b8));
    // Three bars 3.5 pixels apart around the centre: stacked for rows, side by side for columns.
    for (int i = -1; i <= 1; ++i)
    {
        if (rowsIcon)
            g.fillRect (r.getX() + 7.0f, cy + 3.5f * (float) i - 0.6f, 10.0f, 1.2f);
        else
            g.fillRect (r.getX() + 12.0f + 3.5f * (float) i - 0.6f, cy - 5.0f, 1.2f, 10.0f);
    }
    // The cast picks the 0 to 255 overload of withAlpha; 0xd9 is 217, about 85 percent opaque. The
    // float overload expects 0 to 1.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xd9));
    g.setFont (uikit::uiFontSemiBold (11.0f));
    // Leaves 20 pixels for the icon on the left and 14 for the arrows on the right, and the width
    // is held at zero in a very narrow spinner.
    g.drawText (juce::String (value), juce::Rectangle<float> (r.getX() + 20.0f, r.getY(), juce::jmax (0.0f, r.getWidth() - 34.0f), r.getHeight()),
                juce::Justification::centred, true);
    // Centres the arrows in the 16 pixel strip that spinnerStep tests, and the up arrow lies above
    // the middle line where a press counts as up. Moving one means moving the other.
    const float ax = r.getRight() - 8.0f;
    g.setColour (juce::Colour (0xff94a3b8));
    juce::Path up, down;
    up.addTriangle (ax - 3.2f, cy - 2.0f, ax + 3.2f, cy - 2.0f, ax, cy - 6.0f);
    down.addTriangle (ax - 3.2f, cy + 2.0f, ax + 3.2f, cy + 2.0f, ax, cy + 6.0f);
    g.fillPath (up);
    g.fillPath (down);
}

// Paints everything beneath the child components, back to front. The open preset panel is left to
// paintOverChildren, because children drawn after this would cover it.
void LFODialog::paint (juce::Graphics& g)
{
    const auto& theme = themes;
    const float s = preferences.uiScaleFactor();
    const int W = getWidth();
    const auto bounds = getLocalBounds().toFloat();

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), 0.0f, 0.0f, juce::Colour (0xf2060a12), 0.0f, bounds.getBottom(), false));
    g.fillRoundedRectangle (bounds, 5.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 5.0f, 1.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.fillRect (0.0f, 0.0f, bounds.getWidth(), 1.0f);

    const auto titleFont = uikit::uiFontSemiBold (20.0f);
    const auto title = noteCount < 2 ? juce::String ("LFO Generator") : "LFO Generator - " + juce::String (noteCount) + " notes";
    g.setFont (titleFont);
    g.setColour (juce::Colours::white);
    g.drawText (title, 12, (int) (3 * s), W - 24, (int) (26 * s), juce::Justification::centredLeft, true);

    const auto key = shortcuts.keyLetter ((int) prefs::ShortcutAction::quickLFO);
    // The hint starts after the measured title, 12 pixels of margin plus 12 of gap, so a title
    // with a note count pushes it right instead of running into it.
    const int hintX = (int) (titleFont.getStringWidthFloat (title) + 24.0f);
    g.setFont (uikit::uiFont (11.0f));
    g.setColour (juce::Colour (0xff64748b));
    g.drawText ("Quick Apply: " + key + "   Settings: Ctrl+" + key, hintX, (int) (11 * s), W - hintX - 12, (int) (14 * s),
                juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0x28ffffff));
    // Six grip dots, three across and two down, inside the top strip where mouseDown starts a
    // drag.
    for (const float x : { W - 30.0f, W - 22.0f, W - 14.0f })
        for (const float y : { 12.0f, 18.0f })
            g.fillEllipse (x, y, 2.5f, 2.5f);

    // A refused file's reason takes the help line's place until the next file action.
    g.setFont (uikit::uiFont (11.0f));
    g.setColour (fileMessage.isEmpty() ? juce::Colour (0x66ffffff) : juce::Colour (0xfff87171));
    g.drawText (fileMessage.isEmpty() ? juce::String ("Click: add  |  Right: del  |  Mid: bezier  |  Shift: snap") : fileMessage, 12,
                (int) (30 * s), W - 24, (int) (14 * s), juce::Justification::centredLeft, true);
    drawSeparator (g, separatorY);

    // Colours and names are indexed by activeTab: 0 is SHAPE, 1 DEPTH and 2 SPEED. The same
    // numbers are tested in mouseDown and the library code.
    const juce::Colour tabColours[] = { theme.accent(), theme.playColour(), theme.accent2() };
    const char* tabNames[] = { "SHAPE", "DEPTH", "SPEED" };
    for (int i = 0; i < 3; ++i)
    {
        const auto r = tabRects[(size_t) i];
        // A tab without area is skipped, and mouseDown ignores an empty one too.
        if (r.getWidth() <= 0 || r.getHeight() <= 0)
            continue;
        const bool active = i == activeTab;
        paintTab (g, r, i, tabColours[i], active, false);
        g.setFont (active ? uikit::uiFontSemiBold (12.0f) : uikit::uiFont (12.0f));
        // The dark copy one pixel lower is drawn first and serves as a shadow for the text.
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.drawText (tabNames[i], r.translated (0, 1), juce::Justification::centred, true);
        g.setColour (active ? juce::Colours::white : juce::Colour (0xff94a3b8));
        g.drawText (tabNames[i], r, juce::Justification::centred, true);
    }

    // Shown only on the SPEED tab with the panel closed, since the selector has no meaning for the
    // other curves.
    if (activeTab == 2 && ! presetPanelOpen && speedAnchorEnabled)
    {
        // The order is the stored meaning of speedAnchor: 0 is START, 1 END and 2 BOTH. Presets
        // save that number, so reordering the names would change how saved files read.
        const char* anchorNames[] = { "START", "END", "BOTH" };
        for (int i = 0; i < 3; ++i)
        {
            const auto r = anchorRects[(size_t) i];
            // Matches the test in mouseDown, which accepts widths above 7, so a segment that is
            // not drawn cannot be pressed.
            if (r.getWidth() < 8)
                continue;
            const bool selected = i == speedAnchor;
            paintTab (g, r, i, theme.accent2(), selected, true);
            g.setFont (uikit::uiCondensedFontSemiBold (selected ? 10.5f : 10.0f));
            g.setColour (selected ? juce::Colours::white : juce::Colour (0xff94a3b8));
            g.drawText (anchorNames[i], r, juce::Justification::centred, true);
        }
    }

    const auto face = presetButtonBounds.toFloat();
    // The half pixel inset keeps the thin outline inside the button's bounds, where it is not cut
    // off.
    const juce::Rectangle<float> faceBox (face.getX() + 0.5f, face.getY() + 0.5f, juce::jmax (face.getWidth() - 1.0f, 0.0f),
                                          juce::jmax (face.getHeight() - 1.0f, 0.0f));
    g.setGradientFill (faceGradient (faceBox));
    g.fillRoundedRectangle (faceBox, 2.5f);
    g.setColour (presetPanelOpen ? theme.accent() : juce::Colour (0xff475569));
    g.drawRoundedRectangle (faceBox, 2.5f, 0.8f);
    g.setFont (uikit::uiFont (13.0f));
    g.setColour (juce::Colour (0xffcbd5e1));
    // A combo box without a selection reports id 0, and the prompt then stands in for the preset's
    // name.
    g.drawText (presetBox.getSelectedId() < 1 ? juce::String ("Presets...") : presetBox.getText(),
                juce::Rectangle<float> (face.getX() + 10.0f, face.getY(), juce::jmax (0.0f, face.getWidth() - 20.0f), face.getHeight()),
                juce::Justification::centredLeft, true);
    const float cx = face.getRight() - 12.5f, my = face.getY() + 0.5f + juce::jmax (face.getHeight() - 1.0f, 0.0f) / 2.0f;
    juce::Path chevron;
    chevron.startNewSubPath (cx - 4.0f, my - 2.0f);
    chevron.lineTo (cx, my + 2.5f);
    chevron.lineTo (cx + 4.0f, my - 2.0f);
    g.setColour (theme.accent());
    g.strokePath (chevron, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The numbers belong to the canvas of the active tab, so changing tabs changes what both
    // spinners show. A press edits the same canvas.
    auto& canvas = const_cast<LFODialog*> (this)->activeCanvas();
    drawGridSpinner (g, rowsSpinner.toFloat(), true, canvas.gridRows);
    drawGridSpinner (g, columnsSpinner.toFloat(), false, canvas.gridColumns);
}

// Lays out and draws the preset cards in three columns. Its geometry is repeated in
// pressPresetPanel and mouseWheelMove: rows of 60 pixels, an 8 pixel margin and columns of (width
// - 16) / 3 must agree in all three.
void LFODialog::paintPresetPanel (juce::Graphics& g)
{
    const auto& theme = themes;
    // Covers the shape canvas and the tab row above it. The bounds are stored because presses and
    // the wheel are tested against them.
    presetPanelBounds = shapeCanvas.getBounds().getUnion (tabRects[0]).withTop (tabRects[0].getY());
    const auto panel = presetPanelBounds.toFloat();
    g.setColour (juce::Colour (0xf6060a12));
    g.fillRoundedRectangle (panel, 4.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (panel.reduced (0.5f), 4.0f, 1.0f);
    if (presetEntries.empty())
    {
        g.setFont (uikit::uiFont (12.0f));
        g.setColour (juce::Colour (0xff7a8699));
        g.drawText ("No presets yet - shape an LFO and hit Save to start your library", presetPanelBounds, juce::Justification::centred, true);
        return;
    }
    // Restores the clip region on leaving, so the card clipping does not affect later drawing.
    juce::Graphics::ScopedSaveState clip (g);
    g.reduceClipRegion (presetPanelBounds.reduced (2));
    const int G = (presetPanelBounds.getWidth() - 16) / 3;
    for (size_t j = 0; j < presetEntries.size(); ++j)
    {
        const auto& entry = presetEntries[j];
        const int r = (int) j / 3, k = (int) j % 3;
        // Scrolling moves the cards up. Row 2 with a scroll of 50 starts 120 - 50 = 70 pixels
        // below the panel's top, before the margin.
        const int Y = r * 60 + presetPanelBounds.getY() - (int) presetScroll;
        // Skips cards wholly out of view: a card runs from Y + 8 to Y + 64, 56 pixels high with a
        // 4 pixel gap to the next row.
        if (Y + 64 < presetPanelBounds.getY() || Y + 8 > presetPanelBounds.getBottom())
            continue;
        const juce::Rectangle<float> card ((float) (presetPanelBounds.getX() + 8 + k * G), (float) (Y + 8), (float) (G - 6), 56.0f);
        const bool selected = entry.id == presetBox.getSelectedId();
        g.setColour (selected ? theme.accent().withAlpha (0.12f) : juce::Colour (0xe0080c14));
        g.fillRoundedRectangle (card, 3.0f);
        g.setColour (selected ? theme.accent() : juce::Colour (0xff313d4f));
        g.drawRoundedRectangle (card, 3.0f, selected ? 1.2f : 0.7f);
        const auto inner = card.reduced (6.0f);
        const float band = juce::jmin (inner.getHeight(), card.getHeight() - 34.0f);
        const float mid = inner.getY() + band / 2.0f;
        if (inner.getWidth() > 0)
        {
            g.setColour (juce::Colour (0x12ffffff));
            g.fillRect (inner.getX(), (float) (int) mid, inner.getWidth(), 1.0f);
        }
        // Transforms a copy, since applyTransform changes the path in place and the entry's own
        // must stay unscaled for the next paint.
        auto path = entry.thumbnail;
        // The negative factor turns the curve upright, as screen y grows downwards. A value of 1
        // reaches 22 * 0.42 = 9.24 pixels above the centre line, which leaves room for the stroke.
        path.applyTransform (juce::AffineTransform::scale (inner.getWidth(), -band * 0.42f).translated (inner.getX(), mid));
        g.setColour (theme.accent().withAlpha (selected ? 1.0f : 0.8f));
        g.strokePath (path, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved));
        const auto text = inner.withTop (inner.getY() + band);
        auto nameFont = uikit::uiFontSemiBold (10.0f);
        nameFont.setExtraKerningFactor (0.01f);
        g.setFont (nameFont);
        g.setColour (juce::Colours::white.withAlpha (0.9f));
        g.drawText (entry.name, text.withHeight (12.0f).toNearestInt(), juce::Justification::centredLeft, true);
        g.setFont (uikit::uiFont (9.0f));
        g.setColour (juce::Colour (0xff7a8699));
        // The name takes the first 12 pixels of the text area and the summary, or the reason a
        // file is unreadable, the 10 left below it.
        g.drawText (entry.summary, text.withTrimmedTop (12.0f), juce::Justification::centredLeft, true);
    }
}
} // namespace glimmerkey::dialogs

namespace glimmerkey::dialogs
{
// JUCE calls this after the children have painted, which puts the panel above the canvases and
// controls it overlaps.
void LFODialog::paintOverChildren (juce::Graphics& g)
{
    if (presetPanelOpen)
        paintPresetPanel (g);
}
} // namespace glimmerkey::dialogs
