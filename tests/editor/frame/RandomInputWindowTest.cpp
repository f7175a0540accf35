// A musician's random hands on the real stand-alone app over a big sketch, with a watch for the
// window freezing. The app starts with a kept sketch of bent notes and, for the time given, takes
// a seeded random mix of what a person does: clicks and drags in the roll, the ruler and the
// lanes; the wheel, alone and with Shift or Ctrl; the roll's keys (arrows with modifiers, Ctrl+A,
// Ctrl+Z/Y, Delete, Ctrl+C/V/D, K, Q, digits, Escape); the header's buttons and menus, with a
// random item or Escape; now and then Save (Ctrl+S: the first one names a file in the app's own
// chooser, other choosers are cancelled with Escape). Nothing that quits the app, replaces the
// sketch, waits on a device or the web, or changes the window's size (the menu items that would
// are left alone: leftAlone below).
//
// After every single X event it measures how long the app's message thread takes to serve the
// input sync (two whole rounds of its event loop after the event). Every wait over 2 s is a
// stall: it is reported with the input that caused it, whether the status line changed between
// two looks during it (a job showing progress) and the message thread's stack taken during it
// (gdb; the time the debugger held the app is left out of the stall's length). A quit or crash is
// reported with the app's last output. A wait over --hang-seconds (300) is a hang: the run ends
// there, or with --restart the app is killed and started again on the sketch as first given. With
// --restart the app is also started again on that sketch when the inputs have shrunk the kept
// sketch below a tenth of its first size (a Ctrl+A and Delete, say), so the run stays at scale. The
// app's address space is limited to --memory-gb (5; 0 for none, which the sanitizer build's app
// needs: its shadow memory takes terabytes of addresses): running out of it ends the app, which is
// reported as any other end.
//
// The soak run is not part of the suite (DISABLED_). Run it on a virtual display, from the
// build folder:
//   taskset -c 4-14 xvfb-run -a -s "-screen 0 1920x1080x24" tests/gk_editor_tests \
//       --gtest_also_run_disabled_tests --gtest_filter='RandomInputWindow.DISABLED_Soak' \
//       --notes 200000 --minutes 30 --seed 1 \
//       --app "../build-release/Glimmerkey_artefacts/Release/Standalone/Glimmerkey MIDI FX" \
//       [--report soak-report.txt] [--restart] [--hang-seconds S] [--memory-gb G] [--inputs N]
//       [--sketch kept-state-block]
// Without --app it runs this build's app. The report (default random-input-report.txt in the
// working folder) lists every stall, the slowest answers and what ended the app; the same lines
// go to the output as they happen. The suite runs a short self-check: ten inputs on twenty notes,
// none of which may stall. The watch's own check (an app held stopped for three seconds is seen
// as a stall with its stack) costs some ten seconds and runs by hand with the same flags and
// --gtest_filter='RandomInputWindow.DISABLED_AnAppHeld*'.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "support/BentSketch.h"

