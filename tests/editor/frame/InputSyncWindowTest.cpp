// The input sync the window tests wait on: it answers only once the app has handled the input
// given before the ask and the work that input posted, and it stays closed unless asked for. The
// window here is this process's own, with its message loop run by the test; the input and the
// ask come from another X client, as they come from a test to the app. Skipped without a display.
// JUCE before Xlib: Xlib's macros (None, Bool, ...) break the JUCE headers that follow them.
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/frame/OwnWindowInput.h"
#include "editor/frame/StandaloneAppHarness.h"
#include "processor/entry/InputSync.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace inputsync
{
/** Takes each press now and finishes with it later, in work it posts that takes a while. */
struct SlowPressTarget : juce::Component
{
    void mouseDown (const juce::MouseEvent&) override
    {
        juce::MessageManager::callAsync ([this] {
            juce::Thread::sleep (40);
            ++finished;
        });
    }
    std::atomic<int> finished { 0 };
};
} // namespace inputsync

TEST (InputSyncWindow, AnswersOnceTheInputAndTheWorkItPostedAreDoneAndOnlyWhenAsked)
{
    using namespace inputsync;
    using namespace glimmerkey::test::appwindow;
    Display* sender = openTestDisplay();
    if (sender == nullptr)
        GTEST_SKIP() << "no X display";
    const std::unique_ptr<Display, int (*) (Display*)> closeSender (sender, XCloseDisplay);
    makeWindowManagerAtoms (sender);
    const auto previousHandler = XSetErrorHandler (&quietXErrors);

    // A user's app opens no channel.
    ::unsetenv (glimmerkey::entry::inputSyncVariable);
    EXPECT_EQ (glimmerkey::entry::openInputSyncWhenAsked(), nullptr);
    ::setenv (glimmerkey::entry::inputSyncVariable, "0", 1);
    EXPECT_EQ (glimmerkey::entry::openInputSyncWhenAsked(), nullptr);
    // Nobody answers an ask then.
    EXPECT_FALSE (inputHandled (sender, std::chrono::milliseconds (300)));

    SlowPressTarget target;
    const auto window = showOwnWindow (target);
    ASSERT_NE (target.getPeer(), nullptr);

    ::setenv (glimmerkey::entry::inputSyncVariable, "1", 1);
    auto sync = glimmerkey::entry::openInputSyncWhenAsked();
    ::unsetenv (glimmerkey::entry::inputSyncVariable);
    ASSERT_NE (sync, nullptr);

    constexpr int clicks = 4;
    std::atomic<bool> asked { false }, answered { false };
    std::atomic<int> finishedAtAnswer { -1 };
    std::thread test ([&] {
        for (int i = 0; i < clicks; ++i)
            sendClick (sender, window, 20 + i, 20);
        answered = inputHandled (sender, std::chrono::seconds (20));
        finishedAtAnswer = target.finished.load();
        asked = true;
    });
    runMessagesUntil ([&] { return asked.load(); }, 30000);
    test.join();
    EXPECT_TRUE (answered) << "the app never answered the ask";
    EXPECT_EQ (finishedAtAnswer.load(), clicks) << "the answer came before the app had finished with every press";

    // Each ask has its own answer.
    std::thread again ([&] {
        sendClick (sender, window, 30, 30);
        answered = inputHandled (sender, std::chrono::seconds (20));
        finishedAtAnswer = target.finished.load();
        asked = false;
    });
    runMessagesUntil ([&] { return ! asked.load(); }, 30000);
    again.join();
    EXPECT_TRUE (answered);
    EXPECT_EQ (finishedAtAnswer.load(), clicks + 1);

    sync.reset();
    XSetErrorHandler (previousHandler);
}

TEST (InputSyncWindow, AnswersAsksThatFollowEachOtherAtOnce)
{
    using namespace glimmerkey::test::appwindow;
    Display* sender = openTestDisplay();
    if (sender == nullptr)
        GTEST_SKIP() << "no X display";
    const std::unique_ptr<Display, int (*) (Display*)> closeSender (sender, XCloseDisplay);
    const auto previousHandler = XSetErrorHandler (&quietXErrors);
    ::setenv (glimmerkey::entry::inputSyncVariable, "1", 1);
    auto sync = glimmerkey::entry::openInputSyncWhenAsked();
    ::unsetenv (glimmerkey::entry::inputSyncVariable);
    ASSERT_NE (sync, nullptr);

    // A test asks again the moment it sees an answer: that ask can reach the app while it is still
    // sending the answer. Every one must be answered, not left for the limit to run out.
    constexpr int asks = 400;
    std::atomic<int> answered { 0 };
    std::atomic<bool> finished { false };
    std::thread test ([&] {
        for (int i = 0; i < asks && inputHandled (sender, std::chrono::seconds (3)); ++i)
            ++answered;
        finished = true;
    });
    runMessagesUntil ([&] { return finished.load(); }, 600000);
    test.join();
    EXPECT_EQ (answered.load(), asks) << "an ask right after an answer was never answered";

    sync.reset();
    XSetErrorHandler (previousHandler);
}
