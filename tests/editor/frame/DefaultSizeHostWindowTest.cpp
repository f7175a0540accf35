// The plug-in's window at its default 1000 x 650 inside the test host (a VST3 host) under a
// (virtual) X display, worked as a person does: the header leaves out what it has no room for and
// its "more" button ("...") offers it: Follow Playback chosen there turns following on and brings
// the follow button into the header. With the help card open beside the mixer, the mixer's
// "+ Add effect" opens the effect picker inside the plug-in's window (no window of its own on the
// desktop) and leaves the help card on its page; Escape closes the picker. Skipped without a
// display or the XTEST extension; GK_SCREENSHOTS=<folder> keeps the window's pictures.
#include <gtest/gtest.h>

#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/header/HeaderActions.h"
#include "editor/header/HeaderMenus.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/panels/HelpCard.h"
#include "views/mixer/FxMixerLayout.h"

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/HostWindowUser.h"

#include <X11/keysym.h>

#include <set>
#include <string>

using namespace glimmerkey::test::appwindow;

namespace defaultsizehost
{
/** The shown windows straight under the screen's root: a box of its own would be one more. */
std::set<Window> shownTopWindows (Display* display)
{
    std::set<Window> found;
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &up, &children, &count) == 0)
        return found;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes a {};
        if (XGetWindowAttributes (display, children[i], &a) != 0 && a.map_state == IsViewable)
            found.insert (children[i]);
    }
    if (children != nullptr)
        XFree (children);
    return found;
}
} // namespace defaultsizehost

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
    twin->settle();
    const auto& header = bench.layout().header;
    ASSERT_TRUE (header.flags.moreShown) << "the default window's header has room for everything here";
    ASSERT_FALSE (views.followButton.isVisible()) << "the journey wants a header without the follow button";
    const auto more = views.moreButton.getBounds().getCentre();
    const auto followMenu = pathTo (bench.parts().menus.moreMenu(), "Follow Playback");
    ASSERT_TRUE (followMenu.found());
    // Where the follow button shows once following is on; the header as it is then is where the
    // later steps press.
    glimmerkey::editor::HeaderActions::toggleFollow (bench.editor().getContext());
    twin->settle();
    const auto followArea = views.followButton.getBounds();
    ASSERT_TRUE (views.followButton.isVisible());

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

    // Follow Playback from the more menu: the follow button comes into the header.
    const auto unfollowed = pixels (followArea);
    auto menus = popups();
    click (more);
    ASSERT_TRUE (chooseFromMenu (menus, followMenu.top + 1, why)) << why;
    ASSERT_TRUE (waitForChange (followArea, unfollowed)) << "Follow Playback from the more menu showed no follow button";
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
    const auto topWindows = defaultsizehost::shownTopWindows (display);
    const Rectangle<int> wholeWindow (0, 0, windowWidth, windowHeight);
    const auto beforePicker = pixels (wholeWindow);
    click (addEffect);
    ASSERT_TRUE (waitForChange (wholeWindow, beforePicker)) << "+ Add effect opened nothing";
    waitUntilStill (wholeWindow);
    screenshot (display, window(), "default-host-1000x650-effect-picker");
    const auto nowTop = defaultsizehost::shownTopWindows (display);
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
}
