// New Workspace in the real stand-alone app under a (virtual) X display, as a person uses it:
// the timeline grown by scrolling past its end with Shift and the wheel, New Workspace chosen
// from the File menu with the mouse and its question answered with Return without a click into
// it, twice; a note drawn after each is as wide as the one drawn before (the view shows as many
// beats across), and after the timeline has grown once more and the app is closed and started
// again its note comes back as wide. Skipped without a display or XTEST. With GK_SCREENSHOTS set
// to a folder, the window's pictures along the way are written there.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/header/HeaderMenus.h"
#include "pianoroll/PianoRollEditor.h"

#include "editor/frame/AppWindowUser.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace newworkspacewindow
{
using namespace glimmerkey::test::appwindow;

class NewWorkspaceWindow : public AppWindowUser
{
protected:
    /** The row of pixels through the middle of the note's row, across the window. */
    juce::Rectangle<int> rowLine (double pitch) { return { 0, twin->at (beat, pitch).y, windowWidth, 1 }; }

    /** The width in pixels of the note on its row: the first run of note green along the row
        inside the grid (the sketch holds one note). 0 when none shows. */
    int noteWidth()
    {
        const auto area = twin->geometry().noteGridArea();
        const int left = twin->inWindow (area.getTopLeft()).x, right = twin->inWindow (area.getTopRight()).x;
        const auto line = pixels (rowLine (pitch));
        const auto green = [&] (int i) {
            if (i < 0 || i >= (int) line.size())
                return false;
            const auto p = line[(size_t) i];
            const int r = (int) ((p >> 16) & 0xff), g = (int) ((p >> 8) & 0xff), b = (int) (p & 0xff);
            return g > 120 && g > r + 40 && g > b + 40;
        };
        for (int x = std::max (0, left); x < right; ++x)
        {
            int end = x;
            while (end < right && green (end))
                ++end;
            if (end - x > 2)
                return end - x;
            x = end;
        }
        return 0;
    }

    /** The middle of the grid in the window. */
    juce::Point<int> gridMiddle() { return twin->inWindow (twin->geometry().noteGridArea().getCentre()); }

    /** Shift and the wheel over the grid, scrolling on past the timeline's end: the timeline grows
        into the scroll, as it does under a person who scrolls on to make room. */
    void growTimeline (const char* shotName)
    {
        wheelWith (XK_Shift_L, gridMiddle(), 240);
        waitUntilStill ({ 0, 0, windowWidth, windowHeight });
        screenshot (display, window(), shotName);
    }

    /** Draws a note with a click where the twin says and waits for it; its width. */
    int drawNote()
    {
        click (twin->at (beat, pitch));
        eventually ([&] { return noteWidth() > 0; }, std::chrono::seconds (10));
        waitUntilStill (rowLine (pitch));
        return noteWidth();
    }

    /** File > New Workspace with the mouse, then Return alone: false, with why, when the question
        never came or Return did not answer it. */
    bool newWorkspace (std::string& why)
    {
        auto& menus = twin->bench.parts().menus;
        const auto item = pathTo (menus.fileMenu(), "New Workspace");
        if (! item.found())
        {
            why = "no New Workspace item";
            return false;
        }
        auto before = popups();
        const auto& button = twin->bench.views().fileButton;
        click (twin->bench.editor().getLocalArea (&button, button.getLocalBounds()).getCentre());
        if (! eventually ([&] { return popups().size() > before.size(); }, std::chrono::seconds (10)))
        {
            why = "no File menu";
            return false;
        }
        const juce::Rectangle<int> middle (windowWidth / 2 - 150, windowHeight / 2 - 60, 300, 120);
        const auto shown = pixels (middle);
        if (! clickMenuItem (before, menus.fileMenu(), item.top, twin->bench.editor().getLookAndFeel(), why, "workspace-file-menu"))
            return false;
        if (! waitForChange (middle, shown))
        {
            why = "no question over the window";
            return false;
        }
        screenshot (display, window(), "workspace-question");
        const auto asked = pixels (middle);
        tap (XK_Return);
        if (! waitForChange (middle, asked))
        {
            why = "Return left the question open";
            return false;
        }
        if (! eventually ([&] { return noteWidth() == 0; }, std::chrono::seconds (10)))
        {
            why = "the note stayed: Return did not start a new workspace";
            return false;
        }
        return true;
    }

    int pitch = 60;
    double beat = 4.0;
};
} // namespace newworkspacewindow

using newworkspacewindow::NewWorkspaceWindow;

TEST_F (NewWorkspaceWindow, ReturnAnswersItsQuestionAndTheZoomStaysThroughTwoNewWorkspacesAndARestart)
{
    using namespace glimmerkey::test::appwindow;
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    beat = twin->beat;
    pitch = twin->pitch;
    const int drawn = drawNote();
    ASSERT_GT (drawn, 4) << "the click drew no note";
    screenshot (display, window(), "workspace-first-note");

    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE ("New Workspace " + std::to_string (round));
        growTimeline (("workspace-grown-" + std::to_string (round)).c_str());
        ASSERT_TRUE (newWorkspace (why)) << why;
        screenshot (display, window(), ("workspace-new-" + std::to_string (round)).c_str());
        EXPECT_EQ (drawNote(), drawn) << "the note drawn after New Workspace is not as wide as the first";
    }
    // The timeline grows once more, and the view goes back to the start to see the note.
    growTimeline ("workspace-grown-before-restart");
    wheelWith (XK_Shift_L, gridMiddle(), -400);
    ASSERT_TRUE (eventually ([&] { return noteWidth() > 0; }, std::chrono::seconds (10))) << "the view did not come back to the note";
    waitUntilStill (rowLine (pitch));
    screenshot (display, window(), "workspace-before-restart");
    ASSERT_EQ (noteWidth(), drawn) << "the note is not as wide once the view has scrolled along and back";

    // Closed and started again: the sketch comes back at its zoom.
    closeAndReadState();
    app = std::make_unique<AppProcess> (home.get().getFullPathName().toStdString());
    ASSERT_TRUE (showAppWindowAt (display, *app, [this] { return window(); }, windowWidth, windowHeight)) << "the app did not start again";
    ASSERT_TRUE (eventually ([&] { return brightestIn (display, window(), 0, headerHeight) >= 150; }, std::chrono::seconds (30)));
    ASSERT_TRUE (closeStartupHelpCard (display, windowWidth, windowHeight, scale, why)) << why; // it opens on every start
    ASSERT_TRUE (eventually ([&] { return noteWidth() > 0; }, std::chrono::seconds (20))) << "the note did not come back";
    waitUntilStill (rowLine (pitch));
    screenshot (display, window(), "workspace-after-restart");
    // Within a pixel: the note drawn is selected and the reopened one is not, which draws its
    // edge a little apart.
    EXPECT_NEAR (noteWidth(), drawn, 1) << "the reopened sketch is zoomed otherwise than it was saved";
}