#include "editor/frame/AppWindowUser.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace randominputwindow
{
using namespace glimmerkey::test::appwindow;
using Clock = std::chrono::steady_clock;
using Point = juce::Point<int>;
using Area = juce::Rectangle<int>;

/** What the command line asks of a run (after GoogleTest's own flags). */
struct RunOptions
{
    int notes = 200000;
    double minutes = 30.0;
    unsigned int seed = 1;
    /** Stop after this many inputs (0: only the clock ends the run). */
    long inputs = 0;
    std::string app;
    std::string report = "random-input-report.txt";
    bool restart = false;
    /** A wait longer than this is taken for a hang: the run ends there (or the app restarts). */
    double hangSeconds = 300.0;
    /** The address space the app may take (0: no limit): a sketch the inputs doubled again and
        again must not take the memory of a machine others share. */
    double memoryGigabytes = 5.0;
    /** A sketch to start on instead of the built bent notes: a state block as the app keeps it
        (a view an earlier run or a benchmark left, to time the app's first frame over it). */
    std::string sketchFile;

    static RunOptions fromCommandLine()
    {
        RunOptions o;
        const auto args = testing::internal::GetArgvs();
        for (size_t i = 1; i < args.size(); ++i)
        {
            const auto& a = args[i];
            const auto next = [&] { return i + 1 < args.size() ? args[++i] : std::string(); };
            if (a == "--notes")
                o.notes = std::max (1, std::atoi (next().c_str()));
            else if (a == "--minutes")
                o.minutes = std::atof (next().c_str());
            else if (a == "--seed")
                o.seed = (unsigned int) std::strtoul (next().c_str(), nullptr, 10);
            else if (a == "--inputs")
                o.inputs = std::atol (next().c_str());
            else if (a == "--app")
                o.app = next();
            else if (a == "--report")
                o.report = next();
            else if (a == "--hang-seconds")
                o.hangSeconds = std::atof (next().c_str());
            else if (a == "--memory-gb")
                o.memoryGigabytes = std::atof (next().c_str());
            else if (a == "--restart")
                o.restart = true;
            else if (a == "--sketch")
                o.sketchFile = next();
        }
        return o;
    }
};

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

/** The top frames of a stack gdb printed: the lines that start with "#". */
std::string framesOf (const std::string& gdbOutput, int most)
{
    std::istringstream in (gdbOutput);
    std::string line, frames;
    int count = 0;
    while (std::getline (in, line) && count < most)
        if (! line.empty() && line[0] == '#')
        {
            frames += "    " + line + "\n";
            ++count;
        }
    return frames.empty() ? "    (no stack: " + gdbOutput.substr (0, 200) + ")\n" : frames;
}

/** The first frames of the stack that are the app's own (not the framework's or the C
    library's), without addresses and arguments: what a stall's summary line names. */
std::string ownFrames (const std::string& gdbOutput, int most)
{
    std::istringstream in (gdbOutput);
    std::string line, frames;
    int count = 0;
    while (std::getline (in, line) && count < most)
    {
        const auto at = line.find (" in ");
        if (line.empty() || line[0] != '#' || at == std::string::npos)
            continue;
        auto name = line.substr (at + 4);
        name = name.substr (0, name.find ('('));
        if (name.find ("glimmerkey::") == std::string::npos && name.find ("PianoRollEditor") == std::string::npos)
            continue;
        frames += (frames.empty() ? "" : " < ") + name;
        ++count;
    }
    return frames;
}

/** The message thread's stack (the process's first thread) as gdb prints it, attached for a
    moment; the seconds the app was held stopped go to `heldSeconds`. */
std::string messageThreadStack (pid_t pid, double& heldSeconds)
{
    const auto start = Clock::now();
    auto output = threadStacks (pid, "1", 40);
    heldSeconds = secondsSince (start);
    return output;
}

/** Copies what the app writes to its standard output into a file, so a full pipe never holds the
    app up; ends when told to. */
class OutputDrain
{
public:
    OutputDrain (int from, const std::string& file) : fd (from), out (file, std::ios::trunc)
    {
        if (fd >= 0)
            thread = std::thread ([this] { run(); });
    }
    ~OutputDrain()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }

private:
    void run()
    {
        char buffer[4096];
        while (! stop)
        {
            pollfd p { fd, POLLIN, 0 };
            if (::poll (&p, 1, 100) <= 0)
                continue;
            const auto got = ::read (fd, buffer, sizeof (buffer));
            if (got <= 0)
                break;
            out.write (buffer, got);
            out.flush();
        }
    }

    int fd;
    std::ofstream out;
    std::atomic<bool> stop { false };
    std::thread thread;
};

/** The last `count` lines of a text file. */
std::string lastLines (const std::string& file, int count)
{
    juce::StringArray lines;
    juce::File (file).readLines (lines);
    juce::String text;
    for (int i = std::max (0, lines.size() - count); i < lines.size(); ++i)
        text << "    " << lines[i] << "\n";
    return text.toStdString();
}

/** One wait for the app after an input. */
struct Answer
{
    double seconds = 0.0;
    bool answered = true, gone = false, stalled = false;
    /** Whether the status line changed between the two looks during a stall (-1: the stall ended
        before the second look). */
    int progress = -1;
    std::string stack;
    double heldByDebugger = 0.0;
};

/** Where things lie in the window, taken from the editor opened headlessly at its size. */
struct WindowMap
{
    Area grid, ruler, lanes, status;
    std::vector<std::pair<std::string, Point>> buttons;
    struct Menu
    {
        std::string name;
        Point button;
        /** The keyboard's way to each item a run may pick (Down presses from none highlighted). */
        std::vector<std::pair<std::string, int>> items;
    };
    std::vector<Menu> menus;
};

/** Items of the header's menus a run leaves alone: they replace the sketch, wait on the outside
    world (devices, a browser, files to import), change the window's size under the driver, or take
    the keyboard for shortcuts the random keys would rebind. */
bool leftAlone (const juce::String& text)
{
    for (const char* word : { "New Workspace", "Open", "Import", "Merge", "Scan Audio", "Report a Problem", "Camera", "Audio Settings",
                              "MIDI Settings", "Fullscreen", "Customize Shortcuts", "Video", "Template" })
        if (text.contains (word))
            return true;
    return false;
}

