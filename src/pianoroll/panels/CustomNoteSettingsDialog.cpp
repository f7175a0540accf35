/*
 * Paints and runs the panel that edits a row's name and automatic colour. Apart from the text
 * field, its controls are plain rectangles: layoutControls() places them, paint() draws them and
 * the mouse methods test against them, so these have to agree. The panel stores nothing itself; it
 * reports through its callbacks and leaves closing to whoever set them. The theme store is kept by
 * reference and must outlive the panel.
 */
#include "pianoroll/panels/CustomNoteSettingsDialog.h"

#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll
{
namespace
{
// Scales red, green and blue, dropping fractions, and keeps the alpha. The factors used here are
// below 1, so no channel can pass 255: 255 at 0.9090909 becomes 231.
juce::Colour times (juce::Colour c, float f)
{
    return juce::Colour::fromRGBA ((juce::uint8) (c.getRed() * f), (juce::uint8) (c.getGreen() * f), (juce::uint8) (c.getBlue() * f), c.getAlpha());
}

void drawButton (juce::Graphics& g, juce::Rectangle<float> r, float s, juce::Colour top, juce::Colour bottom,
                 juce::Colour highlight, juce::Colour outline, juce::Colour textColour, const juce::String& text)
{
    const float corner = 4.0f * s;
    g.setGradientFill (juce::ColourGradient::vertical (top, r.getY(), bottom, r.getBottom()));
    g.fillRoundedRectangle (r, corner);
    g.setColour (highlight);
    // The highlight line is inset by the corner radius at both ends so that it stays on the
    // straight part of the top edge; a very narrow button gets a width of zero, not a negative
    // one.
    g.fillRect (r.getX() + 4.0f * s, r.getY(), juce::jmax (0.0f, r.getWidth() - 8.0f * s), 1.0f * s);
    g.setColour (outline);
    g.drawRoundedRectangle (r, corner, 0.8f * s);
    g.setColour (textColour);
    g.setFont (uikit::uiFontSemiBold (11.0f));
    g.drawText (text, r, juce::Justification::centred);
}
} // namespace

const std::array<juce::uint32, 12>& CustomNoteSettingsDialog::swatches()
{
    // The first entry equals defaultColour, so a dialog that starts from the default shows that
    // swatch as chosen. A swatch is matched by its exact value, and a colour outside this list
    // marks none.
    static const std::array<juce::uint32, 12> colours { 0xff22c55e, 0xff3b82f6, 0xffef4444, 0xfff59e0b,
                                                        0xff8b5cf6, 0xff06b6d4, 0xffec4899, 0xfff97316,
                                                        0xfffbbf24, 0xffa855f7, 0xff14b8a6, 0xffe11d48 };
    return colours;
}

int CustomNoteSettingsDialog::heightFor (bool autoColour, float uiScale) noexcept
{
    // The extra 70 make room for the swatches. At scale 1 they span 156 to 200, and the button row
    // starts at 218 in the tall state but at 148 in the short one.
    return (int) ((autoColour ? 260.0f : 190.0f) * uiScale);
}

CustomNoteSettingsDialog::CustomNoteSettingsDialog (int noteNumber, const juce::String& name, const juce::String& customName,
                                                    bool autoColour, juce::uint32 colour, float uiScale,
                                                    const prefs::ThemeStore& themesToPaintWith)
    : themes (themesToPaintWith), note (noteNumber), pitchName (name), s (uiScale > 0.0f ? uiScale : 1.0f), autoOn (autoColour),
      chosen (autoColour ? colour : defaultColour)
{
    // False keeps the field from announcing this first text as a change.
    field.setText (customName, false);
    field.setFont (uikit::uiFont (12.0f));
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0a1020));
    field.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    field.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff334155));
    field.setColour (juce::TextEditor::focusedOutlineColourId, themes.accent());
    field.setTextToShowWhenEmpty ("leave empty for default", juce::Colour (0xff475569));
    addAndMakeVisible (field);
    setWantsKeyboardFocus (true);
}

CustomNoteSettingsDialog::~CustomNoteSettingsDialog() = default;

void CustomNoteSettingsDialog::resized()
{
    layoutControls();
}

void CustomNoteSettingsDialog::layoutControls()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    field.setBounds (juce::Rectangle<float> (16.0f * s, 72.0f * s, w - 32.0f * s, 24.0f * s).toNearestInt());
    toggle = { 16.0f * s, 103.0f * s, 90.0f * s, 22.0f * s };
    // Measured from the bottom edge, so the button row follows the dialog's height when the
    // swatches come or go.
    const float rowTop = h - 42.0f * s;
    clearButton = { 16.0f * s, rowTop, 60.0f * s, 28.0f * s };
    cancelButton = { w - 16.0f * s - 65.0f * s, rowTop, 65.0f * s, 28.0f * s };
    // Placed leftwards from Cancel: at width 300 and scale 1, Cancel starts at 219 and Apply at
    // 219 - 6 - 70 = 143.
    applyButton = { cancelButton.getX() - 6.0f * s - 70.0f * s, rowTop, 70.0f * s, 28.0f * s };
    // Two rows of six, 24 units apart: swatch 7 is in column 1 of row 1, at x = 40 and y = 180.
    // With the automatic colour off the rectangles are empty and contain no point, which
    // mouseMove() relies on as it tests them without asking for the state.
    for (int i = 0; i < 12; ++i)
        swatchRects[(size_t) i] = autoOn ? juce::Rectangle<float> (16.0f * s + 24.0f * s * (float) (i % 6), 156.0f * s + 24.0f * s * (float) (i / 6),
                                                                   20.0f * s, 20.0f * s)
                                         : juce::Rectangle<float>();
}

