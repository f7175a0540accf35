// The note menu in the real stand-alone app under a (virtual) X display, used as a person does:
// notes are drawn with clicks, a right click on a note opens its menu (a pop-up window of its own)
// and the keyboard picks an item - one command per note, and a right double press on the last note
// that paints it ghosted: its first click opens the menu at once, its second press closes it. How
// long each menu took from the press to be painted is printed. The same steps run in the editor headlessly
// first; that tells where the notes lie and which keys reach each item, and the state the app
// saves when its window closes must hold the notes the headless run made, each command's own
// result checked besides. Skipped without a display or XTEST. With GK_SCREENSHOTS set to a folder,
// the window's pictures along the way are written there.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTicker.h"
#include "support/TempFolder.h"

#include "editor/frame/AppWindowUser.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace notemenuwindow
{
namespace appwindow = glimmerkey::test::appwindow;
using Notes = std::vector<glimmerkey::model::NoteData>;
using Point = juce::Point<int>;
constexpr int windowWidth = 1000, windowHeight = 700;

using appwindow::MenuPath;
using appwindow::choosable;
using appwindow::pathTo;

/** One step of the scenario: a right click on the note of row `row` and the item chosen from its
    menu (in `subMenu` when given); no item: a right double press on the note. With `curveFirst`
    the note is given a pitch curve first, by double-clicks on it, and the right click lands between
    the curve's first two points. */
struct Step
{
    const char* name;
    int row;
    const char* item;
    const char* subMenu = "";
    bool curveFirst = false;
};

/** The pitch of each row's note, from the pitch in the middle of the grid. */
int rowPitch (int middle, int row) { return middle + 3 - row; }

/** The editor opened headlessly at the window's size and scale: it starts from the state the app
    starts from, so its roll lies where the window's does and the same input makes the same notes. */
struct HeadlessEditor
{
    static glimmerkey::test::EditorBench::Options options (int scale)
    {
        glimmerkey::test::EditorBench::Options o;
        o.width = windowWidth;
        o.height = windowHeight;
        o.uiScalePercent = scale;
        o.standalone = true;
        return o;
    }

    explicit HeadlessEditor (int scale) : bench (options (scale))
    {
        bench.tick (3);
        const auto grid = geometry().noteGridArea();
        pitch = geometry().yToNoteNumber (grid.getCentreY());
        beat = std::floor (geometry().xToBeat (grid.getX() + grid.getWidth() * 0.3f));
        roll().context().registries.folderStates.get<glimmerkey::pianoroll::NoteCommandsState>().present =
            [this] (const juce::PopupMenu& menu, std::function<void (int)> answer) {
                shownMenus.push_back (menu);
                answers.push_back (std::move (answer));
            };
        roll().context().registries.folderStates.get<glimmerkey::pianoroll::NoteCommandsState>().closeShown = [this] { ++closedMenus; };
    }

    PianoRollEditor& roll() { return bench.views().roll; }
    glimmerkey::pianoroll::RollGeometry geometry() { return roll().surface().geometry(); }
    Point inWindow (juce::Point<float> inRoll) { return bench.editor().getLocalPoint (&roll(), inRoll).roundToInt(); }
    /** The middle of a row at a beat. */
    Point at (double b, double p)
    {
        const auto g = geometry();
        return inWindow ({ g.beatToX (b), g.pitchToY (p) + g.rowHeight() * 0.5f });
    }
    /** The roll's timer for the time a person waits after a click. */
    void wait()
    {
        for (int i = 0; i < 16; ++i)
        {
            bench.tick();
            roll().registries().timerSteps.run (roll().context());
        }
    }
    Notes notes()
    {
        auto notes = roll().currentModel()->copyNotes();
        std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) {
            return a.noteNumber != b.noteNumber ? a.noteNumber > b.noteNumber : a.startBeat < b.startBeat;
        });
        return notes;
    }

    glimmerkey::test::EditorBench bench;
    int pitch = 60;
    double beat = 4.0;
    std::vector<juce::PopupMenu> shownMenus;
    std::vector<std::function<void (int)>> answers;
    int closedMenus = 0;
};

