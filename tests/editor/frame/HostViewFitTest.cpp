// Fitting the plug-in window to the host's view: the host's own window may leave less room than
// the component it gives the editor, and the editor then shrinks to that room.

#include "editor/bench/EditorBench.h"

#include "support/X11HostWindow.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

TEST (HostViewFit, TheEditorShrinksToTheRoomTheHostWindowLeavesWhenItsParentIsLarger)
{
    test::X11HostWindow host ({ 0, 0, 700, 500 }, "GkHostFrame");
    if (! host.isValid())
        GTEST_SKIP() << "no X display";
    test::EditorBench::Options size;
    size.width = 1200;
    size.height = 800;
    test::EditorBench bench (size);
    auto& editor = bench.editor();
    juce::Component frame; // the host's component, larger than its window
    frame.setBounds (0, 0, 1400, 900);
    frame.addAndMakeVisible (editor);
    editor.setTopLeftPosition (0, 0);
    frame.addToDesktop (0, host.handle());
    frame.setVisible (true);

    // Two checks in a row (500 ms apart), once the window has been open for 2.5 s.
    bench.clock().advance (3000);
    editor.fitToHostView();
    EXPECT_EQ (editor.getWidth(), 1200) << "the first strike only counts";
    bench.clock().advance (600);
    editor.fitToHostView();
    EXPECT_EQ (editor.getWidth(), 700);
    EXPECT_EQ (editor.getHeight(), 500);
    EXPECT_TRUE (editor.hostFitLog().contains ("fit 1200x800 -> view 700x500")) << editor.hostFitLog();

    frame.removeChildComponent (&editor);
    frame.removeFromDesktop();
}
