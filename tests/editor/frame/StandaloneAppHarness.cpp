// JUCE before Xlib: Xlib's macros (None, Bool, ...) break the JUCE headers that follow them.
#include <juce_gui_basics/juce_gui_basics.h>

// The window headers come before the harness's, whose X11 headers define KeyPress and friends.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/panels/HelpCard.h"

#include "StandaloneAppHarness.h"
#include "platform/AtomicFileWriter.h"
#include "processor/DefaultUiScale.h"
#include "processor/entry/InputSync.h"
#include "processor/standalone/KeptStateFiles.h"
#include "processor/state/KeptViewValues.h"
#include "processor/state/SavedStateParser.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <utility>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace glimmerkey::test::appwindow
{
bool eventually (const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end)
    {
        if (done())
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    return done();
}

namespace
{
long rootNumber (Display* display, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long number = 0;
    if (XGetWindowProperty (display, DefaultRootWindow (display), property, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                            &after, &data)
            == Success
        && data != nullptr)
    {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            number = *reinterpret_cast<const long*> (data);
        XFree (data);
    }
    return number;
}
} // namespace

bool inputHandled (Display* display, std::chrono::milliseconds limit, const std::function<bool()>& gone)
{
    const Atom ask = XInternAtom (display, entry::inputSyncAskAtom, False);
    const Atom done = XInternAtom (display, entry::inputSyncDoneAtom, False);
    // The server has sent the input to the app once it answers here; the ask, which comes after,
    // then reaches the app's sync after the input reached the app's window.
    XSync (display, False);
    // Each ask a number never asked on this display before: a late answer to an earlier one (or
    // an earlier test process's) is never taken for this one.
    static long lastAsked = 0;
    const long number = std::max (lastAsked, rootNumber (display, ask)) % 0x7fffffffL + 1;
    lastAsked = number;
    XChangeProperty (display, DefaultRootWindow (display), ask, XA_CARDINAL, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (&number), 1);
    XFlush (display);
    // The answer takes a few milliseconds on an idle machine: look often, at first.
    const auto end = std::chrono::steady_clock::now() + limit;
    auto interval = std::chrono::microseconds (500);
    for (;;)
    {
        if (rootNumber (display, done) == number)
            return true;
        if (std::chrono::steady_clock::now() >= end || (interval.count() >= 8000 && gone && gone()))
            return false;
        std::this_thread::sleep_for (interval);
        interval = std::min (interval * 2, std::chrono::microseconds (8000));
    }
}

bool InputSyncWaiter::wait (Display* display, std::chrono::milliseconds withoutSync, const std::function<bool()>& gone)
{
    if (! missing)
    {
        // An app that has answered once answers again unless it is stuck: a long limit costs only
        // a failing test its time. One that never answered gets a few seconds to open its sync
        // (its window shows before it does); after that it has none.
        const auto limit = answered ? std::chrono::seconds (30) : std::chrono::seconds (5);
        if (inputHandled (display, limit, gone))
            return answered = true;
        if (answered)
            return false;
        missing = true;
    }
    std::this_thread::sleep_for (withoutSync);
    return true;
}

void PressPacer::beforePress (unsigned int button, int x, int y)
{
    // The framework joins presses of a button less than its double-click time (400 ms) apart and
    // a few pixels from each other; a margin covers a busy machine's late delivery of the first.
    const auto apart = std::chrono::milliseconds (juce::MouseEvent::getDoubleClickTimeout() + 150);
    const auto now = std::chrono::steady_clock::now();
    if (button == lastButton && std::abs (x - lastX) < 12 && std::abs (y - lastY) < 12 && now - lastTime < apart)
        std::this_thread::sleep_for (apart - (now - lastTime));
    lastTime = std::chrono::steady_clock::now();
    lastButton = button;
    lastX = x;
    lastY = y;
}

int quietXErrors (Display*, XErrorEvent*)
{
    return 0;
}

Display* openTestDisplay()
{
    const char* name = std::getenv ("DISPLAY");
    return name != nullptr && *name != 0 ? XOpenDisplay (nullptr) : nullptr;
}

bool hasXTest (Display* display)
{
    int xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
    return XTestQueryExtension (display, &xtestEvent, &xtestError, &major, &minor);
}

void makeAtoms (Display* display, std::initializer_list<const char*> names)
{
    for (const char* atom : names)
        XInternAtom (display, atom, False);
    XFlush (display);
}

namespace
{
/** This process's environment with a home of its own for the child. */
std::vector<std::string> environmentWithHome (const std::string& home)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp (*e, "HOME=", 5) != 0 && std::strncmp (*e, "XDG_CONFIG_HOME=", 16) != 0)
            env.emplace_back (*e);
    env.push_back ("HOME=" + home);
    env.push_back ("XDG_CONFIG_HOME=" + home + "/.config");
    return env;
}