using appwindow::onRow;

/** The middle of a curve's first segment, on the curve: as far from both its points as can be. */
Point midFirstSegment (HeadlessEditor& h, const glimmerkey::model::NoteData& note)
{
    const auto& a = note.pitchPoints[0];
    const auto& b = note.pitchPoints[1];
    const auto g = h.geometry();
    const double t = (a.time + b.time) * 0.5;
    return h.inWindow ({ g.beatToX (note.startBeat + t * note.lengthBeats),
                         g.pitchToY (note.noteNumber + (a.pitch + b.pitch) * 0.5) + g.rowHeight() * 0.5f });
}
/** Waits for a pop-up window that was not among `before` and shows a drawn menu (its pixels are
    not all one colour: a window mapped but not yet painted is blank); false when none comes in
    time. Polled often, so the time it returns at is when the menu was first there to see. */
bool waitForPaintedMenu (Display* display, const std::set<Window>& before, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    do
    {
        for (auto w : appwindow::popupWindows (display))
        {
            XWindowAttributes a {};
            if (before.count (w) != 0 || XGetWindowAttributes (display, w, &a) == 0)
                continue;
            const auto pixels = appwindow::pixelsOf (display, w, 0, 0, a.width, a.height);
            if (std::any_of (pixels.begin(), pixels.end(), [&] (unsigned long p) { return p != pixels.front(); }))
                return true;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}
} // namespace notemenuwindow

namespace notemenuwindow
{
/** Runs the steps headlessly, hands the notes they made to `check`, then runs them in the app and
    compares the notes it saved with those. */
void runScenario (const char* tag, const std::vector<Step>& steps, int rows,
                  const std::function<void (const Notes& made, int middle, double beat)>& check)
{
    Display* display = appwindow::openTestDisplay();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";
    const std::unique_ptr<Display, int (*) (Display*)> closeDisplay (display, XCloseDisplay);
    if (! appwindow::hasXTest (display))
        GTEST_SKIP() << "the X server has no XTEST extension";
    const auto previousHandler = XSetErrorHandler (&appwindow::quietXErrors);
    appwindow::makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE" });
    const int scale = appwindow::appScalePercent (display);


    // The headless run: the notes drawn by clicks, then each step, its menu answered by id.
    auto h = std::make_unique<HeadlessEditor> (scale);
    const double beat = h->beat;
    std::vector<Point> drawPoints, notePoints;
    for (int row = 0; row < rows; ++row)
    {
        const Point p = h->at (beat + 0.5, rowPitch (h->pitch, row));
        ASSERT_TRUE (h->geometry().noteGridArea().contains (h->roll().getLocalPoint (&h->bench.editor(), p).toFloat()))
            << "row " << row << " lies outside the grid";
        notePoints.push_back (p);
        drawPoints.push_back (h->at (beat, rowPitch (h->pitch, row)));
        h->bench.input().click (drawPoints.back());
        h->wait();
    }
    ASSERT_EQ (h->notes().size(), (size_t) rows) << "a click on empty grid draws one note";
    std::vector<MenuPath> paths;
    // Where each step's right click lands: the note's point, or on a curve between its points (a
    // right click on a pitch point opens the point's menu, not the note's).
    std::vector<Point> menuPoints;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        const Point p = notePoints[(size_t) step.row];
        menuPoints.push_back (p);
        if (step.item == nullptr)
        {
            h->bench.input().mouseDown (p, juce::ModifierKeys::rightButtonModifier, 1);
            h->bench.input().mouseUp (p);
            h->bench.tick();
            h->bench.input().mouseDown (p, juce::ModifierKeys::rightButtonModifier, 2);
            h->bench.input().mouseUp (p);
            h->wait();
            paths.push_back ({});
            continue;
        }
        if (step.curveFirst)
        {
            // The first double-click selects the note, the second adds a point on its curve.
            for (int i = 0; i < 2; ++i)
            {
                h->bench.input().doubleClick (p);
                h->wait();
            }
            const auto now = h->notes();
            const auto n = onRow (now, rowPitch (h->pitch, step.row));
            ASSERT_EQ (n.size(), 1u);
            ASSERT_GE (n.front()->pitchPoints.size(), 2u) << "the double-clicks gave the note a curve";
            menuPoints.back() = midFirstSegment (*h, *n.front());
        }
        const Point menuAt = menuPoints.back();
        const auto menusBefore = h->shownMenus.size();
        h->bench.input().mouseDown (menuAt, juce::ModifierKeys::rightButtonModifier, 1);
        h->bench.input().mouseUp (menuAt);
        h->wait();
        ASSERT_EQ (h->shownMenus.size(), menusBefore + 1) << "the note's menu opened";
        const auto path = pathTo (h->shownMenus.back(), step.item, step.subMenu);
        juce::StringArray offered;
        for (juce::PopupMenu::MenuItemIterator it (h->shownMenus.back(), false); it.next();)
            if (choosable (it.getItem()))
                offered.add (it.getItem().text);
        ASSERT_TRUE (path.found()) << "the menu offers \"" << step.item << "\" among: " << offered.joinIntoString (" | ");
        paths.push_back (path);
        h->answers.back() (path.itemId);
        h->wait();
    }
    const auto doublePresses = std::count_if (steps.begin(), steps.end(), [] (const Step& st) { return st.item == nullptr; });
    EXPECT_EQ (h->shownMenus.size(), steps.size()) << "each first click opened its menu at once";
    EXPECT_EQ (h->closedMenus, (int) doublePresses) << "the second press of a double press closed its first click's menu";
    const auto expected = h->notes();
    const int middle = h->pitch;
    h.reset();

    // What each command made, headlessly (the app must save the same).
    check (expected, middle, beat);
    if (::testing::Test::HasFatalFailure())
        return;

    // The same in the app.
    glimmerkey::test::TempFolder home;
    appwindow::AppProcess app (home.get().getFullPathName().toStdString());
    ASSERT_GT (app.pid, 0);
    const auto window = [&] { return appwindow::appWindow (display); };
    ASSERT_TRUE (appwindow::showAppWindowAt (display, app, window, windowWidth, windowHeight)) << "the app's window never showed";
    std::string why;
    ASSERT_TRUE (appwindow::answerFirstRun (display, windowWidth, windowHeight, why)) << why;
    ASSERT_TRUE (appwindow::closeStartupHelpCard (display, windowWidth, windowHeight, scale, why)) << why;

    // The fixed pauses pace a hand's double presses; every other step waits until the app has
    // handled it.
    const auto pause = [] (int ms) { std::this_thread::sleep_for (std::chrono::milliseconds (ms)); };
    appwindow::InputSyncWaiter inputSync;
    appwindow::PressPacer presses;
    const auto settle = [&] (int withoutSyncMs) {
        inputSync.wait (display, std::chrono::milliseconds (withoutSyncMs), [&] { return window() == 0; });
    };
    const auto moveTo = [&] (Point p) {
        appwindow::movePointer (display, window(), p.x, p.y);
        settle (60);
    };
    const auto click = [&] (Point p, unsigned int button) {
        moveTo (p);
        presses.beforePress (button, p.x, p.y);
        appwindow::pressButton (display, true, button);
        // On the clock: a right press opens the note's menu, which would take a release later than
        // a quarter of a second as a choice.
        pause (120);
        appwindow::pressButton (display, false, button);
    };
    // The keys pick in a menu, which follows the pointer on a timer of its own: a hand's pace.
    const auto type = [&] (KeySym key) {
        appwindow::tapKey (display, key);
        settle (80);
        pause (80);
    };
    // Nothing draws in the keyboard's column: the pointer rests there while keys pick an item.
    const Point aside { 4, notePoints.front().y };

    std::vector<int> pressToMenuMs;
    for (const auto& p : drawPoints)
    {
        click (p, 1);
        settle (450);
    }
    appwindow::screenshot (display, window(), (std::string (tag) + "-drawn").c_str());
    for (size_t i = 0; i < std::size (steps); ++i)
    {
        const auto& step = steps[i];
        SCOPED_TRACE (step.name);
        const Point p = notePoints[(size_t) step.row];
        const auto before = appwindow::popupWindows (display);
        const auto menuShown = [&] {
            for (auto w : appwindow::popupWindows (display))
                if (before.count (w) == 0)
                    return true;
            return false;
        };
        if (step.curveFirst)
            for (int d = 0; d < 2; ++d)
            {
                moveTo (p);
                for (int i = 0; i < 2; ++i)
                {
                    appwindow::pressButton (display, true);
                    pause (40);
                    appwindow::pressButton (display, false);
                    pause (40);
                }
                pause (700);
            }
        if (step.item == nullptr)
        {
            moveTo (p);
            appwindow::pressButton (display, true, 3);
            pause (40);
            appwindow::pressButton (display, false, 3);
            pause (40);
            appwindow::pressButton (display, true, 3);
            pause (40);
            appwindow::pressButton (display, false, 3);
            pause (800);
            EXPECT_FALSE (menuShown()) << "the second press of a right double press closes the menu of the first";
            continue;
        }
        // A quick right click; how long the menu took to be painted from the press is reported
        // (a figure for a person to read, not a check: the machine may be busy).
        moveTo (menuPoints[i]);
        const auto pressed = std::chrono::steady_clock::now();
        appwindow::pressButton (display, true, 3);
        pause (30);
        appwindow::pressButton (display, false, 3);
        ASSERT_TRUE (waitForPaintedMenu (display, before, std::chrono::seconds (10))) << "no menu opened on the note";
        pressToMenuMs.push_back ((int) std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - pressed).count());
        moveTo (aside);
        pause (300);
        const int downs = paths[i].top + 1, ups = paths[i].count - paths[i].top;
        for (int d = 0; d < std::min (downs, ups); ++d)
            type (downs <= ups ? XK_Down : XK_Up);
        if (paths[i].inner >= 0)
        {
            type (XK_Right);
            pause (300);
            for (int d = 0; d < paths[i].inner; ++d)
                type (XK_Down);
        }
        appwindow::screenshot (display, window(), (std::string (tag) + "-" + std::to_string (i)).c_str());
        type (XK_Return);
        EXPECT_TRUE (appwindow::eventually ([&] { return ! menuShown(); }, std::chrono::seconds (10))) << "the menu stayed open";
        settle (400);
    }
    appwindow::screenshot (display, window(), (std::string (tag) + "-done").c_str());
    std::string figures;
    for (const int ms : pressToMenuMs)
        figures += (figures.empty() ? "" : " ") + std::to_string (ms);
    ::testing::Test::RecordProperty ("noteMenuPaintedMsAfterPress", figures);
    std::printf ("note menu painted after the press (a 30 ms click), ms: %s\n", figures.c_str());

    appwindow::sendClose (display, window());
    ASSERT_TRUE (appwindow::eventually ([&] { return ! app.running(); }, std::chrono::seconds (30)));
    XSetErrorHandler (previousHandler);
    const auto saved = appwindow::savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    const auto got = appwindow::byRowAndStart (*saved);
    ASSERT_EQ (got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        SCOPED_TRACE ("note " + std::to_string (i));
        EXPECT_EQ (got[i].noteNumber, expected[i].noteNumber);
        EXPECT_NEAR (got[i].startBeat, expected[i].startBeat, 1e-3);
        EXPECT_NEAR (got[i].lengthBeats, expected[i].lengthBeats, 1e-3);
        EXPECT_EQ (got[i].ghosted, expected[i].ghosted);
        EXPECT_NEAR (got[i].opacity, expected[i].opacity, 1e-6);
        EXPECT_EQ (got[i].outputChannel, expected[i].outputChannel);
        EXPECT_EQ (got[i].solo, expected[i].solo);
        EXPECT_EQ (got[i].groupId != 0, expected[i].groupId != 0);
        EXPECT_EQ (got[i].pitchPoints.size(), expected[i].pitchPoints.size());
    }
}
} // namespace notemenuwindow

