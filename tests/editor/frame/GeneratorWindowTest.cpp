// The note generators in the real stand-alone app under a (virtual) X display, driven from outside
// as a user's desktop would: a chord is drawn and selected, the generator's dialog is opened the
// way a user opens it (its key with Ctrl, its own key, or its quick-bar row) and kept with its
// button; then a second chord is drawn, boxed with Ctrl and given the generator's quick command
// (its key or its quick-bar row), which repeats the dialog's settings. The same steps run first in the editor headlessly, which also
// tells where each press lands; the notes the app saves when its window closes must be those the
// headless editor ended with. Skipped without a display or the XTEST extension. With
// GK_SCREENSHOTS set to a folder, the window's pictures along the way are written there.
#include "dialogs/arp/ArpDialog.h"
#include "dialogs/chop/ChopDialog.h"
#include "dialogs/ramp/RampDialog.h"
#include "dialogs/strum/StrumDialog.h"
#include "dialogs/unison/UnisonDialog.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"

// X11 defines KeyPress as a macro: the JUCE class is named before the X headers come in.
using JuceKeyPress = juce::KeyPress;

#include "editor/frame/StandaloneAppHarness.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace generatorwindow
{
namespace appwindow = glimmerkey::test::appwindow;
namespace dialogs = glimmerkey::dialogs;
using Notes = std::vector<glimmerkey::model::NoteData>;
using Point = juce::Point<int>;
// Tall enough for the chop dialog, the tallest of the generators.
constexpr int windowWidth = 1400, windowHeight = 900;

/** How a step reaches the roll: a letter key (with Ctrl or not), or a press on a quick-bar row. */
struct Way
{
    enum Kind
    {
        none,
        key,
        ctrlKey,
        quickBarRow
    } kind = none;
    char letter = 0; ///< lower case
    int row = -1;
};

/** The dialog's button that keeps the result, found in the open dialog. */
using KeepButton = std::function<juce::Component*(juce::Component& editor)>;

template <typename Dialog>
Dialog* findDialog (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* d = dynamic_cast<Dialog*> (child); d != nullptr && d->isVisible())
            return d;
        if (auto* d = findDialog<Dialog> (*child))
            return d;
    }
    return nullptr;
}

template <typename Dialog, typename Button>
KeepButton buttonOf (Button Dialog::*button)
{
    return [button] (juce::Component& editor) -> juce::Component* {
        auto* dialog = findDialog<Dialog> (editor);
        return dialog != nullptr ? &(dialog->*button) : nullptr;
    };
}

struct GeneratorCase
{
    const char* name;
    Way openDialog;
    KeepButton keep;
    Way quick;
};

std::ostream& operator<< (std::ostream& out, const GeneratorCase& c)
{
    return out << c.name;
}

Notes byStartAndPitch (Notes notes)
{
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) {
        if (std::abs (a.startBeat - b.startBeat) > 1.0e-6)
            return a.startBeat < b.startBeat;
        if (a.noteNumber != b.noteNumber)
            return a.noteNumber < b.noteNumber;
        return a.lengthBeats < b.lengthBeats;
    });
    return notes;
}

/** Where the steps press in the window, and the notes each stage leaves. */
struct Script
{
    std::vector<Point> chordClicks, secondChordClicks;
    Point boxFrom, boxTo;                     ///< a Ctrl drag boxing the second chord
    Point dialogPress, keepPress, quickPress; ///< quick-bar presses; keepPress always
    bool dialogClosed = false;
    Notes drawn, afterDialog, beforeQuick, afterQuick;
};

/** Runs the steps in the editor opened headlessly at the window's size and scale, from the state
    a new install starts from, recording where each press lands. */