pid_t spawnWithHome (const std::string& home, std::vector<std::string> arguments, const posix_spawn_file_actions_t& actions)
{
    auto env = environmentWithHome (home);
    // The window tests wait on the app's input sync instead of on the clock.
    env.push_back (std::string (entry::inputSyncVariable) + "=1");
    std::vector<char*> envp, argv;
    for (auto& e : env)
        envp.push_back (e.data());
    envp.push_back (nullptr);
    for (auto& a : arguments)
        argv.push_back (a.data());
    argv.push_back (nullptr);
    pid_t pid = -1;
    if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    return pid;
}
} // namespace

AppProcess::AppProcess (const std::string& home) : errorLog (home + "/app-errors.log")
{
    // The app's own output (JUCE's notes on missing window-manager atoms) is not the test's; its
    // error output is kept for the assertions JUCE logs there.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid = spawnWithHome (home, { GK_STANDALONE_BINARY }, actions);
    posix_spawn_file_actions_destroy (&actions);
}

AppProcess::AppProcess (const std::string& home, const std::vector<std::string>& arguments, const std::string& errorFile)
    : errorLog (errorFile)
{
    // The input is a socket: a write after the child ended fails with an error (MSG_NOSIGNAL)
    // instead of ending the test with SIGPIPE.
    int input[2] = { -1, -1 }, output[2] = { -1, -1 };
    if (arguments.empty() || ::socketpair (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0 || ::pipe2 (output, O_CLOEXEC) != 0)
    {
        for (const int fd : { input[0], input[1], output[0], output[1] })
            if (fd >= 0)
                ::close (fd);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, input[0], 0);
    posix_spawn_file_actions_adddup2 (&actions, output[1], 1);
    posix_spawn_file_actions_addopen (&actions, 2, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid = spawnWithHome (home, arguments, actions);
    posix_spawn_file_actions_destroy (&actions);
    ::close (input[0]);
    ::close (output[1]);
    toChild = input[1];
    fromChild = output[0];
}

AppProcess::~AppProcess()
{
    if (running())
    {
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }
    for (const int fd : { toChild, fromChild })
        if (fd >= 0)
            ::close (fd);
    const auto fired = assertionsFired();
    for (const auto& assertion : fired)
        ADD_FAILURE() << "the program hit a JUCE assertion: " << assertion;
    if (! fired.empty())
    {
        // The leak detector names what it found on the line before its assertion.
        juce::StringArray lines;
        juce::File (errorLog).readLines (lines);
        for (const auto& line : lines)
            if (line.contains ("Leaked objects detected"))
                ADD_FAILURE() << line.trim();
    }
}

std::vector<std::string> AppProcess::assertionsFired() const
{
    std::vector<std::string> fired;
    juce::StringArray lines;
    juce::File (errorLog).readLines (lines);
    for (const auto& line : lines)
        if (line.contains ("JUCE Assertion failure")
            && std::none_of (toleratedAssertionSources.begin(), toleratedAssertionSources.end(),
                             [&] (const std::string& source) { return line.contains (juce::String (source) + ":"); }))
            fired.push_back (line.trim().toStdString());
    return fired;
}

std::string threadStacks (pid_t pid, const std::string& threads, int frames)
{
    // Bounded, so that a debugger stuck on a stuck program cannot hold the test as well.
    const auto command = "timeout 60 gdb -p " + std::to_string (pid) + " -batch -nx -ex 'set pagination off' -ex 'thread apply "
                         + threads + " bt " + std::to_string (frames) + "' 2>&1";
    std::string output;
    if (FILE* pipe = ::popen (command.c_str(), "r"))
    {
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread (buffer, 1, sizeof (buffer), pipe)) > 0)
            output.append (buffer, got);
        ::pclose (pipe);
    }
    return output.empty() ? "(gdb printed nothing)" : output;
}

