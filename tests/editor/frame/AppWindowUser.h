// What the tests that work the real stand-alone app as a person does share: the editor opened
// headlessly at the window's size and scale (it tells where things lie in the window, and what the
// same input makes), and a fixture that starts the app in a home of its own and gives it mouse
// presses, drags, keys and menu choices over XTEST (DesktopUser). Include it after every JUCE and
// roll header: the harness brings in Xlib, whose macros break headers that follow.
//
// How a test waits. Never on the clock for the app: the app the fixture starts (and the test
// host) opens an input sync, and every input helper here (moveTo, button, click, rightClick, drag,
// wheel, tap, typeWith, typeText, chooseFromMenu) returns once the app has handled the input and
// the work it posted. Input given straight through the harness (tapKey, pressButton, a held
// modifier) is followed by waitForApp(). What the input leads to later (a panel sliding, a
// dialog's first paint, a file written, a background job's result) is waited for on that event:
// waitForChange or waitUntilStill on the window's pixels, popups() for a menu, eventually() on a
// file or the saved state. The clock stays only where a hand's pace is the point: presses meant
// as a double-click, and a pause past the double-click time before a press that must not join one
// (the helpers keep their own presses apart by themselves, PressPacer), and a check that something
// does not happen.
#pragma once

#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollGeometry.h"
#include "support/TempFolder.h"

#include "editor/frame/DesktopUser.h"
#include "editor/frame/StandaloneAppHarness.h"

#include "editor/frame/XlibNames.h"
#include <X11/keysym.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glimmerkey::test::appwindow
{
/** The window's size the tests give the app, unless a fixture asks for another. */
inline constexpr int userWindowWidth = 1000, userWindowHeight = 700;

/** The editor over a fresh processor, headless, at the app window's size and scale: its roll lies
    where the window's does, so the same steps given to it and to the app make the same sketch.
    `standalone` off: the plug-in's editor as a host shows it. */
struct HeadlessTwin
{
    explicit HeadlessTwin (int scalePercent, int width = userWindowWidth, int height = userWindowHeight, bool standalone = true);

    PianoRollEditor& roll() { return bench.views().roll; }
    pianoroll::RollGeometry geometry() { return roll().surface().geometry(); }
    /** A point of the roll in the window's coordinates. */
    juce::Point<int> inWindow (juce::Point<float> inRoll) { return bench.editor().getLocalPoint (&roll(), inRoll).roundToInt(); }
    /** The middle of a row, a little right of the beat. */
    juce::Point<int> at (double beat, double pitch);
    /** The centre of a tool's pill in the transport. */
    juce::Point<int> toolPill (int tool);
    void click (juce::Point<int> p, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    void drag (juce::Point<int> from, juce::Point<int> to, int steps);
    /** Paints the window and runs ticks, so what the roll lays out while painting is current (the
        painters run, no pixel is filled; the paint report holds the last pass). */
    void settle (int ticks = 3);
    std::vector<model::NoteData> notes();

    EditorBench bench;
    /** A row in the middle of the grid and a whole beat at about a third of its width. */
    int pitch = 60;
    double beat = 4.0;
};

/** How many presses of the Down key, from a menu just opened with nothing highlighted, highlight
    the top-level item with this id (JUCE's menus skip separators, headers and disabled items);
    -1 when the menu has no such item. */
int downPressesTo (const juce::PopupMenu& menu, int itemId);
int downPressesTo (const juce::PopupMenu& menu, const std::function<bool (const juce::PopupMenu::Item&)>& wanted);

/** Where an item sits for the keyboard: Down from no highlighted item takes the first item that
    can be chosen and Up the last, so `top` + 1 Downs, or `count` - `top` Ups, reach the item (or
    its sub-menu); Right opens a sub-menu on its first item, and `inner` more Downs reach the item
    there. */
struct MenuPath
{
    int top = -1, inner = -1, count = 0;
    int itemId = 0;
    /** The choosable items of the sub-menu the item is in (0 for an item of the menu itself). */
    int innerCount = 0;
    bool found() const noexcept { return top >= 0; }
};

/** An item the menu's keys stop at: enabled, and an item with an id or a sub-menu with items. */
bool choosable (const juce::PopupMenu::Item& item);
/** The keys' way to the item of this text (inside the sub-menu whose text starts with `inSubMenu`
    when that is given); not found() when the menu has no such item that can be chosen. */
MenuPath pathTo (const juce::PopupMenu& menu, const juce::String& item, const juce::String& inSubMenu = {});

/** How many of these pixels carry the amber of the "Some settings were reset" notice (red and
    green high, blue low). */
int noticeAmberPixels (const std::vector<unsigned long>& pixels);

/** Writes the preferences of a home of a test with a value of the wrong kind (the UI scale), so
    the next start resets it and says so; the rest is kept (the what's-new dialog a known user's
    new version would open stays out). False when the file could not be written. */
bool writeSettingsWithAWrongValue (const juce::File& home);

/** Writes the preferences of a home of a test whose journey is about something else than the
    synth tab's quick-start card: the card (and the what's-new dialog, which a home with settings
    would show) stay shut. */
bool writeSettingsWithoutSynthQuickStart (const juce::File& home);

/** Notes by start, then key. */
std::vector<model::NoteData> byStartAndKey (std::vector<model::NoteData> notes);

/** Notes by row (the highest first), then start. */
std::vector<model::NoteData> byRowAndStart (std::vector<model::NoteData> notes);

/** The notes on one row, in the list's order. */
std::vector<const model::NoteData*> onRow (const std::vector<model::NoteData>& notes, int pitch);

/** The app under a display with XTEST (skipped otherwise), in a fresh home, and a person's input. */
class AppWindowUser : public DesktopUser
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Starts the app at the twin's size, answers its first-run question (unless `newInstall` is
        off: a saved sketch was written for it) and closes its help card; false, with the reason in
        `why`, when it did not come up ready. */
    bool startApp (std::string& why, bool newInstall = true);
    Window window() override { return appWindow (display); }

    /** Closes the window (the app saves its state on the way out) and returns that state; empty,
        failing the test, when there is none. */
    juce::MemoryBlock closeAndReadState();

    /** The window's size: a fixture that needs a bigger one (a tall dialog) sets it before SetUp. */
    int windowWidth = userWindowWidth, windowHeight = userWindowHeight;
    /** Set before SetUp: the app runs under a window manager, as on a desktop (skipped when none
        can start). */
    bool withWindowManager = false;
    std::unique_ptr<WindowManagerProcess> windowManager;
    int scale = 100;
    std::unique_ptr<HeadlessTwin> twin;
    TempFolder home;
    std::unique_ptr<AppProcess> app;
};
} // namespace glimmerkey::test::appwindow
