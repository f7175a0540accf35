// The whole window over a big bent sketch with every note selected, and after the keys a musician
// presses next (Ctrl+Right, Shift+Up): each fill or clip of the window's paint costs an edge table
// taken in one piece without a check, so a failed allocation there is a write through null, not a
// refusal. No single one may ask for more than a bounded piece, however many notes are selected.
#include "editor/bench/EditorBench.h"
#include "support/AllocationCounter.h"
#include "support/BentSketch.h"
#include "support/FillSizeWatcher.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iostream>
#include <string>

TEST (WholeSelectionWindowFillSize, NoFillOfTheWindowAsksForMoreThanABoundedPiece)
{
    if (! glimmerkey::testsupport::LargestAllocation::seesMalloc())
        GTEST_SKIP() << "the renderer's edge tables are taken with malloc, seen only under the address sanitizer";
    constexpr int width = 1920, height = 1080;
    glimmerkey::test::EditorBench::Options options;
    options.width = width;
    options.height = height;
    options.restoredState = glimmerkey::benchsupport::bentSketch (20000);
    glimmerkey::test::EditorBench bench (options);
    bench.answerFirstRun();
    bench.tick (2);
    auto& roll = bench.views().roll;
    const auto press = [&] (const juce::KeyPress& key) {
        bench.input().pressKey (key, &roll);
        bench.tick (2);
    };

    struct Step
    {
        const char* what;
        juce::KeyPress key;
    };
    // A whole frame's pixels are 8 MB; a fill may take a few times that, never a piece per note.
    constexpr std::size_t bound = std::size_t { 32 } << 20;
    const Step steps[] = {
        { "select-all", juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0) },
        { "ctrl-right", juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::ctrlModifier, 0) },
        { "shift-up", juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0) },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        press (step.key);
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        glimmerkey::test::FillSizeWatcher watcher (image);
        {
            juce::Graphics g (watcher);
            bench.editor().paintEntireComponent (g, false);
        }
        glimmerkey::test::writeReviewPicture (image, std::string ("whole-selection-window-") + step.what + ".png");
        EXPECT_LE (watcher.largest, bound) << watcher.largestCall << " took " << watcher.largest / (1024 * 1024) << " MB at once";
        std::cout << step.what << ": largest " << watcher.largest / 1024 << " KB in " << watcher.largestCall << "\n";
    }
}
