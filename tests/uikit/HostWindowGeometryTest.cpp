// The room a host's window leaves for a plug-in window, measured on a real X window that the test
// makes as a host would, with a component embedded in it.

#include "uikit/HostWindowGeometry.h"
#include "uikit/NativeWindowTree.h"

#include "support/X11HostWindow.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
/** A component embedded in a host window at `at`, as a plug-in's window is; removed from the
    desktop before the host window goes. */
struct EmbeddedWindow
{
    EmbeddedWindow (juce::Rectangle<int> hostBounds, juce::Rectangle<int> at) : host (hostBounds, "GkHostFrame")
    {
        if (! host.isValid())
            return;
        editor.setBounds (at);
        editor.addToDesktop (0, host.handle());
        editor.setVisible (true);
    }
    ~EmbeddedWindow() { editor.removeFromDesktop(); }

    test::X11HostWindow host;
    juce::Component editor;
};
} // namespace

TEST (HostWindowGeometry, AnEmbeddedWindowGetsTheRoomRightAndBelowItsCornerInItsOwnCoordinates)
{
    EmbeddedWindow embedded ({ 100, 80, 640, 480 }, { 40, 30, 300, 200 });
    if (! embedded.host.isValid())
        GTEST_SKIP() << "no X display";
    ASSERT_NE (embedded.editor.getPeer(), nullptr);
    const auto room = uikit::roomInParentWindow (embedded.editor.getPeer()->getNativeHandle());
    ASSERT_TRUE (room.has_value());
    EXPECT_EQ (*room, juce::Point<int> (600, 450));
    EXPECT_EQ (uikit::hostWindowGeometry (embedded.editor), juce::Rectangle<int> (0, 0, 600, 450));

    // A child drawn at twice the size sees half the room in its own coordinates.
    juce::Component zoomed;
    zoomed.setBounds (0, 0, 100, 100);
    zoomed.setTransform (juce::AffineTransform::scale (2.0f));
    embedded.editor.addAndMakeVisible (zoomed);
    EXPECT_EQ (uikit::hostWindowGeometry (zoomed), juce::Rectangle<int> (0, 0, 300, 225));
    embedded.editor.removeAllChildren();

    // The chain: the plug-in's window, then the host's, with its class, place and inside; the
    // screen itself is not listed.
    const auto chain = uikit::nativeWindowChain (embedded.editor.getPeer()->getNativeHandle(), 10);
    ASSERT_EQ (chain.size(), 2u);
    EXPECT_EQ (chain[0].clientWidth, 300);
    EXPECT_EQ (chain[0].clientHeight, 200);
    EXPECT_EQ (chain[0].window, juce::Rectangle<int> (140, 110, 300, 200));
    EXPECT_EQ (chain[1].className, "GkHostFrame");
    EXPECT_EQ (chain[1].window, juce::Rectangle<int> (100, 80, 640, 480));
    EXPECT_EQ (chain[1].clientWidth, 640);
    EXPECT_EQ (uikit::nativeWindowChain (embedded.editor.getPeer()->getNativeHandle(), 1).size(), 1u);
}

TEST (HostWindowGeometry, IsEmptyWithoutAHostWindowOrWithLessThanFiftyPixelsOfRoom)
{
    // Too little room below the window's corner.
    EmbeddedWindow tight ({ 0, 0, 400, 300 }, { 10, 260, 200, 100 });
    if (! tight.host.isValid())
        GTEST_SKIP() << "no X display";
    EXPECT_EQ (uikit::roomInParentWindow (tight.editor.getPeer()->getNativeHandle()), juce::Point<int> (390, 40));
    EXPECT_TRUE (uikit::hostWindowGeometry (tight.editor).isEmpty());

    // A window of its own on the screen, and a component that has no window at all.
    juce::Component alone;
    alone.setBounds (20, 20, 200, 100);
    alone.addToDesktop (0);
    EXPECT_FALSE (uikit::roomInParentWindow (alone.getPeer()->getNativeHandle()).has_value());
    EXPECT_TRUE (uikit::hostWindowGeometry (alone).isEmpty());
    EXPECT_EQ (uikit::nativeWindowChain (alone.getPeer()->getNativeHandle(), 10).size(), 1u);
    alone.removeFromDesktop();
    EXPECT_TRUE (uikit::hostWindowGeometry (alone).isEmpty());
    EXPECT_TRUE (uikit::nativeWindowChain (nullptr, 10).empty());
}

TEST (HostWindowGeometry, DividesTheRoomByTheWindowScaleAndFloorsBeforeTheFiftyPixelCheck)
{
    juce::Component top, inner;
    top.setBounds (0, 0, 1000, 800);
    top.addChildComponent (inner);
    inner.setBounds (0, 0, 500, 400);
    struct Case
    {
        std::optional<juce::Point<int>> room;
        double scale;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        { juce::Point<int> (201, 101), 2.0, { 0, 0, 100, 50 } },  // floored to exactly 50
        { juce::Point<int> (201, 99), 2.0, {} },                  // 49.5 floors to 49
        { juce::Point<int> (49, 500), 1.0, {} },
        { juce::Point<int> (300, 150), 1.5, { 0, 0, 200, 100 } },
        { juce::Point<int> (300, 300), 0.0, {} },                 // no scale: no answer
        { std::nullopt, 1.0, {} },                                // no host window
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.room.has_value() ? c.room->toString() + " / " + juce::String (c.scale) : juce::String ("none"));
        EXPECT_EQ (uikit::hostRoomInComponent (c.room, c.scale, top, inner), c.expected);
    }
    EXPECT_EQ (uikit::formatRect ({ -3, 4, 1000, 650 }), "-3,4 1000x650");
    top.removeAllChildren();
}
