// The roll's keys in the real stand-alone app under a (virtual) X display, with and without a
// window manager, typed and clicked as a person does: after a note menu chosen with the mouse, a
// file chooser and a dialog, Delete and Ctrl+Z reach the roll with no click first; Customize
// Shortcuts takes Escape as soon as it opens, refuses Q, which Quantize keeps, asks before it
// moves Brush's B to the Pencil, and its Done gives the roll its keys back; with the Export
// popup open, Ctrl+Z still undoes; the Select tool picks a note that has a pitch curve with one
// click; and a click just above the pull-up rail over a selected note draws a note instead of
// pulling an LFO. The same steps run in the editor headlessly first (which also tells where
// things lie); the state the app saves when its window closes must hold what they made. Skipped
// without a display or XTEST (and, for the window-manager runs, without openbox). With
// GK_SCREENSHOTS set to a folder, the window's pictures along the way are written there.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/header/HeaderMenus.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/paint/HelpOverlay.h"
#include "pianoroll/panels/ExportPopup.h"
#include "pianoroll/panels/ShortcutsPanel.h"

// X11 defines KeyPress as a macro: the JUCE class is named before the X headers come in.
using JuceKeyPress = juce::KeyPress;

#include "editor/frame/AppWindowUser.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <set>
#include <string>

using namespace glimmerkey::test::appwindow;
using Point = juce::Point<int>;

namespace keyfocuswindow
{
/** The shown windows with a title that are not the app's: a file chooser's, a dialog's (inside
    the window manager's frames too). */
std::set<Window> otherTitledWindows (Display* display)
{
    std::set<Window> found;
    const std::function<void (Window, int)> walk = [&] (Window parent, int depth) {
        Window root = 0, up = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, parent, &root, &up, &children, &count) == 0)
            return;
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes a {};
            XTextProperty name {};
            if (XGetWindowAttributes (display, children[i], &a) != 0 && a.map_state == IsViewable && ! a.override_redirect)
            {
                if (XGetWMName (display, children[i], &name) != 0 && name.value != nullptr && name.nitems > 0
                    && std::string (reinterpret_cast<const char*> (name.value), name.nitems) != appTitle)
                    found.insert (children[i]);
                else if (depth == 0)
                    walk (children[i], 1);
            }
            if (name.value != nullptr)
                XFree (name.value);
        }
        if (children != nullptr)
            XFree (children);
    };
    walk (DefaultRootWindow (display), 0);
    return found;
}

/** Runs with and without a window manager. */
class RollKeyFocusWindow : public AppWindowUser,
                           public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        withWindowManager = GetParam();
        AppWindowUser::SetUp();
    }

    /** An area of the window around a note drawn at (beat, pitch): what shows whether it is there. */
    juce::Rectangle<int> noteArea (double beat, double pitch)
    {
        return juce::Rectangle<int> (twin->at (beat, pitch), twin->at (beat + 1.0, pitch)).expanded (0, 5);
    }
    /** Whether a note's green body shows anywhere in the area (the grid under it is grey). */
    bool noteShows (juce::Rectangle<int> area)
    {
        for (const auto p : pixels (area))
        {
            const int r = (int) ((p >> 16) & 0xff), g = (int) ((p >> 8) & 0xff), b = (int) (p & 0xff);
            if (g > 120 && g > r + 40 && g > b + 40)
                return true;
        }
        return false;
    }
    /** Types a key with a modifier and waits for the area to change: false when it never did. */
    bool typeAndSee (KeySym modifier, KeySym key, juce::Rectangle<int> area)
    {
        const auto before = pixels (area);
        typeWith (modifier, key);
        return waitForChange (area, before);
    }
    /** Opens a header button's menu with a click and waits for it. */
    bool openMenu (juce::Component& button, std::set<Window>& before)
    {
        before = popups();
        const auto centre = twin->bench.editor().getLocalArea (&button, button.getLocalBounds()).getCentre();
        click (centre);
        return eventually ([&] { return popups().size() > before.size(); }, std::chrono::seconds (10));
    }
    /** Clicks, with the mouse as people do, the item `index` (counting the items that can be
        chosen) of the menu that just opened, whose content is `menu`. */
    bool clickMenuItem (const std::set<Window>& before, const juce::PopupMenu& menu, int index)
    {
        std::string why;
        return DesktopUser::clickMenuItem (before, menu, index, twin->bench.editor().getLookAndFeel(), why, "keys-note-menu");
    }
    /** Waits for a titled window of the app's to open (`opened`) or close. */
    bool waitForOtherWindow (bool opened)
    {
        return eventually ([&] { return otherTitledWindows (display).empty() != opened; }, std::chrono::seconds (20));
    }
};

