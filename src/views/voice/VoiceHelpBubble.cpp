// The voice panel's help bubble: each line of a tip is styled by what it is (a plain sentence, a
// "Label: text" line, a "TIP:" line, or a "WORD - text" heading), the bubble is sized from its
// widest line and wrapped rows, and placed beside the pointer on the side with more room.
#include "views/voice/VoiceLnF.h"

#include "uikit/UiFonts.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::views
{
namespace
{
// Holds the scale that measuring and drawing share. r() scales a design length and rounds it to
// whole pixels, while the two fonts are requested at fixed sizes without applying the scale here.
struct HelpMetrics
{
    float scale;
    int r (float v) const { return juce::roundToInt (v * scale); }
    juce::Font small() const { return uikit::uiFontSemiBold (10.5f); }
    juce::Font large() const { return uikit::uiFontSemiBold (11.5f); }
};

// Measuring and drawing both skip such lines, so a blank line in a tip adds no height.
bool isBlankHelpLine (const juce::String& line) { return line.trim().isEmpty(); }

// Serves both the height measurement and the painting, so a change of font or spacing here reaches
// both. The accent colours only the word of a heading.
juce::AttributedString styledHelpLine (const juce::String& line, const HelpMetrics& m, juce::Colour accent)
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::left);
    text.setWordWrap (juce::AttributedString::byWord);
    const juce::Colour body (0xffcbd5e1);
    switch (VoiceLnF::classify (line))
    {
        case VoiceLnF::LineKind::plain:
            text.append (line, m.large(), juce::Colours::white);
            break;
        case VoiceLnF::LineKind::label:
        {
            // "Lowest: off" has its colon at 6, so "Lowest:" goes out in grey and "off" in the
            // body colour. Trimming the rest leaves just the one space added here.
            const int colon = line.indexOfChar (':');
            text.append (line.substring (0, colon + 1) + " ", m.small(), juce::Colour (0xff7c8aa0));
            text.append (line.substring (colon + 1).trim(), m.small(), body);
            break;
        }
        case VoiceLnF::LineKind::tip:
            text.append (line, m.small(), juce::Colour (0xffeab308));
            break;
        case VoiceLnF::LineKind::heading:
        {
            // For "GAIN - boosts the mic" the space is at 4: the word is taken up to there, and
            // the text from 7 on, past the " - ", which three spaces replace.
            const int space = line.indexOfChar (' ');
            text.append (line.substring (0, space) + "   ", m.large(), accent);
            text.append (line.substring (space + 3).trim(), m.small(), body);
            break;
        }
    }
    return text;
}

// Wraps the text at the given width and returns its height plus 2, but at least 15 scaled pixels.
// The wrap width never goes below 40, so a very narrow or negative width still gives a usable
// layout.
int helpRowHeight (const juce::AttributedString& text, int wrapWidth, const HelpMetrics& m)
{
    juce::TextLayout layout;
    layout.createLayout (text, (float) std::max (wrapWidth, 40));
    return std::max (m.r (15.0f), (int) std::ceil (layout.getHeight()) + 2);
}

/** The width of the line set in one run, as the bubble's width is chosen from. */
float naturalHelpWidth (const juce::String& line, const HelpMetrics& m)
{
    // The font follows the line's kind, with a heading measured wholly in the large font although
    // its text is drawn in the small one. The added 22 covers the two side margins of 10 and the 2
    // spare pixels that getTooltipBounds() takes off again.
    const auto kind = VoiceLnF::classify (line);
    const bool small = kind == VoiceLnF::LineKind::label || kind == VoiceLnF::LineKind::tip;
    return (small ? m.small() : m.large()).getStringWidthFloat (line) + (float) m.r (22.0f);
}
} // namespace

// The order of the tests matters. "TIP: ..." has its colon at 3 and would pass as a label, and so
// would a heading such as "GAIN - dB: level" with its colon at 9, so both are tested before the
// label.
VoiceLnF::LineKind VoiceLnF::classify (const juce::String& line)
{
    if (line.startsWith ("TIP:"))
        return LineKind::tip;
    const int space = line.indexOfChar (' ');
    // The word must be 3 to 12 characters long and followed by " - "; a line without a space gives
    // -1 and fails here. Any character other than a capital letter, a digit for instance, rules
    // the heading out.
    if (space >= 3 && space <= 12 && line.substring (space, space + 3) == " - ")
    {
        bool capitals = true;
        for (int i = 0; i < space && capitals; ++i)
            capitals = juce::CharacterFunctions::isLetter (line[i]) && juce::CharacterFunctions::isUpperCase (line[i]);
        if (capitals)
            return LineKind::heading;
    }
    // Only an early colon makes a label; a sentence with its first colon after column 13 stays
    // plain.
    const int colon = line.indexOfChar (':');
    if (colon >= 0 && colon <= 13)
        return LineKind::label;
    return LineKind::plain;
}

