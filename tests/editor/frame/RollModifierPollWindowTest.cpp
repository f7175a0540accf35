// The roll's timer asks its host for the held modifier keys on every tick (the pencil's tip). The
// framework's "realtime" answer on X asks the server for the pointer's buttons and marks the
// buttons it tracks from events as stale: the next pointer event it handles takes its buttons from
// the server as they are then, not from the event. A drag step that waited behind a busy frame
// while the user already let go was so taken for the release, without its drag: the point or
// note stopped one step short of where it was let go (a CC point drawn in the expression lanes
// landed at 0.83 where it was dropped at 0.90). Skipped without a display or XTEST.
#include <juce_gui_basics/juce_gui_basics.h>

#include "pianoroll/core/RollComponentHost.h"

#include "editor/frame/OwnWindowInput.h"
#include "editor/frame/StandaloneAppHarness.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <memory>
#include <string>

namespace rollmodifierpoll
{
/** Keeps where the drags and the release of one press went. */
struct DragRecorder : juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++downs; }
    void mouseDrag (const juce::MouseEvent& e) override { lastDrag = e.getPosition(); }
    void mouseUp (const juce::MouseEvent& e) override
    {
        ++ups;
        releasedAt = e.getPosition();
    }
    int downs = 0, ups = 0;
    juce::Point<int> lastDrag { -1, -1 }, releasedAt { -1, -1 };
};
} // namespace rollmodifierpoll

TEST (RollModifierPollWindow, ADragStepHandledAfterTheReleaseWasGivenIsStillADragStep)
{
    using namespace rollmodifierpoll;
    using namespace glimmerkey::test::appwindow;
    Display* sender = openTestDisplay();
    if (sender == nullptr)
        GTEST_SKIP() << "no X display";
    const std::unique_ptr<Display, int (*) (Display*)> closeSender (sender, XCloseDisplay);
    if (! hasXTest (sender))
        GTEST_SKIP() << "the X server has no XTEST extension";
    makeWindowManagerAtoms (sender);
    const QuietXErrors quiet;

    DragRecorder target;
    const auto window = showOwnWindow (target);
    ASSERT_NE (window, 0u);
    glimmerkey::pianoroll::RollComponentHost host (target, [] {}, [] (juce::MouseCursor::StandardCursorType type) { return juce::MouseCursor (type); });

    // The user's hand: the server's own pointer and button, as a mouse moves them.
    const auto moveTo = [&] (int x, int y) {
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates (sender, window, DefaultRootWindow (sender), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent (sender, DefaultScreen (sender), rootX, rootY, CurrentTime);
        XSync (sender, False);
    };
    const auto button = [&] (bool down) {
        XTestFakeButtonEvent (sender, 1, down ? True : False, CurrentTime);
        XSync (sender, False);
    };

    moveTo (20, 20);
    runMessagesUntil ([] { return false; }, 100);
    button (true);
    ASSERT_TRUE (runMessagesUntil ([&] { return target.downs > 0; }, 2000)) << "the press never came";
    moveTo (60, 40);
    ASSERT_TRUE (runMessagesUntil ([&] { return target.lastDrag == juce::Point<int> (60, 40); }, 2000)) << "the first step never came";

    // The last step has reached this process while it was busy; a tick asks for the held keys
    // before the step is handled, and the user lets go.
    moveTo (120, 70);
    host.currentModifiers();
    button (false);
    ASSERT_TRUE (runMessagesUntil ([&] { return target.ups > 0; }, 2000)) << "the release never came";

    EXPECT_EQ (target.lastDrag.toString().toStdString(), "120, 70") << "the last step was taken for the release";
    EXPECT_EQ (target.releasedAt.toString().toStdString(), "120, 70");
    EXPECT_EQ (target.ups, 1);
}
