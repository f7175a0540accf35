#include "views/voice/VoiceLnF.h"

#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

namespace glimmerkey::views
{
namespace
{
const juce::Colour textColour (0xffcbd5e1), dimText (0xff555568), edge (0xff252530), edgeHover (0xff3a3a48);
constexpr int bubbleWidth = 300, bubblePad = 8, lineHeight = 15;

juce::StringArray wrappedLines (const juce::String& text)
{
    juce::StringArray out;
    const auto font = uikit::uiFont (11.0f);
    for (const auto& line : juce::StringArray::fromLines (text))
    {
        juce::String current;
        for (const auto& word : juce::StringArray::fromTokens (line, " ", {}))
        {
            const auto candidate = current.isEmpty() ? word : current + " " + word;
            if (current.isNotEmpty() && font.getStringWidthFloat (candidate) > (float) (bubbleWidth - 2 * bubblePad))
            {
                out.add (current);
                current = word;
            }
            else
                current = candidate;
        }
        out.add (current);
    }
    return out;
}
} // namespace

VoiceLnF::VoiceLnF()
{
    // The accent is the theme's at construction; a panel built later picks up a new theme.
    const auto accent = prefs::ThemeStore::instance().accent();
    const juce::Colour field (0xff0f0f14);
    setColour (juce::Slider::backgroundColourId, edge);
    setColour (juce::Slider::trackColourId, accent);
    setColour (juce::Slider::thumbColourId, textColour);
    setColour (juce::Slider::textBoxTextColourId, textColour);
    setColour (juce::Slider::textBoxBackgroundColourId, field);
    setColour (juce::Slider::textBoxOutlineColourId, edge);
    setColour (juce::Label::textColourId, textColour);
    setColour (juce::ToggleButton::textColourId, textColour);
    setColour (juce::ToggleButton::tickColourId, accent);
    setColour (juce::ToggleButton::tickDisabledColourId, edgeHover);
    setColour (juce::TextButton::buttonColourId, field);
    setColour (juce::TextButton::textColourOffId, textColour);
    setColour (juce::ComboBox::backgroundColourId, field);
    setColour (juce::ComboBox::outlineColourId, edge);
    setColour (juce::ComboBox::textColourId, textColour);
    setColour (juce::ComboBox::arrowColourId, dimText);
    setColour (juce::ComboBox::focusedOutlineColourId, edgeHover);
    setColour (juce::PopupMenu::backgroundColourId, field);
    setColour (juce::PopupMenu::textColourId, textColour);
    setColour (juce::PopupMenu::headerTextColourId, dimText);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accent.withAlpha ((juce::uint8) 0x38));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xf00a0a10));
}

VoiceLnF::LineKind VoiceLnF::classify (const juce::String& line)
{
    if (line.startsWith ("TIP:"))
        return LineKind::tip;
    const int dash = line.indexOf (" - ");
    if (dash >= 3 && dash <= 12)
    {
        const auto word = line.substring (0, dash);
        if (word.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
            return LineKind::heading;
    }
    const int colon = line.indexOfChar (':');
    if (colon >= 0 && colon < 14)
        return LineKind::label;
    return LineKind::plain;
}

void VoiceLnF::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool down)
{
    auto box = b.getLocalBounds().toFloat().reduced (0.5f);
    const auto accent = prefs::ThemeStore::instance().accent();
    if ((bool) b.getProperties()["vsTab"])
    {
        const bool on = (bool) b.getProperties()["vsTabOn"];
        g.setColour (juce::Colour (on ? 0xff141420 : 0xff0a0a10));
        const auto tab = uikit::roundedTabPath (box, 3.0f, 4.0f);
        g.fillPath (tab);
        g.setColour (on ? accent : (highlighted ? edgeHover : edge));
        g.strokePath (tab, juce::PathStrokeType (on ? 1.5f : 0.8f));
        return;
    }
    g.setGradientFill (juce::ColourGradient (juce::Colour (down ? 0xff0a0a10 : (highlighted ? 0xff1a1a26 : 0xff141420)), 0.0f,
                                             box.getY(), juce::Colour (0xff0a0a10), 0.0f, box.getBottom(), false));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x10));
    g.fillRect (box.getX() + 2.0f, box.getY(), box.getWidth() - 4.0f, 1.0f);
    g.setColour (b.getToggleState() ? accent : (highlighted ? edgeHover : edge));
    g.drawRoundedRectangle (box, 3.0f, b.getToggleState() ? 1.5f : 0.8f);
}