bool AppProcess::running()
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

namespace
{
std::set<Window> shownUnderRoot (Display* display, bool popupsOnly)
{
    std::set<Window> found;
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &up, &children, &count) == 0)
        return found;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable
            && (attributes.override_redirect || ! popupsOnly))
            found.insert (children[i]);
    }
    if (children != nullptr)
        XFree (children);
    return found;
}
} // namespace

std::set<Window> popupWindows (Display* display)
{
    return shownUnderRoot (display, true);
}

std::set<Window> shownTopWindows (Display* display)
{
    return shownUnderRoot (display, false);
}

Window windowTitled (Display* display, Window parent, const std::string& title)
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
            && XGetWMName (display, children[i], &name) != 0 && name.value != nullptr
            && std::string (reinterpret_cast<const char*> (name.value), name.nitems) == title)
            found = children[i];
        if (name.value != nullptr)
            XFree (name.value);
    }
    if (children != nullptr)
        XFree (children);
    return found;
}

Window appWindow (Display* display)
{
    const Window root = DefaultRootWindow (display);
    if (const Window top = windowTitled (display, root, appTitle))
        return top;
    // A window manager puts each window inside a frame of its own.
    Window found = 0, parent = 0, up = 0, *frames = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, root, &parent, &up, &frames, &count) == 0)
        return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i)
        found = windowTitled (display, frames[i], appTitle);
    if (frames != nullptr)
        XFree (frames);
    return found;
}

WindowManagerProcess::WindowManagerProcess (Display* display, const std::string& home)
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
    std::string name = "openbox", noSession = "--sm-disable";
    char* argv[] = { name.data(), noSession.data(), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp (&pid, name.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy (&actions);
    if (pid <= 0)
        return;
    // A running window manager names itself on the root window.
    const Atom check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False);
    isReady = eventually (
        [&] {
            if (waitpid (pid, nullptr, WNOHANG) == pid)
            {
                pid = -1;
                return true;
            }
            Atom type = glimmerkey::test::xnames::none;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            const bool named = XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, AnyPropertyType, &type,
                                                   &format, &items, &after, &data)
                                   == Success
                               && items > 0;
            if (data != nullptr)
                XFree (data);
            return named;
        },
        std::chrono::seconds (15))
              && pid > 0;
}

WindowManagerProcess::~WindowManagerProcess()
{
    if (pid > 0)
    {
        kill (pid, SIGTERM);
        waitpid (pid, nullptr, 0);
    }
}

bool showAppWindowAt (Display* display, AppProcess& app, const std::function<Window()>& window, int width, int height)
{
    if (! eventually ([&] { return ! app.running() || window() != 0; }, std::chrono::seconds (60)) || ! app.running())
        return false;
    // The app may still give its window its opening size, as late as a busy machine runs its start
    // (and a window the app replaced, as full screen does, would be a new X window): the size is
    // given (again) until the same window has held it for a while.
    const auto held = std::chrono::milliseconds (500);
    Window last = 0;
    auto since = std::chrono::steady_clock::now();
    return eventually (
        [&] {
            if (! app.running())
                return true;
            const auto shown = window();
            XWindowAttributes a {};
            if (shown == 0 || XGetWindowAttributes (display, shown, &a) == 0)
                return false;
            const auto now = std::chrono::steady_clock::now();
            if (shown != last || a.width != width || a.height != height)
            {
                if (a.width != width || a.height != height)
                {
                    XResizeWindow (display, shown, (unsigned) width, (unsigned) height);
                    XFlush (display);
                }
                last = shown;
                since = now;
                return false;
            }
            return now - since >= held;
        },
        std::chrono::seconds (60))
        && app.running();
}

bool resizeAppWindow (Display* display, int width, int height)
{
    XResizeWindow (display, appWindow (display), (unsigned) width, (unsigned) height);
    XFlush (display);
    return eventually (
        [&] {
            XWindowAttributes a {};
            XGetWindowAttributes (display, appWindow (display), &a);
            return a.width == width && a.height == height;
        },
        std::chrono::seconds (10));
}

