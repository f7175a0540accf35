// The stand-alone app's window takes the system's title bar as soon as it holds the editor, before
// it first shows and before any tick of the window's timer: a window that changed its title bar a
// tick after it showed was a new desktop window of another size, which replaced the size a window
// manager (or the user) had just given it.
#include "editor/GlimmerkeyAudioProcessorEditor.h"
#include "editor/bench/EditorBench.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

using glimmerkey::test::EditorBench;

TEST (StandaloneTitleBar, TheAppsWindowHasTheSystemsTitleBarAndTheEditorsSizeOnceItHoldsTheEditor)
{
    struct Case
    {
        bool standalone;
        bool nativeTitleBar;
    };
    for (const auto& c : { Case { true, true }, Case { false, false } })
    {
        SCOPED_TRACE (c.standalone ? "stand-alone" : "plug-in");
        EditorBench::Options options;
        options.standalone = c.standalone;
        EditorBench bench (options);
        auto& editor = bench.editor();
        const auto editorSize = editor.getBounds().withZeroOrigin();

        // As the wrapper's window is made: a drawn title bar, then the editor as its content.
        juce::DocumentWindow window ("Glimmerkey", juce::Colours::black, juce::DocumentWindow::closeButton, false);
        window.setUsingNativeTitleBar (false);
        window.setContentNonOwned (&editor, true);

        EXPECT_EQ (window.isUsingNativeTitleBar(), c.nativeTitleBar);
        if (c.nativeTitleBar)
        {
            EXPECT_EQ (window.getBounds().withZeroOrigin(), editorSize) << "the window is the editor's size, with no drawn frame";
            // The timer's step finds nothing left to do.
            bench.tick();
            EXPECT_EQ (window.getBounds().withZeroOrigin(), editorSize);
        }
        window.clearContentComponent();
    }
}