juce::Font VoiceLnF::getTextButtonFont (juce::TextButton& b, int buttonHeight)
{
    if (b.getProperties()["vsGlyph"])
        return uikit::uiFontSemiBold (18.0f);
    return uikit::uiFontSemiBold (juce::jlimit (9.0f, 12.5f, 0.46f * (float) buttonHeight));
}

void VoiceLnF::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colour (0xff0b0b11));
    g.fillRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 2.0f);
}

void VoiceLnF::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const bool focused = editor.hasKeyboardFocus (true);
    g.setColour (focused ? prefs::ThemeStore::instance().accent().withAlpha ((juce::uint8) 0x99) : edge);
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 2.0f, focused ? 1.2f : 0.8f);
}

juce::Font VoiceLnF::getPopupMenuFont() { return uikit::uiFontSemiBold (12.0f); }

juce::Font VoiceLnF::getComboBoxFont (juce::ComboBox&) { return uikit::uiFontSemiBold (12.0f); }

void VoiceLnF::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (8, 0, std::max (box.getWidth() - 24, 0), box.getHeight());
    label.setFont (uikit::uiFontSemiBold (12.0f));
    label.setMinimumHorizontalScale (0.7f);
}

juce::Font VoiceLnF::getLabelFont (juce::Label& label)
{
    // The label's own height is already at the UI scale; the cap is 13 at that scale.
    const auto face = uikit::uiFontSemiBold (13.0f);
    return face.withHeight (std::min (label.getFont().getHeight(), face.getHeight()));
}

juce::Label* VoiceLnF::createSliderTextBox (juce::Slider& slider)
{
    auto* box = juce::LookAndFeel_V4::createSliderTextBox (slider);
    box->setFont (uikit::uiFontSemiBold (11.0f));
    box->setJustificationType (juce::Justification::centred);
    box->setMinimumHorizontalScale (0.55f);
    return box;
}

void VoiceLnF::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    g.setFont (getTextButtonFont (b, b.getHeight()));
    g.setColour (b.findColour (b.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (b.isEnabled() ? 1.0f : 0.4f));
    g.drawFittedText (b.getButtonText(), b.getLocalBounds().reduced (3, 1), juce::Justification::centred, 1, 0.7f);
}

void VoiceLnF::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h, bool ticked,
                            bool enabled, bool highlighted, bool)
{
    const juce::Rectangle<float> box (x + 1.0f, y + 1.0f, w - 2.0f, h - 2.0f);
    g.setColour (juce::Colour (0xff0a0a10));
    g.fillRoundedRectangle (box, 2.0f);
    g.setColour (highlighted ? edgeHover : edge);
    g.drawRoundedRectangle (box, 2.0f, 0.8f);
    if (ticked)
    {
        g.setColour (prefs::ThemeStore::instance().accent().withMultipliedAlpha (enabled ? 1.0f : 0.4f));
        g.fillRoundedRectangle (box.reduced (box.getWidth() * 0.25f), 1.5f);
    }
}

void VoiceLnF::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
    uikit::drawCard (g, area, box.hasKeyboardFocus (true), box.isMouseOver (true), juce::Colour());
    const float cx = (float) width - 10.0f, cy = (float) height * 0.5f;
    juce::Path chevron;
    chevron.startNewSubPath (cx - 3.5f, cy - 1.5f);
    chevron.lineTo (cx, cy + 2.0f);
    chevron.lineTo (cx + 3.5f, cy - 1.5f);
    g.setColour (dimText.brighter());
    g.strokePath (chevron, juce::PathStrokeType (1.3f));
}