bool hasNativeTitleBar (Display* display, Window window)
{
    const Atom hints = XInternAtom (display, "_MOTIF_WM_HINTS", True);
    if (window == 0 || hints == glimmerkey::test::xnames::none)
        return false;
    Atom type = glimmerkey::test::xnames::none;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool titled = false;
    if (XGetWindowProperty (display, window, hints, 0, 5, False, AnyPropertyType, &type, &format, &count, &after, &data)
            == Success
        && data != nullptr)
    {
        // flags, functions, decorations, ...: the title decoration is bit 8.
        const auto* fields = reinterpret_cast<const long*> (data);
        titled = format == 32 && count >= 3 && (fields[2] & 8) != 0;
    }
    if (data != nullptr)
        XFree (data);
    return titled;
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

void movePointer (Display* display, Window window, int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates (display, window, DefaultRootWindow (display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent (display, DefaultScreen (display), rootX, rootY, CurrentTime);
    XFlush (display);
}

void pressButton (Display* display, bool down, unsigned int button)
{
    XTestFakeButtonEvent (display, button, down ? True : False, CurrentTime);
    XFlush (display);
}

void tapKey (Display* display, unsigned long keySym)
{
    const auto key = XKeysymToKeycode (display, (KeySym) keySym);
    XTestFakeKeyEvent (display, key, True, CurrentTime);
    XTestFakeKeyEvent (display, key, False, CurrentTime);
    XFlush (display);
}

bool dropFile (Display* display, Window window, int x, int y, const juce::File& file, std::string& whatHappened)
{
    const auto atom = [display] (const char* name) { return XInternAtom (display, name, False); };
    const Atom enter = atom ("XdndEnter"), position = atom ("XdndPosition"), status = atom ("XdndStatus"), drop = atom ("XdndDrop"),
               finished = atom ("XdndFinished"), selection = atom ("XdndSelection"), copy = atom ("XdndActionCopy"),
               uriList = atom ("text/uri-list");
    const Window root = DefaultRootWindow (display);
    const Window source = XCreateSimpleWindow (display, root, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner (display, selection, source, CurrentTime);
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates (display, window, root, x, y, &rootX, &rootY, &child);

    const auto send = [&] (Atom type, long second, long third, long fourth, long fifth) {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long) source;
        event.xclient.data.l[1] = second;
        event.xclient.data.l[2] = third;
        event.xclient.data.l[3] = fourth;
        event.xclient.data.l[4] = fifth;
        XSendEvent (display, window, False, NoEventMask, &event);
        XFlush (display);
    };
    const std::string uri = "file://" + juce::URL::addEscapeChars (file.getFullPathName(), false).replace ("%2F", "/").toStdString() + "\r\n";
    bool accepted = false, served = false, done = false;
    // The app asks for the file as a URI list; its answers come back to the source window.
    const auto serve = [&] {
        while (XPending (display) > 0)
        {
            XEvent event {};
            XNextEvent (display, &event);
            if (event.type == SelectionRequest)
            {
                const auto& asked = event.xselectionrequest;
                XEvent reply {};
                reply.xselection.type = SelectionNotify;
                reply.xselection.display = display;
                reply.xselection.requestor = asked.requestor;
                reply.xselection.selection = asked.selection;
                reply.xselection.target = asked.target;
                reply.xselection.time = asked.time;
                reply.xselection.property = 0;
                if (asked.target == uriList && asked.property != 0)
                {
                    XChangeProperty (display, asked.requestor, asked.property, uriList, 8, PropModeReplace,
                                     reinterpret_cast<const unsigned char*> (uri.data()), (int) uri.size());
                    reply.xselection.property = asked.property;
                    served = true;
                }
                XSendEvent (display, asked.requestor, False, NoEventMask, &reply);
                XFlush (display);
            }
            else if (event.type == ClientMessage && event.xclient.message_type == status)
                accepted = accepted || (event.xclient.data.l[1] & 1) != 0;
            else if (event.type == ClientMessage && event.xclient.message_type == finished)
                done = true;
        }
    };
    send (enter, 3L << 24, (long) uriList, 0, 0);
    send (position, 0, ((long) rootX << 16) | (long) rootY, CurrentTime, (long) copy);
    if (! eventually ([&] { serve(); return accepted && served; }, std::chrono::seconds (20)))
        whatHappened = accepted ? "the app never asked for the dragged file" : "the app never accepted the drag";
    else
    {
        send (drop, 0, CurrentTime, 0, 0);
        if (! eventually ([&] { serve(); return done; }, std::chrono::seconds (20)))
            whatHappened = "the app never finished the drop";
    }
    XDestroyWindow (display, source);
    XFlush (display);
    return accepted && served && done;
}

Spot firstRunAnswer (int windowWidth, int windowHeight)
{
    return { windowWidth / 2 + 85, windowHeight / 2 };
}

void screenshot (Display* display, Window window, const char* name)
{
    const char* folder = std::getenv ("GK_SCREENSHOTS");
    if (folder == nullptr || window == 0)
        return;
    XWindowAttributes a {};
    XGetWindowAttributes (display, window, &a);
    XImage* shot = XGetImage (display, window, 0, 0, (unsigned) a.width, (unsigned) a.height, AllPlanes, ZPixmap);
    if (shot == nullptr)
    {
        std::fprintf (stderr, "no picture of the window %s\n", name);
        return;
    }
    juce::Image image (juce::Image::RGB, a.width, a.height, false);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
        {
            const auto p = XGetPixel (shot, x, y);
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff), (juce::uint8) (p & 0xff)));
        }
    XDestroyImage (shot);
    // An output stream appends to a file that exists: a picture of an earlier run goes first.
    const auto file = juce::File (folder).getChildFile (juce::String (name) + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
    else
        std::fprintf (stderr, "cannot write %s\n", out.getFile().getFullPathName().toRawUTF8());
}

namespace
{
/** Calls `eachRow (pixels, width)` for every row of an area of a shown window, its pixels as 0xRRGGBB,
    and says whether there was a picture to read: none when the window is not shown or the area lies
    outside it. The polls of the window journeys read areas like this many times a second while
    they wait on the app; reading straight from the image, a row at a time into one buffer, with
    no list of the whole picture made for each look, keeps what they cost a loaded machine small. */
template <typename EachRow>
bool readRows (Display* display, Window window, int x, int y, int width, int height, EachRow&& eachRow)
{
    XWindowAttributes a {};
    if (window == 0 || XGetWindowAttributes (display, window, &a) == 0 || a.map_state != IsViewable)
        return false;
    x = std::max (0, x);
    y = std::max (0, y);
    width = std::min (width, a.width - x);
    height = std::min (height, a.height - y);
    if (width < 1 || height < 1)
        return false;
    XImage* area = XGetImage (display, window, x, y, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
    if (area == nullptr)
        return false;
    std::vector<std::uint32_t> row ((size_t) width);
    // The display's usual layout (32 bits a pixel, low byte first) is read straight from the
    // image's rows, others a pixel at a time.
    const bool direct = area->bits_per_pixel == 32 && area->byte_order == LSBFirst && area->data != nullptr;
    for (int line = 0; line < height; ++line)
    {
        if (direct)
        {
            const auto* bytes = reinterpret_cast<const unsigned char*> (area->data + (std::ptrdiff_t) line * area->bytes_per_line);
            for (int column = 0; column < width; ++column, bytes += 4)
                row[(size_t) column] = (std::uint32_t) bytes[0] | ((std::uint32_t) bytes[1] << 8) | ((std::uint32_t) bytes[2] << 16);
        }
        else
        {
            for (int column = 0; column < width; ++column)
                row[(size_t) column] = (std::uint32_t) (XGetPixel (area, column, line) & 0xffffff);
        }
        eachRow (row.data(), width);
    }
    XDestroyImage (area);
    return true;
}

/** The brightest channel of any pixel in a row. */
int brightestOf (const std::uint32_t* pixels, int width)
{
    std::uint32_t brightest = 0;
    for (int i = 0; i < width; ++i)
    {
        const auto p = pixels[i];
        const auto red = (p >> 16) & 0xff, green = (p >> 8) & 0xff, blue = p & 0xff;
        brightest = std::max (brightest, std::max (red, std::max (green, blue)));
    }
    return (int) brightest;
}

/** FNV-1a, as the digests of pictures mix their pixels. */
struct PixelDigest
{
    std::uint64_t value = 14695981039346656037ull, count = 0;

    void mix (std::uint64_t v) noexcept
    {
        value ^= v;
        value *= 1099511628211ull;
    }
    void add (const std::uint32_t* pixels, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            mix (pixels[i]);
        count += (std::uint64_t) n;
    }
    /** The digest with the count mixed in; never 0, which stands for no picture. */
    std::uint64_t finish() noexcept
    {
        mix (count);
        return value == 0 ? 1 : value;
    }
};
} // namespace

int brightestIn (Display* display, Window window, int top, int bottom)
{
    if (window == 0)
        return -1;
    XWindowAttributes a {};
    if (XGetWindowAttributes (display, window, &a) == 0 || a.map_state != IsViewable)
        return -1;
    top = std::max (0, top);
    bottom = std::min (bottom, a.height);
    if (a.width < 1 || bottom <= top)
        return -1;
    int brightest = 0;
    const bool read = readRows (display, window, 0, top, a.width, bottom - top, [&brightest] (const std::uint32_t* pixels, int n) {
        brightest = std::max (brightest, brightestOf (pixels, n));
    });
    return read ? brightest : -1;
}

namespace
{
/** One look at the window while the first-run dialog is awaited: a digest of its picture over the
    window's given size (as pictureDigest takes it), and the brightest channel of its header and of the rows below
    down to that size (as brightestIn takes them, across the window's whole width); the digest 0
    and both -1 when there is no picture. All from one read of the window: the wait looks several
    times a second, and each read of the whole window costs the X server and this process a copy
    of every pixel. */
struct FirstRunLook
{
    std::uint64_t digest = 0;
    int header = -1, body = -1;
};

FirstRunLook lookForFirstRun (Display* display, Window window, int windowWidth, int windowHeight)
{
    FirstRunLook look;
    XWindowAttributes a {};
    if (window == 0 || XGetWindowAttributes (display, window, &a) == 0 || a.map_state != IsViewable)
        return look;
    PixelDigest digest;
    const int digestWidth = std::min (windowWidth, a.width);
    int line = 0, header = 0, body = -1;
    const bool read = readRows (display, window, 0, 0, a.width, windowHeight, [&] (const std::uint32_t* pixels, int n) {
        digest.add (pixels, std::max (0, std::min (digestWidth, n)));
        if (line < headerHeight)
            header = std::max (header, brightestOf (pixels, n));
        else
            body = std::max (body, brightestOf (pixels, n));
        ++line;
    });
    if (! read)
        return look;
    look.digest = digestWidth > 0 ? digest.finish() : 0;
    look.header = header;
    look.body = body;
    return look;
}
} // namespace

namespace
{
/** The app's settings file under `home` (the kept files lie beside it). */
juce::File settingsFileOf (const juce::File& home)
{
    return home.getChildFile (".config").getChildFile (juce::String (appTitle) + ".settings");
}
} // namespace

juce::MemoryBlock savedState (const juce::File& home, std::string& why)
{
    // Exactly the files the app reads at its next start (no look at other names: a temporary
    // file a kill left behind is not what the app keeps), with the kept view laid over the
    // sketch as the app lays it.
    const processor::standalone::KeptStateFiles files (settingsFileOf (home));
    auto kept = files.read();
    if (kept.sketch.isEmpty())
    {
        why = files.sketchFile().existsAsFile() ? ("the kept sketch could not be read: " + kept.problem).toStdString()
                                                : std::string ("the app kept no state");
        return {};
    }
    if (kept.view == nullptr)
        return kept.sketch;
    auto root = processor::state::parseStateDocument (kept.sketch.getData(), (int) kept.sketch.getSize());
    if (root == nullptr)
    {
        why = "the kept sketch is no state";
        return {};
    }
    processor::state::layViewOver (*root, *kept.view);
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*root, state);
    return state;
}

bool writeSavedState (const juce::File& home, const juce::MemoryBlock& state)
{
    const processor::standalone::KeptStateFiles files (settingsFileOf (home));
    files.viewFile().deleteFile();
    return state.getSize() > 0 && platform::AtomicFileWriter::writeBytes (files.sketchFile(), state.getData(), state.getSize());
}

bool writeStateIntoSettings (const juce::File& home, const juce::MemoryBlock& state)
{
    const auto settings = settingsFileOf (home);
    if (! settings.getParentDirectory().createDirectory())
        return false;
    juce::XmlElement properties ("PROPERTIES");
    auto* value = properties.createNewChildElement ("VALUE");
    value->setAttribute ("name", "filterState");
    value->setAttribute ("val", state.toBase64Encoding());
    return properties.writeTo (settings);
}

bool settingsHoldAState (const juce::File& home)
{
    if (const auto xml = juce::parseXML (settingsFileOf (home)))
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == "filterState")
                return true;
    return false;
}

