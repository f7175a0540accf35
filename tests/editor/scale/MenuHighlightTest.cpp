// The window's pop-up menus (the FILE menu, the note menus, every other) draw their rows with the
// window's look-and-feel, which takes its menu colours from the theme. In every built-in theme
// the highlighted row's text must stand out from the row's fill: the accent fill once hid text
// drawn in the same accent, leaving a solid bar under the pointer.
#include "editor/bench/EditorBench.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

#include <cmath>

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
};

/** A highlighted menu row as the look-and-feel draws it: its fill, and the strongest contrast a
    pixel of its text makes with that fill. */
MenuRow highlightedRow (juce::LookAndFeel& lookAndFeel)
{
    juce::Image image (juce::Image::RGB, 260, 26, true);
    {
        juce::Graphics g (image);
        g.fillAll (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId));
        lookAndFeel.drawPopupMenuItem (g, image.getBounds(), false, true, true, false, false, "Export MIDI...", "Ctrl+E", nullptr,
                                       nullptr);
    }
    MenuRow row;
    row.fill = image.getPixelAt (3, 3);
    for (int y = 1; y < image.getHeight() - 1; ++y)
        for (int x = 1; x < image.getWidth() - 1; ++x)
            row.textContrast = std::max (row.textContrast, contrastRatio (image.getPixelAt (x, y), row.fill));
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
