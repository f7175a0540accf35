// What the tests that drive the real stand-alone app under a (virtual) X display share: the app as
// a child process with a home of its own, finding its window, faking the user's mouse and keys from
// outside through XTEST, and waiting for what the app does in its own time.
#pragma once

// GoogleTest before Xlib: Xlib's macros (None, Bool, ...) break GoogleTest's headers that follow them.
#include <gtest/gtest.h>

#include "model/NoteSequence.h"

#include "editor/frame/XlibNames.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <sys/types.h>

namespace glimmerkey::test::appwindow
{
/** The title of the app's window. */
inline constexpr const char* appTitle = "Glimmerkey MIDI FX";

/** Polls until done() holds or the time is up; done() is asked once more at the end. */
bool eventually (const std::function<bool()>& done, std::chrono::milliseconds limit);

/** Waits until the app under test (the stand-alone app, or the test host, which the fixtures start
    with the input sync open) has handled every input this connection gave so far, and what that
    input posted: true once it said so, false when no answer came within `limit` (an app without
    the sync, or one that is stuck), or at once when `gone` (asked now and then) says the app's
    window went. */
bool inputHandled (Display* display, std::chrono::milliseconds limit, const std::function<bool()>& gone = {});

/** A test's waits after its input: on the app's input sync (inputHandled) where the app answers
    it, on the clock where it does not (an app built without it). */
class InputSyncWaiter
{
public:
    /** Waits until the app has handled the input given so far and what that input posted; where
        the app answers no sync, waits `withoutSync` instead. False when an app that answered before
        gave no answer in time, or `gone` says its window went. */
    bool wait (Display* display, std::chrono::milliseconds withoutSync, const std::function<bool()>& gone = {});

private:
    bool answered = false, missing = false;
};

/** Keeps a test's presses of a button at one spot further apart than a double-click's time, as a
    hand's separate clicks are: once the input no longer waits fixed times, two clicks on a spot
    would come so quickly that the app took them for a double-click. A test that means a
    double-click presses on its own. */
class PressPacer
{
public:
    /** Before a press of `button` at (x, y) in the window: waits until it cannot join the last. */
    void beforePress (unsigned int button, int x, int y);

private:
    std::chrono::steady_clock::time_point lastTime {};
    unsigned int lastButton = 0;
    int lastX = 0, lastY = 0;
};

/** Windows come and go while the app starts: a query about one that just went is not fatal. */
int quietXErrors (Display*, XErrorEvent*);

/** X errors are not fatal while it lives (quietXErrors). */
struct QuietXErrors
{
    QuietXErrors() : previous (XSetErrorHandler (&quietXErrors)) {}
    ~QuietXErrors() { XSetErrorHandler (previous); }
    QuietXErrors (const QuietXErrors&) = delete;
    QuietXErrors& operator= (const QuietXErrors&) = delete;
    XErrorHandler previous;
};

/** The display DISPLAY names, or nullptr when it names none (the tests then skip). */
Display* openTestDisplay();

/** Whether the X server can fake input (XTEST). */
bool hasXTest (Display* display);

/** Makes these atoms as a desktop's window manager would before any app starts: JUCE looks them
    up once without making them and then relies on them. */
void makeAtoms (Display* display, std::initializer_list<const char*> names);

/** The stand-alone app (or another program) as a child process with its own home folder (its
    settings stay there); killed if the test leaves it running. Its error output goes to a file: a
    Debug build's JUCE logs every assertion that fires there, and each one fails the test when the
    process is left (an assertion is a misuse of the library that a user's actions reached). */
class AppProcess
{
public:
    explicit AppProcess (const std::string& home);
    /** The program `arguments[0]` with the rest as its arguments. Its standard input is a socket
        and its standard output a pipe whose other ends this holds (`toChild`: write with
        MSG_NOSIGNAL, `fromChild`); its error output goes to the file `errorFile`. */
    AppProcess (const std::string& home, const std::vector<std::string>& arguments, const std::string& errorFile);
    ~AppProcess();
    AppProcess (const AppProcess&) = delete;
    AppProcess& operator= (const AppProcess&) = delete;

    bool running();