void CustomNoteSettingsDialog::paint (juce::Graphics& g)
{
    const auto accent = themes.accent();
    const auto bounds = getLocalBounds().toFloat();
    const float w = bounds.getWidth();
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff0c1422), 0.0f, juce::Colour (0xff060a12), bounds.getHeight()));
    g.fillRoundedRectangle (bounds, 4.0f * s);
    g.setColour (juce::Colour (0x18ffffff));
    g.fillRect (4.0f * s, 0.0f, juce::jmax (0.0f, w - 8.0f * s), 1.0f * s);
    g.setColour (juce::Colour (0xff334155));
    // Pulled in by half the line's width, so the whole stroke falls inside the component and is
    // not clipped.
    g.drawRoundedRectangle (bounds.reduced (s / 2.0f), 4.0f * s, 1.0f * s);

    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontBold (14.0f));
    g.drawText ("Note Settings", juce::Rectangle<float> (16.0f * s, 14.0f * s, w - 32.0f * s, 18.0f * s), juce::Justification::centredLeft);
    g.setColour (accent);
    g.setFont (uikit::uiFont (11.0f));
    g.drawText (pitchName + "  (MIDI " + juce::String (note) + ")", juce::Rectangle<float> (16.0f * s, 34.0f * s, w - 32.0f * s, 14.0f * s),
                juce::Justification::centredLeft);
    g.setColour (accent.withAlpha (0.3f));
    g.fillRect (16.0f * s, 56.0f * s, w - 32.0f * s, s);
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFontSemiBold (11.0f));
    g.drawText ("Custom Name", juce::Rectangle<float> (16.0f * s, 58.0f * s, w - 32.0f * s, 14.0f * s), juce::Justification::centredLeft);

    if (autoOn)
        drawButton (g, toggle, s, times (accent, 0.9090909f), times (accent, 0.71428573f), juce::Colour (0x30ffffff),
                    times (accent, 0.6666667f), juce::Colours::white, "Auto Color ON");
    else
        drawButton (g, toggle, s, juce::Colour (0xe0080c14), juce::Colour (0xf0040810), juce::Colour (0x15ffffff),
                    juce::Colour (0xff475569), juce::Colour (0xff94a3b8), "Auto Color");

    if (autoOn)
    {
        g.setColour (juce::Colour (0xff94a3b8));
        g.setFont (uikit::uiFontSemiBold (10.0f));
        g.drawText ("Color", juce::Rectangle<float> (16.0f * s, 136.0f * s, w - 32.0f * s, 14.0f * s), juce::Justification::centredLeft);
        for (int i = 0; i < 12; ++i)
        {
            const auto r = swatchRects[(size_t) i];
            const auto colour = swatches()[(size_t) i];
            g.setColour (juce::Colour (colour));
            g.fillRoundedRectangle (r, 3.0f * s);
            if (colour == chosen)
            {
                g.setColour (juce::Colours::white);
                // The ring is centred on the swatch and 2 units thick, so it covers 10 to 12 units
                // from the centre: it starts at the swatch's edge and stops short of the
                // neighbour, which begins at 14.
                g.drawRoundedRectangle (r.withSizeKeepingCentre (22.0f * s, 22.0f * s), 4.0f * s, 2.0f * s);
                g.drawText (juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x93")), r, juce::Justification::centred);
            }
        }
    }

    // The transparent highlight leaves Clear and Cancel without the bright top line.
    drawButton (g, clearButton, s, juce::Colour (0xff1a0a0a), juce::Colour (0xff100808), juce::Colours::transparentBlack,
                juce::Colour (0x66ef4444), juce::Colour (0xfffca5a5), "Clear");
    drawButton (g, cancelButton, s, juce::Colour (0xff0a0e18), juce::Colour (0xff050810), juce::Colours::transparentBlack,
                juce::Colour (0xff475569), juce::Colour (0xff94a3b8), "Cancel");
    drawButton (g, applyButton, s, times (accent, 0.9090909f), times (accent, 0.71428573f), juce::Colours::white.withAlpha ((juce::uint8) 0x2e),
                times (accent, 0.6666667f), juce::Colours::white, juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x93 Apply")));
}

void CustomNoteSettingsDialog::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.position;
    bool overControl = toggle.contains (p) || clearButton.contains (p) || cancelButton.contains (p) || applyButton.contains (p);
    for (const auto& r : swatchRects)
        overControl = overControl || r.contains (p);
    setMouseCursor (overControl ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void CustomNoteSettingsDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    if (toggle.contains (p))
    {
        // Flipped before the callback, because a resize made there lays the controls out at once
        // and must see the new state.
        autoOn = ! autoOn;
        if (onAutoColourChanged)
            onAutoColourChanged (autoOn);
        // Needed as well when no callback is set or the size stays the same, since resized() does
        // not run then.
        layoutControls();
        repaint();
        return;
    }
    if (autoOn)
        for (int i = 0; i < 12; ++i)
            if (swatchRects[(size_t) i].contains (p))
            {
                // The choice outlasts switching the automatic colour off and on again while the
                // dialog is open.
                chosen = swatches()[(size_t) i];
                repaint();
                return;
            }
    if (applyButton.contains (p))
    {
        // The fields go in the order name, automatic colour, colour, clear. The chosen colour is
        // sent even with the automatic colour off.
        if (onResult)
            onResult ({ field.getText(), autoOn, chosen, false });
        return;
    }
    if (clearButton.contains (p))
    {
        // Whatever was typed or picked is dropped; the last field tells the receiver to erase the
        // row's entry.
        if (onResult)
            onResult ({ {}, false, defaultColour, true });
        return;
    }
    if (cancelButton.contains (p) && onCancel)
        onCancel();
}
} // namespace glimmerkey::pianoroll
