// Groove and quantize in the real stand-alone app under a (virtual) X display, driven from outside
// as a user's desktop would: four notes are drawn and selected, Shift+G opens the groove dialog,
// its SWING knob is dragged up and Return keeps the groove; the quick bar's Quantize row opens the
// quantize dialog and Return applies it. The same steps run first in the editor headlessly, and the
// state the app saves when its window closes must hold the notes the headless editor ended with.
// Skipped without a display or the XTEST extension.
#include "dialogs/tidy/GrooveDialog.h"
#include "dialogs/tidy/QuantizeDialog.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"

// X11 defines KeyPress as a macro: the JUCE class is named before the X headers come in.
using JuceKeyPress = juce::KeyPress;

#include "editor/frame/StandaloneAppHarness.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "support/ComponentBench.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace tidywindow
{
/** The points (editor coordinates) a user presses, and the notes the headless editor ended with. */
struct TidyScript
{
    std::vector<juce::Point<int>> noteClicks;
    juce::Point<int> dragFrom, dragTo;
    juce::Point<int> swingKnob, quantizeRow;
    int knobRise = 40;
    std::vector<glimmerkey::model::NoteData> drawn, expected;
};

template <typename Dialog>
Dialog* childDialog (juce::Component& roll)
{
    for (auto* child : roll.getChildren())
        if (auto* d = dynamic_cast<Dialog*> (child))
            return d;
    return nullptr;
}

/** Runs the steps in the editor headlessly, recording where each press lands. */
TidyScript runHeadless (int width, int height, int scalePercent)
{
    TidyScript script;
    glimmerkey::test::EditorBench::Options options;
    options.width = width;
    options.height = height;
    options.uiScalePercent = scalePercent;
    options.standalone = true;
    glimmerkey::test::EditorBench bench (options);
    bench.tick (3);
    auto& editor = bench.editor();
    auto& roll = bench.views().roll;
    const auto g = roll.surface().geometry();
    const auto grid = g.noteGridArea();
    const int pitch = g.yToNoteNumber (grid.getCentreY());
    const double beat = std::floor (g.xToBeat (grid.getX() + grid.getWidth() * 0.3f));
    const auto at = [&] (double b, double p) {
        const auto local = juce::Point<float> (g.beatToX (b) + 1.0f, g.pitchToY (p) + g.rowHeight() * 0.5f);
        return editor.getLocalPoint (&roll, local).roundToInt();
    };
    for (int i = 0; i < 4; ++i)
    {
        script.noteClicks.push_back (at (beat + i, pitch + 2 * i));
        bench.input().click (script.noteClicks.back());
        bench.tick();
    }
    script.drawn = roll.currentModel()->copyNotes();
    bench.input().pressKey (JuceKeyPress ('A', juce::ModifierKeys::ctrlModifier, 0), &roll);
    // The whole selection dragged by a third of a beat with Alt held, off the snap: notes between
    // the grid's lines, which the groove and the quantize then move.
    script.dragFrom = script.noteClicks.front() + juce::Point<int> (4, 0);
    script.dragTo = script.dragFrom + juce::Point<int> (juce::roundToInt (g.pixelsPerBeat() / 3.0f), 0);
    bench.input().mouseDown (script.dragFrom);
    for (int i = 1; i <= 4; ++i)
        bench.input().mouseDrag (script.dragFrom + (script.dragTo - script.dragFrom) * i / 4,
                                 juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    bench.input().mouseUp (script.dragTo);
    bench.tick();
    bench.input().pressKey (JuceKeyPress ('G', juce::ModifierKeys::shiftModifier, 0), &roll);
    bench.tick();
    if (auto* groove = childDialog<glimmerkey::dialogs::GrooveDialog> (roll))
    {
        groove->layOut();
        script.swingKnob = editor.getLocalPoint (groove, groove->knobBounds[0].getCentre()).roundToInt();
        bench.input().mouseDown (script.swingKnob);
        bench.input().mouseDrag (script.swingKnob - juce::Point<int> (0, script.knobRise));
        bench.input().mouseUp (script.swingKnob - juce::Point<int> (0, script.knobRise));
        bench.input().pressKey (JuceKeyPress (JuceKeyPress::returnKey), groove);
    }
    bench.tick();
    script.quantizeRow = editor.getLocalPoint (&roll, roll.surface().layout().boundsOf ("quickBarButton", 7).getCentre()).roundToInt();
    bench.input().click (script.quantizeRow);
    bench.tick();
    if (auto* quantize = childDialog<glimmerkey::dialogs::QuantizeDialog> (roll))
        bench.input().pressKey (JuceKeyPress (JuceKeyPress::returnKey), quantize);
    bench.runPostedMessages();
    script.expected = roll.currentModel()->copyNotes();
    std::sort (script.expected.begin(), script.expected.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
    return script;
}
} // namespace tidywindow

TEST (TidyToolsWindow, GrooveFromItsDialogAndQuantizeFromTheQuickBarAreSavedAsTheEditorMadeThem)
{
    using namespace tidywindow;
    using namespace glimmerkey::test::appwindow;
    Display* display = openTestDisplay();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";
    const std::unique_ptr<Display, int (*) (Display*)> closeDisplay (display, XCloseDisplay);
    if (! hasXTest (display))
        GTEST_SKIP() << "the X server has no XTEST extension";
    const auto previousHandler = XSetErrorHandler (&quietXErrors);
    makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW" });

    constexpr int width = 1000, height = 700;
    const auto script = runHeadless (width, height, appScalePercent (display));
    ASSERT_EQ (script.expected.size(), 4u) << "four notes drawn headlessly";
    ASSERT_NE (script.swingKnob, juce::Point<int>()) << "the groove dialog opened headlessly";
    // The script must show the tools at work: a note left the place it was drawn at.
    bool moved = false;
    for (const auto& n : script.expected)
        for (const auto& d : script.drawn)
            moved = moved || (d.id == n.id && std::abs (d.startBeat - n.startBeat) > 1.0e-3);
    ASSERT_TRUE (moved) << "groove and quantize moved no note";

    glimmerkey::test::TempFolder home;
    AppProcess app (home.get().getFullPathName().toStdString());
    ASSERT_GT (app.pid, 0);
    const auto window = [&] { return appWindow (display); };
    ASSERT_TRUE (showAppWindowAt (display, app, window, width, height)) << "the app's window never showed";

    const auto moveTo = [&] (juce::Point<int> p) {
        movePointer (display, window(), p.x, p.y);
        std::this_thread::sleep_for (std::chrono::milliseconds (60));
    };
    const auto button = [&] (bool down) {
        pressButton (display, down);
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
    };
    const auto click = [&] (juce::Point<int> p) {
        moveTo (p);
        button (true);
        button (false);
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
    };
    const auto typeWith = [&] (KeySym modifier, KeySym letter) {
        const auto mod = XKeysymToKeycode (display, modifier), key = XKeysymToKeycode (display, letter);
        if (modifier != 0)
            XTestFakeKeyEvent (display, mod, True, CurrentTime);
        XTestFakeKeyEvent (display, key, True, CurrentTime);
        XTestFakeKeyEvent (display, key, False, CurrentTime);
        if (modifier != 0)
            XTestFakeKeyEvent (display, mod, False, CurrentTime);
        XFlush (display);
        std::this_thread::sleep_for (std::chrono::milliseconds (500));
    };

    std::string firstRun;
    ASSERT_TRUE (answerFirstRun (display, width, height, firstRun)) << firstRun;
    ASSERT_TRUE (closeStartupHelpCard (display, width, height, appScalePercent (display), firstRun)) << firstRun;
    for (const auto& p : script.noteClicks)
        click (p);
    typeWith (XK_Control_L, XK_a);
    const auto alt = XKeysymToKeycode (display, XK_Alt_L);
    moveTo (script.dragFrom);
    button (true);
    XTestFakeKeyEvent (display, alt, True, CurrentTime);
    XFlush (display);
    for (int i = 1; i <= 4; ++i)
        moveTo (script.dragFrom + (script.dragTo - script.dragFrom) * i / 4);
    button (false);
    XTestFakeKeyEvent (display, alt, False, CurrentTime);
    XFlush (display);
    typeWith (XK_Shift_L, XK_g);
    screenshot (display, window(), "tidy-groove-dialog");
    moveTo (script.swingKnob);
    button (true);
    for (int i = 1; i <= 8; ++i)
        moveTo (script.swingKnob - juce::Point<int> (0, script.knobRise * i / 8));
    button (false);
    typeWith (0, XK_Return);
    click (script.quantizeRow);
    screenshot (display, window(), "tidy-quantize-dialog");
    typeWith (0, XK_Return);
    screenshot (display, window(), "tidy-done");

    sendClose (display, window());
    ASSERT_TRUE (eventually ([&] { return ! app.running(); }, std::chrono::seconds (30)));
    XSetErrorHandler (previousHandler);

    std::string why;
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    auto notes = *saved;
    ASSERT_EQ (notes.size(), script.expected.size());
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (notes[i].noteNumber, script.expected[i].noteNumber);
        EXPECT_NEAR (notes[i].startBeat, script.expected[i].startBeat, 1.0e-6);
        EXPECT_NEAR (notes[i].lengthBeats, script.expected[i].lengthBeats, 1.0e-6);
    }
}
