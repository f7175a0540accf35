// The size the window opens at, from the saved size and whatever the system says of its screens.
#include "editor/bench/EditorBench.h"
#include "processor/state/BuiltInViewKeys.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::EditorBench;
namespace keys = processor::state::viewkeys;

namespace
{
// Sets both keys on a throwaway processor and lets it serialise itself, so the block has the form
// a real saved state has.
juce::MemoryBlock stateWithSavedSize (int width, int height)
{
    GlimmerkeyAudioProcessor source;
    source.viewState().set (keys::editorW, width);
    source.viewState().set (keys::editorH, height);
    juce::MemoryBlock block;
    source.getStateInformation (block);
    return block;
}
} // namespace

TEST (OpeningSize, NoSavedSizeAndNoScreenKnownStillGiveAUsableWindow)
{
    // A savedW of 0 means no state is restored at all; maxW and maxH are inclusive upper limits on
    // the opened window.
    struct Case
    {
        const char* name;
        editor::DisplayList displays;
        int savedW, savedH;
        int maxW, maxH;
    };
    // The first case's height limit is 1040, from the first rectangle, not the 1080 of the second.
    // A zero-sized screen is held to the same 2000 x 1200 as no screen.
    const Case cases[] = {
        { "one full-HD screen, a saved size far beyond it", { { { 0, 0, 1920, 1040 }, { 0, 0, 1920, 1080 }, 1.0, true } }, 9000, 9000, 1920, 1040 },
        { "no screen at all", {}, 0, 0, 2000, 1200 },
        { "no screen, a huge saved size", {}, 100000, 100000, 2000, 1200 },
        { "a screen that reports zero size", { { {}, {}, 1.0, true } }, 50000, 40000, 2000, 1200 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorBench::Options options;
        options.displays = c.displays;
        options.keepOpeningSize = true;
        // Skipping the restore keeps "nothing saved" distinct from a saved size of 0 x 0.
        if (c.savedW != 0)
            options.restoredState = stateWithSavedSize (c.savedW, c.savedH);
        EditorBench bench (options);
        bench.runPostedMessages();

        const auto& window = bench.editor();
        // The lower limits are the same in each case, so a zero-sized screen must not shrink the
        // window to nothing.
        EXPECT_GE (window.getWidth(), 600);
        EXPECT_GE (window.getHeight(), 400);
        EXPECT_LE (window.getWidth(), c.maxW);
        EXPECT_LE (window.getHeight(), c.maxH);

        // The header and the roll are laid out in it.
        bench.tick();
        EXPECT_GT (bench.layout().header.headerHeight, 0);
        EXPECT_FALSE (bench.views().roll.getBounds().isEmpty());
        // The roll must end exactly at the window's bottom edge, neither short of it nor cut off.
        EXPECT_EQ (bench.views().roll.getBottom(), window.getHeight());
    }
}