std::shared_ptr<model::NoteSequence::NoteList> mainNotesOf (const juce::MemoryBlock& state, std::string& why)
{
    if (auto notes = processor::state::parseSavedState (state.getData(), (int) state.getSize(), 1000).mainNotes)
        return notes;
    why = "the saved state has no notes";
    return nullptr;
}

std::shared_ptr<model::NoteSequence::NoteList> savedMainNotes (const juce::File& home, std::string& why)
{
    const auto state = savedState (home, why);
    return state.isEmpty() ? nullptr : mainNotesOf (state, why);
}

int appScalePercent (Display* display)
{
    const int screen = DefaultScreen (display);
    processor::DefaultUiScale::Display shown;
    shown.totalArea = shown.userArea = { DisplayWidth (display, screen), DisplayHeight (display, screen) };
    shown.widthMm = DisplayWidthMM (display, screen);
    shown.heightMm = DisplayHeightMM (display, screen);
    shown.isMain = true;
    return processor::DefaultUiScale::detectedScalePercent ({ shown });
}


std::uint64_t pictureDigest (Display* display, Window window, int x, int y, int width, int height)
{
    PixelDigest digest;
    if (! readRows (display, window, x, y, width, height, [&digest] (const std::uint32_t* row, int n) { digest.add (row, n); }))
        return 0;
    return digest.finish();
}

