// Placing an equation's notes in the real stand-alone app under a (virtual) X display, with the
// mouse and keys driven from outside: Y opens the equation dialog over the roll, its Place button
// writes the formula's notes, and the state the app saves when its window closes holds them.
// Skipped without a display or the XTEST extension.
#include "dialogs/equation/EquationDialog.h"
#include "editor/bench/EditorBench.h"
#include "editor/frame/StandaloneAppHarness.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/sessions/EquationSession.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <thread>

namespace
{
/** Where the user clicks, found by opening the same editor headlessly over a fresh processor at
    the window's size and scale: the real app starts from the same state. */
struct PlacementSpots
{
    juce::Point<int> key, place;
    std::size_t notes = 0;
};

PlacementSpots findSpots (int width, int height, int scalePercent)
{
    glimmerkey::test::EditorBench::Options options;
    options.width = width;
    options.height = height;
    options.uiScalePercent = scalePercent;
    options.standalone = true;
    glimmerkey::test::EditorBench bench (options);
    bench.tick (3);
    auto& roll = bench.views().roll;
    const auto g = roll.surface().geometry();
    const auto grid = g.noteGridArea();
    PlacementSpots spots;
    // A piano key at the grid's middle row: a press there plays it and gives the roll the keys.
    spots.key = bench.editor().getLocalPoint (&roll, juce::Point<float> (g.keyboardWidth() * 0.5f, grid.getCentreY())).toInt();
    glimmerkey::pianoroll::equationSession::openEquationDialog (roll.context());
    auto& st = roll.context().registries.folderStates.get<glimmerkey::pianoroll::equationSession::State>();
    if (st.dialog != nullptr)
    {
        auto& button = st.dialog->placeButton;
        spots.place = bench.editor().getLocalArea (&button, button.getLocalBounds()).getCentre();
        spots.notes = st.dialog->previewNotes.size();
    }
    return spots;
}
} // namespace

TEST (EquationPlacementWindow, YThenPlaceWritesTheFormulasNotes)
{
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
    const auto spots = findSpots (width, height, appScalePercent (display));
    ASSERT_GT (spots.notes, 0u) << "the default formula gives notes";

    glimmerkey::test::TempFolder home;
    AppProcess app (home.get().getFullPathName().toStdString());
    ASSERT_GT (app.pid, 0);
    const auto window = [&] { return appWindow (display); };
    ASSERT_TRUE (showAppWindowAt (display, app, window, width, height)) << "the app's window never showed";
    const auto click = [&] (juce::Point<int> p) {
        movePointer (display, window(), p.x, p.y);
        std::this_thread::sleep_for (std::chrono::milliseconds (60));
        pressButton (display, true);
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
        pressButton (display, false);
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
    };
    // What the window shows where the Place button will be: it changes when the dialog opens over
    // the roll and again when Place closes it. A busy machine draws either seconds late.
    const auto placeArea = [&] { return pixelsOf (display, window(), spots.place.x - 20, spots.place.y - 8, 40, 16); };
    const auto changesFrom = [&] (const std::vector<unsigned long>& before, std::chrono::seconds limit) {
        return eventually ([&] { const auto now = placeArea(); return ! now.empty() && now != before; }, limit);
    };

    // A fresh install first asks how the synth takes MIDI: the user answers.
    std::string firstRun;
    ASSERT_TRUE (answerFirstRun (display, width, height, firstRun)) << firstRun;
    click (spots.key);
    const auto roll = placeArea();
    ASSERT_FALSE (roll.empty());
    tapKey (display, XK_y);
    // Y lost while the roll was still taking the keyboard is typed again, as a person would.
    if (! changesFrom (roll, std::chrono::seconds (20)))
    {
        click (spots.key);
        tapKey (display, XK_y);
        ASSERT_TRUE (changesFrom (roll, std::chrono::seconds (40))) << "Y opened no dialog";
    }
    // The pointer rests on Place first: the button's hover look is not taken for the dialog closing.
    movePointer (display, window(), spots.place.x, spots.place.y);
    std::this_thread::sleep_for (std::chrono::milliseconds (1500));
    const auto dialog = placeArea();
    screenshot (display, window(), "equation-dialog-open");
    click (spots.place);
    ASSERT_TRUE (changesFrom (dialog, std::chrono::seconds (40))) << "Place did not close the dialog";
    screenshot (display, window(), "equation-notes-placed");

    sendClose (display, window());
    ASSERT_TRUE (eventually ([&] { return ! app.running(); }, std::chrono::seconds (30)));
    XSetErrorHandler (previousHandler);

    std::string why;
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    EXPECT_EQ (saved->size(), spots.notes) << "Place at " << spots.place.toString() << " after Y";
}
