// The window report's lines for an editor inside parents, with a transform, and on its own.

#include "editor/report/WindowReport.h"

#include "support/X11HostWindow.h"

#include <gtest/gtest.h>

using glimmerkey::editor::WindowReport;

// None of the three components is put on the desktop, so the report has a parent chain to walk but
// no native window to describe.
TEST (WindowReport, ListsTheEditorItsParentsAndScalesAndLeavesOutWhatItHasNot)
{
    juce::Component host, frame, editor;
    host.setBounds (0, 0, 800, 600);
    frame.setBounds (5, 6, 700, 500);
    editor.setBounds (10, 20, 300, 200);
    // Only the editor is scaled: its line must still give the untransformed 300x200, with the 1.5
    // as a separate figure, while both parents report 1.000.
    editor.setTransform (juce::AffineTransform::scale (1.5f));
    host.addChildComponent (frame);
    frame.addChildComponent (editor);

    const auto lines = juce::StringArray::fromLines (WindowReport::makeWindowReport (editor, "ui_scale 150 | plugin_context 1"));
    ASSERT_GE (lines.size(), 7);
    EXPECT_EQ (lines[0], "== Glimmerkey window report ==");
    EXPECT_TRUE (lines[1].startsWith ("host ") && lines[1].contains (" | os ")) << lines[1];
    EXPECT_EQ (lines[2], "ui_scale 150 | plugin_context 1");
    EXPECT_TRUE (lines[3].startsWith ("editor bounds 10,20 300x200 | transform_scale 1.500 | approx_scale ")) << lines[3];
    EXPECT_TRUE (lines[3].contains (" | desktop_scale ")) << lines[3];
    // Parents are numbered outwards from the editor, so the frame is 0 and the host is 1.
    EXPECT_EQ (lines[4], "parent[0] juce::Component bounds 5,6 700x500 | transform_scale 1.000 | on_desktop 0");
    EXPECT_EQ (lines[5], "parent[1] juce::Component bounds 0,0 800x600 | transform_scale 1.000 | on_desktop 0");
    EXPECT_FALSE (lines.joinIntoString ("\n").contains ("parent[2]"));
    EXPECT_FALSE (lines.joinIntoString ("\n").contains ("peer bounds")) << "no native window";
    // StringArray::contains compares whole lines, so this line must match exactly, unlike the
    // substring checks on the joined text.
    EXPECT_TRUE (lines.contains ("host_visible_area unknown (editor coords)"));

    // On its own: no parent lines at all.
    juce::Component alone;
    alone.setBounds (0, 0, 100, 50);
    const auto solo = WindowReport::makeWindowReport (alone, "ui_scale 100");
    EXPECT_TRUE (solo.contains ("editor bounds 0,0 100x50 | transform_scale 1.000"));
    EXPECT_FALSE (solo.contains ("parent["));
    // Parents do not own children added by reference; the links are undone while all three locals
    // are still alive.
    frame.removeAllChildren();
    host.removeAllChildren();
}

TEST (WindowReport, ListsTheNativeWindowsAndTheRoomTheHostWindowLeavesForAnEmbeddedEditor)
{
    glimmerkey::test::X11HostWindow host ({ 50, 40, 900, 700 }, "GkHostFrame");
    if (! host.isValid())
        GTEST_SKIP() << "no X display";
    juce::Component editor;
    editor.setBounds (100, 60, 400, 300);
    // Passing the host's handle makes the editor's native window a child of it, so the bounds
    // 100,60 count from the host's corner.
    editor.addToDesktop (0, host.handle());
    editor.setVisible (true);

    const auto lines = juce::StringArray::fromLines (WindowReport::makeWindowReport (editor, "ui_scale 100"));
    const auto text = lines.joinIntoString ("\n");
    EXPECT_TRUE (text.contains ("peer bounds ")) << text;
    // The editor's own window, then the host's; no per-window DPI on X11.
    int first = -1;
    // The line is searched for by its prefix, so the test does not depend on how many lines come
    // before it.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith ("hwnd[0] "))
            first = i;
    ASSERT_GE (first, 0) << text;
    // Window positions are on the screen: 50 + 100 = 150 and 40 + 60 = 100.
    EXPECT_TRUE (lines[first].endsWith (" window 150,100 400x300 | client 400x300")) << lines[first];
    EXPECT_EQ (lines[first + 1], "hwnd[1] GkHostFrame window 50,40 900x700 | client 900x700");
    EXPECT_FALSE (text.contains ("hwnd[2]"));
    // From the editor's top left corner the host has 900 - 100 = 800 by 700 - 60 = 640 left, more
    // than the editor's own 400x300.
    EXPECT_TRUE (lines.contains ("host_visible_area 0,0 800x640 (editor coords)")) << text;
    editor.removeFromDesktop();
}
