#include "editor/bench/DrawnTexts.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/paint/RollPaintMemory.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

// Reading the texts without filling the pixels is what the scale checks rely on when no picture
// is kept: it must read the very lines the full picture pass reads, at a scale where the window's
// transform is not one to one too, in an image of the window's size.
TEST (DrawnTexts, TextsReadWithoutPixelsAreTheTextsOfTheFullPicture)
{
    for (const int percent : { 100, 150 })
    {
        SCOPED_TRACE (juce::String (percent) + " %");
        test::EditorBench::Options options;
        options.width = 1000 * percent / 100;
        options.height = 650 * percent / 100;
        options.uiScalePercent = percent;
        options.displays = { { { 0, 0, 3840, 2120 }, { 0, 0, 3840, 2160 }, 1.0, true } };
        test::EditorBench bench (options);
        bench.answerFirstRun();
        bench.resize (options.width, options.height);
        bench.tick (2);

        // The roll's kept pictures of its labels dropped before each pass, so both read them as text.
        const auto dropKeptLabels = [&bench] {
            bench.views().roll.registries().folderStates.get<pianoroll::RollPaintMemory>().labels.clear();
        };
        const auto filled = test::renderWithTexts (bench.editor(), dropKeptLabels, test::Pixels::filled);
        const auto left = test::renderWithTexts (bench.editor(), dropKeptLabels, test::Pixels::left);

        EXPECT_EQ (left.image.getBounds(), juce::Rectangle<int> (options.width, options.height));
        EXPECT_EQ (filled.image.getBounds(), left.image.getBounds());
        ASSERT_GT (filled.lines.size(), 10u);
        ASSERT_EQ (left.lines.size(), filled.lines.size());
        for (size_t i = 0; i < filled.lines.size(); ++i)
        {
            const auto &a = filled.lines[i], &b = left.lines[i];
            SCOPED_TRACE ("\"" + a.text + "\"");
            EXPECT_EQ (b.text, a.text);
            EXPECT_EQ (b.asked, a.asked);
            EXPECT_EQ (b.cutShort, a.cutShort);
            EXPECT_FLOAT_EQ (b.height, a.height);
            EXPECT_FLOAT_EQ (b.horizontalScale, a.horizontalScale);
            EXPECT_EQ (b.ink, a.ink);
            EXPECT_EQ (b.box, a.box);
            EXPECT_EQ (b.clip, a.clip);
        }
    }
}
