// The Pencil in the real stand-alone app under a (virtual) X display, with a mouse and keys driven
// from outside as a user's desktop would: a click on empty grid draws a note and a drag of its body
// moves it up two rows; a second note is drawn, dragged up too, and Ctrl+Z puts it back; the state
// the app saves when its window is closed holds the first note two rows up and the second as drawn.
// Skipped without a display or the XTEST extension. With GK_SCREENSHOTS set to a folder, the
// window's pictures along the way are written there.
#include "editor/bench/EditorBench.h"
#include "pianoroll/core/RollSurface.h"
#include "processor/state/SavedStateParser.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace rollwindow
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

int quietErrors (Display*, XErrorEvent*)
{
    return 0;
}

/** The app as a child process with its own home folder; killed if the test leaves it running. */
struct AppProcess
{
    explicit AppProcess (const std::string& home)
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
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn (&pid, binary.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy (&actions);
    }
    ~AppProcess()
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
            return false;
        }
        return true;
    }
    pid_t pid = -1;
    bool exited = false;
};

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

/** The window's pixels, written as a PNG into the folder GK_SCREENSHOTS names (for a person
    reviewing a run; nothing when it is not set). */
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
    juce::FileOutputStream out (juce::File (folder).getChildFile (juce::String (name) + ".png"));
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
    else
        std::fprintf (stderr, "cannot write %s\n", out.getFile().getFullPathName().toRawUTF8());
}

/** Where a beat and pitch of the roll lie in a stand-alone window of this size, found by opening
    the same editor headlessly over a fresh processor: the real app starts from the same state. */
struct RollSpot
{
    juce::Point<int> of (double beat, double pitch) const
    {
        return { (int) std::lround (rollOrigin.x + geometry.beatToX (beat)),
                 (int) std::lround (rollOrigin.y + geometry.pitchToY (pitch) + geometry.rowHeight() * 0.5f) };
    }
    glimmerkey::pianoroll::RollGeometry geometry;
    juce::Point<float> rollOrigin;
    int pitch = 60;
    double beat = 4.0;
};
} // namespace rollwindow

