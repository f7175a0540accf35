// Placing an equation's notes in the real stand-alone app under a (virtual) X display, with the
// mouse and keys driven from outside: Y opens the equation dialog over the roll, its Place button
// writes the formula's notes, and the state the app saves when its window closes holds them.
// Skipped without a display or the XTEST extension.
#include "dialogs/equation/EquationDialog.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/sessions/EquationSession.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/keysym.h>

#include <chrono>

namespace
{
/** Where the user clicks, found on the headless twin (the real app starts from the same state). */
struct PlacementSpots
{
    juce::Point<int> key, place;
    std::size_t notes = 0;
};

PlacementSpots findSpots (glimmerkey::test::appwindow::HeadlessTwin& twin)
{
    auto& roll = twin.roll();
    const auto g = twin.geometry();
    PlacementSpots spots;
    // A piano key at the grid's middle row: a press there plays it and gives the roll the keys.
    spots.key = twin.inWindow ({ g.keyboardWidth() * 0.5f, g.noteGridArea().getCentreY() });
    glimmerkey::pianoroll::equationSession::openEquationDialog (roll.context());
    auto& st = roll.context().registries.folderStates.get<glimmerkey::pianoroll::equationSession::State>();
    if (st.dialog != nullptr)
    {
        auto& button = st.dialog->placeButton;
        spots.place = twin.bench.editor().getLocalArea (&button, button.getLocalBounds()).getCentre();
        spots.notes = st.dialog->previewNotes.size();
    }
    return spots;
}
} // namespace

using namespace glimmerkey::test::appwindow;

using EquationPlacementWindow = AppWindowUser;

TEST_F (EquationPlacementWindow, YThenPlaceWritesTheFormulasNotes)
{
    const auto spots = findSpots (*twin);
    ASSERT_GT (spots.notes, 0u) << "the default formula gives notes";
    // What the window shows where the Place button will be: it changes when the dialog opens over
    // the roll and again when Place closes it. A busy machine draws either seconds late.
    const auto placeArea = [&] { return pixels ({ spots.place.x - 20, spots.place.y - 8, 40, 16 }); };
    const auto changesFrom = [&] (const std::vector<unsigned long>& before, std::chrono::seconds limit) {
        return eventually ([&] { const auto now = placeArea(); return ! now.empty() && now != before; }, limit);
    };

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    click (spots.key);
    const auto roll = placeArea();
    ASSERT_FALSE (roll.empty());
    tap (XK_y);
    // Y lost while the roll was still taking the keyboard is typed again, as a person would.
    if (! changesFrom (roll, std::chrono::seconds (20)))
    {
        click (spots.key);
        tap (XK_y);
        ASSERT_TRUE (changesFrom (roll, std::chrono::seconds (40))) << "Y opened no dialog";
    }
    // The pointer rests on Place first: the button's hover look is not taken for the dialog closing.
    moveTo (spots.place);
    waitUntilStill ({ spots.place.x - 20, spots.place.y - 8, 40, 16 }, std::chrono::milliseconds (500));
    const auto dialog = placeArea();
    screenshot (display, window(), "equation-dialog-open");
    click (spots.place);
    ASSERT_TRUE (changesFrom (dialog, std::chrono::seconds (40))) << "Place did not close the dialog";
    screenshot (display, window(), "equation-notes-placed");

    closeAndReadState();
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    EXPECT_EQ (saved->size(), spots.notes) << "Place at " << spots.place.toString() << " after Y";
}