std::uint64_t digestOf (const std::vector<unsigned long>& pixels)
{
    if (pixels.empty())
        return 0;
    PixelDigest digest;
    for (const auto p : pixels)
        digest.mix (p);
    digest.count = pixels.size();
    return digest.finish();
}

std::vector<unsigned long> pixelsOf (Display* display, Window window, int x, int y, int width, int height)
{
    std::vector<unsigned long> pixels;
    readRows (display, window, x, y, width, height, [&pixels] (const std::uint32_t* row, int n) { pixels.insert (pixels.end(), row, row + n); });
    return pixels;
}

bool answerFirstRun (Display* display, int windowWidth, int windowHeight, std::string& whatHappened)
{
    return answerFirstRun (display, [display] { return appWindow (display); }, windowWidth, windowHeight, whatHappened);
}

bool answerFirstRun (Display* display, const std::function<Window()>& findWindow, int windowWidth, int windowHeight,
                     std::string& whatHappened)
{
    const auto previousHandler = XSetErrorHandler (quietXErrors);
    // Under the veil the header's white labels read about 85; a window the app has not painted
    // yet is darker still, so the dialog's own white title must show too.
    const auto veiled = [] (const FirstRunLook& look) { return look.header >= 60 && look.header < 100 && look.body >= 240; };
    const auto clear = [&] { return brightestIn (display, findWindow(), 0, headerHeight) >= 150; };
    // The dialog is answered once the app has painted it at the window's size and the picture
    // holds still: a busy machine's app is still laying out and painting its start for a while
    // after the window shows, and a click then lands where the dialog is not yet.
    const auto still = std::chrono::milliseconds (400);
    std::uint64_t lastPicture = 0;
    auto stillSince = std::chrono::steady_clock::now();
    const auto veiledAndStill = [&] {
        const auto now = std::chrono::steady_clock::now();
        const auto look = lookForFirstRun (display, findWindow(), windowWidth, windowHeight);
        if (look.digest == 0 || look.digest != lastPicture || ! veiled (look))
        {
            lastPicture = look.digest;
            stillSince = now;
            return false;
        }
        return now - stillSince >= still;
    };
    bool answered = false;
    if (! eventually (veiledAndStill, std::chrono::seconds (60)))
        whatHappened = "the first-run dialog never showed (header brightness "
                     + std::to_string (brightestIn (display, findWindow(), 0, headerHeight)) + ")";
    else
    {
        // One click, as a person gives it: it must be taken, however busy the app is.
        const auto answer = firstRunAnswer (windowWidth, windowHeight);
        movePointer (display, findWindow(), answer.x, answer.y);
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        pressButton (display, true);
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
        pressButton (display, false);
        answered = eventually (clear, std::chrono::seconds (30));
        if (! answered)
        {
            screenshot (display, findWindow(), "first-run-dialog-stayed");
            whatHappened = "the first-run dialog stayed after a click on its answer";
        }
    }
    XSetErrorHandler (previousHandler);
    return answered;
}

