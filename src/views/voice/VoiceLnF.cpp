/*
 * Draws the controls of a panel in one dark style. The constructor fills the colour table that the
 * framework and drawLinearSlider read, while the other overrides mix fixed colours with accent(),
 * which asks the theme store at each call. Buttons carry their kind as component properties, and
 * drawButtonBackground sends tabs down a path of their own. The text editor outline and combo box
 * overrides only gather focus and hover, then pass them to static painters that need no component.
 */
#include "views/voice/VoiceLnF.h"

#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <algorithm>

namespace glimmerkey::views
{
namespace
{
// Besides being a fill, lnfField marks a button without a colour of its own: drawButtonBackground
// compares against it.
const juce::Colour lnfText (0xffcbd5e1), lnfDimText (0xff555568), lnfEdge (0xff252530), lnfEdgeHover (0xff3a3a48),
    lnfField (0xff0f0f14), lnfDeepField (0xff0a0a10);

/** Red, green and blue scaled by `factor` and cut to whole numbers; alpha kept. */
juce::Colour darkenedBy (juce::Colour c, float factor)
{
    // The factor must stay within 0..1, since a product above 255 would not fit the byte.
    // Fractions are dropped: 15 x 0.6896551 is 10.34 and gives 10.
    const auto channel = [factor] (juce::uint8 v) { return (juce::uint8) (int) ((float) v * factor); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

// Holds a reference to the store, which must therefore outlive this look.
VoiceLnF::VoiceLnF (const prefs::ThemeStore& skin) : themes (skin)
{
    // The accent is the skin's at construction; a panel built later picks up a new skin.
    const auto accent = themes.accent();
    setColour (juce::Slider::backgroundColourId, lnfEdge);
    setColour (juce::Slider::trackColourId, accent);
    setColour (juce::Slider::thumbColourId, lnfText);
    setColour (juce::Slider::textBoxTextColourId, lnfText);
    setColour (juce::Slider::textBoxBackgroundColourId, lnfField);
    setColour (juce::Slider::textBoxOutlineColourId, lnfEdge);
    setColour (juce::Label::textColourId, lnfText);
    setColour (juce::ToggleButton::textColourId, lnfText);
    setColour (juce::ToggleButton::tickColourId, accent);
    setColour (juce::ToggleButton::tickDisabledColourId, lnfEdgeHover);
    setColour (juce::TextButton::buttonColourId, lnfField);
    // A toggled button is handed its "on" colour; the framework's own would make every toggled
    // button of the panel read as custom-coloured and never show the accent edge of an active one.
    setColour (juce::TextButton::buttonOnColourId, lnfField);
    setColour (juce::TextButton::textColourOffId, lnfText);
    setColour (juce::ComboBox::backgroundColourId, lnfField);
    setColour (juce::ComboBox::outlineColourId, lnfEdge);
    setColour (juce::ComboBox::textColourId, lnfText);
    setColour (juce::ComboBox::arrowColourId, lnfDimText);
    setColour (juce::ComboBox::focusedOutlineColourId, lnfEdgeHover);
    setColour (juce::PopupMenu::backgroundColourId, lnfField);
    setColour (juce::PopupMenu::textColourId, lnfText);
    setColour (juce::PopupMenu::headerTextColourId, lnfDimText);
    // The cast selects the byte form of withAlpha (0x38 of 255, about 22 percent); the float form
    // expects 0..1.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accent.withAlpha ((juce::uint8) 0x38));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
}

juce::Colour VoiceLnF::accent() const { return themes.accent(); }

void VoiceLnF::drawTabBackground (juce::Graphics& g, juce::Button& b, bool highlighted)
{
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    // The sides and top are inset by 0.75, half the open tab's 1.5 stroke, so that stroke is not
    // clipped there. The height runs down to the button's lower edge.
    const float left = 0.75f, top = 0.75f, width = std::max (w - 1.5f, 0.0f), height = std::max (h - top, 0.0f);
    const float radius = std::min ({ 5.0f, width * 0.5f, height * 0.5f });
    juce::Path tab;
    // The four flags round the two top corners and leave the bottom ones square.
    tab.addRoundedRectangle (left, top, width, height, radius, radius, true, true, false, false);
    // A property that was never set reads as false, so a tab without it is drawn closed.
    if ((bool) b.getProperties()["vsTabOn"])
    {
        g.setColour (lnfField);
        g.fillPath (tab);
        g.setColour (accent().withAlpha (0.45f));
        g.strokePath (tab, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered));
        // Hide the outline's bottom edge: the open tab runs into the panel below it.
        g.setColour (lnfField);
        g.fillRect (0.0f, h - 3.0f, w, 3.0f);
        return;
    }
    g.setColour (juce::Colour (highlighted ? 0xff12121a : 0xff0a0a10));
    g.fillPath (tab);
    g.setColour (juce::Colour (highlighted ? 0xff3a3a48 : 0xff1a1a24));
    g.strokePath (tab, juce::PathStrokeType (0.8f));
}

void VoiceLnF::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& background, bool highlighted,
                                     bool down)
{
    // Tabs leave here, so their background colour and pressed state have no effect on the drawing.
    if ((bool) b.getProperties()["vsTab"])
    {
        drawTabBackground (g, b, highlighted);
        return;
    }
    // The constructor sets both the off and the on colour to lnfField, so a button that was given
    // nothing compares equal in either toggle state. A transparent background counts as plain too.
    const bool custom = background != lnfField && ! background.isTransparent();
    const bool active = down || b.getToggleState();
    const float w = (float) b.getWidth(), h = (float) b.getHeight();
    // A pressed button moves down by half a pixel; the gradient and the top highlight use the same
    // offset and move with it.
    const float t = down ? 1.0f : 0.5f;
    const juce::Rectangle<float> body (0.5f, t, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f));

