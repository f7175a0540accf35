// The window's controls keep on screen and apart at the plug-in's default size (1000 x 650) and at
// the smallest the window allows (600 x 400), each times the UI scale, and at 1000 x 650 itself at
// 125 and 150 %, in the plug-in (where the roll adds its link button) and with the expression
// panel shut or open. The controls are found through the layouts' own rectangles, so what later
// work adds to them is covered too: the header's views (the window's children in the header
// band), what the header paints itself (the brand with its version, the status chip), the roll's
// laid-out targets (tool strip, header bar, side buttons, quick action bar, mode pills, navigation
// strip) and the expression bar's switches, buttons, lane tabs and the row's scroll arrows; lane
// tabs the row cannot show whole are reached by its arrows. GK_SCREENSHOTS=<folder> keeps a
// picture of each window.
#include "editor/bench/DrawnTexts.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "instruments/BuiltInSynth.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/lanes/LanePresses.h"
#include "pianoroll/lanes/LanesState.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
struct Control
{
    juce::String name;
    juce::Rectangle<float> bounds; ///< window coordinates
};

/** Every control shown, in window coordinates. */
std::vector<Control> controlsOf (test::EditorBench& bench)
{
    std::vector<Control> out;
    auto& editor = bench.editor();
    auto& roll = bench.views().roll;
    const int band = bench.layout().header.headerHeight;
    for (auto* child : editor.getChildren())
        if (child->isVisible() && child != &roll && child->getBottom() <= band && ! child->getBounds().isEmpty())
            out.push_back ({ juce::String (typeid (*child).name()), child->getBounds().toFloat() });
    // What the header paints itself: the brand (the logo with the version and "MIDI FX") and the
    // status chip, as the last paint covered them.
    for (const char* pass : { "brand", "statusChip" })
        if (const auto drawn = bench.paintReport().boundsOf (pass); ! drawn.isEmpty())
            out.push_back ({ pass, drawn.toFloat() });

    const auto origin = roll.getPosition().toFloat();
    for (const auto& t : roll.surface().layout().targets)
        if (t.noteId < 0 && ! t.bounds.isEmpty())
            out.push_back ({ juce::String (t.id) + " " + juce::String (t.index), t.bounds + origin });
    if (roll.context().state.panels.expression.open)
    {
        const auto& bar = pianoroll::layoutBarForInput (roll.context());
        const std::pair<const char*, juce::Rectangle<float>> parts[] = { { "expressionToggle", bar.toggle },  { "strike", bar.velocityModes[0] },
                                                                         { "release", bar.velocityModes[1] }, { "simplify", bar.simplify },
                                                                         { "rec", bar.rec },                   { "lock", bar.lock },
                                                                         { "snap", bar.snap } };
        for (const auto& [name, box] : parts)
            if (! box.isEmpty())
                out.push_back ({ name, box + origin });
        // The lane chips as far as their row shows them, and its scroll arrows.
        const auto visible = [&bar] (juce::Rectangle<float> chip) { return chip.getIntersection (bar.tabViewport); };
        for (size_t i = 0; i < bar.tabs.size(); ++i)
            if (const auto v = visible (bar.tabs[i]); ! v.isEmpty())
                out.push_back ({ "laneTab " + juce::String ((int) i), v + origin });
        if (const auto v = visible (bar.addChip); ! v.isEmpty())
            out.push_back ({ "addLaneChip", v + origin });
        for (size_t i = 0; i < bar.tabScrollArrows.size(); ++i)
            if (! bar.tabScrollArrows[i].isEmpty())
                out.push_back ({ "laneTabArrow " + juce::String ((int) i), bar.tabScrollArrows[i] + origin });
    }
    return out;
}

/** Every lane tab and the "+" chip can be reached: shown whole, or the row has its scroll
    arrows, and what the row hides is never under another control. */
void checkLaneTabsReachable (test::EditorBench& bench)
{
    auto& roll = bench.views().roll;
    if (! roll.context().state.panels.expression.open)
        return;
    const auto& bar = pianoroll::layoutBarForInput (roll.context());
    const auto fits = [&bar] (juce::Rectangle<float> chip) { return bar.tabViewport.expanded (0.5f).contains (chip.withHeight (1.0f)); };
    bool allShown = fits (bar.addChip);
    for (const auto& tab : bar.tabs)
        allShown = allShown && fits (tab);
    if (! allShown)
    {
        EXPECT_GT (bar.tabMaxScroll, 0.0f);
        EXPECT_FALSE (bar.tabScrollArrows[0].isEmpty() || bar.tabScrollArrows[1].isEmpty())
            << "some lane tabs are hidden and the row shows no arrows to reach them";
    }
    for (const auto& mode : bar.velocityModes)
        if (! mode.isEmpty() && bar.tabMaxScroll > 0.0f)
        {
            EXPECT_FALSE (mode.intersects (bar.tabViewport)) << "Strike/Release " << mode.toString() << " lie over the tab row "
                                                           << bar.tabViewport.toString();
        }
}