bool closeStartupHelpCard (Display* display, int windowWidth, int windowHeight, int scalePercent, std::string& whatHappened)
{
    return closeStartupHelpCard (display, [display] { return appWindow (display); }, true, windowWidth, windowHeight, scalePercent,
                                 whatHappened);
}

namespace
{
/** Where the startup help card's title and cross lie in a window of that size and scale, from the
    same window opened headlessly; worked out once per size and scale in a test program, as every
    journey's start (and a restart's) asks it again and a headless editor costs a sanitizer build
    a good part of a second. */
std::pair<juce::Rectangle<int>, juce::Rectangle<int>> helpCardSpots (bool standalone, int windowWidth, int windowHeight, int scalePercent)
{
    static std::map<std::tuple<bool, int, int, int>, std::pair<juce::Rectangle<int>, juce::Rectangle<int>>> known;
    const auto key = std::make_tuple (standalone, windowWidth, windowHeight, scalePercent);
    if (const auto found = known.find (key); found != known.end())
        return found->second;
    juce::Rectangle<int> title, close;
    {
        EditorBench::Options options;
        options.width = windowWidth;
        options.height = windowHeight;
        options.uiScalePercent = scalePercent;
        options.standalone = standalone;
        EditorBench bench (options);
        bench.tick (3);
        auto& roll = bench.views().roll;
        const auto g = roll.surface().geometry();
        const auto origin = bench.editor().getLocalPoint (&roll, juce::Point<int>());
        const auto card = pianoroll::helpcard::boxesFor (g, 9, false); // the first page has nine lines
        const float s = g.uiScale();
        title = juce::Rectangle<float> (card.card.getX() + 16.0f * s, card.card.getY() + 8.0f * s, 60.0f * s, 26.0f * s).toNearestInt() + origin;
        close = card.close.toNearestInt() + origin;
    }
    return known[key] = { title, close };
}
} // namespace

