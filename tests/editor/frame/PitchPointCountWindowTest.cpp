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
#include "pianoroll/panels/HelpCard.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/tidy/PointSimplifySession.h"
#include "support/MessagePump.h"
#include "support/ShownDialog.h"
#include "views/routing/ModeOnboardingDialog.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <algorithm>
#include <chrono>
#include <cmath>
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
    Point note, menuAt;          ///< the click that draws the note; the right click on it
    Point endFrom, endTo;        ///< the drag of its end
    std::vector<Point> curveAt;  ///< double-clicks that give it curve points
    int menuDowns = -1;          ///< Down presses to "Simplify Pitch Points..."
    Point sliderLeft, apply;     ///< in the window
    juce::Rectangle<int> applyBox;
    int pointsBefore = 0;
    std::string menuTexts; ///< what the menu offered, when it did not offer the item
    std::vector<glimmerkey::model::PitchPoint> expected;
    double start = 0.0, length = 0.0; ///< the note's, headlessly
};

using glimmerkey::test::shownDialog;

/** Whether the Apply label's own green shows in the box (the dialog is open and painted). */
bool showsApplyGreen (const std::vector<unsigned long>& pixels)
{
    int green = 0;
    for (const auto p : pixels)
    {
        const int r = (int) ((p >> 16) & 0xff), g = (int) ((p >> 8) & 0xff), b = (int) (p & 0xff);
        if (g - std::max (r, b) > 50)
            ++green;
    }
    return green >= 6;
}

/** Waits out the double-click time on the roll's clock (13 ticks of 33 ms), so the next press
    stands alone. */
void pastDoubleClickTime (appwindow::HeadlessTwin& twin)
{
    twin.settle (13);
    twin.bench.runPostedMessages();
}

Script runHeadless (appwindow::HeadlessTwin& twin, int windowWidth, int windowHeight)
{
    Script s;
    auto& context = twin.roll().context();
    juce::PopupMenu menu;
    std::function<void (int)> answer;
    context.registries.folderStates.get<pr::NoteCommandsState>().present = [&] (const juce::PopupMenu& shown, std::function<void (int)> callback) {
        menu = shown;
        answer = std::move (callback);
    };

    // The app is given its first-run answer and its help card is closed when it starts: the
    // headless editor's too, or they would take the presses that land on them, and the answer
    // lays the window out again.
    auto& editor = twin.bench.editor();
    if (! glimmerkey::test::runMessagesUntil ([&] { return shownDialog<ModeOnboardingDialog> (editor) != nullptr; }, 2000))
        return s;
    const auto firstRun = appwindow::firstRunAnswer (windowWidth, windowHeight);
    twin.click ({ firstRun.x, firstRun.y });
    glimmerkey::test::runMessagesUntil ([&] { return shownDialog<ModeOnboardingDialog> (editor) == nullptr; }, 2000);
    pr::helpcard::close (context);
    twin.settle();
    const auto g = twin.geometry();
    const auto grid = g.noteGridArea();
    twin.pitch = g.yToNoteNumber (grid.getCentreY());
    twin.beat = std::floor (g.xToBeat (grid.getX() + grid.getWidth() * 0.3f));

    // A note drawn with a click (a beat long), then stretched by its end to four beats, so the
    // points below land on beats of their own.
    s.note = twin.at (twin.beat, twin.pitch);
    twin.click (s.note);
    s.endFrom = twin.at (twin.beat + 1.0, twin.pitch) - Point (5, 0);
    s.endTo = twin.at (twin.beat + 4.0, twin.pitch) - Point (5, 0);
    twin.drag (s.endFrom, s.endTo, 6);
    // The first double-click gives the note a flat curve (a point at each end); each one after it
    // adds a point where it lands (on the beat's grid line). Each place is read just before its
    // press: the view may move.
    for (const double along : { 0.5, 1.0, 2.0 })
    {
        const auto p = twin.at (twin.beat + along, twin.pitch);
        s.curveAt.push_back (p);
        twin.bench.input().mouseMove (p);
        twin.bench.input().doubleClick (p);
        pastDoubleClickTime (twin);
    }
    const auto notes = twin.notes();
    if (notes.size() != 1)
        return s;
    s.pointsBefore = (int) notes.front().pitchPoints.size();

    // On the curve between two of its points (a right click on a point opens the point's menu).
    s.menuAt = twin.at (twin.beat + 3.0, twin.pitch);
    twin.bench.input().mouseMove (s.menuAt);
    twin.bench.input().mouseDown (s.menuAt, juce::ModifierKeys::rightButtonModifier, 1);
    twin.bench.input().mouseUp (s.menuAt);
    // The menu opens once no second press can make the click a double one.
    pastDoubleClickTime (twin);
    for (int i = 0; i < 30 && ! answer; ++i)
        twin.settle (1);
    const auto path = appwindow::pathTo (menu, "Simplify Pitch Points...");
    if (! path.found() || ! answer)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
            s.menuTexts += it.getItem().text.toStdString() + "|";
        return s;
    }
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
    {
        s.expected = after.front().pitchPoints;
        s.start = after.front().startBeat;
        s.length = after.front().lengthBeats;
    }
    return s;
}
} // namespace pitchpointcount

