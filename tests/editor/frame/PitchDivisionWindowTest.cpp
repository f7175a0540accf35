// The custom pitch division in the real stand-alone app under a (virtual) X display, driven from
// outside as a user's desktop would: the Tuning pill opens the Tuning Snap card, its CUSTOM button
// opens the division dialog, 19 typed and Return set a 19-step grid (the card's 19 button lights
// up) and the state the app saves when its window closes holds it; the grid-settings menu's
// "Custom..." entry opens the same dialog, where 31 and Apply set a 31-step grid. Skipped without a
// display or the XTEST extension. With GK_SCREENSHOTS set to a folder, the dialog's pictures are
// written there.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/menus/GridSettingsMenu.h"
#include "pianoroll/tuning/PitchDivisionDialog.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "pianoroll/tuning/TuningSnapModal.h"
#include "pianoroll/tuning/TuningSnapState.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/state/BuiltInViewKeys.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <thread>

namespace pitchdivisionwindow
{
namespace pr = glimmerkey::pianoroll;

/** Where the user clicks and looks, found on the headless twin (the app starts from the same state). */
struct DivisionSpots
{
    juce::Point<int> tuningPill, customButton, nineteenButton, closeCard, gridSettings, apply;
    juce::Rectangle<int> card, nineteenArea, field, fieldEdge;
    glimmerkey::test::appwindow::MenuPath custom;
};
} // namespace pitchdivisionwindow

using namespace pitchdivisionwindow;
using namespace glimmerkey::test::appwindow;

class PitchDivisionWindow : public AppWindowUser
{
protected:
    DivisionSpots spots()
    {
        auto& roll = twin->roll();
        const auto& context = roll.context();
        DivisionSpots s;
        twin->settle();
        const auto& layout = roll.surface().layout();
        s.tuningPill = twin->inWindow (layout.boundsOf ("tuningPill").getCentre());
        s.gridSettings = twin->inWindow (layout.boundsOf ("gridSettingsButton").getCentre());
        pr::tuningactions::openModal (context);
        const auto modal = pr::tuningmodal::layOut (pr::tuningmodal::inputsOf (context));
        s.closeCard = twin->inWindow (modal.closeButtonBounds.getCentre());
        for (const auto& b : modal.edoButtons)
        {
            if (b.division < 1)
                s.customButton = twin->inWindow (b.bounds.getCentre());
            if (b.division == 19)
            {
                s.nineteenButton = twin->inWindow (b.bounds.getCentre());
                s.nineteenArea = juce::Rectangle<int> (s.nineteenButton.x - 6, s.nineteenButton.y - 4, 12, 8);
            }
        }
        pr::tuningactions::openPitchDivisionDialog (context);
        auto* dialog = pr::tuningactions::stateOf (context).divisionDialog.dialog.getComponent();
        if (dialog != nullptr)
        {
            const auto card = dialog->cardBounds().toNearestInt();
            s.card = { twin->inWindow (card.getTopLeft().toFloat()), twin->inWindow (card.getBottomRight().toFloat()) };
            s.apply = twin->inWindow (roll.getLocalArea (&dialog->apply(), dialog->apply().getLocalBounds()).getCentre().toFloat());
            const auto field = roll.getLocalArea (&dialog->field(), dialog->field().getLocalBounds().reduced (3)).toFloat();
            s.field = { twin->inWindow (field.getTopLeft()), twin->inWindow (field.getBottomRight()) };
            const auto edge = roll.getLocalArea (&dialog->field(), dialog->field().getLocalBounds()).toFloat();
            s.fieldEdge = { twin->inWindow (edge.getTopLeft()), twin->inWindow (edge.getBottomRight()) };
            dialog->finish (-1);
        }
        pr::tuningactions::closeModal (context);
        glimmerkey::test::runPostedMessages();
        s.custom = pathTo (pr::gridSettingsMenu::build (context), "Custom...", "Pitch Division");
        return s;
    }

    /** Whether the dialog's number field shows in the window: mostly its own dark blue (a change
        of the card's place alone may be the roll's grid redrawn under it). */
    bool fieldShows (juce::Rectangle<int> field)
    {
        const auto seen = pixels (field);
        size_t blue = 0;
        for (auto p : seen)
            blue += (p & 0xffffffu) == 0x0f172au ? 1 : 0;
        return ! seen.empty() && blue * 2 > seen.size();
    }

    /** Whether the number field has the keyboard: its outline is then the accent, not the resting
        grey (keys typed before that go to whatever had the keyboard). */
    bool fieldHasTheKeyboard (juce::Rectangle<int> edge)
    {
        const auto seen = pixels (juce::Rectangle<int> (edge.getX(), edge.getY(), edge.getWidth(), 1));
        size_t resting = 0;
        for (auto p : seen)
            resting += (p & 0xffffffu) == 0x334155u ? 1 : 0;
        return ! seen.empty() && resting * 2 < seen.size();
    }