bool closeStartupHelpCard (Display* display, const std::function<Window()>& findWindow, bool standalone, int windowWidth,
                           int windowHeight, int scalePercent, std::string& whatHappened)
{
    const auto spots = helpCardSpots (standalone, windowWidth, windowHeight, scalePercent);
    const auto title = spots.first, close = spots.second;
    const auto previousHandler = XSetErrorHandler (quietXErrors);
    const auto titleShows = [&] {
        bool white = false;
        readRows (display, findWindow(), title.getX(), title.getY(), title.getWidth(), title.getHeight(), [&white] (const std::uint32_t* row, int n) {
            for (int i = 0; i < n && ! white; ++i)
                white = ((row[i] >> 16) & 0xff) > 230 && ((row[i] >> 8) & 0xff) > 230 && (row[i] & 0xff) > 230;
        });
        return white;
    };
    bool closed = false;
    if (! eventually (titleShows, std::chrono::seconds (30)))
    {
        screenshot (display, findWindow(), "help-card-never-opened");
        whatHappened = "the help card never opened (its title looked for at " + title.toString().toStdString() + ")";
    }
    else
    {
        movePointer (display, findWindow(), close.getCentreX(), close.getCentreY());
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        pressButton (display, true);
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
        pressButton (display, false);
        closed = eventually ([&] { return ! titleShows(); }, std::chrono::seconds (30));
        if (! closed)
        {
            screenshot (display, findWindow(), "help-card-stayed");
            whatHappened = "the help card stayed after a click on its cross";
        }
    }
    XSetErrorHandler (previousHandler);
    return closed;
}
} // namespace glimmerkey::test::appwindow