Script runHeadless (const GeneratorCase& c, int scale)
{
    glimmerkey::test::EditorBench::Options options;
    options.width = windowWidth;
    options.height = windowHeight;
    options.uiScalePercent = scale;
    options.standalone = true;
    glimmerkey::test::EditorBench bench (options);
    bench.tick (3);
    auto& editor = bench.editor();
    auto& roll = bench.views().roll;
    const auto inWindow = [&] (juce::Point<float> inRoll) { return editor.getLocalPoint (&roll, inRoll).roundToInt(); };
    const auto g = roll.surface().geometry();
    const auto grid = g.noteGridArea();
    const int pitch = g.yToNoteNumber (grid.getCentreY()) - 4;
    const double beat = std::floor (g.xToBeat (grid.getX() + grid.getWidth() * 0.25f));

    const auto at = [&] (double b, double p) { return inWindow ({ g.beatToX (b) + 2.0f, g.pitchToY (p) + g.rowHeight() * 0.5f }); };
    const auto drawChord = [&] (double b, std::vector<Point>& clicks) {
        for (const int offset : { 0, 4, 7 })
        {
            clicks.push_back (at (b, pitch + offset));
            bench.input().click (clicks.back());
            bench.tick();
        }
    };

    Script script;
    drawChord (beat, script.chordClicks);
    script.drawn = byStartAndPitch (roll.currentModel()->copyNotes());

    const auto take = [&] (const Way& way, Point& press) {
        if (way.kind == Way::quickBarRow)
        {
            press = inWindow (roll.surface().layout().boundsOf ("quickBarButton", way.row).getCentre());
            bench.input().click (press);
        }
        else
        {
            const auto mods = way.kind == Way::ctrlKey ? juce::ModifierKeys::ctrlModifier : 0;
            bench.input().pressKey (JuceKeyPress ((int) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) way.letter), mods, 0), &roll);
        }
        bench.tick();
    };
    const auto selectAll = [&] {
        bench.input().pressKey (JuceKeyPress ('A', juce::ModifierKeys::ctrlModifier, 0), &roll);
        bench.tick();
    };

    selectAll();
    take (c.openDialog, script.dialogPress);
    if (auto* button = c.keep (editor))
    {
        script.keepPress = editor.getLocalPoint (button, button->getLocalBounds().getCentre());
        bench.input().click (script.keepPress);
    }
    // No posted messages or timers run before the last step: the headless window's timers would
    // move its view, which the app's window does not, and the clicks that follow would miss.
    bench.tick (2);
    script.dialogClosed = c.keep (editor) == nullptr;
    script.afterDialog = script.beforeQuick = script.afterQuick = byStartAndPitch (roll.currentModel()->copyNotes());

    const double second = beat + 8.0;
    if (c.quick.kind == Way::none || ! grid.contains ((int) g.beatToX (second + 1.0), grid.getCentreY()))
        return script;
    drawChord (second, script.secondChordClicks);
    script.beforeQuick = byStartAndPitch (roll.currentModel()->copyNotes());
    script.boxFrom = at (second - 0.5, pitch + 9);
    script.boxTo = at (second + 0.5, pitch - 2);
    const auto ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    bench.input().mouseDown (script.boxFrom, ctrlLeft);
    for (int i = 1; i <= 6; ++i)
        bench.input().mouseDrag (script.boxFrom + (script.boxTo - script.boxFrom) * i / 6, ctrlLeft);
    bench.input().mouseUp (script.boxTo);
    bench.tick();
    take (c.quick, script.quickPress);
    bench.runPostedMessages();
    bench.tick();
    script.afterQuick = byStartAndPitch (roll.currentModel()->copyNotes());
    return script;
}

/** Whether two lists differ in what a user would see of them. */
bool differ (const Notes& a, const Notes& b)
{
    if (a.size() != b.size())
        return true;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].noteNumber != b[i].noteNumber || std::abs (a[i].startBeat - b[i].startBeat) > 1.0e-6
            || std::abs (a[i].lengthBeats - b[i].lengthBeats) > 1.0e-6 || a[i].velocity != b[i].velocity
            || a[i].pitchPoints.size() != b[i].pitchPoints.size())
            return true;
    return false;
}

