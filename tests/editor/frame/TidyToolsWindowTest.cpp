// Groove and quantize in the real stand-alone app under a (virtual) X display, driven from outside
// as a user's desktop would: four notes are drawn and selected, Shift+G opens the groove dialog,
// its SWING knob is dragged up and Return keeps the groove; the quick bar's Quantize row opens the
// quantize dialog and Return applies it. The same steps run first in the editor headlessly, and the
// state the app saves when its window closes must hold the notes the headless editor ended with.
// Skipped without a display or the XTEST extension.
#include "dialogs/tidy/GrooveDialog.h"
#include "dialogs/tidy/QuantizeDialog.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"

// X11 defines KeyPress as a macro: the JUCE class is named before the X headers come in.
using JuceKeyPress = juce::KeyPress;

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tidywindow
{
/** The points (editor coordinates) a user presses, and the notes the headless editor ended with. */
struct TidyScript
{
    std::vector<juce::Point<int>> noteClicks;
    juce::Point<int> dragFrom, dragTo;
    juce::Point<int> swingKnob, quantizeRow;
    /** Where each dialog stood: the app's window is watched there for it to open and to close. */
    juce::Rectangle<int> grooveArea, quantizeArea;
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
TidyScript runHeadless (glimmerkey::test::appwindow::HeadlessTwin& twin)
{
    TidyScript script;
    auto& bench = twin.bench;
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
        script.grooveArea = editor.getLocalArea (&roll, groove->getBounds());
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
    {
        script.quantizeArea = editor.getLocalArea (&roll, quantize->getBounds());
        bench.input().pressKey (JuceKeyPress (JuceKeyPress::returnKey), quantize);
    }
    bench.runPostedMessages();
    script.expected = roll.currentModel()->copyNotes();
    std::sort (script.expected.begin(), script.expected.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
    return script;
}
} // namespace tidywindow

using namespace tidywindow;
using namespace glimmerkey::test::appwindow;

using TidyToolsWindow = AppWindowUser;

TEST_F (TidyToolsWindow, GrooveFromItsDialogAndQuantizeFromTheQuickBarAreSavedAsTheEditorMadeThem)
{
    const auto script = runHeadless (*twin);
    ASSERT_EQ (script.expected.size(), 4u) << "four notes drawn headlessly";
    ASSERT_NE (script.swingKnob, juce::Point<int>()) << "the groove dialog opened headlessly";
    ASSERT_FALSE (script.quantizeArea.isEmpty()) << "the quantize dialog opened headlessly";
    // The script must show the tools at work: a note left the place it was drawn at.
    bool moved = false;
    for (const auto& n : script.expected)
        for (const auto& d : script.drawn)
            moved = moved || (d.id == n.id && std::abs (d.startBeat - n.startBeat) > 1.0e-3);
    ASSERT_TRUE (moved) << "groove and quantize moved no note";

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    for (const auto& p : script.noteClicks)
        click (p);
    typeWith (XK_Control_L, XK_a);
    const auto alt = XKeysymToKeycode (display, XK_Alt_L);
    moveTo (script.dragFrom);
    button (true);
    XTestFakeKeyEvent (display, alt, True, CurrentTime);
    XFlush (display);
    waitForApp();
    for (int i = 1; i <= 4; ++i)
        moveTo (script.dragFrom + (script.dragTo - script.dragFrom) * i / 4);
    button (false);
    XTestFakeKeyEvent (display, alt, False, CurrentTime);
    XFlush (display);
    waitForApp();

    // Each dialog is worked only once the window shows it, and the next step waits for it to go:
    // the app paints after it has handled the input, so a press or a key given on the input's
    // return alone can meet the window as it was a moment before.
    const auto beforeGroove = pixels (script.grooveArea);
    typeWith (XK_Shift_L, XK_g);
    ASSERT_TRUE (waitForChange (script.grooveArea, beforeGroove)) << "Shift+G showed no groove dialog";
    screenshot (display, window(), "tidy-groove-dialog");
    moveTo (script.swingKnob);
    button (true);
    for (int i = 1; i <= 8; ++i)
        moveTo (script.swingKnob - juce::Point<int> (0, script.knobRise * i / 8));
    button (false);
    ASSERT_TRUE (waitUntilStill (script.grooveArea)) << "the knob's readout never settled";
    const auto withGroove = pixels (script.grooveArea);
    tap (XK_Return);
    ASSERT_TRUE (waitForChange (script.grooveArea, withGroove)) << "Return left the groove dialog open";

    const auto beforeQuantize = pixels (script.quantizeArea);
    click (script.quantizeRow);
    ASSERT_TRUE (waitForChange (script.quantizeArea, beforeQuantize)) << "the quick bar's Quantize showed no dialog";
    screenshot (display, window(), "tidy-quantize-dialog");
    const auto withQuantize = pixels (script.quantizeArea);
    tap (XK_Return);
    ASSERT_TRUE (waitForChange (script.quantizeArea, withQuantize)) << "Return left the quantize dialog open";
    screenshot (display, window(), "tidy-done");

    closeAndReadState();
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
