// A selected control's words read on its fill in both built-in themes, the dark one and the light
// one: the roll header's playback segments (AUTO, TRIGGER, OFF) and Space pill, the expression
// bar's selected lane tab and Strike / Release switch, the help card's page tab, scale chip and
// Dark / Light switch, the shortcut list's category tab and its CLOSE button. The window is
// painted headlessly at the plug-in's 1000 x 650 and each label's ink is measured against the fill
// under it (WCAG contrast, 3:1 at least, as for large text and controls). The selected AUTO once
// drew white on the light theme's pale green.
#include "editor/bench/DrawnTexts.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "pianoroll/panels/HelpCard.h"
#include "pianoroll/panels/ShortcutsPanel.h"
#include "prefs/ThemeStore.h"
#include "processor/ProcessorSettings.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

using namespace glimmerkey;

namespace
{
double luminance (juce::Colour c)
{
    const auto channel = [] (float v) { return v <= 0.03928f ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel (c.getFloatRed()) + 0.7152 * channel (c.getFloatGreen()) + 0.0722 * channel (c.getFloatBlue());
}

double contrast (juce::Colour a, juce::Colour b)
{
    const double la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

/** The fill under a line: the commonest colour of its box outside its ink. */
juce::Colour fillUnder (const juce::Image& image, const test::DrawnText& line)
{
    std::map<juce::uint32, int> counts;
    const auto box = line.box.getSmallestIntegerContainer().getIntersection (image.getBounds());
    const auto ink = line.ink.getSmallestIntegerContainer().expanded (1);
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            if (! ink.contains (x, y))
                ++counts[image.getPixelAt (x, y).getARGB()];
    juce::uint32 best = 0;
    int most = -1;
    for (const auto& [argb, n] : counts)
        if (n > most)
            best = argb, most = n;
    return juce::Colour (best);
}

/** How far the line's ink stands out from the fill under it: its strongest pixel. */
double inkContrast (const juce::Image& image, const test::DrawnText& line)
{
    const auto fill = fillUnder (image, line);
    const auto ink = line.ink.getSmallestIntegerContainer().getIntersection (image.getBounds());
    double best = 1.0;
    for (int y = ink.getY(); y < ink.getBottom(); ++y)
        for (int x = ink.getX(); x < ink.getRight(); ++x)
            best = std::max (best, contrast (image.getPixelAt (x, y), fill));
    return best;
}

struct Look
{
    const char* name;
    std::function<void (test::EditorBench&)> set;
    std::vector<const char*> labels; ///< selected labels it shows
};

pianoroll::RollContext& rollOf (test::EditorBench& bench)
{
    return const_cast<pianoroll::RollContext&> (bench.views().roll.context());
}
} // namespace

TEST (SelectedControlsRead, InTheDarkAndTheLightBuiltInTheme)
{
    const Look looks[] = {
        { "auto", [] (test::EditorBench& b) { rollOf (b).state.tool.playbackMode = 0; }, { "AUTO", "PLUGIN" } },
        { "trigger", [] (test::EditorBench& b) { rollOf (b).state.tool.playbackMode = 1; }, { "TRIGGER" } },
        { "off", [] (test::EditorBench& b) { b.processor().processorSettings().outputEnabled.store (false); }, { "OFF" } },
        { "lanes",
          [] (test::EditorBench& b) {
              auto& r = b.views().roll;
              r.setExpressionPanelOpen (true);
              auto& panel = rollOf (b).state.panels.expression;
              for (int i = 0; i < 30 && ! panel.isSettled(); ++i)
              {
                  b.tick();
                  r.registries().timerSteps.run (r.context());
              }
          },
          { "Velocity", "Strike" } },
        { "helpCard", [] (test::EditorBench& b) { pianoroll::helpcard::open (rollOf (b)); }, { "Notes", "100%" } },
        { "shortcuts", [] (test::EditorBench& b) { pianoroll::shortcutspanel::openReference (rollOf (b).state); }, { "All", "CLOSE" } },
        // Not selected, but faint circles over the grid: their glyph must show on them too.
        { "sideButtons", [] (test::EditorBench&) {}, { "?" } },
    };
    auto& themes = prefs::ThemeStore::instance();
    for (const int theme : { 0, 1 }) // the built-in dark theme, then the light one
        for (const auto& look : looks)
        {
            SCOPED_TRACE (juce::String (themes.themes()[(size_t) theme].name) + ", " + look.name);
            test::EditorBench::Options options;
            options.width = 1000;
            options.height = 650;
            test::EditorBench bench (options);
            bench.answerFirstRun();
            bench.resize (1000, 650);
            themes.setCurrentIndex (theme == 0 ? 1 : 0);
            bench.tick();
            themes.setCurrentIndex (theme);
            bench.tick (2);
            look.set (bench);
            bench.clock().advance (2000); // past every fade-in
            bench.tick (2);
            test::paintWithoutPixels (bench.editor());
            const auto seen = test::renderWithTexts (bench.editor(), [&bench] {
                bench.views().roll.registries().folderStates.get<pianoroll::RollPaintMemory>().labels.clear();
            });
            test::writeReviewPicture (seen.image, juce::String ("selected-") + (theme == 0 ? "dark-" : "light-") + look.name + ".png");
            for (const char* label : look.labels)
            {
                const auto* line = seen.find (label);
                ASSERT_NE (line, nullptr) << "no \"" << label << "\" drawn";
                EXPECT_GE (inkContrast (seen.image, *line), 3.0)
                    << "\"" << label << "\" hardly shows on its fill #" << fillUnder (seen.image, *line).toDisplayString (false);
            }
        }
    themes.resetForTesting();
}