struct Case
{
    int width, height, percent;
    bool expressionOpen;
};

juce::String describe (const Case& c)
{
    return juce::String (c.width) + " x " + juce::String (c.height) + " at " + juce::String (c.percent) + " %"
           + (c.expressionOpen ? ", expression panel open" : "");
}


/** Opens or shuts the expression panel and runs the window until it stands still. The panel
    slides, and the band between the grid and the lanes takes the scale's height, on the roll's own
    timer, which the bench's ticks do not run: its steps run here until the panel stands open, so
    the controls are never measured part-way through the slide. The header settles after a paint. */
void settleWithExpressionPanel (test::EditorBench& bench, bool open)
{
    auto& roll = bench.views().roll;
    auto& panel = const_cast<pianoroll::RollState&> (roll.context().state).panels.expression;
    panel.open = open;
    for (int i = 0; i < 30 && (i < 8 || ! panel.isSettled()); ++i)
    {
        bench.tick();
        roll.registries().timerSteps.run (roll.context());
        test::paintWithoutPixels (bench.editor());
        // The window's timers tick all the while: a tick that posts nothing is not news.
        test::runPostedMessagesPastIdleTicks();
    }
    ASSERT_TRUE (panel.isSettled());
}

void checkControlsApart (test::EditorBench& bench, const Case& c)
{
    SCOPED_TRACE (describe (c));
    ASSERT_NO_FATAL_FAILURE (settleWithExpressionPanel (bench, c.expressionOpen));
    ASSERT_EQ (bench.editor().getWidth(), c.width);

    // A paint fills the paint report with what the header draws itself; its pixels are filled
    // only for a picture kept for review, since the checks read the report and the layouts.
    if (test::reviewPicturesWanted())
        test::writeReviewPicture (bench.render(), "controls-apart-" + juce::String (c.width) + "x" + juce::String (c.height) + "-"
                                                      + juce::String (c.percent) + (c.expressionOpen ? "-lanes" : "") + ".png");
    else
        bench.paintForReport();
    checkLaneTabsReachable (bench);
    const auto controls = controlsOf (bench);
    const auto window = bench.editor().getLocalBounds().toFloat();
    ASSERT_GT (controls.size(), 20u);
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const auto& a = controls[i];
        EXPECT_TRUE (window.contains (a.bounds)) << a.name << " " << a.bounds.toString() << " lies off the window";
        for (size_t j = i + 1; j < controls.size(); ++j)
        {
            const auto& b = controls[j];
            // A strip that holds its own buttons (the navigation bar) is not an overlap.
            if (a.bounds.contains (b.bounds) || b.bounds.contains (a.bounds))
                continue;
            EXPECT_FALSE (a.bounds.reduced (0.5f).intersects (b.bounds.reduced (0.5f)))
                << a.name << " " << a.bounds.toString() << " overlaps " << b.name << " " << b.bounds.toString();
        }
    }
}
} // namespace

TEST (ControlsApart, HeaderAndRollControlsStayOnScreenAndApart)
{
    struct Window
    {
        int width, height, percent;
    };
    std::vector<Window> windows;
    for (const int percent : { 75, 100, 150, 200 })
    {
        windows.push_back ({ 1000 * percent / 100, 650 * percent / 100, percent });
        windows.push_back ({ 600 * percent / 100, 400 * percent / 100, percent });
    }
    // The plug-in's default window itself at the scales a person picks (at 200 % the window's
    // smallest size, 1200 x 800, is the nearest it gets; at 100 % it is listed above).
    for (const int percent : { 125, 150 })
        windows.push_back ({ 1000, 650, percent });
    // The factory wavetables live only while some synthesiser holds them, and each window's
    // processor brings its own: one kept for the test lets the windows share the tables a new
    // synthesiser starts with instead of building them again for each.
    const BuiltInSynth tableKeeper;
    for (const auto& w : windows)
    {
        // Each window as it opens (the panel shut), then with the expression panel opened in it,
        // as a person opens it.
        test::EditorBench::Options options;
        options.width = w.width;
        options.height = w.height;
        options.uiScalePercent = w.percent;
        options.displays = { { { 0, 0, 3840, 2120 }, { 0, 0, 3840, 2160 }, 1.0, true } };
        test::EditorBench bench (options);
        bench.answerFirstRun(); // as a person sees the window from then on
        bench.resize (w.width, w.height);
        for (const bool open : { false, true })
            checkControlsApart (bench, { w.width, w.height, w.percent, open });
    }
}