std::vector<std::pair<std::string, int>> pickableItems (const juce::PopupMenu& menu)
{
    std::vector<std::pair<std::string, int>> items;
    int downs = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();
        if (! choosable (item))
            continue;
        ++downs;
        if (item.subMenu == nullptr && ! leftAlone (item.text))
            items.emplace_back (item.text.toStdString(), downs);
    }
    return items;
}

class RandomInputWindow : public AppWindowUser
{
protected:
    void SetUp() override
    {
        AppWindowUser::SetUp();
        if (IsSkipped())
            return;
        options = RunOptions::fromCommandLine();
        mapWindow();
        twin.reset(); // one editor at a time: the app's
    }

    void TearDown() override
    {
        drain.reset();
        AppWindowUser::TearDown();
    }

    void mapWindow()
    {
        auto& bench = twin->bench;
        auto& editor = bench.editor();
        auto& roll = twin->roll();
        const auto inWindow = [&] (juce::Component& c, Area a) { return editor.getLocalArea (&c, a); };
        const auto& layout = roll.surface().layout();
        map.grid = inWindow (roll, layout.grid.toNearestInt());
        map.ruler = inWindow (roll, layout.ruler);
        auto lanes = ! layout.expressionLanes.isEmpty() ? layout.expressionLanes : layout.bandBelowGrid;
        map.lanes = inWindow (roll, lanes);
        auto& views = bench.views();
        map.status = inWindow (views.statusBar, views.statusBar.getLocalBounds());
        const auto centre = [&] (juce::Component& c) { return inWindow (c, c.getLocalBounds()).getCentre(); };
        for (auto [name, c] : std::vector<std::pair<std::string, juce::Component*>> {
                 { "undo button", &views.undoButton },     { "redo button", &views.redoButton },
                 { "follow button", &views.followButton }, { "reveal button", &views.revealButton },
                 { "loop button", &views.loopButton },     { "metronome button", &views.metronomeButton },
                 { "play button", &views.playButton } })
            if (c->isVisible() && ! c->getBounds().isEmpty())
                map.buttons.emplace_back (name, centre (*c));
        auto& menus = bench.parts().menus;
        const auto addMenu = [&] (const char* name, juce::Component& button, const juce::PopupMenu& menu) {
            if (button.isVisible() && ! button.getBounds().isEmpty())
                map.menus.push_back ({ name, centre (button), pickableItems (menu) });
        };
        addMenu ("File menu", views.fileButton, menus.fileMenu());
        addMenu ("Settings menu", views.settingsButton, menus.settingsMenu());
        addMenu ("more menu", views.moreButton, menus.moreMenu());
    }

    /** Writes the kept sketch and the settings of a user who has seen the app before. */
    bool prepareHome (int notes)
    {
        if (sketch.isEmpty() && ! options.sketchFile.empty() && ! juce::File (options.sketchFile).loadFileAsData (sketch))
            return false;
        if (sketch.isEmpty())
            sketch = glimmerkey::benchsupport::bentSketch (notes);
        return writeSettingsWithoutSynthQuickStart (home.get()) && writeSavedState (home.get(), sketch);
    }

    /** Starts the app (the one asked for, or this build's) on the kept sketch and waits until its
        window holds its size and first answers the sync; false, with why, when it did not. */
    bool launch (std::string& why)
    {
        drain.reset();
        const auto program = options.app.empty() ? std::string (GK_STANDALONE_BINARY) : options.app;
        const auto folder = home.get().getFullPathName().toStdString();
        ++starts;
        outputFile = folder + "/app-output-" + std::to_string (starts) + ".log";
        // prlimit sets the limit and becomes the app (exec): the pid stays the app's.
        std::vector<std::string> command { program };
        if (options.memoryGigabytes > 0)
            command = { "/usr/bin/prlimit", "--as=" + std::to_string ((long long) (options.memoryGigabytes * 1e9)), "--", program };
        app = std::make_unique<AppProcess> (folder, command, folder + "/app-errors-" + std::to_string (starts) + ".log");
        if (app->pid <= 0)
        {
            why = "the app could not start: " + program;
            return false;
        }
        drain = std::make_unique<OutputDrain> (app->fromChild, outputFile);
        lost = false;
        const auto start = Clock::now();
        if (! showAppWindowAt (display, *app, [this] { return window(); }, windowWidth, windowHeight))
        {
            why = "the app's window never showed";
            return false;
        }
        if (! inputHandled (display, std::chrono::seconds (120), [this] { return ! app->running(); }))
        {
            why = "the app never answered after its window showed";
            return false;
        }
        note ("app started (pid " + std::to_string (app->pid) + ") in " + seconds (secondsSince (start)) + " s");
        std::string card;
        closeStartupHelpCard (display, windowWidth, windowHeight, scale, card); // none with settings kept: fine
        return app->running();
    }