void VoiceLnF::drawLinearSlider (juce::Graphics& g, int x, int y, int w, int h, float pos, float, float,
                                 juce::Slider::SliderStyle, juce::Slider& s)
{
    const float cy = (float) y + (float) h * 0.5f;
    g.setColour (juce::Colour (0xff1c1c26));
    g.fillRoundedRectangle ((float) x, cy - 1.5f, (float) w, 3.0f, 1.5f);
    g.setColour (prefs::ThemeStore::instance().accent().withMultipliedAlpha (s.isEnabled() ? 1.0f : 0.38f));
    g.fillRoundedRectangle ((float) x, cy - 1.5f, pos - (float) x, 3.0f, 1.5f);
    g.setColour (juce::Colour (0xffcbd5e1));
    g.fillEllipse (pos - 5.0f, cy - 5.0f, 10.0f, 10.0f);
}

juce::Rectangle<int> VoiceLnF::getTooltipBounds (const juce::String& text, juce::Point<int> screenPos,
                                                 juce::Rectangle<int> parentArea)
{
    const int h = wrappedLines (text).size() * lineHeight + 2 * bubblePad;
    juce::Rectangle<int> r (screenPos.x + 12, screenPos.y + 16, bubbleWidth, h);
    if (r.getRight() > parentArea.getRight())
        r.setX (screenPos.x - bubbleWidth - 12);
    if (r.getBottom() > parentArea.getBottom())
        r.setY (screenPos.y - h - 8);
    return r.constrainedWithin (parentArea);
}

void VoiceLnF::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
    uikit::drawCard (g, area, true, false, juce::Colour());
    int y = bubblePad;
    const auto accent = prefs::ThemeStore::instance().accent();
    for (const auto& line : wrappedLines (text))
    {
        const auto kind = classify (line);
        juce::Rectangle<int> row (bubblePad, y, width - 2 * bubblePad, lineHeight);
        if (kind == LineKind::tip)
        {
            g.setColour (edge);
            g.fillRect (row.getX(), row.getY(), row.getWidth(), 1);
            g.setColour (juce::Colour (0xfffbbf24));
        }
        else
            g.setColour (kind == LineKind::heading ? accent : (kind == LineKind::label ? juce::Colour (0xffe2e8f0) : textColour));
        g.setFont (kind == LineKind::plain ? uikit::uiFont (11.0f) : uikit::uiFontSemiBold (11.0f));
        g.drawText (line, row, juce::Justification::centredLeft, true);
        y += lineHeight;
    }
}

void GlyphButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto box = getLocalBounds().toFloat().reduced (3.0f);
    g.setColour (juce::Colour (highlighted ? 0xffffffff : 0xffcbd5e1));
    juce::Path p;
    const float x = box.getX(), y = box.getY(), w = box.getWidth(), h = box.getHeight();
    switch (glyph)
    {
        case Glyph::play:
            p.addTriangle (x + w * 0.2f, y, x + w * 0.2f, y + h, x + w, y + h * 0.5f);
            g.fillPath (p);
            break;
        case Glyph::pause:
            g.fillRect (x + w * 0.15f, y, w * 0.25f, h);
            g.fillRect (x + w * 0.6f, y, w * 0.25f, h);
            break;
        case Glyph::speaker:
        case Glyph::muted:
            p.startNewSubPath (x, y + h * 0.35f);
            p.lineTo (x + w * 0.25f, y + h * 0.35f);
            p.lineTo (x + w * 0.55f, y);
            p.lineTo (x + w * 0.55f, y + h);
            p.lineTo (x + w * 0.25f, y + h * 0.65f);
            p.lineTo (x, y + h * 0.65f);
            p.closeSubPath();
            g.fillPath (p);
            if (glyph == Glyph::muted)
            {
                g.setColour (juce::Colour (0xffef4444));
                g.drawLine (x + w * 0.68f, y + h * 0.3f, x + w, y + h * 0.7f, 1.4f);
                g.drawLine (x + w * 0.68f, y + h * 0.7f, x + w, y + h * 0.3f, 1.4f);
            }
            else
                g.drawLine (x + w * 0.72f, y + h * 0.3f, x + w * 0.72f, y + h * 0.7f, 1.4f);
            break;
    }
}
} // namespace glimmerkey::views
