/*
 * Measures and draws the texts, pictures and buttons of the news dialog. The functions keep no
 * state of their own: the layout ones return a finished juce::TextLayout whose height the caller
 * can stack, and the drawing ones paint where they are told and leave their last colour set on the
 * Graphics.
 */
#include "editor/news/WhatsNewText.h"

#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
float newsImageHeight (const juce::Image& picture, float width)
{
    // A null picture has width 0; counting it as 1 avoids a division by zero, and the result is
    // then 40. In a column of 400, an 800 x 450 picture takes 225 and a 400 x 800 one is held to
    // 300.
    const float pictureWidth = picture.getWidth() < 2 ? 1.0f : (float) picture.getWidth();
    const float height = width * ((float) picture.getHeight() / pictureWidth);
    if (height < 40.0f)
        return 40.0f;
    return juce::jmin (height, 0.75f * width);
}

juce::TextLayout layoutNewsText (const juce::String& text, const juce::Font& font, juce::Colour colour, float width)
{
    juce::AttributedString s;
    s.append (text, font, colour);
    s.setJustification (juce::Justification::topLeft);
    s.setWordWrap (juce::AttributedString::byWord);
    s.setLineSpacing (2.0f);
    juce::TextLayout layout;
    layout.createLayout (s, juce::jmax (width, 20.0f), 10000000.0f);
    return layout;
}

juce::TextLayout layoutReleaseLine (const juce::String& text, float width)
{
    const juce::Colour plain (0xff97a6bb);
    juce::AttributedString s;
    s.setLineSpacing (3.5f);
    s.setJustification (juce::Justification::topLeft);
    s.setWordWrap (juce::AttributedString::byWord);

    // "Export: faster" has k = 6 and becomes a bold "Export" and a plain "faster", without the
    // colon. Only the first ": " counts: in "A: b: c" it is at 1, so the whole line stays plain.
    const int k = text.indexOf (": ");
    if (k >= 2 && k <= 46)
    {
        s.append (text.substring (0, k), uikit::uiFontSemiBold (13.0f), juce::Colour (0xffe7edf6));
        s.append ("  " + text.substring (k + 1).trim(), uikit::uiFont (12.5f), plain);
    }
    else
    {
        s.append (text, uikit::uiFont (12.5f), plain);
    }
    juce::TextLayout layout;
    layout.createLayout (s, juce::jmax (width, 20.0f), 10000000.0f);
    return layout;
}

void drawDisclosureTriangle (juce::Graphics& g, float x, float y, bool open, juce::Colour colour)
{
    juce::Path p;
    if (open)
        p.addTriangle (x - 4.0f, y - 2.0f, x + 4.0f, y - 2.0f, x, y + 3.5f);
    else
        p.addTriangle (x - 2.0f, y - 4.0f, x - 2.0f, y + 4.0f, x + 3.5f, y);
    g.setColour (colour);
    g.fillPath (p);
}

void drawAccentButton (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& label, juce::Colour accent, bool hovered)
{
    g.setGradientFill (juce::ColourGradient::vertical (accent.darker (hovered ? 0.0f : 0.15f), r.getY(), accent.darker (0.5f), r.getBottom()));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    // Inset by 5 at each end, past the corner radius of 4, so it stays on the straight part of the
    // edge.
    g.fillRect (juce::Rectangle<float> (r.getX() + 5.0f, r.getY(), r.getWidth() - 10.0f, 1.0f));
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (12.0f));
    g.drawText (label, r, juce::Justification::centred, true);
}

int buttonIndexAt (const std::vector<juce::Rectangle<float>>& buttons, juce::Point<float> p)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (! buttons[i].isEmpty() && buttons[i].contains (p))
            return (int) i;
    return -1;
}

juce::String whatsNewMenuItemText (int unseenNewsCount)
{
    // The marker is outside ASCII, so that literal has to go through fromUTF8.
    return unseenNewsCount >= 1 ? juce::String::fromUTF8 ("What's New   \xe2\x97\x8f") : juce::String ("What's New");
}
} // namespace glimmerkey::editor
