/*
 * Paints the pattern column from back to front: gradient and border lines, title and plus button,
 * then the rows. The rows come from the hit rectangles in the view state, so those must be laid
 * out before painting. Each row finds its pattern by id, asks the note cache whether it has notes,
 * and takes its hover looks from the mouse position in the input.
 */
#include "editor/playlist/PatternColumnPainter.h"

#include "editor/playlist/PatternNoteCache.h"
#include "editor/playlist/PlaylistGeometry.h"
#include "editor/playlist/PlaylistPainter.h"
#include "editor/playlist/PlaylistPalette.h"
#include "editor/playlist/PlaylistViewState.h"
#include "model/Arrangement.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor::playlist
{
namespace
{
// The top byte is the alpha, here opaque; the arm button's fainter states replace it through
// withAlpha.
constexpr juce::uint32 armRed = 0xffef4444;

void paintTitleAndButton (juce::Graphics& g, const PlaylistPaintInput& in)
{
    const auto& pal = in.palette;
    g.setColour (pal.text.withAlpha (0.55f));
    const auto font = uikit::uiCondensedFontSemiBold (8.5f);
    g.setFont (font);
    float x = 7.0f;
    for (auto c : juce::String ("PATTERNS"))
    {
        const juce::String ch = juce::String::charToString (c);
        g.drawText (ch, juce::Rectangle<float> (x, 0.0f, 10.0f, 18.0f), juce::Justification::centredLeft, false);
        // Letters are drawn one at a time to space them out: each step is the letter's own width
        // plus 1.1 pixels, whatever the width of the box it is drawn in.
        x += font.getStringWidthFloat (ch) + 1.1f;
    }
    // The cast selects the withAlpha overload that takes 0..255, so 178 means about 70 % opacity;
    // the float overload used for the title takes 0..1.
    g.setColour (pal.edge.withAlpha ((juce::uint8) 178));
    g.fillRect (4.0f, 17.0f, 120.0f, 1.0f);

    const auto button = in.state.newPatternButton;
    const bool hovered = button.contains (in.mouse);
    g.setColour (hovered ? pal.accent.withAlpha ((juce::uint8) 76) : juce::Colours::white.withAlpha ((juce::uint8) 20));
    g.fillRoundedRectangle (button, 3.0f);
    g.setColour (hovered ? pal.accent : pal.text.withAlpha ((juce::uint8) 102));
    g.drawRoundedRectangle (button, 3.0f, 0.9f);
    g.setColour (hovered ? juce::Colours::white : pal.text.withAlpha ((juce::uint8) 217));
    const auto c = button.getCentre();
    // Two strokes of 6.8 pixels crossing at the button's centre form the plus.
    g.drawLine (c.x - 3.4f, c.y, c.x + 3.4f, c.y, 1.4f);
    g.drawLine (c.x, c.y - 3.4f, c.x, c.y + 3.4f, 1.4f);
}
} // namespace

void PatternColumnPainter::paint (juce::Graphics& g, const PlaylistPaintInput& in)
{
    if (in.arrangement == nullptr)
        return;
    const auto& pal = in.palette;
    const float h = (float) in.height;
    const auto top = pal.light ? PlaylistPalette::darker (pal.background, 0.07f) : PlaylistPalette::brighter (pal.background, 0.17f);
    const auto bottom = pal.light ? PlaylistPalette::darker (pal.background, 0.13f) : PlaylistPalette::brighter (pal.background, 0.09f);
    // A height of at least 1 keeps the gradient's two end points apart when the view has no
    // height.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, std::max (h, 1.0f), false));
    g.fillRect (0.0f, 0.0f, PlaylistGeometry::columnWidth, h);
    g.setColour (juce::Colour (pal.light ? 0x30ffffffu : 0x14ffffffu));
    g.fillRect (0.0f, 0.0f, PlaylistGeometry::columnWidth, 1.0f);
    if (h > 0.0f)
    {
        g.setColour (juce::Colour (pal.light ? 0x22000000u : 0x66000000u));
        // The border is two lines: a shade in the column's last pixel, 127, and the edge colour in
        // the first pixel beyond its width, 128.
        g.fillRect (127.0f, 0.0f, 1.0f, h);
        g.setColour (pal.edge.withAlpha ((juce::uint8) 230));
        g.fillRect (128.0f, 0.0f, 1.0f, h);
    }
    paintTitleAndButton (g, in);

    const auto& s = in.state;
    const auto mouse = in.mouse;
    for (size_t k = 0; k < s.patternRowHits.size(); ++k)
    {
        const auto& row = s.patternRowHits[k];
        const auto* pattern = in.arrangement->findPattern (row.patternId);
        // Rows hold ids rather than patterns, so one whose pattern is not found is left out.
        if (pattern == nullptr)
            continue;
        const float y = row.bounds.getY();
        // The lower edge is excluded: a row at y 44 is hovered from 44 up to, but not including,
        // 68. The border pixel at 127 does not count either.
        const bool hovered = mouse.x >= 0.0f && mouse.y >= y && mouse.y < y + 24.0f && mouse.x < 127.0f;
        const bool empty = in.notes.notesOf (*pattern).size() == 0;
        const auto rowColour = pattern->triggerPattern ? pal.accent2 : pal.accent;
        const bool shown = pattern->id == in.shownPatternId;
        float fontSize = 11.5f;
        // The order of the branches is the priority: the shown row keeps its highlight under the
        // mouse, and a trigger pattern's own faint mark appears just when the row is neither shown
        // nor hovered.
        if (shown)
        {
            g.setGradientFill (juce::ColourGradient (rowColour.withAlpha ((juce::uint8) 15), 0.0f, y, rowColour.withAlpha ((juce::uint8) 76),
                                                     127.0f, y, false));
            g.fillRect (0.0f, y, 127.0f, 24.0f);
            g.setColour (rowColour);
            g.fillRect (0.0f, y + 1.0f, 2.5f, 22.0f);
            fontSize = 12.0f;
        }
        else if (hovered)
        {
            g.setColour (pal.text.withAlpha ((juce::uint8) 18));
            g.fillRect (0.0f, y, 127.0f, 24.0f);
            g.setColour (rowColour.withAlpha ((juce::uint8) 115));
            g.fillRect (0.0f, y + 3.0f, 1.5f, 18.0f);
        }
        else if (pattern->triggerPattern)
        {
            g.setColour (rowColour.withAlpha ((juce::uint8) 76));
            g.fillRect (0.0f, y + 4.0f, 1.5f, 16.0f);
        }

        g.setFont (uikit::uiCondensedFontSemiBold (fontSize).withExtraKerningFactor (0.01f));
        if (shown)
            g.setColour (pal.light ? juce::Colour (0xff0d1117) : juce::Colours::white);
        else
            g.setColour (pal.text.withAlpha (empty ? 0.42f : 0.82f));
        g.drawText (pattern->name, juce::Rectangle<float> (9.0f, y, 103.0f, 24.0f), juce::Justification::centredLeft, false);

        // This 10 pixel square matches the armed ring's box and surrounds the 7 pixel circle; both
        // are centred at x 117, y + 12. An armed pattern looks the same hovered or not.
        const bool armHovered = mouse.x >= 112.0f && mouse.x < 122.0f && mouse.y >= y + 7.0f && mouse.y < y + 17.0f;
        if (pattern->id == in.arrangement->armedPattern())
        {
            g.setColour (juce::Colour (armRed));
            g.fillEllipse (113.5f, y + 8.5f, 7.0f, 7.0f);
            g.setColour (juce::Colour (armRed).withAlpha ((juce::uint8) 115));
            g.drawEllipse (112.0f, y + 7.0f, 10.0f, 10.0f, 1.2f);
        }
        else
        {
            g.setColour (armHovered ? juce::Colour (armRed).withAlpha ((juce::uint8) 217) : pal.text.withAlpha ((juce::uint8) 82));
            g.drawEllipse (113.5f, y + 8.5f, 7.0f, 7.0f, 1.2f);
        }

        if (! empty)
        {
            if (shown)
                g.setColour (pal.light ? juce::Colour (0xff0d1117).withAlpha ((juce::uint8) 178) : juce::Colours::white.withAlpha ((juce::uint8) 191));
            else
                g.setColour (pal.text.withAlpha ((juce::uint8) 102));
            // Centred at y + 12, the middle of the 24 pixel row, level with the arm button.
            g.fillEllipse (103.0f, y + 10.25f, 3.5f, 3.5f);
        }
        // Drawn last, so the separator stays visible over the row's highlight.
        g.setColour (pal.edge.withAlpha ((juce::uint8) 89));
        g.fillRect (6.0f, y + 23.0f, 116.0f, 1.0f);
    }
}
} // namespace glimmerkey::editor::playlist
