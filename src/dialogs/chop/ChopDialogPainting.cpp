// What the chop dialog draws itself: the panel, title and hints, the grip, the preset box face,
// the DIVIDE INTO row with its summary, the mode toggle, the separators and the curve tabs.
#include "dialogs/chop/ChopDialog.h"

#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::dialogs
{
namespace
{
// The factor for the vertical offsets in paint and paintDivisionRow and for the separator's
// margin: at 1.5 a margin of 12 becomes 18. Font sizes, corner radii and line widths are passed on
// without it.
float paintScale (const prefs::Preferences& preferences)
{
    return preferences.uiScaleFactor();
}

// Darkens a colour and keeps its alpha. Channels are cut to whole numbers (200 * 0.9090909 gives
// 181), and k has to stay within 0..1 so the result fits in a byte.
juce::Colour times (juce::Colour c, float k)
{
    return juce::Colour ((juce::uint8) (c.getRed() * k), (juce::uint8) (c.getGreen() * k), (juce::uint8) (c.getBlue() * k), c.getAlpha());
}

// Both ends share x = 0, so the colour changes with height alone and r matters just for its top
// and bottom.
juce::ColourGradient vertical (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> r)
{
    return juce::ColourGradient (top, 0.0f, r.getY(), bottom, 0.0f, r.getBottom(), false);
}

// One piece of a joined row: `left` and `right` say which ends are rounded, at top and bottom
// alike. Inner pieces pass false for both and meet their neighbours with square edges.
juce::Path segment (juce::Rectangle<float> r, float corner, bool left, bool right)
{
    juce::Path p;
    p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner, left, right, left, right);
    return p;
}

void shadowedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r, juce::Colour colour, juce::uint8 shadowAlpha)
{
    // The shadow goes first, one pixel lower, so the text covers all but its lower edge.
    g.setColour (juce::Colours::black.withAlpha (shadowAlpha));
    g.drawText (text, r.translated (0.0f, 1.0f), juce::Justification::centred, true);
    g.setColour (colour);
    g.drawText (text, r, juce::Justification::centred, true);
}
} // namespace

void ChopDialog::paint (juce::Graphics& g)
{
    const float s = paintScale (preferences);
    const int W = getWidth(), p = (int) (12.0f * s);
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (vertical (juce::Colour (0xf20e1220), juce::Colour (0xf2060a12), bounds));
    g.fillRoundedRectangle (bounds, 5.0f);
    g.setColour (juce::Colour (0xff334155));
    // Pulled in by half the line width, so the one pixel outline lies fully inside the component
    // and isn't clipped at the edges.
    g.drawRoundedRectangle (bounds.reduced (0.5f), 5.0f, 1.0f);

    const auto titleFont = uikit::uiFontSemiBold (20.0f);
    g.setFont (titleFont);
    g.setColour (juce::Colours::white);
    g.drawText ("Chop Generator", 12, (int) (3.0f * s), W - 24, (int) (26.0f * s), juce::Justification::centredLeft, true);
    const float tw = titleFont.getStringWidthFloat ("Chop Generator");
    const auto key = shortcuts.keyLetter ((int) prefs::ShortcutAction::chop);
    // The shortcut hint follows the measured title: 12 pixels of left margin, the title's width,
    // then 12 more as a gap.
    const int hx = (int) (tw + 24.0f);
    g.setFont (uikit::uiFont (11.0f));
    g.setColour (juce::Colour (0xff64748b));
    g.drawText ("Quick Apply: " + key + "   Settings: Ctrl+" + key, hx, (int) (11.0f * s), W - hx - 12, (int) (14.0f * s),
                juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0x40ffffff));
    // The grip is three columns of two dots, counted from the right edge: at scale 1 the columns
    // start at W - 44, W - 34 and W - 24, and the rows at 12 and 20.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            g.fillEllipse ((float) W - (44.0f - 10.0f * (float) i) * s, (12.0f + 8.0f * (float) j) * s, 4.0f * s, 4.0f * s);

    // Work running for the dialog takes the hint line; otherwise a refused preset file says why
    // there until the next file action.
    const juce::Rectangle<int> hintLine (12, (int) (30.0f * s), W - 24, (int) (14.0f * s));
    // This test is also what lets paintWork read through workProgress without checking the pointer
    // itself.
    if (isWorking())
        paintWork (g, hintLine);
    else
    {
        // A file message is red and the standing mouse hint grey, so the two can't be mistaken for
        // each other in the same line.
        g.setColour (juce::Colour (fileMessage.isEmpty() ? 0xff94a3b8 : 0xfff87171));
        g.setFont (uikit::uiFont (10.0f));
        g.drawText (fileMessage.isEmpty() ? juce::String ("Click: add  |  Right: del  |  Shift: snap") : fileMessage, hintLine,
                    juce::Justification::centredLeft, true);
    }

    paintPresetBox (g);
    // The chips choose a slice count, which Rhythm mode doesn't use. A row position of 0 means the
    // row has no place in the layout.
    if (mode == 0 && divisionRowY > 0)
        paintDivisionRow (g);
    drawModeToggle (g, modeToggleBounds[0], modeToggleBounds[1], mode == 0, themes.accent());
    for (const int y : separatorY)
        drawSeparator (g, y);
    paintTabs (g);
    juce::ignoreUnused (p);
}