    /** With the menu just opened: the keys of the path (into its sub-menu), then Return. */
    bool pick (const std::set<Window>& before, const MenuPath& path, std::string& why, juce::Point<int> rest)
    {
        const auto shown = [&] {
            for (auto w : popups())
                if (before.count (w) == 0)
                    return true;
            return false;
        };
        if (! eventually (shown, std::chrono::seconds (10)))
            return (why = "no menu opened"), false;
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        moveTo (rest);
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        const int downs = path.top + 1, ups = path.count - path.top;
        for (int d = 0; d < std::min (downs, ups); ++d)
            tap (downs <= ups ? XK_Down : XK_Up);
        // The sub-menu is a pop-up of its own: the keys go to it once it shows.
        const auto withMenu = popups();
        tap (XK_Right);
        if (! eventually ([&] { for (auto w : popups()) if (withMenu.count (w) == 0) return true; return false; }, std::chrono::seconds (10)))
            return (why = "the sub-menu did not open"), false;
        // Until the app has handled the Right and the sub-menu holds the keys, a Down goes to the
        // menu above it, which closes the sub-menu and moves on there.
        waitForApp();
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        // A sub-menu opened by the keys comes with its first item lit; the keys wrap at its ends,
        // so the shorter way goes there.
        const int innerDowns = path.inner, innerUps = path.innerCount - path.inner;
        for (int d = 0; d < std::min (innerDowns, innerUps); ++d)
        {
            tap (innerDowns <= innerUps ? XK_Down : XK_Up);
            std::this_thread::sleep_for (std::chrono::milliseconds (40));
        }
        tap (XK_Return);
        if (! eventually ([&] { return ! shown(); }, std::chrono::seconds (10)))
            return (why = "the menu stayed open"), false;
        return true;
    }
};

TEST_F (PitchDivisionWindow, CustomFromTheTuningCardSetsTheTypedDivisionAndTheStateKeepsIt)
{
    const auto s = spots();
    ASSERT_FALSE (s.card.isEmpty()) << "the dialog did not open headlessly";
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;

    // The Tuning pill opens the card; CUSTOM opens the dialog over it.
    const auto before = pixels (s.card);
    click (s.tuningPill);
    ASSERT_TRUE (waitForChange (s.card, before)) << "the Tuning Snap card did not show after a click at " << s.tuningPill.toString();
    const auto withCard = pixels (s.card);
    const auto nineteenOff = pixels (s.nineteenArea);
    click (s.customButton);
    ASSERT_TRUE (waitForChange (s.card, withCard)) << "CUSTOM opened no dialog";
    ASSERT_TRUE (eventually ([&] { return fieldShows (s.field); }, std::chrono::seconds (5))) << "CUSTOM opened no dialog";
    screenshot (display, window(), "pitch-division-window-open");

    // The field holds 12, all selected: typing replaces it, Return applies.
    typeText ("19");
    tap (XK_Return);
    ASSERT_TRUE (waitForChange (s.nineteenArea, nineteenOff)) << "the card's 19 button did not light up";
    screenshot (display, window(), "pitch-division-window-19");

    const auto saved = closeAndReadState();
    ASSERT_FALSE (saved.isEmpty());
    GlimmerkeyAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (restored.viewState().get (glimmerkey::processor::state::viewkeys::uiEDO), 19);
}

TEST_F (PitchDivisionWindow, CustomFromTheGridMenuSetsTheTypedDivision)
{
    const auto s = spots();
    ASSERT_FALSE (s.card.isEmpty()) << "the dialog did not open headlessly";
    ASSERT_TRUE (s.custom.found()) << "no Custom... entry under Pitch Division";
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;

    // Keys that land on the wrong row pick another grid item, which only redraws the roll: a
    // person who sees no dialog opens the menu again.
    bool opened = false;
    for (int attempt = 0; attempt < 3 && ! opened; ++attempt)
    {
        const auto menusBefore = popups();
        click (s.gridSettings);
        ASSERT_TRUE (pick (menusBefore, s.custom, why, { 4, s.card.getCentreY() })) << why;
        opened = eventually ([&] { return fieldShows (s.field); }, std::chrono::seconds (5));
    }
    ASSERT_TRUE (opened) << "Custom... opened no dialog";
    ASSERT_TRUE (eventually ([&] { return fieldHasTheKeyboard (s.fieldEdge); }, std::chrono::seconds (5))) << "the number field never took the keyboard";
    screenshot (display, window(), "pitch-division-window-menu");
    // The whole field is chosen first (Ctrl+A), so what is typed replaces what it held whatever
    // became of the selection it opened with.
    const auto withTwelve = pixels (s.field);
    typeWith (XK_Control_L, XK_a);
    typeText ("31");
    ASSERT_TRUE (waitForChange (s.field, withTwelve)) << "the typed division did not show in the field";
    waitForApp();
    screenshot (display, window(), "pitch-division-window-typed");
    // Apply closes the dialog; a person who sees it still there presses it again.
    bool closed = false;
    for (int press = 0; press < 2 && ! closed; ++press)
    {
        click (s.apply);
        closed = eventually ([&] { return ! fieldShows (s.field); }, std::chrono::seconds (5));
    }
    ASSERT_TRUE (closed) << "Apply did not close the dialog";

    // The roll hands its view to what the app keeps on the window's next tick. A close within
    // that tick of Apply (a busy machine starves the timer) may keep the division from before,
    // which is not this journey's matter: it waits until the running app has kept 31.
    const auto keptDivision = [&] (const juce::MemoryBlock& state) {
        GlimmerkeyAudioProcessor restored;
        restored.setStateInformation (state.getData(), (int) state.getSize());
        glimmerkey::test::runPostedMessages();
        return restored.viewState().get (glimmerkey::processor::state::viewkeys::uiEDO);
    };
    EXPECT_TRUE (eventually (
        [&] {
            std::string notYet;
            const auto kept = savedState (home.get(), notYet);
            return ! kept.isEmpty() && keptDivision (kept) == 31;
        },
        std::chrono::seconds (10)))
        << "the running app never kept the typed division";

    const auto saved = closeAndReadState();
    ASSERT_FALSE (saved.isEmpty());
    EXPECT_EQ (keptDivision (saved), 31);
}
