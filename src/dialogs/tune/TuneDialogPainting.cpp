#include "dialogs/tune/TuneDialog.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::dialogs
{
namespace
{
// Corner radii and line widths are pixels, not scaled.
constexpr float cardCorner = 6.0f, smallCorner = 3.0f;

juce::Colour withAlphaByte (juce::Colour c, juce::uint8 alpha)
{
    return juce::Colour (c.getRed(), c.getGreen(), c.getBlue(), alpha);
}

void fillAndOutline (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour fill, juce::Colour line, float width)
{
    g.setColour (fill);
    g.fillRoundedRectangle (r, smallCorner);
    g.setColour (line);
    g.drawRoundedRectangle (r, smallCorner, width);
}

void drawTuneCross (juce::Graphics& g, juce::Point<float> centre, float s)
{
    g.setColour (juce::Colour (0xff64748b));
    const float d = 4.0f * s;
    g.drawLine (centre.x - d, centre.y - d, centre.x + d, centre.y + d, 1.2f * s);
    g.drawLine (centre.x + d, centre.y - d, centre.x - d, centre.y + d, 1.2f * s);
}
} // namespace

void TuneDialog::paint (juce::Graphics& g)
{
    const float s = scale();
    const float W = (float) getWidth(), H = (float) getHeight();
    const int p = (int) (12.0f * s);
    const auto accent = themes.accent();
    const auto listFont = uikit::uiFont (12.0f);

    g.setColour (juce::Colour (0xf0101828));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cardCorner);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle ({ 0.5f, 0.5f, std::max (0.0f, W - 1.0f), std::max (0.0f, H - 1.0f) }, cardCorner, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (18.0f));
    g.drawText ("Tune Points", juce::Rectangle<int> (p, (int) (8.0f * s), (int) W - 2 * p, (int) (22.0f * s)),
                juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0x40ffffff));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            g.fillEllipse (W - 36.0f * s + (float) i * 8.0f * s, 12.0f * s + (float) j * 6.0f * s, 3.0f * s, 3.0f * s);

    g.setColour (accent);
    g.setFont (uikit::uiFont (12.0f));
    g.drawText ("Apply microtonal tuning to selected notes", juce::Rectangle<int> (p, (int) (30.0f * s), (int) W - 2 * p, (int) (16.0f * s)),
                juce::Justification::centredLeft, true);

    g.setFont (listFont);
    for (int i = 0; i < categories.size(); ++i)
    {
        const auto tab = tabBounds (i);
        const bool shown = i == selectedCategory;
        if (shown)
            fillAndOutline (g, tab, withAlphaByte (accent, 0x40), accent, 1.0f);
        else
            fillAndOutline (g, tab, juce::Colour (0xff1e293b), juce::Colour (0xff475569), 0.5f);
        g.setColour (shown ? juce::Colours::white : juce::Colour (0xffcbd5e1));
        g.drawText (categories[i], tab, juce::Justification::centred, true);
    }

    fillAndOutline (g, listArea.toFloat(), juce::Colour (0xff0f172a), juce::Colour (0xff334155), 0.5f);
    if (currentEntries().empty())
    {
        g.setFont (uikit::uiFont (10.0f));
        g.setColour (juce::Colour (0xff64748b));
        g.drawText (customTabShown() ? "No custom tunings. Import a .scl file below." : "No presets in this category.", listArea,
                    juce::Justification::centred, true);
    }
    else
        drawRows (g);

    if (chosenIsRootDependent())
    {
        if (autoRoot)
            fillAndOutline (g, autoToggleArea, withAlphaByte (accent, 0x40), accent, 0.5f);
        else
            fillAndOutline (g, autoToggleArea, juce::Colour (0xff1e293b), juce::Colour (0xff475569), 0.5f);
        g.setFont (uikit::uiFont (12.0f));
        g.setColour (autoRoot ? juce::Colours::white : juce::Colour (0xff94a3b8));
        g.drawText ("Auto", autoToggleArea, juce::Justification::centred, true);
    }

    drawDivider (g, upperDividerY);
    drawDivider (g, lowerDividerY);

    fillAndOutline (g, importArea, juce::Colour (0xff1e293b), withAlphaByte (accent, 0x99), 1.0f);
    g.setFont (uikit::uiFontSemiBold (12.0f));
    g.setColour (accent);
    g.drawText ("Import .scl", importArea, juce::Justification::centred, true);
}

void TuneDialog::drawRows (juce::Graphics& g) const
{
    const float s = scale();
    const auto accent = themes.accent();
    const bool custom = customTabShown();
    const auto& entries = currentEntries();
    juce::Graphics::ScopedSaveState clip (g);
    g.reduceClipRegion (listArea);
    g.setFont (uikit::uiFont (12.0f));
    const auto list = listArea.toFloat();
    for (int i = 0; i < (int) entries.size(); ++i)
    {
        const auto row = rowBounds (i);
        if (row.getBottom() <= list.getY() || row.getY() >= list.getBottom())
            continue;
        const bool chosen = entries[(size_t) i].index == selectedTuning;
        if (chosen)
            fillAndOutline (g, row, withAlphaByte (accent, 0x33), accent, 0.5f);
        else if (i % 2 == 1)
        {
            g.setColour (juce::Colour (0x08ffffff));
            g.fillRoundedRectangle (row, smallCorner);
        }
        const float crossRoom = custom ? 18.0f * s : 0.0f;
        const float width = std::max (0.0f, std::max (0.0f, row.getWidth() - 8.0f * s) - 8.0f * s - crossRoom);
        g.setColour (chosen ? juce::Colours::white : juce::Colour (0xffe2e8f0));
        g.drawText (entries[(size_t) i].name, juce::Rectangle<float> (row.getX() + 8.0f * s, row.getY(), width, row.getHeight()),
                    juce::Justification::centredLeft, true);
        if (custom)
            drawTuneCross (g, { row.getRight() - 13.0f * s, row.getCentreY() }, s);
    }
}

void TuneDialog::drawDivider (juce::Graphics& g, int y) const
{
    if (y < 1)
        return;
    const float s = scale();
    const int p = (int) (12.0f * s);
    g.setColour (withAlphaByte (themes.accent(), 0x33));
    const float width = (float) (getWidth() - 2 * p);
    g.fillRect ((float) p, (float) y, width, 1.0f);
    g.fillRect ((float) p, (float) (y + (int) (2.0f * s)), width, 1.0f);
}
} // namespace glimmerkey::dialogs
