// The MPE defaults modal in the real stand-alone app under a (virtual) X display, driven from
// outside as a user's desktop would: the grid-settings menu's "MPE Defaults" entry opens it, Manual
// is chosen, a click a quarter along the pressure slider sets 25 %, Close shuts it, and the note
// drawn afterwards is saved starting at that pressure. Skipped without a display or the XTEST
// extension. With GK_SCREENSHOTS set to a folder, the modal's picture is written there.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/menus/GridSettingsMenu.h"
#include "pianoroll/panels/MpeDefaultsModal.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <chrono>
#include <string>

using namespace glimmerkey::test::appwindow;
namespace pr = glimmerkey::pianoroll;

using MpeDefaultsWindow = AppWindowUser;

TEST_F (MpeDefaultsWindow, ManualPressureSetOnTheModalIsWhereTheNextNoteStarts)
{
    auto& roll = twin->roll();
    twin->settle();
    const auto gridSettings = twin->inWindow (roll.surface().layout().boundsOf ("gridSettingsButton").getCentre());
    const auto entry = pathTo (pr::gridSettingsMenu::build (roll.context()), pr::mpedefaults::menuEntryText (roll.state));
    ASSERT_TRUE (entry.found());
    const auto l = pr::mpedefaults::layOut (twin->geometry());
    const auto manual = twin->inWindow (l.manualSegment.getCentre());
    const auto track = l.tracks[0];
    const auto quarter = twin->inWindow ({ track.getX() + track.getWidth() * 0.25f, track.getCentreY() });
    const auto close = twin->inWindow (l.close.getCentre());
    const juce::Rectangle<int> panel (twin->inWindow (l.panel.getTopLeft()), twin->inWindow (l.panel.getBottomRight()));
    const double expected = (double) ((float) quarter.x - (float) twin->inWindow (track.getTopLeft()).x) / track.getWidth();

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    const auto before = pixels (panel);
    const auto menus = popups();
    click (gridSettings);
    ASSERT_TRUE (chooseFromMenu (menus, entry.top + 1, why, juce::Point<int> (4, panel.getCentreY()))) << why;
    ASSERT_TRUE (waitForChange (panel, before)) << "the modal did not show";
    const auto autoMode = pixels (panel);
    click (manual);
    ASSERT_TRUE (waitForChange (panel, autoMode)) << "Manual did not light up";
    const auto atManual = pixels (panel);
    click (quarter);
    ASSERT_TRUE (waitForChange (panel, atManual)) << "the pressure slider did not move";
    screenshot (display, window(), "mpe-defaults-window");
    const auto open = pixels (panel);
    click (close);
    ASSERT_TRUE (waitForChange (panel, open)) << "Close left the modal open";

    click (twin->at (twin->beat, twin->pitch));
    closeAndReadState();
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    ASSERT_EQ (saved->size(), 1u) << "one note drawn";
    EXPECT_NEAR (saved->front().pressureAt (0.0), expected, 0.01);
}
