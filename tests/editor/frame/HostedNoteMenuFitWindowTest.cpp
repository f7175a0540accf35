// The plug-in's window at its smallest (1200 x 800) with the UI scale at 200 % inside a VST3 host (the test host)
// under a (virtual) X display: the note menu a right click opens lies inside the window, for a
// note high in the window and one near its foot, and an item near the menu's end still takes the
// click on it (Follow Note, which the saved state shows). The same steps run in the plug-in's
// editor headlessly first, which tells where things lie and what the menu holds. Skipped without
// a display or XTEST; GK_SCREENSHOTS=<folder> writes the window's and the menus' pictures there.
#include <gtest/gtest.h>

#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollTools.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/Vst3HostState.h"

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/HostWindowUser.h"

#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>

using namespace glimmerkey::test::appwindow;
namespace pr = glimmerkey::pianoroll;

namespace
{
class HostedNoteMenuFitWindow : public HostWindowUser
{
protected:
    void SetUp() override
    {
        // The smallest the window gets at 200 %.
        windowWidth = 1200;
        windowHeight = 800;
        // The settings keep the help card shut: the window opens with nothing over it.
        helpCardOpens = false;
        HostWindowUser::SetUp();
        if (IsSkipped())
            return;
        scale = 200;
        twin = std::make_unique<HeadlessTwin> (scale, windowWidth, windowHeight, false);
    }
};
} // namespace

TEST_F (HostedNoteMenuFitWindow, TheNoteMenuLiesInsideTheWindowAtTwiceTheScaleAndItsLastItemsTakeClicks)
{
    // Headlessly: a note high in the window and one near its foot, and the note menu.
    juce::PopupMenu noteMenu;
    twin->roll().context().registries.folderStates.get<pr::NoteCommandsState>().present = [&noteMenu] (const juce::PopupMenu& menu,
                                                                                                     std::function<void (int)>) {
        noteMenu = menu;
    };
    const double beat = twin->beat;
    const int high = twin->pitch;
    int low = high;
    while (low > 1 && twin->at (beat, low - 1).y < windowHeight - 90)
        --low;
    ASSERT_LT (low, high - 4) << "no row near the window's foot";
    const auto highNote = twin->at (beat, high), lowNote = twin->at (beat + 4.0, low);
    twin->click (twin->toolPill (pr::toolPencil));
    twin->click (highNote);
    twin->click (lowNote);
    twin->bench.input().mouseDown (lowNote, juce::ModifierKeys::rightButtonModifier, 1);
    twin->bench.input().mouseUp (lowNote);
    twin->settle (20);
    const auto follow = pathTo (noteMenu, "Follow Note");
    ASSERT_TRUE (follow.found() && follow.inner < 0) << "no Follow Note in the note menu";

    // A known user who set the plug-in's scale to 200 %, and a sketch the host restores.
    const auto settings = home.get().getChildFile (".config").getChildFile ("Glimmerkey").getChildFile ("settings.json");
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    ASSERT_TRUE (settings.replaceWithText (R"({"uiScalePlugin": 200, "showQuickStartOnOpen": false, "showWhatsNewOnStartup": false})"));
    juce::MemoryBlock fresh;
    {
        GlimmerkeyAudioProcessor sketch;
        sketch.getStateInformation (fresh);
    }
    const auto restored = home.get().getChildFile ("fresh-state.bin");
    const auto hostState = glimmerkey::test::asVst3HostState (fresh);
    ASSERT_TRUE (restored.replaceWithData (hostState.getData(), hostState.getSize()));
    std::string why;
    ASSERT_TRUE (startHost (why, { "--restore", restored.getFullPathName().toStdString() })) << why;

    click (twin->toolPill (pr::toolPencil));
    click (highNote);
    click (lowNote);
    std::shared_ptr<glimmerkey::model::NoteSequence::NoteList> notes;
    eventually (
        [&] {
            notes = mainNotesIn (saveState(), why);
            return notes != nullptr && notes->size() == 2;
        },
        std::chrono::seconds (10));
    ASSERT_NE (notes, nullptr) << why;
    ASSERT_EQ (notes->size(), 2u) << "two clicks of the Pencil drew two notes";
    screenshot (display, window(), "hosted-note-menu-fit-notes");

    const auto windowArea = screenAreaOf (window());
    for (const auto& [name, at] : { std::pair { "high", highNote }, { "low", lowNote } })
    {
        SCOPED_TRACE (std::string ("the note ") + name + " in the window");
        const auto before = popups();
        rightClick (at);
        const auto menu = openedPopupOnceStill (before);
        ASSERT_NE (menu, 0u) << "no note menu opened";
        screenshot (display, menu, (std::string ("hosted-note-menu-fit-") + name).c_str());
        screenshot (display, window(), (std::string ("hosted-note-menu-fit-window-") + name).c_str());
        EXPECT_TRUE (windowArea.contains (screenAreaOf (menu))) << "the menu " << screenAreaOf (menu).toString() << " lies outside the window "
                                                             << windowArea.toString();
        tap (XK_Escape);
        ASSERT_TRUE (eventually ([&] { return popups().size() <= before.size(); }, std::chrono::seconds (10))) << "Escape left the menu open";
    }

    // Follow Note, near the menu's end, picked with the mouse: the rows lie where they are drawn.
    const auto before = popups();
    rightClick (lowNote);
    ASSERT_TRUE (clickMenuItem (before, noteMenu, follow.top, twin->bench.editor().getLookAndFeel(), why, "hosted-note-menu-fit-follow"))
        << why;
    ASSERT_TRUE (eventually (
        [&] {
            const auto xml = pluginStateXmlIn (saveState(), why);
            return xml != nullptr && xml->getIntAttribute ("uiFollow") == 3;
        },
        std::chrono::seconds (10)))
        << "Follow Note picked with the mouse did not follow the note";

    ASSERT_TRUE (closeHost (why)) << why;
}