void ChopDialog::paintWork (juce::Graphics& g, juce::Rectangle<int> line) const
{
    // The worker writes this value while it is being painted. Relaxed order is enough because no
    // other data is read on the strength of it, and the clamp keeps the bar inside its frame.
    const auto done = juce::jlimit (0.0f, 1.0f, workProgress->load (std::memory_order_relaxed));
    auto text = line;
    // The bar takes a third of the line, at most 160 pixels: a line of 300 gives 100, one of 600
    // gives 160. Cutting it off `text` also keeps the words from running under the bar.
    const auto bar = text.removeFromRight (juce::jmin (160, line.getWidth() / 3)).toFloat().withSizeKeepingCentre ((float) juce::jmin (160, line.getWidth() / 3), 6.0f);
    g.setColour (themes.accent());
    g.setFont (uikit::uiFont (10.0f));
    g.drawText (workText(), text, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xff1e293b));
    g.fillRoundedRectangle (bar, 3.0f);
    g.setColour (themes.accent());
    // Drawn over the dark track from the left: at 0.42 a 160 pixel bar is filled for about 67.
    g.fillRoundedRectangle (bar.withWidth (bar.getWidth() * done), 3.0f);
}

void ChopDialog::paintPresetBox (juce::Graphics& g) const
{
    if (presetBoxBounds.isEmpty())
        return;
    const auto accent = themes.accent();
    const auto r = presetBoxBounds.toFloat().reduced (0.5f);
    g.setGradientFill (vertical (juce::Colour (0xe0080c14), juce::Colour (0xf0040810), r));
    g.fillRoundedRectangle (r, 2.5f);
    // Lit from showPresetMenu until handlePresetMenuResult clears the flag, so the box looks
    // pressed while its menu is open.
    g.setColour (presetMenuOpen ? accent : juce::Colour (0xff475569));
    g.drawRoundedRectangle (r, 2.5f, 0.8f);
    g.setColour (juce::Colour (0xffcbd5e1));
    g.setFont (uikit::uiFont (13.0f));
    auto text = presetBoxBounds.reduced (10, 0);
    // Together with the inset of 10 this ends the text 24 pixels before the right edge. The
    // chevron spans 16 to 8 pixels before it, so a long preset name is shortened and doesn't run
    // into the arrow.
    text.removeFromRight (14);
    g.drawText (presetName.isEmpty() ? juce::String ("Presets...") : presetName, text, juce::Justification::centredLeft, true);
    const float R = (float) presetBoxBounds.getRight(), cy = (float) presetBoxBounds.getCentreY();
    juce::Path chevron;
    chevron.startNewSubPath (R - 16.0f, cy - 2.0f);
    chevron.lineTo (R - 12.0f, cy + 2.5f);
    chevron.lineTo (R - 8.0f, cy - 2.0f);
    g.setColour (accent);
    g.strokePath (chevron, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void ChopDialog::paintDivisionRow (juce::Graphics& g) const
{
    const float s = paintScale (preferences);
    const int W = getWidth(), p = (int) (12.0f * s), y = divisionRowY, rowH = (int) (22.0f * s);
    const auto accent = themes.accent();
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (11.0f));
    g.drawText ("DIVIDE INTO", p, y, (int) (88.0f * s), rowH, juce::Justification::centredLeft, true);

    static const char* const divisionLabels[] = { "1/4", "1/8", "1/16", "1/32" };
    static const char* const feelLabels[] = { "Norm", "Trip", "Dot" };
    bool enabled[4];
    for (int k = 0; k < 4; ++k)
    {
        const int count = divisionSlices (k);
        // A chip that would leave the note whole, or cut it into more than 256 slices, is drawn
        // dim. drawChipRow neither lights it nor shows it as hovered.
        enabled[k] = count >= 2 && count <= 256;
    }
    drawChipRow (g, divisionChipBounds.data(), 4, divisionLabels, selectedDivision(), hoveredDivision, enabled, accent);
    // The feel chips have no condition; a null `enabled` counts each of them as enabled.
    drawChipRow (g, feelChipBounds.data(), 3, feelLabels, feel, hoveredFeel, nullptr, accent);

    const int n = sliceCount();
    // This is an even share that leaves the speed curve out: 4 beats in 8 slices are 0.5 beats
    // each, and at 120 BPM 0.5 * 60000 / 120 = 250 ms. A count below 2 is treated as the undivided
    // note. The tempo comes from the owner and must be above zero.
    const double each = noteBeats / (n >= 2 ? n : 1);
    const double ms = each * 60000.0 / bpm;
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (10.5f));
    g.drawText (juce::String (noteBeats, 2) + " beats  |  " + juce::String (n) + " slices  |  " + juce::String (each, 3)
                    + " beats each  |  " + juce::String (ms, 1) + " ms at " + juce::String (bpm, 1) + " BPM",
                p, y + (int) (26.0f * s), W - 2 * p, (int) (14.0f * s), juce::Justification::centredLeft, true);
}