    /** The "JUCE Assertion failure in <file>:<line>" lines the app wrote so far, but for those
        raised in the files `toleratedAssertionSources` names. */
    std::vector<std::string> assertionsFired() const;

    pid_t pid = -1;
    bool exited = false;
    int exitCode = -1;
    int toChild = -1, fromChild = -1;
    std::string errorLog;
    /** Source files whose assertions are the program's own business, not the plug-in's or app's
        under test (the test host's VST3 hosting code says there when a plug-in misbehaves, or when
        it is given something that is no plug-in). */
    std::vector<std::string> toleratedAssertionSources;
};

/** The stacks of a running program's threads ("all", or a thread's number such as "1": the
    first, the message thread), at most `frames` deep, as gdb prints them after attaching for a
    moment (the program goes on afterwards); gdb's own complaint when it could not attach. What a
    test that gives up waiting on a program tells about why. */
std::string threadStacks (pid_t pid, const std::string& threads, int frames);

/** Where the test host's VST3 hosting code (JUCE's) asserts: about a plug-in's requests from a
    thread of its own and about files that are no plug-in, which the command-line tests give it. */
inline constexpr const char* testHostsOwnAssertions = "juce_VST3PluginFormat.cpp";

/** A window manager on the test's display (openbox, as a small desktop has one), started before
    the app and stopped when destroyed. Not ready() when none could start (none is installed). */
class WindowManagerProcess
{
public:
    WindowManagerProcess (Display* display, const std::string& home);
    ~WindowManagerProcess();
    WindowManagerProcess (const WindowManagerProcess&) = delete;
    WindowManagerProcess& operator= (const WindowManagerProcess&) = delete;