using namespace pitchpointcount;
using namespace glimmerkey::test::appwindow;

class PitchPointCountWindow : public AppWindowUser
{
protected:
    // The size the window takes once its first-run answer has set up the instrument.
    PitchPointCountWindow()
    {
        windowWidth = 1400;
        windowHeight = 850;
    }
};

TEST_F (PitchPointCountWindow, TheNoteMenuThinsOneNotesCurveToTwoPointsAndTheSavedNoteKeepsThem)
{
    const auto script = runHeadless (*twin, windowWidth, windowHeight);
    ASSERT_GE (script.pointsBefore, 3) << "the double-clicks gave the note a curve of three points or more";
    ASSERT_GE (script.menuDowns, 1) << "the note menu offers Simplify Pitch Points... (" << script.pointsBefore << " points, " << script.menuTexts << ")";
    ASSERT_EQ (script.expected.size(), 2u) << "headlessly the left end of the slider asks for 2 points";

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    click (script.note);
    drag (script.endFrom, script.endTo, 6);
    for (const auto p : script.curveAt)
    {
        // Past the double-click time since the last press: each pair is a double-click of its own.
        std::this_thread::sleep_for (std::chrono::milliseconds (700));
        moveTo (p);
        for (bool down : { true, false, true, false })
        {
            // Quick enough to be a double-click on a busy machine too.
            pressButton (display, down);
            std::this_thread::sleep_for (std::chrono::milliseconds (40));
        }
        waitForApp (std::chrono::milliseconds (500));
    }
    std::this_thread::sleep_for (std::chrono::milliseconds (700));

    const auto menusBefore = popups();
    rightClick (script.menuAt);
    ASSERT_TRUE (chooseFromMenu (menusBefore, script.menuDowns, why, Point (4, script.menuAt.y))) << why;
    const bool shown = eventually ([&] { return showsApplyGreen (pixels (script.applyBox)); }, std::chrono::seconds (10));
    screenshot (display, window(), "pitch-point-count-dialog");
    if (! shown)
    {
        unsigned long greenest = 0;
        for (const auto p : pixels (script.applyBox))
            if (((p >> 8) & 0xff) > ((greenest >> 8) & 0xff))
                greenest = p;
        FAIL() << "the dialog's Apply never showed at " << script.applyBox.toString() << ", greenest " << std::hex << greenest;
    }

    click (script.sliderLeft);
    screenshot (display, window(), "pitch-point-count-two-points");
    click (script.apply);
    ASSERT_TRUE (eventually ([&] { return ! showsApplyGreen (pixels (script.applyBox)); }, std::chrono::seconds (10)))
        << "Apply left the dialog open";

    closeAndReadState();
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    ASSERT_EQ (saved->size(), 1u);
    EXPECT_NEAR (saved->front().startBeat, script.start, 1.0e-6);
    EXPECT_NEAR (saved->front().lengthBeats, script.length, 1.0e-6) << "the note was stretched as headlessly";
    const auto& points = saved->front().pitchPoints;
    ASSERT_EQ (points.size(), 2u) << "the thinned curve was kept";
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_NEAR (points[i].time, script.expected[i].time, 1.0e-9);
        EXPECT_NEAR (points[i].pitch, script.expected[i].pitch, 1.0e-9);
        EXPECT_EQ (points[i].handleOutX, 0.0);
    }
}
