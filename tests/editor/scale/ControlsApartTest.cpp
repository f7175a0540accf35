// The window's controls keep on screen and apart at the plug-in's default size (1000 x 650) and at
// the smallest the window allows (600 x 400), each times the UI scale, in the plug-in (where the
// roll adds its link button) and with the expression panel shut or open. The controls are found
// through the layouts' own rectangles, so what later work adds to them is covered too: the
// header's views (the window's children in the header band), the roll's laid-out targets (tool
// strip, header bar, side buttons, quick action bar, mode pills, navigation strip) and the
// expression bar's switches and buttons.
#include "editor/bench/DrawnTexts.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/lanes/LanePresses.h"
#include "pianoroll/lanes/LanesState.h"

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
    if (const auto brand = bench.state().header.brandBounds; ! brand.isEmpty())
        out.push_back ({ "brand", brand });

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
    }
    return out;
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
} // namespace

TEST (ControlsApart, HeaderAndRollControlsStayOnScreenAndApart)
{
    std::vector<Case> cases;
    for (const int percent : { 75, 100, 150, 200 })
        for (const bool open : { false, true })
        {
            cases.push_back ({ 1000 * percent / 100, 650 * percent / 100, percent, open });
            cases.push_back ({ 600 * percent / 100, 400 * percent / 100, percent, open });
        }
    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c));
        test::EditorBench::Options options;
        options.width = c.width;
        options.height = c.height;
        options.uiScalePercent = c.percent;
        options.displays = { { { 0, 0, 3840, 2120 }, { 0, 0, 3840, 2160 }, 1.0, true } };
        test::EditorBench bench (options);
        bench.runPostedMessages();
        bench.resize (c.width, c.height);
        auto& roll = bench.views().roll;
        auto& state = const_cast<pianoroll::RollState&> (roll.context().state);
        auto& panel = state.panels.expression;
        panel.open = c.expressionOpen;
        // The panel slides open, and the band between the grid and the lanes takes the scale's
        // height, on the roll's own timer, which the bench's ticks do not run: its steps run here
        // until the panel stands open, so the controls are never measured part-way through the
        // slide. The header settles after a paint.
        for (int i = 0; i < 30 && (i < 8 || ! panel.isSettled()); ++i)
        {
            bench.tick();
            roll.registries().timerSteps.run (roll.context());
            test::paintWithoutPixels (bench.editor());
            bench.runPostedMessages();
        }
        ASSERT_TRUE (panel.isSettled());
        ASSERT_EQ (bench.editor().getWidth(), c.width);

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
}
