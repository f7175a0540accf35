// The window's pop-up menus (the FILE menu, the note menus, every other) draw their rows with the
// window's look-and-feel, which takes its menu colours from the theme and its font from the UI
// scale. In every built-in theme the highlighted row's text must stand out from the row's fill
// (the accent fill once hid text drawn in the same accent, leaving a solid bar under the
// pointer), and at every UI scale the row's text grows with the scale and stays inside the row
// the menu gives it.
#include "editor/bench/EditorBench.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace glimmerkey;

namespace
{
/** WCAG contrast ratio of two opaque colours. */
double contrastRatio (juce::Colour a, juce::Colour b)
{
    const auto luminance = [] (juce::Colour c) {
        const auto channel = [] (float v) { return v <= 0.03928f ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel (c.getFloatRed()) + 0.7152 * channel (c.getFloatGreen()) + 0.0722 * channel (c.getFloatBlue());
    };
    const double la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

struct MenuRow
{
    juce::Colour fill;
    double textContrast = 0.0;
    /** The rows and columns that hold the text's ink (pixels unlike the fill). */
    juce::Rectangle<int> ink;
    juce::Rectangle<int> row;
};

/** A highlighted menu row as the look-and-feel draws it, in the size the menu gives it: its fill,
    the strongest contrast a pixel of its text makes with that fill, and where the text's ink lies. */
MenuRow highlightedRow (juce::LookAndFeel& lookAndFeel, const juce::String& text = "Export MIDI...")
{
    int width = 0, height = 0;
    lookAndFeel.getIdealPopupMenuItemSize (text, false, 0, width, height);
    MenuRow row;
    row.row = { 0, 0, width, height };
    juce::Image image (juce::Image::RGB, width + 40, height + 8, true);
    {
        juce::Graphics g (image);
        g.fillAll (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId));
        lookAndFeel.drawPopupMenuItem (g, row.row, false, true, true, false, false, text, {}, nullptr, nullptr);
    }
    // The row's fill at its middle left (text starts further in), the menu's own background
    // beyond the row: the text's ink is every pixel unlike both, in or out of the row.
    row.fill = image.getPixelAt (3, height / 2);
    const auto background = image.getPixelAt (image.getWidth() - 1, image.getHeight() - 1);
    int left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (p == row.fill || p == background)
                continue;
            row.textContrast = std::max (row.textContrast, contrastRatio (p, row.fill));
            left = std::min (left, x), right = std::max (right, x), top = std::min (top, y), bottom = std::max (bottom, y);
        }
    if (right >= left)
        row.ink = { left, top, right - left + 1, bottom - top + 1 };
    return row;
}
} // namespace

TEST (MenuHighlight, TheHighlightedRowsTextContrastsWithItsFillInEveryTheme)
{
    test::EditorBench bench;
    auto& themes = prefs::ThemeStore::instance();
    const int count = (int) themes.themes().size();
    ASSERT_GT (count, 1);
    // Twice round, so the first theme is applied after another one and not skipped as current.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i)
        {
            themes.setCurrentIndex (i);
            bench.tick(); // the window gives the look-and-feel the new theme's menu colours
            if (pass == 0)
                continue;
            SCOPED_TRACE (themes.currentTheme().name);
            const auto row = highlightedRow (bench.editor().getLookAndFeel());
            EXPECT_GE (row.textContrast, 4.5) << "text on the fill #" << row.fill.toDisplayString (false).toStdString();
        }
    themes.resetForTesting();
    bench.tick();
}

TEST (MenuHighlight, TheRowsTextGrowsWithTheUiScaleAndStaysInsideItsRow)
{
    test::EditorBench bench;
    auto& prefs = prefs::Preferences::instance();
    const int saved = prefs.uiScale;
    const bool savedChosen = prefs.uiScaleChosen;
    prefs.uiScaleChosen = true;
    // The FILE menu's longest row, a short one, and one with a descender.
    const juce::String texts[] = { "Open Recent Sketch", "Undo", "Export MIDI..." };
    std::map<juce::String, int> heightAt100;
    for (const int percent : { 100, 75, 150, 200 })
        for (const auto& text : texts)
        {
            SCOPED_TRACE (juce::String (percent) + " %, \"" + text + "\"");
            prefs.uiScale = percent;
            ASSERT_NEAR (prefs::currentUiScale(), percent / 100.0f, 1.0e-4f);
            const auto row = highlightedRow (juce::LookAndFeel::getDefaultLookAndFeel(), text);
            ASSERT_FALSE (row.ink.isEmpty()) << "no text in the row";
            EXPECT_TRUE (row.row.contains (row.ink)) << "text " << row.ink.toString() << " runs out of its row " << row.row.toString();
            if (percent == 100)
                heightAt100[text] = row.ink.getHeight();
            else
                EXPECT_NEAR ((double) row.ink.getHeight() / heightAt100[text], percent / 100.0, 0.2 * percent / 100.0)
                    << "the text is " << row.ink.getHeight() << " px high against " << heightAt100[text] << " px at 100 %";
        }
    prefs.uiScale = saved;
    prefs.uiScaleChosen = savedChosen;
}