    juce::Colour top, bottom;
    if (custom)
    {
        // The dark layer lies over the tint at alpha 0xe0 (224 of 255), so the button's own colour
        // is a faint hint in the fill and shows mainly on its edge.
        top = background.withMultipliedAlpha (0.55f).overlaidWith (juce::Colour (0xe00f0f14));
        bottom = background.withMultipliedAlpha (0.35f).overlaidWith (juce::Colour (0xe00a0a10));
    }
    else
    {
        top = juce::Colour (highlighted ? 0xff141420 : 0xff0f0f14);
        bottom = juce::Colour (highlighted ? 0xff0f0f18 : 0xff0a0a10);
    }
    if (down)
    {
        // Pressing darkens the top more than the bottom. An unhovered plain button goes from
        // 0f0f14 to 0a0a0d at the top and from 0a0a10 to 08080d at the bottom.
        top = darkenedBy (top, 0.6896551f);
        bottom = darkenedBy (bottom, 0.8333333f);
    }
    g.setGradientFill (juce::ColourGradient::vertical (top, t, bottom, t + h - 1.0f));
    g.fillRoundedRectangle (body, 2.0f);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (down ? 0x08 : 0x10)));
    // The highlight stops 2 pixels short of the body at both ends, clear of the rounded corners.
    // At width 40 it runs from 2.5 to 37.5 in a body from 0.5 to 39.5.
    g.fillRect (2.5f, t, std::max (w - 1.0f, 0.0f) - 4.0f, 1.0f);

    // A custom button loses its coloured edge only when it is disabled and neither pressed nor
    // toggled; it then falls through to the neutral edge. The accent edge is for active buttons
    // without a colour of their own.
    if (custom && (active || b.isEnabled()))
    {
        g.setColour (background.withAlpha (down ? 1.0f : 0.85f));
        g.drawRoundedRectangle (body, 2.0f, down ? 1.8f : 1.4f);
    }
    else if (active)
    {
        g.setColour (accent());
        g.drawRoundedRectangle (body, 2.0f, down ? 1.8f : 1.4f);
    }
    else
    {
        g.setColour (highlighted ? lnfEdgeHover : lnfEdge);
        g.drawRoundedRectangle (body, 2.0f, 0.8f);
    }

    // isEnabled() is false as well when a parent is disabled.
    if (! b.isEnabled())
    {
        // The veil comes last so that it dims the fill and the edge together.
        g.setColour (juce::Colour (0x600a0a10));
        g.fillRoundedRectangle (body, 2.0f);
    }
}

juce::Font VoiceLnF::getTextButtonFont (juce::TextButton& b, int buttonHeight)
{
    if (b.getProperties()["vsGlyph"])
        return uikit::uiFontSemiBold (18.0f);
    // A height of 24 gives 11.04, 18 gives 8.28 and is raised to 9, and 28 gives 12.88 and is cut
    // to 12.5.
    return uikit::uiFontSemiBold (juce::jlimit (9.0f, 12.5f, 0.46f * (float) buttonHeight));
}

void VoiceLnF::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colour (0xff0b0b11));
    g.fillRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 2.0f);
}

void VoiceLnF::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    paintTextEditorOutline (g, width, height, editor.hasKeyboardFocus (true), accent());
}

void VoiceLnF::paintTextEditorOutline (juce::Graphics& g, int width, int height, bool focused, juce::Colour accent)
{
    g.setColour (focused ? accent.withAlpha ((juce::uint8) 0x99) : lnfEdge);
    // The same rectangle and corner radius as in fillTextEditorBackground, so the edge follows the
    // rim of the fill. The half pixel inset keeps the 0.8 line within the bounds, from 0.1 to 0.9.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 2.0f, focused ? 1.2f : 0.8f);
}

// The same size as the combo box text, so a list entry looks like the chosen one; keep it in step
// with getComboBoxFont and positionComboBoxText.
juce::Font VoiceLnF::getPopupMenuFont() { return uikit::uiFontSemiBold (12.0f); }

juce::Font VoiceLnF::getComboBoxFont (juce::ComboBox&) { return uikit::uiFontSemiBold (12.0f); }