void ChopDialog::drawChipRow (juce::Graphics& g, const juce::Rectangle<float>* chips, int count, const char* const* labels,
                              int selected, int hovered, const bool* enabled, juce::Colour accent) const
{
    // The first and last chips are read below to size the shadow, so an empty row has to leave
    // here.
    if (count <= 0)
        return;
    const auto& first = chips[0];
    g.setColour (juce::Colour (0x55000000));
    // A single shadow lies under the whole row, three pixels lower, and has to come before the
    // chips. It spans from the first chip to the last, which expects them side by side in index
    // order.
    g.fillRoundedRectangle (first.getX() + 0.5f, first.getY() + 3.0f, chips[count - 1].getRight() - 1.0f - (first.getX() + 0.5f),
                            first.getHeight(), 3.5f);
    for (int i = 0; i < count; ++i)
    {
        const auto& r = chips[i];
        const bool on = enabled == nullptr || enabled[i];
        // A selection of -1 matches no chip, so a slice count that fits no division leaves the row
        // unlit.
        const bool lit = i == selected && on;
        const bool left = i == 0, right = i == count - 1;
        const auto path = segment (r, 2.5f, left, right);
        // The light line along the top is shortened by the corner radius at the row's outer ends;
        // otherwise its square end would stick out past the rounding.
        const float t = left ? 2.5f : 0.0f, e = right ? 2.5f : 0.0f;
        if (lit)
        {
            g.setGradientFill (vertical (times (accent, 0.9090909f), times (accent, 0.71428573f), r));
            g.fillPath (path);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x2e));
            g.fillRect (r.getX() + t, r.getY(), r.getWidth() - t - e, 1.2f);
            g.setColour (times (accent, 0.6666667f));
        }
        else
        {
            const bool hot = i == hovered && on;
            g.setGradientFill (vertical (juce::Colour (hot ? 0xe00c1220 : 0xe0080c14), juce::Colour (hot ? 0xf0060c18 : 0xf0040810), r));
            g.fillPath (path);
            g.setColour (juce::Colour (0x15ffffff));
            g.fillRect (r.getX() + t, r.getY(), r.getWidth() - t - e, 1.0f);
            g.setColour (juce::Colour (on ? 0xff475569 : 0xff334155));
        }
        g.strokePath (path, juce::PathStrokeType (0.8f));
        // A divider belongs to the chip on its left, so the last chip has none. It is inset by 2
        // pixels at top and bottom, hence the test that some height remains.
        if (! right && r.getHeight() - 4.0f > 0.0f)
        {
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
            // The position is cut to a whole pixel, so a chip with a fractional edge still gets a
            // sharp divider.
            g.fillRect ((float) (int) r.getRight(), r.getY() + 2.0f, 1.0f, r.getHeight() - 4.0f);
        }
        g.setFont (lit ? uikit::uiFontSemiBold (12.0f) : uikit::uiFont (12.0f));
        shadowedText (g, labels[i], r, lit ? juce::Colours::white : juce::Colour (on ? 0xff94a3b8 : 0xff3a4152), 0x59);
    }
}