class GeneratorWindow : public ::testing::TestWithParam<GeneratorCase>
{
protected:
    void SetUp() override
    {
        display = appwindow::openTestDisplay();
        if (display == nullptr)
            GTEST_SKIP() << "no X display";
        if (! appwindow::hasXTest (display))
            GTEST_SKIP() << "the X server has no XTEST extension";
        previousHandler = XSetErrorHandler (&appwindow::quietXErrors);
        appwindow::makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW" });
        scale = appwindow::appScalePercent (display);
    }

    void TearDown() override
    {
        app.reset();
        if (display != nullptr)
        {
            XSetErrorHandler (previousHandler);
            XCloseDisplay (display);
        }
    }

    bool startApp (std::string& why)
    {
        app = std::make_unique<appwindow::AppProcess> (home.get().getFullPathName().toStdString());
        if (app->pid <= 0 || ! appwindow::showAppWindowAt (display, *app, [this] { return window(); }, windowWidth, windowHeight))
        {
            why = "the app's window never showed";
            return false;
        }
        return appwindow::answerFirstRun (display, windowWidth, windowHeight, why)
               && appwindow::closeStartupHelpCard (display, windowWidth, windowHeight, scale, why);
    }

    Window window() { return appwindow::appWindow (display); }

    // Each step waits until the app has handled it (the app reads a press and its release
    // apart); what a step leads to is waited for on the window's pixels or on the saved state.
    void settle (int withoutSyncMs)
    {
        inputSync.wait (display, std::chrono::milliseconds (withoutSyncMs), [this] { return window() == 0; });
    }
    void moveTo (Point p)
    {
        appwindow::movePointer (display, window(), p.x, p.y);
        pointer = p;
        settle (60);
    }
    void press (bool down)
    {
        if (down)
            presses.beforePress (1, pointer.x, pointer.y);
        appwindow::pressButton (display, down);
        settle (150);
    }
    void click (Point p)
    {
        moveTo (p);
        press (true);
        press (false);
        settle (300);
    }
    void type (bool ctrl, KeySym letter)
    {
        const auto control = XKeysymToKeycode (display, XK_Control_L), key = XKeysymToKeycode (display, letter);
        if (ctrl)
            XTestFakeKeyEvent (display, control, True, CurrentTime);
        XTestFakeKeyEvent (display, key, True, CurrentTime);
        XTestFakeKeyEvent (display, key, False, CurrentTime);
        if (ctrl)
            XTestFakeKeyEvent (display, control, False, CurrentTime);
        XFlush (display);
        settle (300);
    }
    void boxWithCtrl (Point from, Point to)
    {
        moveTo (from);
        holdCtrl (true);
        press (true);
        for (int i = 1; i <= 6; ++i)
            moveTo (from + (to - from) * i / 6);
        press (false);
        holdCtrl (false);
    }
    void holdCtrl (bool down)
    {
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, XK_Control_L), down ? True : False, CurrentTime);
        XFlush (display);
        settle (150);
    }
    /** Waits until the window's pixels around `spot` change from what they were before the step. */
    bool drawnAround (Point spot, const std::vector<unsigned long>& before)
    {
        return appwindow::eventually (
            [&] {
                const auto now = appwindow::pixelsOf (display, window(), spot.x - 20, spot.y - 8, 40, 16);
                return ! now.empty() && now != before;
            },
            std::chrono::seconds (15));
    }
    std::vector<unsigned long> pixelsAround (Point spot)
    {
        return appwindow::pixelsOf (display, window(), spot.x - 20, spot.y - 8, 40, 16);
    }
    void take (const Way& way, Point press)
    {
        if (way.kind == Way::quickBarRow)
            click (press);
        else
            type (way.kind == Way::ctrlKey, (KeySym) way.letter);
    }

    Display* display = nullptr;
    XErrorHandler previousHandler = nullptr;
    appwindow::InputSyncWaiter inputSync;
    appwindow::PressPacer presses;
    Point pointer;
    int scale = 100;
    glimmerkey::test::TempFolder home;
    std::unique_ptr<appwindow::AppProcess> app;
};