TEST_P (RollKeyFocusWindow, KeysReachTheRollAfterANoteMenuAFileChooserAndADialog)
{
    const int pitch = twin->pitch;
    const double beat = twin->beat;
    // The note's menu as the headless twin builds it (where its items lie).
    juce::PopupMenu noteMenu;
    twin->roll().context().registries.folderStates.get<glimmerkey::pianoroll::NoteCommandsState>().present =
        [&noteMenu] (const juce::PopupMenu& menu, std::function<void (int)>) { noteMenu = menu; };
    twin->click (twin->at (beat, pitch));
    twin->bench.input().mouseDown (twin->at (beat + 0.5, pitch), juce::ModifierKeys::rightButtonModifier, 1);
    twin->bench.input().mouseUp (twin->at (beat + 0.5, pitch));
    twin->settle (20);
    ASSERT_GT (noteMenu.getNumItems(), 0) << "the twin's right click opened the note menu";
    ASSERT_TRUE (pathTo (noteMenu, "Delete 1 note").top == 0) << "the menu's top item deletes the note";

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    const auto area = noteArea (beat, pitch);
    click (twin->at (beat, pitch));
    ASSERT_TRUE (eventually ([&] { return noteShows (area); }, std::chrono::seconds (10))) << "the click drew no note";
    screenshot (display, window(), "keys-note-drawn");

    // The note's menu, its top item ("Delete 1 note") clicked with the mouse: the note goes, and
    // Ctrl+Z, typed at once, brings it back.
    auto before = popups();
    rightClick (twin->at (beat + 0.5, pitch));
    ASSERT_TRUE (eventually ([&] { return popups().size() > before.size(); }, std::chrono::seconds (10))) << "no note menu";
    ASSERT_TRUE (clickMenuItem (before, noteMenu, 0)) << "the menu never painted its items, or stayed open after the click";
    const bool deleted = eventually ([&] { return ! noteShows (area); }, std::chrono::seconds (10));
    screenshot (display, window(), "keys-after-note-menu");
    ASSERT_TRUE (deleted) << "the menu's Delete left the note";
    ASSERT_TRUE (waitUntilStill (area)) << "the grid where the note was never settled";
    typeWith (XK_Control_L, XK_z);
    ASSERT_TRUE (eventually ([&] { return noteShows (area); }, std::chrono::seconds (10))) << "Ctrl+Z after the note menu did nothing";
    ASSERT_TRUE (waitUntilStill (area)) << "the note brought back never settled";

    // Save Sketch As: the chooser opens in a window of its own; a name typed and Return save the
    // sketch and close it. Ctrl+A and Delete then work on the roll, and Ctrl+Z again.
    auto& menus = twin->bench.parts().menus;
    const auto saveAs = pathTo (menus.fileMenu(), "Save Sketch As...");
    ASSERT_TRUE (saveAs.found());
    ASSERT_TRUE (openMenu (twin->bench.views().fileButton, before)) << "no File menu";
    ASSERT_TRUE (chooseFromMenu (before, saveAs.top + 1, why)) << why;
    ASSERT_TRUE (waitForOtherWindow (true)) << "no file chooser opened";
    waitForApp();
    screenshot (display, window(), "keys-file-chooser");
    const auto shown = otherTitledWindows (display);
    ASSERT_EQ (shown.size(), 1u);
    typeFileName (*shown.begin(), "keysketch");
    ASSERT_TRUE (waitForOtherWindow (false)) << "the file chooser stayed open";
    const auto savedSketch = [this] {
        return home.get().findChildFiles (juce::File::findFiles, true, "keysketch*").size() > 0;
    };
    EXPECT_TRUE (eventually (savedSketch, std::chrono::seconds (10))) << "Save As wrote no sketch";
    // The app takes the keyboard back in its own time once the chooser has gone.
    ASSERT_TRUE (waitForKeyboardFocus()) << "the keyboard never came back after the file chooser";
    typeWith (XK_Control_L, XK_a);
    ASSERT_TRUE (typeAndSee (0, XK_Delete, area)) << "Delete after the file chooser did nothing";
    ASSERT_TRUE (typeAndSee (XK_Control_L, XK_z, area)) << "Ctrl+Z after the file chooser did nothing";

    // New Workspace asks first; Escape answers No. The keys work again at once.
    const auto workspace = pathTo (menus.fileMenu(), "New Workspace");
    ASSERT_TRUE (workspace.found());
    ASSERT_TRUE (openMenu (twin->bench.views().fileButton, before)) << "no File menu";
    const auto shownBefore = pixels (area);
    ASSERT_TRUE (chooseFromMenu (before, workspace.top + 1, why)) << why;
    ASSERT_TRUE (waitForChange (area, shownBefore)) << "no question over the window";
    screenshot (display, window(), "keys-confirm-dialog");
    const auto asked = pixels (area);
    tap (XK_Escape);
    ASSERT_TRUE (waitForChange (area, asked)) << "the question stayed";
    typeWith (XK_Control_L, XK_a);
    ASSERT_TRUE (typeAndSee (0, XK_Delete, area)) << "Delete after the dialog did nothing";
    ASSERT_TRUE (typeAndSee (XK_Control_L, XK_z, area)) << "Ctrl+Z after the dialog did nothing";
    screenshot (display, window(), "keys-after-dialog");

    closeAndReadState();
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    ASSERT_EQ (saved->size(), 1u) << "the note drawn, deleted and brought back three times";
    EXPECT_EQ ((*saved)[0].noteNumber, pitch);
}

