// The plug-in's window at its default 1000 x 650 inside the test host (a VST3 host) under a
// (virtual) X display, worked as a person does: the header leaves out what it has no room for and
// its "more" button ("...") offers it: Follow Playback chosen there turns following on and lights
// the button. With the help card open beside the mixer, the mixer's
// "+ Add effect" opens the effect picker inside the plug-in's window (no window of its own on the
// desktop) and leaves the help card on its page; Escape closes the picker. Skipped without a
// display or the XTEST extension; GK_SCREENSHOTS=<folder> keeps the window's pictures.
#include <gtest/gtest.h>

#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/header/HeaderMenus.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/panels/HelpCard.h"
#include "processor/ProcessorSettings.h"
#include "views/mixer/FxMixerLayout.h"

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/HostWindowUser.h"

#include <X11/keysym.h>

#include <string>

using namespace glimmerkey::test::appwindow;


class DefaultSizeHostWindow : public HostWindowUser
{
protected:
    void SetUp() override
    {
        windowWidth = 1000;
        windowHeight = 650;
        HostWindowUser::SetUp();
    }
};

TEST_F (DefaultSizeHostWindow, TheMoreMenuOffersWhatTheHeaderLeftOutAndTheEffectPickerStaysInside)
{
    using juce::Rectangle;
    auto& bench = twin->bench;
    auto& views = bench.views();
    auto& roll = twin->roll();
    // The first-run answer (the pitch wheel) sets the header's output pill: the twin's too.
    bench.processor().processorSettings().midiOutputMode.exchange (1);
    twin->settle (4);
    const auto& header = bench.layout().header;
    ASSERT_TRUE (header.flags.moreShown) << "the default window's header has room for everything here";
    ASSERT_FALSE (views.followButton.isVisible()) << "the journey wants a header without the follow button";
    const auto more = views.moreButton.getBounds().getCentre();
    const auto followMenu = pathTo (bench.parts().menus.moreMenu(), "Follow Playback");
    ASSERT_TRUE (followMenu.found());

    // The help card, the mixer and its first strip's "+ Add effect".
    const auto help = twin->inWindow (roll.surface().layout().boundsOf ("helpButton").getCentre());
    glimmerkey::pianoroll::helpcard::open (roll.context());
    const auto cardBoxes = glimmerkey::pianoroll::helpcard::currentBoxes (roll.context());
    const Rectangle<int> card (twin->inWindow (cardBoxes.card.getTopLeft()), twin->inWindow (cardBoxes.card.getBottomRight()));
    const Rectangle<int> notesTab (twin->inWindow (cardBoxes.tabs[0].getTopLeft()), twin->inWindow (cardBoxes.tabs[0].getBottomRight()));
    glimmerkey::pianoroll::helpcard::close (roll.context());
    const auto mixerButton = views.mixerButton.getBounds().getCentre();
    bench.parts().panels.toggleEffectMixer();
    twin->settle();
    const auto mixer = views.fxMixer.getBounds();
    const auto strips = FxMixerLayout::compute ((float) mixer.getWidth(), twin->geometry().uiScale(), 1);
    const auto addEffect = mixer.getPosition() + strips.stripAreas[0].getCentre().roundToInt();
    bench.parts().panels.toggleEffectMixer();
    ASSERT_TRUE (card.intersects (mixer)) << "the journey wants the mixer over the help card";
    ASSERT_FALSE (notesTab.intersects (mixer)) << "the card's first tab lies under the mixer";

    std::string why;
    ASSERT_TRUE (startHost (why)) << why;
    screenshot (display, window(), "default-host-1000x650-header");

    // Follow Playback from the more menu: following is on, and the more button lights.
    const auto moreArea = views.moreButton.getBounds();
    const auto unfollowed = pixels (moreArea);
    auto menus = popups();
    click (more);
    ASSERT_TRUE (chooseFromMenu (menus, followMenu.top + 1, why)) << why;
    moveTo (twin->inWindow (twin->geometry().noteGridArea().getCentre())); // off the button: no hover look
    ASSERT_TRUE (waitForChange (moreArea, unfollowed)) << "Follow Playback from the more menu did not light the more button";
    screenshot (display, window(), "default-host-1000x650-following");

    // The help card, then the mixer beside it, then "+ Add effect".
    const auto noCard = pixels (card);
    click (help);
    ASSERT_TRUE (waitForChange (card, noCard)) << "the help card did not open";
    const auto noMixer = pixels (mixer);
    click (mixerButton);
    ASSERT_TRUE (waitForChange (mixer, noMixer)) << "the mixer did not open";
    waitUntilStill ({ 0, 0, windowWidth, windowHeight });
    screenshot (display, window(), "default-host-1000x650-card-and-mixer");
    const auto page = pixels (notesTab);
    const auto topWindows = shownTopWindows (display);
    const Rectangle<int> wholeWindow (0, 0, windowWidth, windowHeight);
    const auto beforePicker = pixels (wholeWindow);
    click (addEffect);
    ASSERT_TRUE (waitForChange (wholeWindow, beforePicker)) << "+ Add effect opened nothing";
    waitUntilStill (wholeWindow);
    screenshot (display, window(), "default-host-1000x650-effect-picker");
    const auto nowTop = shownTopWindows (display);
    for (auto w : nowTop)
        if (topWindows.count (w) == 0)
        {
            XWindowAttributes a {};
            XGetWindowAttributes (display, w, &a);
            ADD_FAILURE() << "the effect picker opened a window of its own: " << a.width << " x " << a.height << " at " << a.x << ", " << a.y
                          << (a.override_redirect ? " (a pop-up)" : "");
        }
    const auto withPicker = pixels (wholeWindow);
    tap (XK_Escape);
    EXPECT_TRUE (waitForChange (wholeWindow, withPicker)) << "Escape left the effect picker open";
    waitUntilStill (wholeWindow);
    screenshot (display, window(), "default-host-1000x650-picker-closed");
    // The press was the mixer's alone: the help card under it is still on its first page.
    EXPECT_EQ (pixels (notesTab), page) << "+ Add effect changed the help card's page";

    ASSERT_TRUE (closeHost (why)) << why;
    // The state the host kept holds the follow mode the more menu switched on.
    const auto saved = pluginStateXmlIn (closedState(), why);
    ASSERT_NE (saved, nullptr) << why;
    EXPECT_EQ (saved->getIntAttribute ("uiFollow"), 1) << "following chosen from the more menu was not kept";
}