    static std::string seconds (double s)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%.2f", s);
        return text;
    }

    void note (const std::string& line)
    {
        std::cout << "[random-input] " << line << std::endl;
        if (report.is_open())
            report << line << std::endl;
    }

    std::vector<unsigned long> statusPixels() { return pixels (map.status); }

    /** The size of the sketch the app keeps between runs (it writes it after edits), in MB: how
        far the inputs grew the sketch (a paste or a duplicate of every note doubles it). */
    std::string keptSketchSize()
    {
        const auto bytes = keptSketchBytes();
        if (bytes < 0)
            return "no kept sketch";
        return "kept sketch " + std::to_string ((bytes + 500000) / 1000000) + " MB";
    }

    /** What the app holds (VmRSS) and has mapped (VmSize, which --memory-gb caps): near the cap
        the heap hands out memory slowly, page by page, and every edit that copies notes stalls. */
    std::string appMemory() const
    {
        if (app == nullptr || app->pid <= 0)
            return "app memory unknown";
        std::ifstream status ("/proc/" + std::to_string (app->pid) + "/status");
        long residentKb = -1, mappedKb = -1;
        for (std::string line; std::getline (status, line);)
        {
            if (line.rfind ("VmRSS:", 0) == 0)
                residentKb = std::atol (line.c_str() + 6);
            else if (line.rfind ("VmSize:", 0) == 0)
                mappedKb = std::atol (line.c_str() + 7);
        }
        if (residentKb < 0 || mappedKb < 0)
            return "app memory unknown";
        char text[80];
        std::snprintf (text, sizeof (text), "app %.2f GB resident, %.2f GB mapped", residentKb / 1048576.0, mappedKb / 1048576.0);
        return text;
    }

    /** The kept sketch's size in bytes; -1 when there is none. */
    juce::int64 keptSketchBytes()
    {
        const auto kept = home.get().getChildFile (".config").findChildFiles (juce::File::findFiles, false, "*.keptsketch");
        return kept.isEmpty() ? -1 : kept[0].getSize();
    }

    /** Waits for the app to serve the sync after the input just given; a stall over 2 s is
        looked at twice (the status line) and its stack taken. */
    Answer waitForAnswer (const std::string& what)
    {
        Answer answer;
        const auto start = Clock::now();
        const auto gone = [this] { return ! app->running(); };
        std::vector<unsigned long> firstLook;
        for (;;)
        {
            const double elapsed = secondsSince (start) - answer.heldByDebugger;
            const auto slice = ! answer.stalled ? std::chrono::milliseconds (std::max (1, (int) ((2.0 - elapsed) * 1000.0)))
                                                : std::chrono::milliseconds (500);
            if (inputHandled (display, slice, gone))
                break;
            if (gone())
            {
                answer.gone = true;
                break;
            }
            const double now = secondsSince (start) - answer.heldByDebugger;
            if (! answer.stalled && now >= 2.0)
            {
                answer.stalled = true;
                firstLook = statusPixels();
            }
            else if (answer.stalled && answer.stack.empty())
            {
                answer.progress = statusPixels() != firstLook ? 1 : 0;
                double held = 0.0;
                answer.stack = messageThreadStack (app->pid, held);
                answer.heldByDebugger += held;
                note ("stall going on after input " + std::to_string (inputs) + " (" + what + "), status line changed: "
                      + (answer.progress ? "yes" : "no") + "; message thread:\n" + framesOf (answer.stack, 16));
            }
            if (now >= options.hangSeconds)
            {
                answer.answered = false;
                break;
            }
        }
        answer.seconds = secondsSince (start) - answer.heldByDebugger;
        return answer;
    }

    /** After one X event of the input `what`: waits for the app, notes a stall; false when the
        app went or hung (the run then ends, or the app restarts). */
    bool settle (const std::string& what)
    {
        if (lost)
            return false; // the rest of an input the app did not live through (a held key's release)
        XFlush (display);
        const auto answer = waitForAnswer (what);
        ++events;
        slowest.emplace_back (answer.seconds, what);
        std::sort (slowest.begin(), slowest.end(), [] (const auto& a, const auto& b) { return a.first > b.first; });
        if (slowest.size() > 10)
            slowest.pop_back();
        if (answer.stalled || ! answer.answered)
        {
            ++stalls;
            lastStall = answer;
            char line[64];
            std::snprintf (line, sizeof (line), "%7.2f s  %-8s input %-6ld ", answer.answered ? answer.seconds : -answer.seconds,
                           answer.progress < 0 ? "-" : answer.progress ? "progress" : "none", inputs);
            stallLines.push_back (std::string (line) + what + "\n      " + ownFrames (answer.stack, 4));
            note ("STALL #" + std::to_string (stalls) + " after input " + std::to_string (inputs) + " (" + what + "): "
                  + seconds (answer.seconds) + " s" + (answer.answered ? "" : " and still no answer (hang)") + ", progress shown: "
                  + (answer.progress < 0 ? "not looked (ended first)" : answer.progress ? "yes" : "no")
                  + (answer.heldByDebugger > 0 ? " (" + seconds (answer.heldByDebugger) + " s under the debugger left out)" : "") + "; "
                  + keptSketchSize() + ", " + appMemory());
        }
        if (answer.gone || ! app->running())
        {
            ++endings;
            lost = true;
            note ("APP ENDED after input " + std::to_string (inputs) + " (" + what + "): "
                  + (app->exited ? "exit code " + std::to_string (app->exitCode) : std::string ("gone")));
            note ("  last error output:\n" + lastLines (app->errorLog, 40) + "  last output:\n" + lastLines (outputFile, 20));
            return false;
        }
        if (! answer.answered)
        {
            double held = 0.0;
            note ("  hang, message thread now:\n" + framesOf (messageThreadStack (app->pid, held), 30));
            lost = true;
            return false;
        }
        return true;
    }

    // The X events of the input, each followed by the wait.
    bool move (Point p, const std::string& what)
    {
        movePointer (display, window(), p.x, p.y);
        return settle (what);
    }
    bool press (unsigned int button, bool down, const std::string& what)
    {
        pressButton (display, down, button);
        return settle (what);
    }
    bool key (KeySym sym, bool down, const std::string& what)
    {
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, sym), down ? True : False, CurrentTime);
        return settle (what);
    }
    /** The key's press and its release, then the wait: a key left down while the app works is
        repeated by the display (after 660 ms, 25 times a second), and the run would measure its
        own held key instead of the app. */
    bool keyTapped (KeySym sym, const std::string& what)
    {
        tapKey (display, sym);
        return settle (what);
    }
    bool keyWith (const std::vector<KeySym>& held, KeySym sym, const std::string& what)
    {
        bool ok = true;
        for (const auto m : held)
            ok = ok && key (m, true, what);
        ok = ok && keyTapped (sym, what);
        for (auto m = held.rbegin(); m != held.rend(); ++m)
            ok = key (*m, false, what) && ok;
        return ok;
    }

    Point somewhereIn (Area a)
    {
        a = a.reduced (2);
        if (a.isEmpty())
            return a.getCentre();
        return { a.getX() + (int) (dice() % (unsigned) a.getWidth()), a.getY() + (int) (dice() % (unsigned) a.getHeight()) };
    }

    static std::string where (Point p) { return "(" + std::to_string (p.x) + "," + std::to_string (p.y) + ")"; }

    /** A modifier a hand holds with a press or a key now and then. */
    std::pair<std::vector<KeySym>, std::string> someModifiers (int noneInEight)
    {
        const auto roll = (int) (dice() % 8);
        if (roll < noneInEight)
            return { {}, "" };
        static const std::vector<std::pair<std::vector<KeySym>, std::string>> choices {
            { { XK_Shift_L }, "Shift+" }, { { XK_Control_L }, "Ctrl+" }, { { XK_Alt_L }, "Alt+" },
            { { XK_Control_L, XK_Shift_L }, "Ctrl+Shift+" } };
        return choices[dice() % choices.size()];
    }

    bool clickAt (Area in, const std::string& area)
    {
        const auto p = somewhereIn (in);
        const auto [mods, prefix] = someModifiers (5);
        const auto what = prefix + "click in the " + area + " at " + where (p);
        bool ok = move (p, what);
        for (const auto m : mods)
            ok = ok && key (m, true, what);
        ok = ok && press (1, true, what) && press (1, false, what);
        for (const auto m : mods)
            ok = key (m, false, what) && ok;
        return ok;
    }

    bool dragIn (Area in, const std::string& area)
    {
        const auto from = somewhereIn (in);
        const auto to = somewhereIn (in);
        const auto [mods, prefix] = someModifiers (5);
        const auto what = prefix + "drag in the " + area + " from " + where (from) + " to " + where (to);
        bool ok = move (from, what);
        for (const auto m : mods)
            ok = ok && key (m, true, what);
        ok = ok && press (1, true, what);
        constexpr int steps = 6;
        for (int i = 1; i <= steps && ok; ++i)
            ok = move (from + (to - from) * i / steps, what);
        ok = ok && press (1, false, what);
        for (const auto m : mods)
            ok = key (m, false, what) && ok;
        return ok;
    }

    bool wheelOver (Area in)
    {
        const auto p = somewhereIn (in);
        static const std::vector<std::pair<KeySym, std::string>> mods { { 0, "" }, { XK_Shift_L, "Shift+" }, { XK_Control_L, "Ctrl+" } };
        const auto& [mod, prefix] = mods[dice() % mods.size()];
        const int notches = 1 + (int) (dice() % 5);
        const bool down = dice() % 2 == 0;
        const auto what = prefix + "wheel " + (down ? "down " : "up ") + std::to_string (notches) + " over the roll at " + where (p);
        bool ok = move (p, what);
        if (mod != 0)
            ok = ok && key (mod, true, what);
        for (int i = 0; i < notches && ok; ++i)
            ok = press (down ? 5u : 4u, true, what) && press (down ? 5u : 4u, false, what);
        if (mod != 0)
            ok = key (mod, false, what) && ok;
        return ok;
    }

    bool rollKey()
    {
        struct Key
        {
            KeySym sym;
            std::vector<KeySym> mods;
            const char* name;
        };
        static const std::vector<Key> keys {
            { XK_a, { XK_Control_L }, "Ctrl+A" },      { XK_z, { XK_Control_L }, "Ctrl+Z" },   { XK_y, { XK_Control_L }, "Ctrl+Y" },
            { XK_Delete, {}, "Delete" },               { XK_c, { XK_Control_L }, "Ctrl+C" },   { XK_v, { XK_Control_L }, "Ctrl+V" },
            { XK_d, { XK_Control_L }, "Ctrl+D" },      { XK_k, {}, "K" },                      { XK_q, {}, "Q" },
            { XK_Escape, {}, "Escape" },               { XK_Escape, {}, "Escape" },
        };
        static const std::vector<std::pair<KeySym, const char*>> arrows { { XK_Left, "Left" }, { XK_Right, "Right" }, { XK_Up, "Up" }, { XK_Down, "Down" } };
        const auto pick = dice() % 10;
        if (pick < 4)
        {
            const auto& [sym, name] = arrows[dice() % arrows.size()];
            const auto [mods, prefix] = someModifiers (3);
            return keyWith (mods, sym, prefix + name);
        }
        if (pick < 5)
        {
            const auto digit = (int) (dice() % 10);
            return keyWith ({}, (KeySym) (XK_0 + digit), "key " + std::to_string (digit));
        }
        const auto& k = keys[dice() % keys.size()];
        return keyWith (k.mods, k.sym, k.name);
    }

    bool headerButton()
    {
        if (map.buttons.empty())
            return true;
        const auto& [name, at] = map.buttons[dice() % map.buttons.size()];
        const auto what = "press on the " + name;
        return move (at, what) && press (1, true, what) && press (1, false, what);
    }

    bool headerMenu()
    {
        if (map.menus.empty())
            return true;
        const auto& menu = map.menus[dice() % map.menus.size()];
        const bool escape = menu.items.empty() || dice() % 4 == 0;
        const auto& item = escape ? std::pair<std::string, int> { "Escape", 0 } : menu.items[dice() % menu.items.size()];
        const auto what = "the " + menu.name + ", then " + (escape ? std::string ("Escape") : "\"" + item.first + "\"");
        const auto before = popupWindows (display);
        bool ok = move (menu.button, what) && press (1, true, what) && press (1, false, what);
        if (! ok)
            return false;
        const bool opened = eventually (
            [&] {
                for (auto w : popupWindows (display))
                    if (before.count (w) == 0)
                        return true;
                return false;
            },
            std::chrono::seconds (5));
        if (! opened)
            return true; // a dialog in front took the press: the next Escape clears it
        // The pointer leaves the menu, so its hover does not move the keys' highlight.
        ok = move (map.grid.getCentre(), what);
        if (escape)
            return ok && keyWith ({}, XK_Escape, what);
        for (int i = 0; i < item.second && ok; ++i)
            ok = keyWith ({}, XK_Down, what);
        return ok && keyWith ({}, XK_Return, what);
    }

    bool save() { return keyWith ({ XK_Control_L }, XK_s, "Ctrl+S"); }

    /** Windows of the app's other than its own (a file chooser, a dialog window): the first
        chooser after a save is given a name, every other one is closed, as its cancel does. */
    void answerOtherWindows()
    {
        const auto others = otherWindows();
        for (const auto w : others)
        {
            const auto gone = [&] { return otherWindows().count (w) == 0; };
            const auto after = "a window opened after input " + std::to_string (inputs);
            if (! namedAFile)
            {
                namedAFile = true;
                note (after + ": named a file in it (randomsketch)");
                typeFileName (w, "randomsketch");
            }
            else
            {
                // Cancelled as a person does: Escape (the chooser holds the keyboard), else its
                // close button; one that takes neither is answered with a name of its own.
                waitForApp();
                tap (XK_Escape);
                if (! eventually (gone, std::chrono::seconds (3)))
                {
                    sendClose (display, w);
                    XFlush (display);
                }
                if (! eventually (gone, std::chrono::seconds (3)))
                {
                    note (after + ": neither Escape nor its close button closed it; named a file in it");
                    typeFileName (w, "randomsketch" + std::to_string (inputs));
                }
                else
                    note (after + ": cancelled it");
            }
            if (! eventually (gone, std::chrono::seconds (10)))
                note (after + ": it stayed open");
            waitForKeyboardFocus();
        }
    }

    /** The shown windows with a title that are not the app's window (a chooser's, a dialog's). */
    std::set<Window> otherWindows()
    {
        std::set<Window> found;
        const auto mine = window();
        for (const auto w : shownTopWindows (display))
        {
            XWindowAttributes a {};
            if (w == mine || XGetWindowAttributes (display, w, &a) == 0 || a.override_redirect)
                continue;
            XTextProperty name {};
            if (XGetWMName (display, w, &name) != 0 && name.value != nullptr)
            {
                if (name.nitems > 0 && std::string (reinterpret_cast<const char*> (name.value), name.nitems) != appTitle)
                    found.insert (w);
                XFree (name.value);
            }
        }
        return found;
    }

    /** One input of a musician's, picked at random. */
    bool oneInput()
    {
        ++inputs;
        const auto pick = dice() % 100;
        if (pick < 18)
            return clickAt (map.grid, "roll");
        if (pick < 30)
            return dragIn (map.grid, "roll");
        if (pick < 35)
            return dice() % 2 ? clickAt (map.ruler, "ruler") : dragIn (map.ruler, "ruler");
        if (pick < 40)
            return dice() % 2 ? clickAt (map.lanes, "lanes") : dragIn (map.lanes, "lanes");
        if (pick < 52)
            return wheelOver (map.grid);
        if (pick < 85)
            return rollKey();
        if (pick < 91)
            return headerButton();
        if (pick < 99)
            return headerMenu();
        return save();
    }

    /** The run: the app on the sketch, inputs until the time or the count is up. */
    void run (int notes, double minutes, long inputLimit)
    {
        begin (notes, minutes);
        if (! HasFatalFailure())
            giveInputs (notes, minutes, inputLimit);
    }

    void begin (int notes, double minutes)
    {
        dice.seed (options.seed);
        report.open (options.report, std::ios::trunc);
        note ("random input: " + std::to_string (notes) + " bent notes, " + seconds (minutes) + " min, seed " + std::to_string (options.seed)
              + ", app " + (options.app.empty() ? std::string (GK_STANDALONE_BINARY) : options.app));
        note ("roll " + map.grid.toString().toStdString() + ", ruler " + map.ruler.toString().toStdString() + ", lanes "
              + map.lanes.toString().toStdString() + ", status line " + map.status.toString().toStdString() + "; "
              + std::to_string (map.buttons.size()) + " buttons, " + std::to_string (map.menus.size()) + " menus");
        ASSERT_TRUE (prepareHome (notes)) << "the kept sketch could not be written";
        firstKeptBytes = keptSketchBytes();
        std::string why;
        ASSERT_TRUE (launch (why)) << why;
    }

    void giveInputs (int notes, double minutes, long inputLimit)
    {
        std::string why;
        const auto start = Clock::now();
        while (secondsSince (start) < minutes * 60.0 && (inputLimit <= 0 || inputs < inputLimit))
        {
            if (! oneInput())
            {
                if (! options.restart)
                    break;
                app.reset();
                note ("restarting the app on the sketch as it was given");
                if (! prepareHome (notes) || ! launch (why))
                {
                    note ("the app did not start again: " + why);
                    break;
                }
                continue;
            }
            answerOtherWindows();
            if (options.restart && inputs % 25 == 0 && firstKeptBytes > 0)
                if (const auto bytes = keptSketchBytes(); bytes >= 0 && bytes * 10 < firstKeptBytes)
                {
                    note ("after input " + std::to_string (inputs) + " the " + keptSketchSize()
                          + " is under a tenth of the first: restarting the app on the sketch as it was given");
                    app.reset();
                    if (! prepareHome (notes) || ! launch (why))
                    {
                        note ("the app did not start again: " + why);
                        break;
                    }
                    continue;
                }
            if (inputs % 200 == 0)
                note ("progress: " + std::to_string (inputs) + " inputs, " + std::to_string (events) + " events, " + seconds (secondsSince (start) / 60.0)
                      + " min, stalls " + std::to_string (stalls) + ", " + keptSketchSize() + ", " + appMemory());
        }
        note ("done: " + std::to_string (inputs) + " inputs (" + std::to_string (events) + " events) in " + seconds (secondsSince (start) / 60.0)
              + " min; stalls over 2 s: " + std::to_string (stalls) + "; app ended: " + std::to_string (endings));
        std::string slow = "slowest answers:\n";
        for (const auto& [s, what] : slowest)
            slow += "    " + seconds (s) + " s  " + what + "\n";
        note (slow);
        std::string all = "every stall (seconds, negative: hung and ended there; status line; input):\n";
        for (const auto& line : stallLines)
            all += "  " + line + "\n";
        note (all);
        screenshot (display, window(), "random-input-last");
    }

    /** Holds the app stopped (SIGSTOP) for `held`, as a message thread busy that long would be,
        and gives it one input meanwhile. */
    bool inputWhileStopped (std::chrono::milliseconds held)
    {
        ::kill (app->pid, SIGSTOP);
        std::thread wake ([pid = app->pid, held] {
            std::this_thread::sleep_for (held);
            ::kill (pid, SIGCONT);
        });
        ++inputs;
        const bool ok = move (map.grid.getCentre(), "a move while the app was held stopped");
        wake.join();
        return ok;
    }

    RunOptions options;
    WindowMap map;
    Answer lastStall;
    std::vector<std::string> stallLines;
    std::mt19937 dice;
    std::ofstream report;
    std::unique_ptr<OutputDrain> drain;
    juce::MemoryBlock sketch;
    std::string outputFile;
    std::vector<std::pair<double, std::string>> slowest;
    long inputs = 0, events = 0;
    int stalls = 0, endings = 0, starts = 0;
    /** The kept sketch as the run first wrote it: the scale the run keeps. */
    juce::int64 firstKeptBytes = -1;
    bool namedAFile = false;
    /** The app went or hung during the input now being given. */
    bool lost = false;
};
} // namespace randominputwindow

