// A lone click that Xlib has already read from the display connection must still reach the window.
// The framework hands a window its X events only when the connection becomes readable; any round
// trip to the X server made in between (here the pointer query every hover and drag makes) reads
// the click into Xlib's own queue, and without more X traffic it waited there unseen: the first
// click on the stand-alone app's first-run dialog, its first F11 and its close request were lost
// so. Skipped without a display.
// JUCE before Xlib: Xlib's macros (None, Bool, ...) break the JUCE headers that follow them.
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/frame/OwnWindowInput.h"
#include "editor/frame/StandaloneAppHarness.h"
#include "editor/frame/XInputBacklog.h"

#include <X11/Xlib.h>

#include <memory>

namespace xinputbacklog
{
struct PressCounter : juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    int presses = 0;
};
} // namespace xinputbacklog

TEST (XInputBacklog, AClickXlibHasAlreadyReadReachesTheWindow)
{
    using namespace xinputbacklog;
    using namespace glimmerkey::test::appwindow;
    Display* sender = openTestDisplay();
    if (sender == nullptr)
        GTEST_SKIP() << "no X display";
    const std::unique_ptr<Display, int (*) (Display*)> closeSender (sender, XCloseDisplay);
    makeWindowManagerAtoms (sender);
    const QuietXErrors quiet;

    PressCounter target;
    const auto window = showOwnWindow (target);
    ASSERT_NE (target.getPeer(), nullptr);

    sendClick (sender, window, 20, 20);
    // The click has reached this process's connection; the pointer query reads it into Xlib's queue.
    juce::Desktop::getMousePosition();
    runMessagesUntil ([&] { return target.presses > 0; }, 500);
    // Without the backlog the framework leaves it there (should this fail, the framework hands
    // such events on by itself now).
    EXPECT_EQ (target.presses, 0);

    glimmerkey::editor::XInputBacklog backlog;
    EXPECT_TRUE (runMessagesUntil ([&] { return target.presses > 0; }, 2000)) << "the click waited unseen in Xlib's queue";
    EXPECT_EQ (target.presses, 1);

    // And one that comes while the backlog watches is taken once.
    sendClick (sender, window, 30, 30);
    juce::Desktop::getMousePosition();
    EXPECT_TRUE (runMessagesUntil ([&] { return target.presses > 1; }, 2000));
    runMessagesUntil ([] { return false; }, 100);
    EXPECT_EQ (target.presses, 2);
}