TEST_P (RollKeyFocusWindow, CustomizeShortcutsTakesKeysAtOnceRefusesAKeyQuantizeKeepsAndTakesAKeyOverFromItsAction)
{
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    auto& menus = twin->bench.parts().menus;
    const auto customize = pathTo (menus.settingsMenu(), "Customize Shortcuts");
    ASSERT_TRUE (customize.found());
    const auto panelBox = glimmerkey::pianoroll::helpPanelBoxes (twin->geometry()).panel;
    const auto topLeft = twin->inWindow (panelBox.getTopLeft());
    const juce::Rectangle<int> panelArea (topLeft.x, topLeft.y, (int) panelBox.getWidth(), (int) panelBox.getHeight());
    const auto closed = pixels (panelArea);
    // The panel's title band, away from where the pointer rests after a menu or Done.
    const juce::Rectangle<int> titleBand (panelArea.getX(), panelArea.getY(), panelArea.getWidth(), (int) (36.0f * twin->geometry().uiScale()));
    const auto closedTitle = pixels (titleBand);

    // Chosen with the mouse, as people pick from a menu: the editor shows at once and Escape,
    // typed straight away, takes it back to the roll it was opened from.
    std::set<Window> before;
    ASSERT_TRUE (openMenu (twin->bench.views().settingsButton, before)) << "no settings menu";
    ASSERT_TRUE (clickMenuItem (before, menus.settingsMenu(), customize.top)) << "the menu stayed open";
    ASSERT_TRUE (waitForChange (panelArea, closed)) << "Customize Shortcuts did not open";
    screenshot (display, window(), "shortcuts-editor");
    // Escape leaves the editor for the shortcut list; a second Escape closes the list.
    const auto editorTitle = pixels (titleBand);
    tap (XK_Escape);
    ASSERT_TRUE (waitForChange (titleBand, editorTitle)) << "Escape did not leave the shortcut editor";
    ASSERT_NE (pixels (panelArea), closed) << "Escape in the editor closed the whole panel, not only the editor";
    screenshot (display, window(), "shortcuts-list-after-escape");
    tap (XK_Escape);
    ASSERT_TRUE (eventually ([&] { return pixels (titleBand) == closedTitle; }, std::chrono::seconds (10)))
        << "Escape in the list did not take it back to the roll";

    // Q for the Pencil: refused and said so; the capture waits. B is Brush's: it moves to the
    // Pencil at once and the footer says Brush lost it; Done goes back to the roll.
    ASSERT_TRUE (openMenu (twin->bench.views().settingsButton, before)) << "no settings menu";
    ASSERT_TRUE (clickMenuItem (before, menus.settingsMenu(), customize.top)) << "the menu stayed open";
    ASSERT_TRUE (waitForChange (panelArea, closed)) << "Customize Shortcuts did not open again";
    const auto boxes = glimmerkey::pianoroll::helpPanelBoxes (twin->geometry());
    const float s = twin->geometry().uiScale();
    click (twin->inWindow ({ boxes.panel.getX() + 52.0f * s, boxes.panel.getY() + 125.0f * s }));
    const auto capturing = pixels (panelArea);
    typeText ("q");
    ASSERT_TRUE (waitForChange (panelArea, capturing)) << "the refusal was not shown";
    screenshot (display, window(), "shortcuts-q-refused");
    const auto footerTopLeft = twin->inWindow (boxes.footerLine.getTopLeft());
    const juce::Rectangle<int> footer (footerTopLeft.x, footerTopLeft.y, (int) boxes.footerLine.getWidth(), (int) boxes.footerLine.getHeight());
    const auto refused = pixels (footer);
    typeText ("b");
    ASSERT_TRUE (waitForChange (footer, refused)) << "a taken B was not taken over, nor said";
    screenshot (display, window(), "shortcuts-b-moved");
    // Done goes back to the list, which shows the new bindings; Escape then gives the roll its keys.
    const auto editing = pixels (titleBand);
    click (twin->inWindow (boxes.done.getCentre()));
    ASSERT_TRUE (waitForChange (titleBand, editing)) << "Done did not leave the shortcut editor";
    ASSERT_NE (pixels (panelArea), closed) << "Done closed the whole panel, not only the editor";
    screenshot (display, window(), "shortcuts-list-after-done");
    tap (XK_Escape);
    ASSERT_TRUE (eventually ([&] { return pixels (titleBand) == closedTitle; }, std::chrono::seconds (10)))
        << "Escape in the list after Done did not go back to the roll";
    // The roll has the keys again: E picks the Select tool (the list's search would have taken it).
    const auto selectPill = twin->toolPill (glimmerkey::pianoroll::toolSelect);
    const juce::Rectangle<int> pill (selectPill.x - 8, selectPill.y - 8, 16, 16);
    const auto unselected = pixels (pill);
    typeText ("e");
    EXPECT_TRUE (waitForChange (pill, unselected)) << "E after Done did not reach the roll";
    screenshot (display, window(), "shortcuts-done-select-tool");

    closeAndReadState();
    const auto settings = home.get().getChildFile (".config/Glimmerkey/settings.json").loadFileAsString();
    EXPECT_TRUE (settings.contains ("\"toolPencil\"")) << "the Pencil did not get B: " << settings;
    EXPECT_FALSE (settings.contains ("\"key\": \"q\"")) << "Q was bound after all: " << settings;
    const auto parsed = juce::JSON::parse (settings);
    EXPECT_EQ (parsed["shortcuts"]["toolPencil"]["key"].toString(), "b") << settings;
}