TEST_P (GeneratorWindow, ItsDialogAndThenItsQuickCommandAreSavedAsTheEditorMadeThem)
{
    const auto& c = GetParam();
    const auto script = runHeadless (c, scale);
    ASSERT_EQ (script.drawn.size(), 3u) << "a chord drawn headlessly";
    ASSERT_NE (script.keepPress, Point()) << "the dialog opened headlessly";
    ASSERT_TRUE (script.dialogClosed) << "its button closed the dialog headlessly";
    // The script must show both steps at work.
    ASSERT_TRUE (differ (script.drawn, script.afterDialog)) << "the dialog changed nothing";
    if (c.quick.kind != Way::none)
    {
        ASSERT_EQ (script.secondChordClicks.size(), 3u) << "the second chord lies in the grid";
        ASSERT_TRUE (differ (script.beforeQuick, script.afterQuick)) << "the quick command changed nothing";
    }

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    for (const auto& p : script.chordClicks)
        click (p);
    type (true, XK_a);
    const auto beforeDialog = pixelsAround (script.keepPress);
    take (c.openDialog, script.dialogPress);
    ASSERT_TRUE (drawnAround (script.keepPress, beforeDialog)) << "the dialog never showed";
    appwindow::screenshot (display, window(), (juce::String (c.name) + "-dialog").toRawUTF8());
    // The dialog draws its button before it takes presses: give it the frame the wait saw.
    const auto dialogShown = pixelsAround (script.keepPress);
    click (script.keepPress);
    ASSERT_TRUE (drawnAround (script.keepPress, dialogShown)) << "the dialog did not close";
    if (c.quick.kind != Way::none)
    {
        for (const auto& p : script.secondChordClicks)
            click (p);
        boxWithCtrl (script.boxFrom, script.boxTo);
        take (c.quick, script.quickPress);
    }
    appwindow::screenshot (display, window(), (juce::String (c.name) + "-quick").toRawUTF8());

    appwindow::sendClose (display, window());
    ASSERT_TRUE (appwindow::eventually ([&] { return ! app->running(); }, std::chrono::seconds (30)));
    std::string unread;
    const auto saved = appwindow::savedMainNotes (home.get(), unread);
    ASSERT_NE (saved, nullptr) << unread;
    const auto notes = byStartAndPitch (*saved);
    const auto& expected = script.afterQuick;
    ASSERT_EQ (notes.size(), expected.size());
    for (size_t i = 0; i < notes.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (notes[i].noteNumber, expected[i].noteNumber);
        EXPECT_NEAR (notes[i].startBeat, expected[i].startBeat, 1.0e-3);
        EXPECT_NEAR (notes[i].lengthBeats, expected[i].lengthBeats, 1.0e-3);
        EXPECT_EQ (notes[i].velocity, expected[i].velocity);
        EXPECT_EQ (notes[i].pitchPoints.size(), expected[i].pitchPoints.size());
    }
}

// The quick-bar rows, top down: ramp, LFO, strum, join, chop, unison, arpeggio, quantize.
INSTANTIATE_TEST_SUITE_P (
    Generators, GeneratorWindow,
    ::testing::Values (GeneratorCase { "chop", { Way::ctrlKey, 'k' }, buttonOf (&dialogs::ChopDialog::bakeButton), { Way::key, 'k' } },
                       GeneratorCase { "strum", { Way::ctrlKey, 'g' }, buttonOf (&dialogs::StrumDialog::applyButton), { Way::key, 'g' } },
                       GeneratorCase { "ramp", { Way::ctrlKey, 'r' }, buttonOf (&dialogs::RampDialog::applyButton), { Way::key, 'r' } },
                       GeneratorCase { "unison", { Way::key, 'u' }, buttonOf (&dialogs::UnisonDialog::applyButton), { Way::quickBarRow, 0, 5 } },
                       // The arpeggiator has no quick form: its quick-bar row opens its dialog.
                       GeneratorCase { "arpeggio", { Way::quickBarRow, 0, 6 }, buttonOf (&dialogs::ArpDialog::applyButton), {} }),
    [] (const ::testing::TestParamInfo<GeneratorCase>& info) { return std::string (info.param.name); });
} // namespace generatorwindow
