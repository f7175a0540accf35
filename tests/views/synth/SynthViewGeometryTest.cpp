// Where the synth view puts a docked editor and its floating window, and how the window follows
// an editor that resizes itself.
#include "views/synth/DetachPlacement.h"
#include "views/synth/EditorPlacement.h"
#include "views/synth/FloatEditorConstrainer.h"
#include "views/synth/PluginWindowAccess.h"
#include "views/synth/SizeFollow.h"

#include <gtest/gtest.h>

namespace
{
editor_placement::Input sized (int viewW, int viewH, int editorW, int editorH)
{
    editor_placement::Input in;
    in.viewWidth = viewW;
    in.viewHeight = viewH;
    in.editorWidth = editorW;
    in.editorHeight = editorH;
    in.hasEditor = true;
    return in;
}
} // namespace

TEST (EditorPlacement, CentresClampsAndLeavesALiveResizeAlone)
{
    EditorPlacementState state;
    // A small editor is centred with room for its frame.
    EXPECT_EQ (editor_placement::place (state, sized (1000, 700, 20, 20)), juce::Rectangle<int> (490, 353, 20, 20));
    EXPECT_EQ (state.editorOffset, juce::Point<int> (485, 321));

    // A larger editor than the area: x between A - ew - 10 and 0, y at 0.
    EditorPlacementState big;
    const auto r = editor_placement::place (big, sized (600, 400, 900, 700));
    EXPECT_LE (big.editorOffset.x, 0);
    EXPECT_GE (big.editorOffset.x, 600 - 900 - 10);
    EXPECT_EQ (big.editorOffset.y, 0);
    EXPECT_EQ (r.getY(), 32);

    // Resizing the window with the mouse held leaves the editor; after the release it re-centres.
    auto live = sized (1200, 700, 20, 20);
    live.mouseDown = true;
    editor_placement::place (state, live);
    EXPECT_EQ (state.editorOffset, juce::Point<int> (485, 321));
    live.mouseDown = false;
    editor_placement::place (state, live);
    EXPECT_EQ (state.editorOffset, juce::Point<int> (585, 321));

    // A user's drag is kept, only clamped into the area.
    state.userMovedEditor = true;
    state.editorOffset = { 5000, -40 };
    editor_placement::place (state, sized (1000, 700, 20, 20));
    EXPECT_EQ (state.editorOffset, juce::Point<int> (1000 - 20 - 10, 0));
}

TEST (PluginWindowAccess, HostingModeAndKnownNamesChooseANativeChild)
{
    struct Case
    {
        const char* name;
        int mode;
        bool native;
    };
    for (const auto& c : { Case { "Kontakt 7", 0, true }, Case { "Kontakt 7", 1, false }, Case { "GkEditor", 2, true },
                           Case { "GkEditor", 0, false }, Case { "OMNISPHERE", 0, true } })
    {
        SCOPED_TRACE (juce::String (c.name) + " mode " + juce::String (c.mode));
        EXPECT_EQ (plugin_window::wantsNativeChildHosting (c.name, c.mode), c.native);
    }
}

TEST (DetachPlacement, WindowSizeAndPlaceOnTheDisplays)
{
    EXPECT_EQ (detach_placement::wantedWindowSize (true, 640, 480, false, 32, 220), juce::Point<int> (642, 544));
    EXPECT_EQ (detach_placement::wantedWindowSize (false, 0, 0, false, 32, 220), juce::Point<int> (802, 664));
    EXPECT_EQ (detach_placement::wantedWindowSize (true, 100, 100, true, 32, 220), juce::Point<int> (400, 332));

    const std::vector<juce::Rectangle<int>> displays { { 0, 0, 1920, 1040 }, { 1920, 0, 1280, 1000 } };
    const juce::Rectangle<int> view { 100, 100, 1000, 700 };
    // First detach: centred on the display under the view.
    EXPECT_EQ (detach_placement::floatingBounds ({ 642, 544 }, view, {}, displays), juce::Rectangle<int> (639, 248, 642, 544));
    // The remembered place on the second display, clamped into it.
    EXPECT_EQ (detach_placement::floatingBounds ({ 642, 544 }, view, { 2800, 700, 642, 544 }, displays),
               juce::Rectangle<int> (3200 - 642, 1000 - 544, 642, 544));
    // The display it was on is gone: the view's display, clamped.
    EXPECT_EQ (detach_placement::floatingBounds ({ 642, 544 }, view, { 5000, 300, 642, 544 }, displays),
               juce::Rectangle<int> (1920 - 642, 300, 642, 544));
    // No display at all, and a window larger than the area.
    EXPECT_EQ (detach_placement::floatingBounds ({ 3000, 2000 }, view, {}, {}), juce::Rectangle<int> (0, 0, 1280, 800));
}