    bool ready() const noexcept { return isReady; }

private:
    pid_t pid = -1;
    bool isReady = false;
};

/** The shown override-redirect windows on the screen: pop-ups such as menus, which bypass the
    window manager. */
std::set<Window> popupWindows (Display* display);
/** Every shown window straight under the screen's root, pop-ups and titled windows alike. */
std::set<Window> shownTopWindows (Display* display);

/** A mapped child window of parent with that title, or 0. */
Window windowTitled (Display* display, Window parent, const std::string& title);

/** The app's shown top-level window, or 0 (under a window manager, inside the frame it gives the
    window). Full screen replaces it by a new X window: look it up again for every step. */
Window appWindow (Display* display);

/** Gives the app's window a new size from outside (as a window manager's drag does) and waits up
    to ten seconds for the window to have it. */
bool resizeAppWindow (Display* display, int width, int height);

/** Waits (up to a minute) for the app's window, which `window` finds, and gives it that size until
    the same window has held it for half a second (a busy app's start can give it its opening size
    again). False when the app ended first or the window never held the size. */
bool showAppWindowAt (Display* display, AppProcess& app, const std::function<Window()>& window, int width, int height);

/** Whether the window asks for a title bar of the desktop's own (as the app's window does from
    the start), read from the decoration hints JUCE gives its windows. */
bool hasNativeTitleBar (Display* display, Window window);

/** Asks the window to close, as a window manager's close button does. */
void sendClose (Display* display, Window window);

/** Moves the pointer to a point given in the window's own coordinates. */
void movePointer (Display* display, Window window, int x, int y);

/** Presses or releases a mouse button (1 the left, 3 the right) where the pointer is. */
void pressButton (Display* display, bool down, unsigned int button = 1);

/** Presses and releases a key. */
void tapKey (Display* display, unsigned long keySym);

/** Drags a file from outside onto the point (the window's own coordinates) and drops it there, as
    a file manager does over the desktop's drag-and-drop protocol: this process is the drag's
    source and hands the file over when the app asks. False, with what went wrong in
    `whatHappened`, when the app did not take the drop. */
bool dropFile (Display* display, Window window, int x, int y, const juce::File& file, std::string& whatHappened);

struct Spot
{
    int x = 0, y = 0;
};

/** Where a fresh install's first-run dialog (how the synth takes MIDI) has its pitch-wheel
    answer, in a window of that size: right of the middle. */
Spot firstRunAnswer (int windowWidth, int windowHeight);

/** The window's pixels, written as a PNG into the folder GK_SCREENSHOTS names (for a person
    reviewing a run; nothing when it is not set). */
void screenshot (Display* display, Window window, const char* name);

/** The UI scale in percent the app picks for the X screen: it takes it from the screen's pixels
    and size in millimetres, by the same rule. A headless editor opened at this scale lays out as
    the app's window does. */
int appScalePercent (Display* display);

/** The state the app under `home` keeps between runs, as its next start would open it (the kept
    sketch with the kept view over it): what a host would keep. Empty, with what was missing in
    `why`, when there is none. */
juce::MemoryBlock savedState (const juce::File& home, std::string& why);

/** Writes `state` where the app under `home` keeps its sketch between runs, as if it had saved it:
    the next start opens it. False when it could not be written. */
bool writeSavedState (const juce::File& home, const juce::MemoryBlock& state);

/** Writes `state` into the settings file, where versions of the app before the kept files kept
    it. False when the settings could not be written. */
bool writeStateIntoSettings (const juce::File& home, const juce::MemoryBlock& state);
/** Whether the settings file under `home` still holds a state of its own. */
bool settingsHoldAState (const juce::File& home);

/** The main sketch's notes in a saved state; null, with what was missing in `why`, when there
    are none to read. */
std::shared_ptr<model::NoteSequence::NoteList> mainNotesOf (const juce::MemoryBlock& state, std::string& why);

/** The main sketch's notes in the state the app under `home` keeps; null, with what was missing
    in `why`, when there are none to read. */
std::shared_ptr<model::NoteSequence::NoteList> savedMainNotes (const juce::File& home, std::string& why);

/** The height of the app's header band at 100 % scale. */
inline constexpr int headerHeight = 40;

/** The brightest channel value in the rows [top, bottom) of the window, or -1 when the window
    cannot be read. */
int brightestIn (Display* display, Window window, int top, int bottom);

/** The pixels of an area of the window (empty when the window cannot be read): compared before
    and after a key or click, they tell when the app has drawn what the input opened or closed. */
std::vector<unsigned long> pixelsOf (Display* display, Window window, int x, int y, int width, int height);

/** A digest of the pixels of an area of the window (FNV-1a over them and their count): it differs
    from one picture to the next as the pictures do, and equals digestOf (pixelsOf (...)) for the
    same area, without a copy of the area kept. 0 when there is no picture (pixelsOf empty). A poll
    that asks "has it changed, does it hold still" compares these instead of whole pictures. */
std::uint64_t pictureDigest (Display* display, Window window, int x, int y, int width, int height);
/** The same digest of pixels already read (0 when there are none). */
std::uint64_t digestOf (const std::vector<unsigned long>& pixels);

/** Waits for the first-run dialog's veil, painted and holding still, clicks its answer once and
    waits for the veil to go. A busy machine shows the dialog seconds late: a click sent before it
    lands on the roll instead, and the dialog then takes the test's next click. Returns false, with
    what it saw, when the dialog never came or the click did not close it. */
bool answerFirstRun (Display* display, int windowWidth, int windowHeight, std::string& whatHappened);
/** The same in the window `findWindow` finds (the plug-in's inside a host, say). */
bool answerFirstRun (Display* display, const std::function<Window()>& findWindow, int windowWidth, int windowHeight,
                     std::string& whatHappened);

/** A new install's first window opens the roll's help card by itself once the first-run question
    is answered: waits for its white title and closes it with a click on its cross, as a user
    does. Where the card lies comes from the same window opened headlessly at that size and
    scale. Returns false, with what it saw, when the card never came or did not close. */
bool closeStartupHelpCard (Display* display, int windowWidth, int windowHeight, int scalePercent, std::string& whatHappened);
/** The same in the window `findWindow` finds; `standalone` off for the plug-in's window inside a
    host, whose card lies where the plug-in's headless editor puts it. */
bool closeStartupHelpCard (Display* display, const std::function<Window()>& findWindow, bool standalone, int windowWidth,
                           int windowHeight, int scalePercent, std::string& whatHappened);
} // namespace glimmerkey::test::appwindow
