// The real stand-alone app under a (virtual) X display, driven from outside as a user's desktop
// would: it opens its window inside the screen, takes a new size, and quits cleanly when the
// window is closed. Skipped without a display.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

bool waitFor (std::function<bool()> done, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    while (Clock::now() < end)
    {
        if (done())
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    return done();
}

/** The stand-alone app as a child process with its own home folder (its settings stay there). */
class App
{
public:
    explicit App (const std::string& home)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp (*e, "HOME=", 5) != 0 && std::strncmp (*e, "XDG_CONFIG_HOME=", 16) != 0)
                env.emplace_back (*e);
        env.push_back ("HOME=" + home);
        env.push_back ("XDG_CONFIG_HOME=" + home + "/.config");
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back (e.data());
        envp.push_back (nullptr);

        std::string binary = GK_STANDALONE_BINARY;
        char* argv[] = { binary.data(), nullptr };
        // The app's own output (JUCE's notes on missing window-manager atoms) is not the test's.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn (&pid, binary.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy (&actions);
    }

    ~App()
    {
        if (running())
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }

    bool running()
    {
        if (pid <= 0 || exited)
            return false;
        int status = 0;
        if (waitpid (pid, &status, WNOHANG) == pid)
        {
            exited = true;
            exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            return false;
        }
        return true;
    }

    pid_t pid = -1;
    bool exited = false;
    int exitCode = -1;
};

/** Windows come and go while the app starts: a query about one that just went is not fatal. */
int ignoreXErrors (Display*, XErrorEvent*)
{
    return 0;
}

/** A mapped top-level window of that title, or 0. */
Window findWindow (Display* display, Window parent, const char* title)
{
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, parent, &root, &up, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i)
    {
        XWindowAttributes attributes {};
        XTextProperty name {};
        // The name is UTF-8 text, which XFetchName refuses: compare its bytes.
        if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable
            && XGetWMName (display, children[i], &name) != 0 && name.value != nullptr)
        {
            if (std::string (reinterpret_cast<const char*> (name.value), name.nitems) == title)
                found = children[i];
        }
        if (name.value != nullptr)
            XFree (name.value);
    }
    if (children != nullptr)
        XFree (children);
    return found;
}

struct Size
{
    int width = 0, height = 0;
};

Size sizeOf (Display* display, Window window)
{
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, window, &attributes);
    return { attributes.width, attributes.height };
}

void sendClose (Display* display, Window window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, window, False, NoEventMask, &event);
    XFlush (display);
}
} // namespace

TEST (StandaloneWindow, OpensTakesANewSizeAndQuitsWhenClosed)
{
    const char* name = std::getenv ("DISPLAY");
    Display* display = name != nullptr && *name != 0 ? XOpenDisplay (nullptr) : nullptr;
    if (display == nullptr)
        GTEST_SKIP() << "no X display";
    const auto previousHandler = XSetErrorHandler (&ignoreXErrors);
    const int screenWidth = DisplayWidth (display, DefaultScreen (display));
    const int screenHeight = DisplayHeight (display, DefaultScreen (display));

    // A desktop's window manager makes these before any app starts; the app looks them up once
    // and ignores close requests that use atoms it did not find.
    XInternAtom (display, "WM_PROTOCOLS", False);
    XInternAtom (display, "WM_DELETE_WINDOW", False);
    XFlush (display);

    glimmerkey::test::TempFolder home;
    App app (home.get().getFullPathName().toStdString());
    ASSERT_GT (app.pid, 0);

    // The app gives its window a native title bar on its first ticks, which can make a new X
    // window: every step looks the window up again.
    auto current = [&] { return findWindow (display, DefaultRootWindow (display), "Glimmerkey MIDI FX"); };
    auto size = [&] { return sizeOf (display, current()); };
    ASSERT_TRUE (waitFor ([&] { return ! app.running() || current() != 0; }, std::chrono::seconds (60)))
        << "the window never appeared";
    std::this_thread::sleep_for (std::chrono::seconds (2));
    ASSERT_TRUE (app.running()) << "exit code " << app.exitCode;
    ASSERT_NE (current(), 0u);

    // On a fresh install it opens at least at its minimum size, inside the screen.
    const auto opened = size();
    EXPECT_GE (opened.width, 600);
    EXPECT_GE (opened.height, 400);
    EXPECT_LE (opened.width, screenWidth);
    EXPECT_LE (opened.height, screenHeight);

    // A new size from outside (as a window manager's drag sends it) is taken and kept.
    XResizeWindow (display, current(), 1000, 700);
    XFlush (display);
    EXPECT_TRUE (waitFor ([&] { auto s = size(); return s.width == 1000 && s.height == 700; }, std::chrono::seconds (10)));
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    EXPECT_EQ (size().width, 1000);
    EXPECT_EQ (size().height, 700);

    // Closing the window quits the app cleanly.
    sendClose (display, current());
    EXPECT_TRUE (waitFor ([&] { return ! app.running(); }, std::chrono::seconds (30)));
    EXPECT_TRUE (app.exited);
    EXPECT_EQ (app.exitCode, 0);
    XCloseDisplay (display);
    XSetErrorHandler (previousHandler);
}