// Draws the two halves as one button with a shared shadow. `leftActive` decides both, so exactly
// one half is lit.
void ChopDialog::drawModeToggle (juce::Graphics& g, juce::Rectangle<float> L, juce::Rectangle<float> R, bool leftActive,
                                 juce::Colour accent) const
{
    g.setColour (juce::Colour (0x55000000));
    g.fillRoundedRectangle (L.getX() + 0.5f, L.getY() + 3.0f, R.getRight() - L.getX() - 1.0f, L.getHeight(), 3.5f);
    const auto half = [&] (juce::Rectangle<float> r, bool isLeft, bool active, const char* text) {
        juce::Path path;
        // The radius is limited to half the height, so a very low button still gets a valid shape.
        path.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), std::min (r.getHeight() / 2.0f, 2.5f),
                                  std::min (r.getHeight() / 2.0f, 2.5f), isLeft, ! isLeft, isLeft, ! isLeft);
        if (active)
        {
            g.setGradientFill (vertical (times (accent, 0.9090909f), times (accent, 0.71428573f), r));
            g.fillPath (path);
            g.setColour (juce::Colours::white.withAlpha (0.18f));
            // Each half is rounded on its outer side alone, so the highlight gives up 2.5 pixels
            // there: the left half starts later, the right half ends earlier.
            g.fillRect (isLeft ? r.getX() + 2.5f : r.getX(), r.getY(), r.getWidth() - 2.5f, 1.5f);
            g.setColour (times (accent, 0.6666667f));
        }
        else
        {
            g.setGradientFill (vertical (juce::Colour (0xe0080c14), juce::Colour (0xf0040810), r));
            g.fillPath (path);
            g.setColour (juce::Colour (0xff475569));
        }
        g.strokePath (path, juce::PathStrokeType (0.8f));
        g.setFont (uikit::uiFontSemiBold (11.0f));
        shadowedText (g, text, r, active ? juce::Colours::white : juce::Colour (0xff94a3b8), 0x66);
    };
    half (L, true, leftActive, "Slices");
    if (L.getHeight() - 4.0f > 0.0f)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
        g.fillRect ((float) (int) L.getRight(), L.getY() + 2.0f, 1.0f, L.getHeight() - 4.0f);
    }
    half (R, false, ! leftActive, "Rhythm");
}

void ChopDialog::drawSeparator (juce::Graphics& g, int y) const
{
    const int p = (int) (12.0f * paintScale (preferences)), W = getWidth();
    // On a panel no wider than its two margins there is no line left to draw.
    if (W - p <= p)
        return;
    g.setColour (juce::Colour (0xff252530));
    g.fillRect (p, y + 1, W - 2 * p, 1);
}

void ChopDialog::paintTabs (juce::Graphics& g) const
{
    auto& theme = themes;
    // Colours, labels and tabBounds share the index that curveTab uses: 0 speed, 1 gap, 2
    // velocity. A change of order has to be made in all of them.
    const juce::Colour colours[] = { theme.accent(), theme.accent2(), theme.playColour() };
    static const char* const labels[] = { "SPEED", "GAP", "VELOCITY" };
    for (int j = 0; j < 3; ++j)
    {
        const auto r = tabBounds[(size_t) j].toFloat();
        // Tabs the layout hasn't given any area are skipped.
        if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
            continue;
        const auto c = colours[j];
        const auto path = segment (r, 3.0f, j == 0, j == 2);
        const bool current = j == curveTab;
        if (current)
        {
            g.setGradientFill (vertical (times (c, 0.9090909f), times (c, 0.6896551f), r));
            g.fillPath (path);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x2e));
            // Unlike the chip row, each tab's highlight is inset by the corner radius on both
            // sides, the square middle tab included.
            g.fillRect (r.getX() + 3.0f, r.getY(), r.getWidth() - 6.0f, 1.2f);
            g.setColour (times (c, 0.64516133f));
        }
        else
        {
            g.setGradientFill (vertical (juce::Colour (0xe0080c14), juce::Colour (0xf0040810), r));
            g.fillPath (path);
            g.setColour (juce::Colour (0xff475569));
        }
        g.strokePath (path, juce::PathStrokeType (0.8f));
        if (j < 2)
        {
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.drawVerticalLine ((int) (r.getRight()), r.getY() + 2.0f, r.getBottom() - 2.0f);
        }
        g.setFont (current ? uikit::uiFontSemiBold (12.0f) : uikit::uiFont (12.0f));
        shadowedText (g, labels[j], r, current ? juce::Colours::white : juce::Colour (0xff94a3b8), 0x59);
    }
}
} // namespace glimmerkey::dialogs
