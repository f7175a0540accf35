// The point-count simplify on one note's pitch curve in the real stand-alone app under a (virtual)
// X display, driven from outside as a user's desktop would: a note is drawn, double-clicks along it
// give it a curve of several points, a right click on the note opens its menu and "Simplify Pitch
// Points..." the small dialog; a click on the slider's left end asks for 2 points, Apply keeps them,
// and the state the app saves when its window closes holds the thinned curve. The same steps run
// first in the editor headlessly, which tells where each press lands. Skipped without a display or
// XTEST. With GK_SCREENSHOTS set to a folder, the dialog's picture is written there.
#include "dialogs/tidy/SimplifyDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/tidy/PointSimplifySession.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace pitchpointcount
{
namespace appwindow = glimmerkey::test::appwindow;
namespace pr = glimmerkey::pianoroll;
using Point = juce::Point<int>;

/** Where a person presses, found by running the same steps in the editor headlessly. */
struct Script
{
    Point note;                  ///< the click that draws the note, and its right click later
    std::vector<Point> curveAt;  ///< double-clicks that give it curve points
    int menuDowns = -1;          ///< Down presses to "Simplify Pitch Points..."
    Point sliderLeft, apply;     ///< in the window
    juce::Rectangle<int> applyBox;
    int pointsBefore = 0;
    std::vector<glimmerkey::model::PitchPoint> expected;
};

/** Whether the Apply label's own green shows in the box (the dialog is open and painted). */
bool showsApplyGreen (const std::vector<unsigned long>& pixels)
{
    int green = 0;
    for (const auto p : pixels)
    {
        const int r = (int) ((p >> 16) & 0xff), g = (int) ((p >> 8) & 0xff), b = (int) (p & 0xff);
        if (g > 150 && r < 100 && b < 140)
            ++green;
    }
    return green >= 6;
}

Script runHeadless (appwindow::HeadlessTwin& twin)
{
    Script s;
    auto& context = twin.roll().context();
    juce::PopupMenu menu;
    std::function<void (int)> answer;
    context.registries.folderStates.get<pr::NoteCommandsState>().present = [&] (const juce::PopupMenu& shown, std::function<void (int)> callback) {
        menu = shown;
        answer = std::move (callback);
    };

    s.note = twin.at (twin.beat, twin.pitch);
    twin.click (s.note);
    // The first double-click selects the note, each one after it adds a point where it lands.
    for (const double along : { 0.5, 0.5, 0.25, 0.75 })
        s.curveAt.push_back (twin.at (twin.beat + along, twin.pitch));
    for (const auto p : s.curveAt)
    {
        twin.bench.input().mouseMove (p);
        twin.bench.input().doubleClick (p);
        twin.settle (13); // past the double-click time
        twin.bench.runPostedMessages();
    }
    const auto notes = twin.notes();
    if (notes.size() != 1)
        return s;
    s.pointsBefore = (int) notes.front().pitchPoints.size();

    twin.click (s.note, juce::ModifierKeys::rightButtonModifier);
    twin.settle (13);
    twin.bench.runPostedMessages();
    const auto path = appwindow::pathTo (menu, "Simplify Pitch Points...");
    if (! path.found() || ! answer)
        return s;
    s.menuDowns = path.top + 1;
    answer (path.itemId);
    twin.settle();
    auto* dialog = pr::pointSimplifySession::openDialog (twin.roll().editSessions());
    if (dialog == nullptr)
        return s;
    dialog->layOut();
    const auto inWindow = [&] (juce::Rectangle<float> r) {
        return twin.bench.editor().getLocalArea (dialog, r.toNearestInt());
    };
    // The slider's left end: the knob's track starts 20 px in.
    const auto slider = inWindow (dialog->sliderRect);
    s.sliderLeft = { slider.getX() + 4, slider.getCentreY() };
    s.applyBox = inWindow (dialog->applyRect);
    s.apply = s.applyBox.getCentre();
    twin.click (s.sliderLeft);
    twin.click (s.apply);
    glimmerkey::test::runPostedMessages();
    const auto after = twin.notes();
    if (after.size() == 1)
        s.expected = after.front().pitchPoints;
    return s;
}
} // namespace pitchpointcount

using namespace pitchpointcount;
using namespace glimmerkey::test::appwindow;

using PitchPointCountWindow = AppWindowUser;

TEST_F (PitchPointCountWindow, TheNoteMenuThinsOneNotesCurveToTwoPointsAndTheSavedNoteKeepsThem)
{
    const auto script = runHeadless (*twin);
    ASSERT_GE (script.pointsBefore, 3) << "the double-clicks gave the note a curve of three points or more";
    ASSERT_GE (script.menuDowns, 1) << "the note menu offers Simplify Pitch Points...";
    ASSERT_EQ (script.expected.size(), 2u) << "headlessly the left end of the slider asks for 2 points";

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    click (script.note);
    for (const auto p : script.curveAt)
    {
        moveTo (p);
        for (bool down : { true, false, true, false })
        {
            // Quick enough to be a double-click on a busy machine too.
            pressButton (display, down);
            std::this_thread::sleep_for (std::chrono::milliseconds (40));
        }
        waitForApp (std::chrono::milliseconds (500));
        // Past the double-click time: the next pair is a double-click of its own.
        std::this_thread::sleep_for (std::chrono::milliseconds (450));
    }

    const auto menusBefore = popups();
    rightClick (script.note);
    ASSERT_TRUE (chooseFromMenu (menusBefore, script.menuDowns, why, Point (4, script.note.y))) << why;
    ASSERT_TRUE (eventually ([&] { return showsApplyGreen (pixels (script.applyBox)); }, std::chrono::seconds (10)))
        << "the dialog's Apply never showed";
    screenshot (display, window(), "pitch-point-count-dialog");

    click (script.sliderLeft);
    screenshot (display, window(), "pitch-point-count-two-points");
    click (script.apply);
    ASSERT_TRUE (eventually ([&] { return ! showsApplyGreen (pixels (script.applyBox)); }, std::chrono::seconds (10)))
        << "Apply left the dialog open";

    closeAndReadState();
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    ASSERT_EQ (saved->size(), 1u);
    const auto& points = saved->front().pitchPoints;
    ASSERT_EQ (points.size(), 2u) << "the thinned curve was kept";
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_NEAR (points[i].time, script.expected[i].time, 1.0e-9);
        EXPECT_NEAR (points[i].pitch, script.expected[i].pitch, 1.0e-9);
        EXPECT_EQ (points[i].handleOutX, 0.0);
    }
}
