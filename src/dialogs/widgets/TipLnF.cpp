/*
 * Sizes and paints a tooltip in two separate passes that have to agree: getTooltipBounds measures
 * the text and places the window, then drawTooltip lays out the same lines in the size it is
 * given. Both skip blank lines, classify the rest with kindOf and take heights from lineHeight, so
 * a gap changed in one pass must be changed in the other. Font sizes are fixed, while gaps and
 * width limits follow scale().
 */
#include "dialogs/widgets/TipLnF.h"

#include "prefs/Preferences.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::dialogs::VoridAzuze
{
namespace
{
juce::StringArray linesOf (const juce::String& text)
{
    return juce::StringArray::fromLines (text);
}

int px (float v)
{
    return juce::roundToInt (v);
}

float layoutHeight (const juce::AttributedString& text, float width)
{
    juce::TextLayout layout;
    layout.createLayout (text, width);
    return layout.getHeight();
}

// The text height plus the gap below it, 8 scaled pixels after a tip and 3 after other lines.
int lineHeight (const juce::String& line, float layoutWidth, float s)
{
    const bool tip = TipLnF::kindOf (line) == TipLnF::LineKind::tip;
    return (int) std::ceil (layoutHeight (TipLnF::lineText (line), juce::jmax (40.0f, layoutWidth))) + (tip ? px (8 * s) : px (3 * s));
}
} // namespace

float TipLnF::scale() const
{
    return scaleOverride > 0.0f ? scaleOverride : preferences.uiScaleFactor();
}

TipLnF::LineKind TipLnF::kindOf (const juce::String& line)
{
    if (line.startsWith ("TIP:"))
        return LineKind::tip;
    // "Pitch: C4" has its colon at 5 and is a label. "TIPS: x" fails the test above and stays
    // plain because of its first three letters.
    const int colon = line.indexOfChar (':');
    if (colon >= 0 && colon <= 13 && ! line.startsWith ("TIP"))
        return LineKind::label;
    return LineKind::plain;
}

juce::AttributedString TipLnF::lineText (const juce::String& line)
{
    juce::AttributedString s;
    s.setWordWrap (juce::AttributedString::byWord);
    s.setJustification (juce::Justification::left);
    switch (kindOf (line))
    {
        case LineKind::label:
        {
            const int colon = line.indexOfChar (':');
            s.append (line.substring (0, colon + 1) + " ", uikit::uiFont (11.0f), juce::Colour (0xff7c8aa0));
            s.append (line.substring (colon + 1).trim(), uikit::uiFont (11.0f), juce::Colour (0xffcbd5e1));
            break;
        }
        case LineKind::tip:
            s.append (line.fromFirstOccurrenceOf (":", false, false).trim(), uikit::uiFont (11.0f), juce::Colour (0xffeab308));
            break;
        case LineKind::plain:
            s.append (line, uikit::uiFontSemiBold (12.0f), juce::Colours::white);
            break;
    }
    return s;
}

juce::Rectangle<int> TipLnF::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                               juce::Rectangle<int> parentArea)
{
    const float s = scale();
    const auto lines = linesOf (tipText);
    int m = 0;
    for (const auto& line : lines)
    {
        const auto kind = kindOf (line);
        const auto font = kind == LineKind::plain ? uikit::uiFontSemiBold (12.0f) : uikit::uiFont (11.0f);
        m = juce::jmax (m, px (22 * s) + (int) std::ceil (font.getStringWidthFloat (line)));
    }
    // At scale 1 in a 1000 px wide parent, a needed width of 120 becomes 170, 250 stays, and 600
    // is cut to 340 and wraps. A 300 px parent lowers that cap to 280.
    const int minWidth = px (170 * s);
    const int width = m < minWidth ? minWidth : juce::jmin (m, juce::jmax (minWidth, juce::jmin (px (340 * s), parentArea.getWidth() - 20)));

    int height = 2 * px (8 * s);
    const float layoutWidth = (float) (width - 2 * px (10 * s) - 2);
    for (const auto& line : lines)
    {
        if (line.trim().isEmpty())
            continue;
        if (kindOf (line) == LineKind::tip)
            height += 2 * px (3 * s);
        height += lineHeight (line, layoutWidth, s);
    }

    int x = screenPos.x > parentArea.getCentreX() ? screenPos.x - width - 10 : screenPos.x + 14;
    int y = screenPos.y > parentArea.getCentreY() ? screenPos.y - height - 6 : screenPos.y + 18;
    // jlimit needs its lower bound at or below its upper one, so a tip as large as the parent is
    // pinned to the parent's edge instead.
    x = parentArea.getWidth() <= width ? parentArea.getX() : juce::jlimit (parentArea.getX(), parentArea.getRight() - width, x);
    y = parentArea.getHeight() <= height ? parentArea.getY() : juce::jlimit (parentArea.getY(), parentArea.getBottom() - height, y);
    return { x, y, juce::jmin (parentArea.getWidth(), width), juce::jmin (parentArea.getHeight(), height) };
}

void TipLnF::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const float s = scale();
    const juce::Rectangle<float> body (0.5f, 0.5f, juce::jmax (0.0f, (float) width - 1.0f), juce::jmax (0.0f, (float) height - 1.0f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff15151d), 0.0f, 0.0f, juce::Colour (0xff0a0a11), 0.0f, (float) height, false));
    g.fillRoundedRectangle (body, 3.0f);
    g.setColour (juce::Colour (0xff3a3a48));
    g.drawRoundedRectangle (body, 3.0f, 1.0f);

    const int x0 = px (10 * s);
    int y = px (8 * s);
    const float w = (float) (width - 2 * px (10 * s) - 2);
    for (const auto& line : linesOf (text))
    {
        if (line.trim().isEmpty())
            continue;
        if (kindOf (line) == LineKind::tip)
        {
            // The two gaps around the rule match the 2 * px (3 * s) in getTooltipBounds; the rule
            // itself adds no height.
            y += px (3 * s);
            if (width - x0 > x0)
            {
                g.setColour (juce::Colour (0xff262630));
                g.fillRect (x0, y, width - 2 * x0, 1);
            }
            y += px (3 * s);
        }
        const int h = lineHeight (line, w, s);
        lineText (line).draw (g, juce::Rectangle<float> ((float) x0, (float) y, w, (float) h));
        y += h;
    }
}
} // namespace glimmerkey::dialogs::VoridAzuze
