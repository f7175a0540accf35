// The built-in synth's panel is drawn in a design space scaled into the window: in the plug-in's
// default 1000 x 650 window it is scaled down, and its knobs' captions and values once came out 5
// or 6 px tall. Painted headlessly at 1000 x 650 at 100 and 125 %, the captions under the knobs are
// at least 10 px tall and drawn whole.
#include "editor/bench/DrawnTexts.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

TEST (BuiltInSynthText, KnobCaptionsStayReadableInTheDefaultWindow)
{
    for (const int percent : { 100, 125 })
    {
        SCOPED_TRACE (percent);
        test::EditorBench::Options options;
        options.width = 1000;
        options.height = 650;
        options.uiScalePercent = percent;
        options.displays = { { { 0, 0, 3840, 2120 }, { 0, 0, 3840, 2160 }, 1.0, true } };
        test::EditorBench bench (options);
        bench.answerFirstRun();
        bench.resize (1000, 650);
        bench.parts().panels.showBuiltInInstrument (0, true);
        bench.tick (3);
        auto& panel = bench.views().synthPanel;
        ASSERT_TRUE (panel.isShowing() || panel.isVisible()) << "the built-in synth did not show";
        panel.setSettledLayerKept (false); // its captions drawn as text, where the renderer reads them
        const auto area = bench.editor().getLocalArea (&panel, panel.getLocalBounds()).toFloat();
        const auto seen = test::renderWithTexts (bench.editor());
        test::writeReviewPicture (seen.image, "builtin-synth-1000x650-" + juce::String (percent) + ".png");
        // The knobs' resting captions, as the panel names them.
        int captions = 0;
        for (const char* caption : { "CUTOFF", "RES", "ATK", "REL", "DETUNE", "VOICES" })
            if (const auto* line = seen.find (caption); line != nullptr && area.contains (line->ink))
            {
                ++captions;
                EXPECT_GE (line->height, 10.0f) << "\"" << caption << "\" is " << line->height << " px tall";
                EXPECT_FALSE (line->cutShort) << "\"" << caption << "\" is cut";
            }
        EXPECT_GT (captions, 0) << "no knob caption found in the panel " << area.toString();
    }
}