TEST (RollNoteMenuWindow, ClipboardAndPitchCommandsChosenFromANotesMenuAreSaved)
{
    using namespace notemenuwindow;
    const std::vector<Step> steps = {
        { "Delete", 0, "Delete 1 note" },
        { "Cut", 1, "Cut  (Ctrl+X)" },
        { "Copy Pitch", 2, "Copy Pitch" },
        { "Paste Pitch", 3, "Paste Pitch" },
        { "Paste", 4, "Paste  (Ctrl+V)" },
        { "Convert to Standard MIDI", 5, "Convert to Standard MIDI", "", true },
        { "Align Note-On", 6, "Align Note-On  (N)", "", true },
    };
    runScenario ("note-menu-clipboard", steps, 7, [] (const Notes& made, int middle, double) {
        EXPECT_TRUE (onRow (made, rowPitch (middle, 0)).empty()) << "deleted";
        EXPECT_EQ (onRow (made, rowPitch (middle, 1)).size(), 1u) << "cut, then pasted at the playhead";
        EXPECT_TRUE (onRow (made, rowPitch (middle, 3)).empty()) << "its pitch became the copied one";
        EXPECT_EQ (onRow (made, rowPitch (middle, 2)).size(), 2u) << "the copied note and the one given its pitch";
        const auto converted = onRow (made, rowPitch (middle, 5));
        ASSERT_FALSE (converted.empty());
        for (const auto* n : converted)
            EXPECT_TRUE (n->pitchPoints.empty()) << "standard MIDI notes carry no curve";
        ASSERT_EQ (onRow (made, rowPitch (middle, 6)).size(), 1u);
        EXPECT_GE (onRow (made, rowPitch (middle, 6)).front()->pitchPoints.size(), 2u) << "aligned, still bent";
    });
}