using randominputwindow::RandomInputWindow;

TEST_F (RandomInputWindow, DISABLED_Soak)
{
    run (options.notes, options.minutes, options.inputs);
    EXPECT_EQ (stalls, 0) << "stalls over 2 s: see " << options.report;
    EXPECT_EQ (endings, 0) << "the app ended under the input: see " << options.report;
}

TEST_F (RandomInputWindow, TenInputsOnTwentyNotesAnswerWithinTwoSeconds)
{
    options = randominputwindow::RunOptions {};
    options.report = home.get().getChildFile ("random-input-report.txt").getFullPathName().toStdString();
    options.hangSeconds = 30.0;
    options.memoryGigabytes = 0; // this build's app: the sanitizer's shadow takes terabytes of addresses
    run (20, 5.0, 10);
    ASSERT_FALSE (HasFatalFailure());
    EXPECT_EQ (inputs, 10);
    EXPECT_EQ (stalls, 0) << "a stall over 2 s on twenty notes";
    EXPECT_EQ (endings, 0) << "the app ended under the input";
    EXPECT_TRUE (app != nullptr && app->running());
}

// The watch itself, by hand beside a run (it costs some ten seconds, most of them the debugger's):
// an app that cannot answer for three seconds is a stall of about that long, with the status line
// looked at twice and the message thread's stack.
TEST_F (RandomInputWindow, DISABLED_AnAppHeldStillIsReportedAsAStallWithItsStack)
{
    options = randominputwindow::RunOptions {};
    options.report = home.get().getChildFile ("random-input-report.txt").getFullPathName().toStdString();
    options.hangSeconds = 30.0;
    options.memoryGigabytes = 0;
    begin (20, 1.0);
    ASSERT_FALSE (HasFatalFailure());
    ASSERT_TRUE (inputWhileStopped (std::chrono::milliseconds (3000)));
    ASSERT_EQ (stalls, 1) << "a three-second hold went unseen";
    EXPECT_TRUE (lastStall.answered);
    EXPECT_GT (lastStall.seconds, 2.0);
    EXPECT_LT (lastStall.seconds, 15.0);
    EXPECT_EQ (lastStall.progress, 0) << "a stopped app painted its status line";
    EXPECT_NE (randominputwindow::framesOf (lastStall.stack, 40).find ("#1 "), std::string::npos)
        << "no stack of the message thread: " << lastStall.stack;
    EXPECT_TRUE (app->running());
}