void VoiceLnF::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The text ends 16 pixels before the right edge, where the chevron of paintComboBox starts. At
    // width 100 the text spans 8 to 84 and the chevron about 84 to 90, so move both together.
    label.setBounds (8, 0, std::max (box.getWidth() - 24, 0), box.getHeight());
    label.setFont (uikit::uiFontSemiBold (12.0f));
    label.setMinimumHorizontalScale (0.7f);
}

// Only the height is taken from the label; its typeface and style give way to the panel's.
juce::Font VoiceLnF::getLabelFont (juce::Label& label)
{
    // The label's own height is already at the UI scale; the cap is 13 at that scale.
    const auto face = uikit::uiFontSemiBold (13.0f);
    return face.withHeight (std::min (label.getFont().getHeight(), face.getHeight()));
}

juce::Label* VoiceLnF::createSliderTextBox (juce::Slider& slider)
{
    // The slider takes ownership of the returned label. Its size of 11 is below the cap in
    // getLabelFont, so it passes through there unchanged.
    auto* box = juce::LookAndFeel_V4::createSliderTextBox (slider);
    box->setFont (uikit::uiFontSemiBold (11.0f));
    box->setJustificationType (juce::Justification::centred);
    box->setMinimumHorizontalScale (0.55f);
    return box;
}

void VoiceLnF::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h, bool ticked,
                            bool enabled, bool, bool)
{
    const float side = std::min (w, h) - 2.0f;
    const float left = x + (w - side) * 0.5f, top = y + (h - side) * 0.5f;
    const juce::Rectangle<float> square (left, top, side, side);
    // The local variable hides the method of the same name, so this-> is required to reach it.
    const auto accent = this->accent();
    uikit::drawInsetBox (g, square, ticked ? accent : juce::Colour());
    if (! ticked)
        return;
    const float inner = std::max (side - 2.0f, 0.0f);
    g.setColour (accent.withAlpha (enabled ? 0.22f : 0.1f));
    g.fillRoundedRectangle (left + 1.0f, top + 1.0f, inner, inner, 2.0f);
    juce::Path tick;
    // The tick is laid out in fractions of the side and scales with the box. For a side of 14 it
    // runs from (3.9, 7) down to (6.1, 10.1) and up to (10.1, 3.9), measured from the box's
    // corner.
    tick.startNewSubPath (left + 0.28f * side, top + 0.5f * side);
    tick.lineTo (left + 0.4384f * side, top + 0.72f * side);
    tick.lineTo (left + 0.72f * side, top + 0.28f * side);
    g.setColour (enabled ? accent : accent.withAlpha ((juce::uint8) 0x66));
    g.strokePath (tick, juce::PathStrokeType (1.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void VoiceLnF::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // Focus counts for the box itself only, but hover includes its children, because the text
    // label covers much of the box.
    paintComboBox (g, width, height, box.hasKeyboardFocus (false), box.isMouseOver (true),
                   box.findColour (juce::ComboBox::arrowColourId), accent());
}

void VoiceLnF::paintComboBox (juce::Graphics& g, int width, int height, bool focused, bool hovered, juce::Colour arrow,
                              juce::Colour accent)
{
    juce::Rectangle<float> card (0.0f, 0.0f, (float) width, (float) height);
    uikit::drawCard (g, card, focused, hovered, accent);
    const float w = (float) width, mid = (float) height * 0.5f;
    juce::Path chevron;
    chevron.startNewSubPath (w - 16.2f, mid - 1.76f);
    chevron.lineTo (w - 13.0f, mid + 1.92f);
    chevron.lineTo (w - 9.8f, mid - 1.76f);
    g.setColour (hovered ? lnfText : arrow);
    g.strokePath (chevron, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Drawn for horizontal sliders, the style configureSlider gives to plain ones: pos is the thumb's
// centre in x, and the style and the minimum and maximum positions are ignored.
void VoiceLnF::drawLinearSlider (juce::Graphics& g, int x, int y, int w, int h, float pos, float, float,
                                 juce::Slider::SliderStyle, juce::Slider& s)
{
    // The look's own colours: every slider of the panel looks the same whatever it was given.
    const float left = (float) x, cy = (float) y + (float) h * 0.5f;
    g.setColour (findColour (juce::Slider::backgroundColourId));
    g.fillRoundedRectangle (left, cy - 2.0f, (float) w, 4.0f, 2.0f);
    // This accent comes from the colour table, so unlike those read through accent() it stays as
    // it was at construction.
    g.setColour (findColour (juce::Slider::trackColourId).withAlpha (s.isEnabled() ? 0.85f : 0.3f));
    // The filled part is never shorter than its two rounded ends of 2 pixels. At the minimum those
    // 4 pixels lie under the thumb, which reaches 5 to each side of pos.
    g.fillRoundedRectangle (left, cy - 2.0f, std::max (pos - left, 4.0f), 4.0f, 2.0f);
    const juce::Rectangle<float> thumb (pos - 5.0f, cy - 5.0f, 10.0f, 10.0f);
    g.setColour (findColour (juce::Slider::thumbColourId));
    g.fillEllipse (thumb);
    g.setColour (lnfDeepField);
    g.drawEllipse (thumb, 1.0f);
}
} // namespace glimmerkey::views