TEST_P (RollKeyFocusWindow, ArrowsReachTheRollUnderTheExportPopupTheSelectToolPicksABentNoteAndTheRailIsOnlyWhereDrawn)
{
    namespace pr = glimmerkey::pianoroll;
    const int pitch = twin->pitch;
    const double beat = twin->beat;
    auto& roll = twin->roll();

    // Headlessly first. A note is drawn, and 3 px above the pull-up rail over it a click draws a
    // second note (not an LFO). With the Export popup open, Shift+Up lifts that note and Escape
    // closes the popup. Two double-clicks give the first note a pitch curve; the Select tool
    // picks it with a click on that curve, and Delete removes it: the lifted note is left.
    twin->click (twin->at (beat, pitch));
    juce::Rectangle<float> rail;
    for (const auto& t : roll.surface().layout().targets)
        if (juce::String (t.id) == "lfoRail")
            rail = t.bounds;
    ASSERT_FALSE (rail.isEmpty()) << "a selected note shows the pull-up rail";
    const auto aboveRail = twin->inWindow ({ rail.getCentreX(), rail.getY() - 3.0f });
    twin->click (aboveRail);
    ASSERT_EQ (twin->notes().size(), 2u) << "the click above the rail drew a note";
    pr::exportpopup::open (roll.context());
    roll.keyPressed (JuceKeyPress (JuceKeyPress::upKey, juce::ModifierKeys::shiftModifier, 0));
    ASSERT_TRUE (isModalOpen (roll.state, "export"));
    roll.keyPressed (JuceKeyPress (JuceKeyPress::escapeKey));
    ASSERT_FALSE (isModalOpen (roll.state, "export"));
    const auto onCurve = twin->at (beat + 0.5, pitch);
    for (int i = 0; i < 2; ++i)
    {
        twin->bench.input().doubleClick (onCurve);
        twin->settle (16); // past the double-click time
    }
    const auto drawnNow = twin->notes();
    const auto bent = onRow (drawnNow, pitch);
    ASSERT_EQ (bent.size(), 1u);
    ASSERT_GE (bent.front()->pitchPoints.size(), 2u) << "the double-clicks gave the first note a curve";
    twin->click (twin->toolPill (pr::toolSelect));
    twin->click (onCurve);
    roll.keyPressed (JuceKeyPress (JuceKeyPress::deleteKey));
    const auto expected = twin->notes();
    ASSERT_EQ (expected.size(), 1u);
    ASSERT_NE (expected[0].noteNumber, pitch);

    // The same in the app.
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    click (twin->at (beat, pitch));
    const auto railPoint = twin->inWindow (rail.getCentre());
    const juce::Rectangle<int> railArea (railPoint.x - 20, railPoint.y - 6, 40, 12);
    const auto unlit = pixels (railArea);
    moveTo (railPoint);
    EXPECT_TRUE (waitForChange (railArea, unlit)) << "the rail lights up under the pointer";
    screenshot (display, window(), "rail-hovered");
    click (aboveRail);
    std::set<Window> before;
    const auto exportItem = pathTo (twin->bench.parts().menus.fileMenu(), "Export...");
    ASSERT_TRUE (exportItem.found());
    ASSERT_TRUE (openMenu (twin->bench.views().fileButton, before)) << "no File menu";
    const auto card = pixels (noteArea (beat, pitch));
    ASSERT_TRUE (chooseFromMenu (before, exportItem.top + 1, why)) << why;
    ASSERT_TRUE (waitForChange (noteArea (beat, pitch), card)) << "the Export popup did not open";
    screenshot (display, window(), "export-open");
    typeWith (XK_Shift_L, XK_Up);
    tap (XK_Escape);
    for (int i = 0; i < 2; ++i)
    {
        // Two clicks within the double-click time, then a pause past it.
        moveTo (onCurve);
        for (int c = 0; c < 2; ++c)
        {
            pressButton (display, true);
            pressButton (display, false);
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (900));
    }
    click (twin->toolPill (pr::toolSelect));
    click (onCurve);
    tap (XK_Delete);
    screenshot (display, window(), "select-tool-deleted");

    closeAndReadState();
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    ASSERT_EQ (saved->size(), 1u) << "the lifted note alone is left";
    EXPECT_EQ ((*saved)[0].noteNumber, expected[0].noteNumber);
    EXPECT_NEAR ((*saved)[0].startBeat, expected[0].startBeat, 1e-6);
}

INSTANTIATE_TEST_SUITE_P (Desktop, RollKeyFocusWindow, ::testing::Values (false, true),
                          [] (const ::testing::TestParamInfo<bool>& info) { return info.param ? "WithAWindowManager" : "WithoutAWindowManager"; });
} // namespace keyfocuswindow