TEST (RollNoteMenuWindow, LookAndPlaybackCommandsAreSavedAndARightDoublePressPaintsAGhost)
{
    using namespace notemenuwindow;
    const std::vector<Step> steps = {
        { "Ghost", 0, "Ghost 1 note" },
        { "Opacity 50 %", 1, "50%", "Opacity" },
        { "Channel 3", 2, "Channel 3", "Channel" },
        { "Solo", 3, "Solo Note" },
        { "Duplicate After", 4, "Duplicate After" },
        { "Duplicate smart-linked", 5, "Duplicate After  (Smart-Linked)" },
        { "right double press", 6, nullptr },
    };
    runScenario ("note-menu-look", steps, 7, [] (const Notes& made, int middle, double beat) {
        ASSERT_EQ (onRow (made, rowPitch (middle, 0)).size(), 1u);
        EXPECT_TRUE (onRow (made, rowPitch (middle, 0)).front()->ghosted);
        EXPECT_NEAR (onRow (made, rowPitch (middle, 1)).front()->opacity, 0.5, 1e-6);
        EXPECT_EQ (onRow (made, rowPitch (middle, 2)).front()->outputChannel, 3);
        EXPECT_TRUE (onRow (made, rowPitch (middle, 3)).front()->solo);
        ASSERT_EQ (onRow (made, rowPitch (middle, 4)).size(), 2u) << "duplicated after itself";
        EXPECT_NEAR (onRow (made, rowPitch (middle, 4))[1]->startBeat, beat + 1.0, 1e-6);
        const auto linked = onRow (made, rowPitch (middle, 5));
        ASSERT_EQ (linked.size(), 2u);
        EXPECT_NE (linked[0]->groupId, 0);
        EXPECT_EQ (linked[0]->groupId, linked[1]->groupId);
        ASSERT_EQ (onRow (made, rowPitch (middle, 6)).size(), 1u);
        EXPECT_TRUE (onRow (made, rowPitch (middle, 6)).front()->ghosted) << "the double press painted it";
    });
}
