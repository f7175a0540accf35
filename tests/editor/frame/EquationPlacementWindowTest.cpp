// Placing an equation's notes in the real stand-alone app under a (virtual) X display, with the
// mouse and keys driven from outside: Y opens the equation dialog over the roll, Ctrl+Enter in its
// formula places the formula's notes, and the state the app saves when its window closes holds them.
// Skipped without a display or the XTEST extension.
#include "dialogs/equation/EquationDialog.h"
#include "editor/bench/EditorBench.h"
#include "editor/frame/StandaloneAppHarness.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/sessions/EquationSession.h"
#include "processor/state/SavedStateParser.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <thread>

namespace
{
/** Where the user clicks, found by opening the same editor headlessly over a fresh processor at
    the window's size: the real app starts from the same state. */
struct PlacementSpots
{
    juce::Point<int> key, formula;
    std::size_t notes = 0;
};

PlacementSpots findSpots (int width, int height)
{
    glimmerkey::test::EditorBench::Options options;
    options.width = width;
    options.height = height;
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
        // The formula field sits near the dialog's top, where the real window lays it out too
        // (the dialog's lower rows depend on the fonts the window has).
        auto& field = st.dialog->equationEditor;
        spots.formula = bench.editor().getLocalArea (&field, field.getLocalBounds()).getCentre();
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
    const auto spots = findSpots (width, height);
    ASSERT_GT (spots.notes, 0u) << "the default formula gives notes";

    glimmerkey::test::TempFolder home;
    AppProcess app (home.get().getFullPathName().toStdString());
    ASSERT_GT (app.pid, 0);
    const auto window = [&] { return appWindow (display); };
    ASSERT_TRUE (eventually ([&] { return ! app.running() || window() != 0; }, std::chrono::seconds (60)));
    std::this_thread::sleep_for (std::chrono::seconds (2));
    ASSERT_TRUE (resizeAppWindow (display, width, height));
    std::this_thread::sleep_for (std::chrono::seconds (4));

    const auto click = [&] (juce::Point<int> p) {
        movePointer (display, window(), p.x, p.y);
        std::this_thread::sleep_for (std::chrono::milliseconds (60));
        pressButton (display, true);
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
        pressButton (display, false);
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
    };
    // A fresh install first asks how the synth takes MIDI: the user answers (the dialog can come
    // seconds late on a busy machine; a click sent before it would be taken by it later).
    std::string firstRun;
    ASSERT_TRUE (answerFirstRun (display, width, height, firstRun)) << firstRun;
    click (spots.key);
    tapKey (display, XK_y);
    std::this_thread::sleep_for (std::chrono::milliseconds (800));
    // Into the formula, then Ctrl+Enter: the dialog's own key for Place.
    click (spots.formula);
    XTestFakeKeyEvent (display, XKeysymToKeycode (display, XK_Control_L), True, CurrentTime);
    tapKey (display, XK_Return);
    XTestFakeKeyEvent (display, XKeysymToKeycode (display, XK_Control_L), False, CurrentTime);
    XFlush (display);
    std::this_thread::sleep_for (std::chrono::milliseconds (800));

    sendClose (display, window());
    ASSERT_TRUE (eventually ([&] { return ! app.running(); }, std::chrono::seconds (30)));
    XSetErrorHandler (previousHandler);

    const auto settings = home.get().getChildFile (".config").findChildFiles (juce::File::findFiles, true, "*.settings");
    ASSERT_FALSE (settings.isEmpty()) << "the app saved no settings";
    juce::String saved;
    for (const auto& file : settings)
        if (auto xml = juce::parseXML (file))
            for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                if (value->getStringAttribute ("name") == "filterState")
                    saved = value->getStringAttribute ("val");
    juce::MemoryBlock state;
    ASSERT_TRUE (state.fromBase64Encoding (saved) && state.getSize() > 0) << "no saved state";
    const auto parsed = glimmerkey::processor::state::parseSavedState (state.getData(), (int) state.getSize(), 1000);
    ASSERT_NE (parsed.mainNotes, nullptr);
    EXPECT_EQ (parsed.mainNotes->size(), spots.notes) << "Ctrl+Enter in the formula at " << spots.formula.toString() << " after Y";
}
