// The built-in synth's panel is drawn in a design space scaled into the window: in the plug-in's
// default 1000 x 650 window it is scaled down, and its knobs' captions and its footer once came
// out 4 or 5 px tall (their font was held at 10 px, but a condensed face's capitals are half its
// height). The panel is painted headlessly as the window paints it (its kept layer included) at
// 1000 x 650 at each scale, and the captions' and the footer's letters are measured in the
// picture: their capitals stand at least 7 px tall, and every caption is drawn whole.
#include "editor/bench/DrawnTexts.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "support/ReviewPicture.h"
#include "views/instruments/common/InstrumentCanvas.h"
#include "views/instruments/synth/BuiltInSynthPanel.h"
#include "views/instruments/synth/SynthPanelState.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace builtinsynthtext
{
/** How tall the letters of one colour stand in `area` of the picture: the rows holding a pixel at
    least half-way from the area's background (its top left pixel) to `ink` in brightness. */
int inkHeight (const juce::Image& picture, juce::Rectangle<int> area, juce::Colour ink)
{
    area = area.getIntersection (picture.getBounds());
    if (area.isEmpty())
        return 0;
    const float background = picture.getPixelAt (area.getX(), area.getY()).getBrightness();
    const float half = background + 0.5f * (ink.getBrightness() - background);
    int first = -1, last = -1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (picture.getPixelAt (x, y).getBrightness() >= half)
            {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}
} // namespace builtinsynthtext

using namespace builtinsynthtext;

TEST (BuiltInSynthText, KnobCaptionsAndTheFooterStayReadableInTheDefaultWindow)
{
    for (const int percent : { 100, 125, 150, 200 })
    {
        SCOPED_TRACE (juce::String (percent) + " %");
        test::EditorBench::Options options;
        options.width = 1000;
        options.height = 650;
        options.uiScalePercent = percent;
        options.displays = { { { 0, 0, 3840, 2120 }, { 0, 0, 3840, 2160 }, 1.0, true } };
        test::EditorBench bench (options);
        bench.answerFirstRun();
        bench.resize (1000, 650); // at 200 % the window holds its smallest size, 1200 x 800
        bench.parts().panels.showBuiltInInstrument (0, true);
        bench.tick (3);
        auto& panel = bench.views().synthPanel;
        ASSERT_TRUE (panel.isShowing() || panel.isVisible()) << "the built-in synth did not show";

        // The picture as the window paints it, the panel's kept layer and all.
        const auto picture = bench.render();
        test::writeReviewPicture (picture, "builtin-synth-" + juce::String (bench.editor().getWidth()) + "x"
                                               + juce::String (bench.editor().getHeight()) + "-" + juce::String (percent) + ".png");
        const auto origin = bench.editor().getLocalPoint (&panel, juce::Point<int>());
        const auto canvas = views::InstrumentCanvas::fit ((float) panel.getWidth(), (float) panel.getHeight(),
                                                          views::SynthPanelState::designWidth, views::SynthPanelState::designHeight);
        const auto onScreen = [&] (juce::Rectangle<float> design) {
            return design.transformedBy (canvas.transform()).getSmallestIntegerContainer() + origin;
        };
        const auto& state = panel.panelState();
        ASSERT_GT (state.knobCount, 10);
        // A resting caption sits under its knob, centred, in 0xff8496ad; its box is grown by the
        // letters a small canvas needs.
        for (int k = 0; k < state.knobCount; ++k)
        {
            const auto c = state.knobCentres[(size_t) k];
            const auto box = onScreen ({ c.x - 36.0f, c.y + 24.0f, 72.0f, 22.0f });
            EXPECT_GE (inkHeight (picture, box, juce::Colour (0xff8496ad)), 7) << "knob " << k << "'s caption in " << box.toString();
        }
        const auto footer = onScreen ({ 120.0f, 736.0f, 720.0f, 20.0f });
        EXPECT_GE (inkHeight (picture, footer, juce::Colour (0xff54627a)), 7) << "the footer in " << footer.toString();

        // Every caption drawn whole: read back as text, with the kept layer drawn afresh.
        panel.setSettledLayerKept (false);
        const auto seen = test::renderWithTexts (bench.editor());
        const auto area = bench.editor().getLocalArea (&panel, panel.getLocalBounds()).toFloat();
        int captions = 0;
        for (const char* caption : { "WAVE", "CUTOFF", "RES", "ATK", "REL", "DETUNE", "VOICES", "GLIDE" })
            if (const auto* line = seen.find (caption); line != nullptr && area.contains (line->ink))
            {
                ++captions;
                EXPECT_FALSE (line->cutShort) << "\"" << caption << "\" is cut";
            }
        EXPECT_GE (captions, 6) << "the knob captions were not found in the panel " << area.toString();
        panel.setSettledLayerKept (true);
    }
}