// The width is settled first because the wrapped row heights depend on it. The loop has to visit
// the lines as drawTooltip() does, or the text would not fit the bubble.
juce::Rectangle<int> VoiceLnF::getTooltipBounds (const juce::String& text, juce::Point<int> pointer,
                                                 juce::Rectangle<int> parentArea)
{
    const HelpMetrics m { scale };
    const auto lines = juce::StringArray::fromLines (text);
    float natural = 0.0f;
    for (const auto& line : lines)
        natural = std::max (natural, naturalHelpWidth (line, m));

    const int narrowest = m.r (170.0f);
    // At scale 1 a natural width of 500 becomes 340, or 280 in an area 300 wide. The 170 minimum
    // ignores the area here; the returned rectangle is capped to it at the end.
    const int width = natural < (float) narrowest
                          ? narrowest
                          : std::min ({ (int) std::ceil (natural), m.r (340.0f), parentArea.getWidth() - 20 });
    const int textWidth = width - 2 * m.r (10.0f) - 2;
    // The explicit this-> is needed because the local variable of the same name already hides the
    // method in its own initializer.
    const auto accent = this->accent();
    int height = 2 * m.r (7.0f);
    for (const auto& line : lines)
    {
        if (isBlankHelpLine (line))
            continue;
        // Stands for the 3 above and the 3 below the rule that drawTooltip() puts before a tip.
        if (classify (line) == LineKind::tip)
            height += m.r (6.0f);
        height += helpRowHeight (styledHelpLine (line, m, accent), textWidth, m);
    }

    // Away from the pointer towards the side of the area with more room.
    const bool rightHalf = (float) pointer.x > (float) parentArea.getX() + (float) parentArea.getWidth() * 0.5f;
    const bool lowerHalf = (float) pointer.y > (float) parentArea.getY() + (float) parentArea.getHeight() * 0.5f;
    int x = rightHalf ? pointer.x - width - 10 : pointer.x + 14;
    int y = lowerHalf ? pointer.y - height - 6 : pointer.y + 18;
    // The near edge is applied last and so wins: a bubble larger than the area starts at its left
    // or top edge.
    x = std::max (parentArea.getX(), std::min (x, parentArea.getRight() - width));
    y = std::max (parentArea.getY(), std::min (y, parentArea.getBottom() - height));
    return { x, y, std::min (width, parentArea.getWidth()), std::min (height, parentArea.getHeight()) };
}

void VoiceLnF::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const HelpMetrics m { scale };
    const float w = (float) width, h = (float) height;
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp.
    const juce::Rectangle<float> body (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff15151d), 0.0f, juce::Colour (0xff0a0a11), h));
    g.fillRoundedRectangle (body, 3.0f);
    g.setColour (juce::Colour (0xff3a3a48));
    g.drawRoundedRectangle (body, 3.0f, 1.0f);

    const auto accent = this->accent();
    const int left = m.r (10.0f), textWidth = width - 2 * left - 2;
    int y = m.r (7.0f);
    for (const auto& line : juce::StringArray::fromLines (text))
    {
        if (isBlankHelpLine (line))
            continue;
        if (classify (line) == LineKind::tip)
        {
            y += m.r (3.0f);
            if (width - left > left)
            {
                g.setColour (juce::Colour (0xff262630));
                g.fillRect (left, y, width - 2 * left, 1);
            }
            y += m.r (3.0f);
        }
        const auto styled = styledHelpLine (line, m, accent);
        // Recomputed with the same helper and wrap width as in getTooltipBounds(), so each line
        // gets the row height that was reserved for it.
        const int row = helpRowHeight (styled, textWidth, m);
        styled.draw (g, juce::Rectangle<int> (left, y, textWidth, row).toFloat());
        y += row;
    }
}
} // namespace glimmerkey::views