TEST (RollNoteEditWindow, ANoteDrawnAndDraggedUpTwoRowsIsSavedWhereItWasDropped)
{
    using namespace rollwindow;
    const char* name = std::getenv ("DISPLAY");
    Display* display = name != nullptr && *name != 0 ? XOpenDisplay (nullptr) : nullptr;
    if (display == nullptr)
        GTEST_SKIP() << "no X display";
    const std::unique_ptr<Display, int (*) (Display*)> closeDisplay (display, XCloseDisplay);
    int xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
    if (! XTestQueryExtension (display, &xtestEvent, &xtestError, &major, &minor))
        GTEST_SKIP() << "the X server has no XTEST extension";
    const auto previousHandler = XSetErrorHandler (&quietErrors);
    XInternAtom (display, "WM_PROTOCOLS", False);
    XInternAtom (display, "WM_DELETE_WINDOW", False);
    XFlush (display);

    constexpr int width = 1000, height = 700;
    const auto spot = [] {
        glimmerkey::test::EditorBench::Options options;
        options.width = width;
        options.height = height;
        options.standalone = true;
        glimmerkey::test::EditorBench bench (options);
        bench.tick (3);
        auto& roll = bench.views().roll;
        const auto g = roll.surface().geometry();
        const auto grid = g.noteGridArea();
        RollSpot s { g, bench.editor().getLocalPoint (&roll, juce::Point<float>()) };
        s.pitch = g.yToNoteNumber (grid.getCentreY());
        s.beat = std::floor (g.xToBeat (grid.getX() + grid.getWidth() * 0.3f));
        return s;
    }();

    glimmerkey::test::TempFolder home;
    AppProcess app (home.get().getFullPathName().toStdString());
    ASSERT_GT (app.pid, 0);
    const auto window = [&] { return windowTitled (display, DefaultRootWindow (display), "Glimmerkey MIDI FX"); };
    ASSERT_TRUE (eventually ([&] { return ! app.running() || window() != 0; }, std::chrono::seconds (60)));
    std::this_thread::sleep_for (std::chrono::seconds (2));
    XResizeWindow (display, window(), width, height);
    XFlush (display);
    ASSERT_TRUE (eventually ([&] {
        XWindowAttributes a {};
        XGetWindowAttributes (display, window(), &a);
        return a.width == width && a.height == height;
    }, std::chrono::seconds (10)));
    // As in the full-screen test: a busy machine's app is still starting a while after its window shows.
    std::this_thread::sleep_for (std::chrono::seconds (4));

    const auto moveTo = [&] (juce::Point<int> p) {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates (display, window(), DefaultRootWindow (display), p.x, p.y, &x, &y, &child);
        XTestFakeMotionEvent (display, DefaultScreen (display), x, y, CurrentTime);
        XFlush (display);
        std::this_thread::sleep_for (std::chrono::milliseconds (60));
    };
    const auto button = [&] (bool down) {
        XTestFakeButtonEvent (display, 1, down ? True : False, CurrentTime);
        XFlush (display);
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
    };

    screenshot (display, window(), "roll-window-opened");

    const auto click = [&] (juce::Point<int> p) {
        moveTo (p);
        button (true);
        button (false);
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
    };
    const auto typeCtrl = [&] (KeySym letter) {
        const auto ctrl = XKeysymToKeycode (display, XK_Control_L), key = XKeysymToKeycode (display, letter);
        XTestFakeKeyEvent (display, ctrl, True, CurrentTime);
        XTestFakeKeyEvent (display, key, True, CurrentTime);
        XTestFakeKeyEvent (display, key, False, CurrentTime);
        XTestFakeKeyEvent (display, ctrl, False, CurrentTime);
        XFlush (display);
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
    };
    const auto drawAndLift = [&] (double beat) {
        // Draw: a click on empty grid. Move: press on its body, drag two rows up in small steps.
        click (spot.of (beat, spot.pitch));
        const auto body = spot.of (beat + 0.5, spot.pitch);
        const auto target = spot.of (beat + 0.5, spot.pitch + 2);
        moveTo (body);
        button (true);
        for (int i = 1; i <= 6; ++i)
            moveTo (body + (target - body) * i / 6);
        button (false);
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
    };

    // A fresh install first asks how the synth takes MIDI: the user answers.
    click ({ width / 2 + 85, height / 2 });
    drawAndLift (spot.beat);
    screenshot (display, window(), "roll-window-first-note-lifted");
    // The second note is lifted too, and Ctrl+Z takes back that drag alone: it lies as drawn.
    drawAndLift (spot.beat + 4.0);
    screenshot (display, window(), "roll-window-second-note-lifted");
    typeCtrl (XK_z);
    screenshot (display, window(), "roll-window-second-lift-undone");

    // Closing the window saves the state and quits.
    XEvent close {};
    close.xclient.type = ClientMessage;
    close.xclient.window = window();
    close.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, window(), False, NoEventMask, &close);
    XFlush (display);
    ASSERT_TRUE (eventually ([&] { return ! app.running(); }, std::chrono::seconds (30)));
    XSetErrorHandler (previousHandler);

    const auto settings = home.get().getChildFile (".config").findChildFiles (juce::File::findFiles, true, "*.settings");
    ASSERT_FALSE (settings.isEmpty()) << "the app saved no settings";
    juce::String saved;
    for (const auto& file : settings)
        if (auto xml = juce::parseXML (file))
            for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                if (value->getStringAttribute ("name") == "filterState")
                    saved = value->getStringAttribute ("val");
    juce::MemoryBlock state;
    ASSERT_TRUE (state.fromBase64Encoding (saved) && state.getSize() > 0) << "no saved state";
    const auto parsed = glimmerkey::processor::state::parseSavedState (state.getData(), (int) state.getSize(), 1000);
    ASSERT_NE (parsed.mainNotes, nullptr);
    ASSERT_EQ (parsed.mainNotes->size(), 2u) << "two notes were drawn at " << spot.of (spot.beat, spot.pitch).toString()
                                             << " (beat " << spot.beat << ", pitch " << spot.pitch << ") and 4 beats later";
    auto notes = *parsed.mainNotes;
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
    EXPECT_EQ (notes[0].noteNumber, spot.pitch + 2);
    EXPECT_NEAR (notes[0].startBeat, spot.beat, 1e-6);
    EXPECT_EQ (notes[1].noteNumber, spot.pitch);
    EXPECT_NEAR (notes[1].startBeat, spot.beat + 4.0, 1e-6);
}