TEST (SizeFollow, DeadBandStormPauseAndLogBudget)
{
    SizeFollowState state;
    size_follow::startDetach (state);
    juce::StringArray log;
    const auto sink = [&log] (const juce::String& line) { log.add (line); };
    size_follow::Sizes s;
    s.hostWidth = 400;
    s.hostHeight = 332;
    s.windowWidth = 400;
    s.windowHeight = 332;

    // Within 4 px in both directions nothing moves; 5 px moves the window.
    s.editorWidth = 404;
    s.editorHeight = 296;
    EXPECT_FALSE (size_follow::follow (state, s, 10, sink).has_value());
    s.editorWidth = 405;
    EXPECT_EQ (size_follow::follow (state, s, 10, sink), std::optional<juce::Point<int>> ({ 405, 328 }));
    EXPECT_EQ (log[0], "float hug: editor 405x296, area 400x300 -> window 405x328");

    // Twenty follows in a second pass, the 21st pauses following for 2 s with one STORM line.
    for (int i = 2; i <= 20; ++i)
        EXPECT_TRUE (size_follow::follow (state, s, 10 + (std::uint32_t) i, sink).has_value()) << i;
    EXPECT_FALSE (size_follow::follow (state, s, 40, sink).has_value());
    EXPECT_TRUE (log[log.size() - 1].startsWith ("float hug STORM: more than 20 window follows in a second (editor 405x296"));
    EXPECT_FALSE (size_follow::follow (state, s, 1500, sink).has_value());
    EXPECT_TRUE (size_follow::follow (state, s, 2041, sink).has_value()); // a new second after the pause

    // Twelve "float hug" lines per detach, then the budget line; the STORM line is not counted.
    EXPECT_EQ (log.size(), 12 + 1 + 1);
    EXPECT_EQ (log[12], "float: breadcrumb budget for this detach spent");
    size_follow::startDetach (state);
    EXPECT_EQ (state.breadcrumbBudget, 12);
}

TEST (FloatEditorConstrainer, PassesTheWindowThroughTheEditorsRuleAndKeepsTheOppositeEdge)
{
    // The editor's rule: a fixed 4:3 shape.
    juce::ComponentBoundsConstrainer editorRule;
    editorRule.setFixedAspectRatio (4.0 / 3.0);
    FloatEditorConstrainer c;
    c.setSizeLimits (300, 232, 3840, 2192);
    c.editorConstrainer = &editorRule;
    c.toolbarHeight = [] { return 32; };
    juce::StringArray log;
    c.log = [&log] (const juce::String& line) { log.add (line); };

    const juce::Rectangle<int> before { 100, 100, 400, 332 };
    juce::Rectangle<int> dragged { 50, 100, 450, 332 }; // the left edge dragged out
    c.checkBounds (dragged, before, {}, false, true, false, false);
    EXPECT_EQ (dragged.getRight(), 500);
    EXPECT_EQ (dragged.getHeight() - 32, juce::roundToInt (dragged.getWidth() * 3.0 / 4.0));
    EXPECT_EQ (log[0], "float constrainer: window 450x332 -> " + juce::String (dragged.getWidth()) + "x"
                           + juce::String (dragged.getHeight()) + " (plugin size rule, toolbar 32)");

    for (int i = 0; i < 5; ++i)
    {
        juce::Rectangle<int> top { 100, 60 - i, 400, 372 + i }; // the top edge dragged up
        c.checkBounds (top, before, {}, true, false, false, false);
        EXPECT_EQ (top.getBottom(), 432);
    }
    EXPECT_EQ (log.size(), 3); // the first three corrections only

    // Without an editor rule only the window's own limits apply.
    c.editorConstrainer = nullptr;
    juce::Rectangle<int> small { 0, 0, 100, 100 };
    c.checkBounds (small, before, {}, false, false, true, true);
    EXPECT_EQ (small.getWidth(), 300);
    EXPECT_EQ (small.getHeight(), 232);
}
