// The THEMES tab of the Design panel: the theme grid, the saved themes row with its name row, the
// fifteen custom colour slots and, for the selected slot, the H/S/B bars, hex box and eyedropper.
#include "pianoroll/design/DesignWalk.h"

#include "pianoroll/paint/PaintHelpers.h"
#include "prefs/SavedThemeList.h"
#include "prefs/Theme.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll::designpanel
{
namespace
{
void drawThemeTile (const Walk& w, const prefs::Theme& theme, juce::Rectangle<float> tile, bool current)
{
    auto& g = *w.g;
    const float s = w.s;
    // The miniature takes the top 44 scaled units of the tile. The name starts one unit below it
    // and is 16 high, so it ends at 61, inside the grid's row step of 66.
    const auto mini = tile.withHeight (44.0f * s);
    const auto accent = juce::Colour (theme.accent);
    if (current)
    {
        // The glow is drawn first, so the filled miniature covers its middle and only the rim
        // shows.
        juce::Path shape;
        shape.addRoundedRectangle (mini, 5.0f * s);
        juce::DropShadow (accent.withAlpha (0.4f), 6, {}).drawForPath (g, shape);
    }
    g.setColour (juce::Colour (theme.background));
    g.fillRoundedRectangle (mini, 5.0f * s);
    const auto note = juce::Colour (theme.noteDefault);
    g.setColour (note);
    g.fillRoundedRectangle (mini.getX() + 4.0f * s, mini.getY() + 6.0f * s, 18.0f * s, 4.0f * s, 1.5f);
    g.setColour (note.withAlpha (0.6f));
    g.fillRoundedRectangle (mini.getX() + 12.0f * s, mini.getY() + 14.0f * s, 14.0f * s, 4.0f * s, 1.5f);
    g.setColour (juce::Colour (theme.gridLine));
    for (const float top : { 22.0f, 30.0f })
        g.fillRect (mini.getX() + 4.0f * s, mini.getY() + top * s, mini.getWidth() - 8.0f * s, 1.0f);
    g.setColour (accent);
    g.fillRect (mini.getX() + 4.0f * s, mini.getBottom() - 8.0f * s, mini.getWidth() - 8.0f * s, 3.0f * s);
    if (current)
    {
        g.setColour (accent.withAlpha (0.9f));
        g.drawRoundedRectangle (mini, 5.0f * s, 2.0f);
    }
    else
    {
        g.setColour (juce::Colour (0x30ffffff));
        g.drawRoundedRectangle (mini, 5.0f * s, 0.8f);
    }
    w.text (theme.name, uikit::uiFont (9.0f), current ? juce::Colours::white : juce::Colour (0xff94a3b8),
            { tile.getX(), mini.getBottom() + s, tile.getWidth(), 16.0f * s }, juce::Justification::centred);
}

// Tiles are placed by the count of themes shown so far but stored by theme index. A theme left out
// therefore leaves no hole in the grid, and a press still yields the right theme.
void themeGrid (Walk& w)
{
    const float s = w.s, gap = 6.0f * s;
    // Five columns share the width left by four gaps: at scale 1, a width of 324 gives (324 - 24)
    // / 5 = 60.
    const float tileW = (w.width - 4.0f * gap) / 5.0f;
    int shown = 0;
    // The limit of 15 is the size of themeTiles; a theme beyond it gets no tile, even when it is
    // the current one.
    if (w.in.themes != nullptr)
        for (int i = 0; i < (int) w.in.themes->size() && i < 15; ++i)
        {
            const auto& theme = (*w.in.themes)[(size_t) i];
            const bool current = i == w.in.currentTheme;
            if (! showsThemeTile (theme, current))
                continue;
            // The eighth shown tile (shown = 7) lands in column 2 of row 1, both counted from 0.
            const juce::Rectangle<float> tile (w.x + (float) (shown % 5) * (tileW + gap), w.y + (float) (shown / 5) * 66.0f * s, tileW,
                                               60.0f * s);
            w.out.themeTiles[(size_t) i] = tile;
            if (w.g != nullptr)
                drawThemeTile (w, theme, tile, current);
            ++shown;
        }
    // Rounds up to whole rows: 11 tiles give 15 / 5 = 3, and none give 0, so an empty grid adds
    // just the 4 units of space below.
    const int rows = (shown + 4) / 5;
    w.y += (float) rows * 66.0f * s + 4.0f * s;
}

// The label sits at the left and the Save button at the right, and the saved-themes box takes what
// lies between. Its rectangle is stored even when nothing is saved.
void savedThemesRow (Walk& w)
{
    const float s = w.s, h = 18.0f * s;
    const auto labelFont = uikit::uiFontSemiBold (13.0f);
    const juce::String label ("SAVED THEMES");
    const float labelW = textWidth (labelFont, label);
    w.out.saveButton = { w.x + w.width - 54.0f * s, w.y, 54.0f * s, h };
    const float boxLeft = w.x + labelW + 8.0f * s;
    // The box keeps at least 40 pixels. In a very narrow column it can reach under the Save
    // button, which pressThemesTab tests first.
    const float boxRight = juce::jmax (boxLeft + 40.0f, w.out.saveButton.getX() - 8.0f * s);
    w.out.savedBox = { boxLeft, w.y, boxRight - boxLeft, h };
    const auto* saved = w.in.savedThemes;
    const int count = saved != nullptr ? (int) saved->size() : 0;
    if (auto* g = w.g)
    {
        w.text (label, labelFont, w.in.accent, { w.x, w.y, labelW + 1.0f, h });
        const auto& button = w.out.saveButton;
        g->setColour (w.in.accent.withAlpha (0.2f));
        g->fillRoundedRectangle (button, 3.0f);
        g->setColour (w.in.accent);
        g->drawRoundedRectangle (button, 3.0f, 0.8f);
        w.text ("+ Save", uikit::uiFontSemiBold (10.0f), w.in.accent, button, juce::Justification::centred);

        const auto& box = w.out.savedBox;
        g->setColour (juce::Colour (0xff141c2a));
        g->fillRoundedRectangle (box, 3.0f);
        g->setColour (juce::Colour (count > 0 ? 0xff334155 : 0xff1e293b));
        g->drawRoundedRectangle (box, 3.0f, 1.0f);
        const bool none = count == 0;
        const auto textColour = juce::Colour (none ? 0xff475569 : 0xffcbd5e1);
        float textX = box.getX() + 6.0f * s;
        juce::String shownText = none ? juce::String ("No saved themes yet")
                                      : juce::String (count) + (count == 1 ? " saved theme" : " saved themes");
        const auto* themes = w.in.themes;
        // A saved theme counts as loaded when the current theme is the last in the list and a
        // saved entry has the same name. The box then shows that entry's colours and name instead
        // of the count; with equal names the first entry is used.
        if (! none && themes != nullptr && w.in.currentTheme == (int) themes->size() - 1)
            for (const auto& entry : *saved)
                if (entry.theme.name == themes->back().name)
                {
                    // The chips are 8 units wide at steps of 9.5, so the fifth ends at 4 * 9.5 + 8
                    // = 46. Moving the text by 52.5 leaves a gap of 6.5.
                    const juce::uint32 chips[] = { entry.theme.background, entry.theme.headerBg, entry.theme.accent,
                                                   entry.theme.noteDefault, entry.theme.gridLine };
                    for (int k = 0; k < 5; ++k)
                    {
                        g->setColour (juce::Colour (chips[k]));
                        g->fillRoundedRectangle (textX + (float) k * 9.5f * s, box.getCentreY() - 5.0f * s, 8.0f * s, 10.0f * s, 1.5f);
                    }
                    textX += 52.5f * s;
                    shownText = entry.theme.name;
                    break;
                }
        // Keeps 14 units free at the right for the arrow, and never passes a negative width.
        w.text (shownText, uikit::uiFont (9.5f), textColour,
                { textX, box.getY(), juce::jmax (0.0f, box.getRight() - 14.0f * s - textX), box.getHeight() });
        const float cx = box.getRight() - 7.0f * s - 1.0f, cy = box.getCentreY() + 1.5f;
        g->setColour (juce::Colour (none ? 0xff475569 : 0xff94a3b8));
        g->drawLine (cx - 3.5f, cy - 2.0f, cx, cy + 1.5f, 1.2f);
        g->drawLine (cx, cy + 1.5f, cx + 3.5f, cy - 2.0f, 1.2f);
    }
    w.y += h + 20.0f * s;
}

// Called only while a name is typed, and the only place here that sets okButton.
void nameRow (Walk& w)
{
    const float s = w.s;
    const juce::Rectangle<float> field (w.x, w.y, w.width, 22.0f * s);
    // The button lies inside the field, 3 pixels from its right edge. The typed text is cut off 4
    // pixels before it.
    w.out.okButton = { w.x + w.width - 36.0f * s - 3.0f, w.y + 2.0f, 36.0f * s, 18.0f * s };
    if (auto* g = w.g)
    {
        g->setColour (juce::Colour (0xff1e293b));
        g->fillRoundedRectangle (field, 3.0f);
        g->setColour (w.in.accent);
        g->drawRoundedRectangle (field, 3.0f, 1.0f);
        // "My Theme" is a placeholder shown for an empty name, and the underscore is a drawn
        // caret; neither is written into the name.
        const auto typed = w.in.themeNameText.isEmpty() ? juce::String ("My Theme") : w.in.themeNameText;
        w.text (typed + "_", uikit::uiFont (11.0f), juce::Colours::white,
                field.withTrimmedLeft (6.0f).withRight (w.out.okButton.getX() - 4.0f));
        g->setColour (w.in.accent.withAlpha (0.3f));
        g->fillRoundedRectangle (w.out.okButton, 3.0f);
        w.text ("OK", uikit::uiFontSemiBold (10.0f), w.in.accent, w.out.okButton, juce::Justification::centred);
    }
    // Moves on by 52 units in all, 22 for the field and 30 of space, before the separator.
    w.y += 22.0f * s + 26.0f * s + 4.0f * s;
    w.separator();
}

// Fifteen slots fill rows of eight, so the second row holds seven. The index i is also the number
// slotColour and slotLabels take, so the three must stay in step.
void colourSlots (Walk& w)
{
    const float s = w.s, gap = 4.0f * s;
    // Eight columns share the width left by seven gaps: at scale 1, a width of 324 gives (324 -
    // 28) / 8 = 37.
    const float slotW = (w.width - 7.0f * gap) / 8.0f;
    const auto* themes = w.in.themes;
    for (int i = 0; i < 15; ++i)
    {
        const juce::Rectangle<float> r (w.x + (float) (i % 8) * (slotW + gap), w.y + (float) (i / 8) * (28.0f * s + gap), slotW, 28.0f * s);
        w.out.slots[(size_t) i] = r;
        // The rectangle is already stored, so the slot can be pressed even when there is nothing
        // to paint. The empty-list check also guards the index below, which has no valid value
        // without a theme.
        if (w.g == nullptr || themes == nullptr || themes->empty())
            continue;
        // An out-of-range current theme is drawn as the nearest one in the list.
        const auto colour = slotColour ((*themes)[(size_t) juce::jlimit (0, (int) themes->size() - 1, w.in.currentTheme)], i);
        auto& g = *w.g;
        g.setColour (colour);
        g.fillRoundedRectangle (r, 3.0f * s);
        const bool selected = i == w.in.selectedSlot;
        g.setColour (selected ? juce::Colours::white : juce::Colour (0x35ffffff));
        g.drawRoundedRectangle (r, 3.0f * s, selected ? 1.5f : 0.6f);
        // The label is dark on bright colours and light on the rest, so it stays readable whatever
        // the slot holds.
        const auto ink = (colour.getBrightness() > 0.5f ? juce::Colours::black : juce::Colours::white).withAlpha (0.6f);
        w.text (slotLabels[i], uikit::uiFontSemiBold (8.0f), ink, r, juce::Justification::centred);
    }
    // Two rows of 28 and the gap of 4 make 60, which leaves 6 units below the slots.
    w.y += 66.0f * s;
}

// Gives the colour at share p of a bar. The hue bar ignores the other two values, so it shows the
// full spectrum even for a grey or black pick; the others vary one value and hold the rest.
juce::Colour barColourAt (const Inputs& in, int bar, float p)
{
    if (bar == 0)
        return juce::Colour::fromHSV (p, 1.0f, 1.0f, 1.0f);
    if (bar == 1)
        return juce::Colour::fromHSV (in.hue, p, in.brightness, 1.0f);
    return juce::Colour::fromHSV (in.hue, in.saturation, p, 1.0f);
}

// The icon's points are given on a 24-unit square and scaled into a 14-unit box centred in the
// button. At scale 1 the factor is 14 / 24, so the point (12, 12) falls on the box's centre.
void drawPipette (juce::Graphics& g, juce::Rectangle<float> button, float s, juce::Colour colour)
{
    const float side = 14.0f * s;
    const auto box = juce::Rectangle<float> (side, side).withCentre (button.getCentre());
    const float k = side / 24.0f;
    const auto at = [&] (float ux, float uy) { return juce::Point<float> (box.getX() + ux * k, box.getY() + uy * k); };
    g.setColour (colour);
    const juce::PathStrokeType thin (1.4f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path ring;
    ring.addEllipse (at (14.0f, 3.0f).x, at (14.0f, 3.0f).y, 7.0f * k, 7.0f * k);
    g.strokePath (ring, thin);
    juce::Path lines;
    lines.startNewSubPath (at (12.0f, 8.0f));
    lines.lineTo (at (16.0f, 12.0f));
    lines.startNewSubPath (at (7.0f, 17.0f));
    lines.lineTo (at (3.0f, 21.0f));
    g.strokePath (lines, thin);
    // The body uses a stroke about twice as thick as the outline, 3 against 1.4, and so reads as
    // solid.
    juce::Path body;
    body.startNewSubPath (at (13.5f, 10.5f));
    body.lineTo (at (7.0f, 17.0f));
    g.strokePath (body, juce::PathStrokeType (3.0f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void colourEditor (Walk& w)
{
    const float s = w.s;
    const float values[] = { w.in.hue, w.in.saturation, w.in.brightness };
    const char* names[] = { "H", "S", "B" };
    for (int b = 0; b < 3; ++b)
    {
        // The first 16 units hold the letter and are not part of the bar. This same rectangle is
        // handed to the bar's drag, so pointer positions are measured against the strip alone.
        const juce::Rectangle<float> bar (w.x + 16.0f * s, w.y, w.width - 16.0f * s, 14.0f * s);
        w.out.bars[(size_t) b] = bar;
        if (auto* g = w.g)
        {
            w.text (names[b], uikit::uiFont (10.0f), juce::Colour (0xff94a3b8), { w.x, w.y, 14.0f * s, 14.0f * s },
                    juce::Justification::centredLeft);
            // One column per pixel from the strip's left edge, each the colour at its own share of the width.
            const float left = bar.getX(), width = bar.getWidth();
            // Rounded up so a fractional width is covered to its end: 100.4 takes 101 columns, and
            // the intersection trims the last to 0.4 of a pixel.
            const int columns = (int) std::ceil (width);
            for (int i = 0; i < columns; ++i)
            {
                g->setColour (barColourAt (w.in, b, (float) i / width));
                g->fillRect (juce::Rectangle<float> (left + (float) i, bar.getY(), 1.0f, bar.getHeight()).getIntersection (bar));
            }
            g->setColour (juce::Colour (0xff334155));
            g->drawRoundedRectangle (bar, 2.0f, 0.6f);
            // The marker sits on a whole pixel, so it reads as one crisp white line.
            const float mx = (float) (int) (left + width * juce::jlimit (0.0f, 1.0f, values[b]));
            g->setColour (juce::Colours::white);
            g->fillRect (mx, bar.getY() - 1.0f, 1.0f, bar.getHeight() + 2.0f);
        }
        w.y += 14.0f * s + 3.0f * s;
    }
    const juce::Rectangle<float> preview (w.x + 16.0f * s, w.y, 26.0f * s, 26.0f * s);
    w.out.eyedropper = { w.x + w.width - 24.0f * s, w.y, 24.0f * s, 26.0f * s };
    // The box fills the space between the preview and the eyedropper, with gaps of 4 and 6. At
    // scale 1 with w.x = 0 and a width of 324, the preview ends at 42 and the eyedropper starts at
    // 300, so the box runs from 46 to 294. In a narrow column the width stops at 0.
    w.out.hexBox = { preview.getRight() + 4.0f * s, w.y, juce::jmax (0.0f, w.out.eyedropper.getX() - 6.0f * s - preview.getRight() - 4.0f * s),
                     26.0f * s };
    if (auto* g = w.g)
    {
        const auto colour = juce::Colour::fromHSV (w.in.hue, w.in.saturation, w.in.brightness, 1.0f);
        g->setColour (colour);
        g->fillRoundedRectangle (preview, 2.0f);
        g->setColour (juce::Colour (0xff475569));
        g->drawRoundedRectangle (preview, 2.0f, 0.6f);
        // While the text field is open it lies over this box and shows the value itself, so the
        // painted copy is left out.
        if (! w.in.hexFieldOpen)
        {
            g->setColour (juce::Colour (0xff0d1117));
            g->fillRoundedRectangle (w.out.hexBox, 3.0f);
            g->setColour (juce::Colour (0xff334155));
            g->drawRoundedRectangle (w.out.hexBox, 3.0f, 1.0f);
            // The alpha is left out, which gives six digits such as #22C55E.
            w.text ("#" + colour.toDisplayString (false).toUpperCase(), uikit::uiFontSemiBold (13.5f), juce::Colour (0xfff1f5f9),
                    w.out.hexBox.withTrimmedLeft (8.0f));
        }
        const bool on = w.in.eyedropperActive;
        g->setColour (juce::Colour (on ? 0xff1e3a5f : 0xff0d1117));
        g->fillRoundedRectangle (w.out.eyedropper, 3.0f);
        g->setColour (juce::Colour (on ? 0xff60a5fa : 0xff334155));
        g->drawRoundedRectangle (w.out.eyedropper, 3.0f, 1.0f);
        drawPipette (*g, w.out.eyedropper, s, juce::Colour (on ? 0xff60a5fa : 0xff94a3b8));
    }
    w.y += 26.0f * s + 4.0f * s;
}
} // namespace

// The order of the calls is the order on the card, and each part relies on the cursor left by the
// one before. The returned y is where the content ends, so it grows while the name row or the
// colour editor is present.
float walkThemesTab (Walk& w)
{
    w.heading ("THEMES");
    themeGrid (w);
    w.separator();
    savedThemesRow (w);
    if (w.in.themeNaming)
        nameRow (w);
    w.heading ("CUSTOM COLORS");
    colourSlots (w);
    // The range check covers -1, meaning no slot, and any index past the fifteen. Without the
    // editor the bars, hex box and eyedropper stay empty and cannot be hit.
    if (w.in.selectedSlot >= 0 && w.in.selectedSlot < 15)
        colourEditor (w);
    return w.y;
}
} // namespace glimmerkey::pianoroll::designpanel
