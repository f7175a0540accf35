// A key's message in the header tip of the real stand-alone app under a (virtual) X display,
// driven from outside as a user's desktop would: a note drawn at the song start, Ctrl+A and
// Ctrl+Shift+B (duplicate before) refuse with "No room before the song start for a copy" in the
// status line; the message outlives a toast's few seconds with the pointer over the grid, a tool
// key ends it, and the pencil's own help comes back where it was. The sketch keeps its one note.
// Skipped without a display or the XTEST extension. With GK_SCREENSHOTS set to a folder, the
// pictures along the way are written there.
#include "editor/core/EditorViews.h"
#include "pianoroll/PianoRollEditor.h"

#include <gtest/gtest.h>

// X11 defines KeyPress as a macro: the JUCE class is named before the X headers come in.
using JuceKeyPress = juce::KeyPress;

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <thread>

using namespace glimmerkey::test::appwindow;

using KeyMessageWindow = AppWindowUser;

TEST_F (KeyMessageWindow, NoRoomBeforeTheSongStartStaysInTheStatusLineUntilTheToolChanges)
{
    const juce::String message ("No room before the song start for a copy");
    auto& editor = twin->bench.editor();
    auto& views = twin->bench.views();
    const auto statusBar = editor.getLocalArea (&views.statusBar, views.statusBar.getLocalBounds());
    const auto grid = twin->geometry().noteGridArea();
    ASSERT_GE (twin->geometry().beatToX (0.0), (float) grid.getX()) << "the song start is in view";

    // The same steps headlessly: the note lands at the song start, and the key refuses there.
    const auto notePoint = twin->at (0.1, twin->pitch);
    const auto emptySpot = twin->at (twin->beat + 4.0, twin->pitch - 5);
    twin->click (notePoint);
    const auto drawn = twin->notes();
    ASSERT_EQ (drawn.size(), 1u);
    ASSERT_LT (drawn.front().startBeat, drawn.front().lengthBeats) << "a copy before it would start before beat 0";
    auto& roll = twin->roll();
    twin->bench.input().pressKey (JuceKeyPress ('A', juce::ModifierKeys::ctrlModifier, 0), &roll);
    twin->bench.input().pressKey (JuceKeyPress ('B', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0), &roll);
    ASSERT_EQ (roll.statusLine().text, message);

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    click (notePoint);
    typeWith (XK_Control_L, XK_a);
    moveTo (emptySpot);
    ASSERT_TRUE (waitUntilStill (statusBar)) << "the status line never held still";
    const auto pencilHelp = pixels (statusBar);

    typeWith (XK_Control_L, XK_Shift_L, XK_b);
    ASSERT_TRUE (waitForChange (statusBar, pencilHelp)) << "Ctrl+Shift+B said nothing in the status line";
    const auto shown = pixels (statusBar);
    screenshot (display, window(), "key-message-shown");

    // A toast would fade after three seconds; the message is still there after four.
    std::this_thread::sleep_for (std::chrono::seconds (4));
    EXPECT_TRUE (pixels (statusBar) == shown) << "the message left while the tool stayed";
    screenshot (display, window(), "key-message-after-four-seconds");

    tap (XK_e); // the Select tool
    EXPECT_TRUE (waitForChange (statusBar, shown)) << "a tool key left the message";
    tap (XK_v); // the Pencil again: its own help, not the message
    EXPECT_TRUE (eventually ([&] { return pixels (statusBar) == pencilHelp; }, std::chrono::seconds (10)))
        << "back on the Pencil the status line is not its help";
    screenshot (display, window(), "key-message-gone");

    closeAndReadState();
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    EXPECT_EQ (saved->size(), 1u) << "the refused duplicate made no note";
}
