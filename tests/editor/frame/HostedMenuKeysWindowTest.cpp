// The plug-in's window at its default size (1000 x 650) inside a VST3 host (the test host) under a
// (virtual) X display, worked as a person does: menu items picked with the mouse leave the keys
// with the plug-in (Ctrl+Z after the note menu's Copy Pitch, a pitch typed into the Set Pitch
// field it opened, Escape after FILE > Export...); the Export card lies inside the window with its
// Cancel and "Export to File..." buttons, and opened over Tuning Snap it lies on top and takes
// Escape first; after the Save As file chooser the keys are the plug-in's again; and a plain drag
// of one handle of a linked pair with the Point tool moves the other as its mirror.
// The host's saved state is read after each step. The same steps run in the plug-in's editor
// headlessly first, which tells where things lie. Skipped without a display or XTEST;
// GK_SCREENSHOTS=<folder> writes the window's pictures there.
#include <gtest/gtest.h>

#include "editor/core/EditorParts.h"
#include "editor/header/HeaderMenus.h"
#include "model/NoteSequence.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/panels/ExportMidiChoices.h"
#include "pianoroll/panels/ExportPopup.h"
#include "pianoroll/pitchtext/PitchText.h"

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/HostWindowUser.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using namespace glimmerkey::test::appwindow;
namespace pr = glimmerkey::pianoroll;

namespace
{
class HostedMenuKeysWindow : public HostWindowUser
{
protected:
    void SetUp() override
    {
        windowWidth = 1000;
        windowHeight = 650;
        HostWindowUser::SetUp();
    }

    /** The main sketch's notes in a state saved now, asked again until `done` holds for them:
        the plug-in takes its keys from an X connection of its own, which the host's input sync
        does not see into, so a key may land after a save made at once. */
    std::shared_ptr<glimmerkey::model::NoteSequence::NoteList> savedNotesOnce (
        const std::function<bool (const glimmerkey::model::NoteSequence::NoteList&)>& done, std::string& why)
    {
        std::shared_ptr<glimmerkey::model::NoteSequence::NoteList> notes;
        eventually (
            [&] {
                notes = mainNotesIn (saveState(), why);
                return notes != nullptr && done (*notes);
            },
            std::chrono::seconds (10));
        return notes;
    }

    /** Whether the window's pixels in `area` equal `shown` (most of them: a hover may light one). */
    bool looksLike (juce::Rectangle<int> area, const std::vector<unsigned long>& shown)
    {
        const auto now = pixels (area);
        if (now.size() != shown.size() || now.empty())
            return false;
        size_t same = 0;
        for (size_t i = 0; i < now.size(); ++i)
            same += now[i] == shown[i] ? 1u : 0u;
        return same * 10 >= now.size() * 9;
    }
    bool eventuallyLooksLike (juce::Rectangle<int> area, const std::vector<unsigned long>& shown)
    {
        return eventually ([&] { return looksLike (area, shown); }, std::chrono::seconds (10));
    }

    juce::Rectangle<int> inWindow (juce::Rectangle<float> inRoll)
    {
        const auto topLeft = twin->inWindow (inRoll.getTopLeft());
        return { topLeft.x, topLeft.y, (int) inRoll.getWidth(), (int) inRoll.getHeight() };
    }
};
} // namespace

TEST_F (HostedMenuKeysWindow, KeysStayAfterMouseMenuItemsExportFitsAndStacksAndALinkedHandleDragsItsPair)
{
    const int pitch = twin->pitch;
    const double beat = twin->beat;
    auto& lf = twin->bench.editor().getLookAndFeel();
    auto& roll = twin->roll();

    // The first-run question, which the fixture answers in the window, comes up in the twin too,
    // a little after it opened: it is put away there once it has come.
    ASSERT_TRUE (eventually (
        [this] {
            twin->bench.runPostedMessages();
            return twin->bench.parts().isModalDialogOpen();
        },
        std::chrono::seconds (10)))
        << "the twin asked no first-run question";
    twin->bench.parts().startup.closeModeOnboarding();
    // What the window posted at its opening has run by now too (its opening size): the twin
    // takes the window's size again.
    twin->bench.resize (windowWidth, windowHeight);
    twin->settle (3);
    // Headlessly: two notes drawn with the Pencil, and the note menu a right click opens.
    juce::PopupMenu noteMenu;
    roll.context().registries.folderStates.get<pr::NoteCommandsState>().present = [&noteMenu] (const juce::PopupMenu& menu,
                                                                                                std::function<void (int)>) {
        noteMenu = menu;
    };
    twin->click (twin->toolPill (pr::toolPencil));
    twin->click (twin->at (beat, pitch));
    twin->click (twin->at (beat + 4.0, pitch));
    twin->bench.input().mouseDown (twin->at (beat + 4.5, pitch), juce::ModifierKeys::rightButtonModifier, 1);
    twin->bench.input().mouseUp (twin->at (beat + 4.5, pitch));
    twin->settle (20);
    const auto copyPitch = pathTo (noteMenu, "Copy Pitch"), setPitch = pathTo (noteMenu, "Set Pitch...");
    ASSERT_TRUE (copyPitch.found() && copyPitch.inner < 0) << "no Copy Pitch in the note menu";
    ASSERT_TRUE (setPitch.found() && setPitch.inner < 0) << "no Set Pitch... in the note menu";
    const auto fileMenu = twin->bench.parts().menus.fileMenu();
    const auto exportItem = pathTo (fileMenu, "Export...");
    ASSERT_TRUE (exportItem.found());
    const auto fileButton = twin->bench.editor().getLocalArea (&twin->bench.views().fileButton,
                                                               twin->bench.views().fileButton.getLocalBounds());

    std::string why;
    ASSERT_TRUE (startHost (why)) << why;
    click (twin->toolPill (pr::toolPencil));
    click (twin->at (beat, pitch));
    click (twin->at (beat + 4.0, pitch));
    auto notes = savedNotesOnce ([] (const auto& n) { return n.size() == 2; }, why);
    ASSERT_NE (notes, nullptr) << why;
    ASSERT_EQ (notes->size(), 2u) << "two clicks of the Pencil drew two notes";

    // Copy Pitch picked with the mouse, then Ctrl+Z: the second note's drawing is taken back.
    auto before = popups();
    rightClick (twin->at (beat + 4.5, pitch));
    ASSERT_TRUE (clickMenuItem (before, noteMenu, copyPitch.top, lf, why, "hosted-keys-note-menu")) << why;
    // The menu took the desktop's focus when it was clicked; it comes back once the menu has gone.
    ASSERT_TRUE (waitForKeyboardFocus()) << "the keyboard stayed with no window after Copy Pitch was picked with the mouse";
    typeWith (XK_Control_L, XK_z);
    notes = savedNotesOnce ([] (const auto& n) { return n.size() == 1; }, why);
    ASSERT_NE (notes, nullptr) << why;
    ASSERT_EQ (notes->size(), 1u) << "Ctrl+Z after Copy Pitch picked with the mouse did nothing";

    // Set Pitch... picked with the mouse: its field takes the typed pitch and Return applies it.
    before = popups();
    rightClick (twin->at (beat + 0.5, pitch));
    ASSERT_TRUE (clickMenuItem (before, noteMenu, setPitch.top, lf, why)) << why;
    ASSERT_TRUE (waitForKeyboardFocus()) << "the keyboard stayed with no window after Set Pitch... was picked with the mouse";
    screenshot (display, window(), "hosted-keys-set-pitch");
    typeText ("a5");
    tap (XK_Return);
    const int typed = (int) pr::pitchText::parsePitchText ("a5");
    ASSERT_NE (typed, pitch);
    notes = savedNotesOnce ([typed] (const auto& n) { return n.size() == 1 && n.front().noteNumber == typed; }, why);
    ASSERT_NE (notes, nullptr) << why;
    ASSERT_EQ (notes->size(), 1u);
    EXPECT_EQ (notes->front().noteNumber, typed) << "the pitch typed into Set Pitch did not reach it";

    // FILE > Export... picked with the mouse: the card lies inside the window with its buttons,
    // Escape closes it, and Ctrl+Z then takes the pitch back.
    const auto popup = pr::exportpopup::layOut (twin->geometry(), 0,
                                                pr::exportchoices::effectiveFormat (roll.context().services.preferences,
                                                                                    roll.context().services.processor),
                                                true);
    const juce::Rectangle<int> windowArea (0, 0, windowWidth, windowHeight);
    for (const auto& [name, box] : { std::pair { "card", popup.card }, { "Cancel", popup.cancel }, { "Export to File...", popup.action },
                                     { "close", popup.close } })
        EXPECT_TRUE (windowArea.contains (inWindow (box))) << "the Export card's " << name << " " << inWindow (box).toString()
                                                       << " lies outside the window";
    const auto title = inWindow (popup.card.withHeight (popup.card.getHeight() * 0.08f).reduced (popup.card.getWidth() * 0.3f, 2.0f));
    const auto cancelArea = inWindow (popup.cancel.reduced (2.0f));
    const auto plainCancel = pixels (cancelArea);
    before = popups();
    click (fileButton.getCentre());
    ASSERT_TRUE (clickMenuItem (before, fileMenu, exportItem.top, lf, why, "hosted-keys-file-menu")) << why;
    ASSERT_TRUE (waitForKeyboardFocus()) << "the keyboard stayed with no window after Export... was picked with the mouse";
    ASSERT_TRUE (waitForChange (cancelArea, plainCancel)) << "no Export card over the roll";
    ASSERT_TRUE (waitUntilStill (title));
    const auto exportTitle = pixels (title);
    screenshot (display, window(), "hosted-keys-export");
    tap (XK_Escape);
    const bool closedByEscape = waitForChange (title, exportTitle);
    screenshot (display, window(), "hosted-keys-export-escaped");
    ASSERT_TRUE (closedByEscape) << "Escape after Export... picked with the mouse did not close the card";
    ASSERT_TRUE (waitUntilStill (title));
    const auto closedTitle = pixels (title);
    typeWith (XK_Control_L, XK_z);
    notes = savedNotesOnce ([pitch] (const auto& n) { return n.size() == 1 && n.front().noteNumber == pitch; }, why);
    ASSERT_NE (notes, nullptr) << why;
    EXPECT_EQ (notes->front().noteNumber, pitch) << "Ctrl+Z after the Export card did nothing";

    // Tuning Snap from its pill, then FILE > Export...: the Export card lies on top, and Escape
    // closes it first, then Tuning Snap.
    auto tuningPill = roll.surface().layout().boundsOf ("modePill", 5);
    if (tuningPill.isEmpty())
        tuningPill = roll.surface().layout().boundsOf ("tuningPill");
    ASSERT_FALSE (tuningPill.isEmpty()) << "no tuning pill to open Tuning Snap with";
    click (twin->inWindow (tuningPill.getCentre()));
    ASSERT_TRUE (waitForChange (title, closedTitle)) << "Tuning Snap did not open";
    ASSERT_TRUE (waitUntilStill (title));
    const auto snapTitle = pixels (title);
    before = popups();
    click (fileButton.getCentre());
    ASSERT_TRUE (clickMenuItem (before, fileMenu, exportItem.top, lf, why)) << why;
    ASSERT_TRUE (waitForKeyboardFocus());
    EXPECT_TRUE (eventuallyLooksLike (title, exportTitle)) << "Export opened under Tuning Snap";
    screenshot (display, window(), "hosted-keys-export-over-tuning-snap");
    tap (XK_Escape);
    EXPECT_TRUE (eventuallyLooksLike (title, snapTitle)) << "Escape did not close Export, on top, first";
    tap (XK_Escape);
    EXPECT_TRUE (waitForChange (title, snapTitle)) << "the second Escape did not close Tuning Snap";
    screenshot (display, window(), "hosted-keys-both-closed");

    // FILE > Save Sketch As... picked with the mouse: a name typed into the chooser and Return
    // save the sketch; once the chooser has gone the keyboard is the plug-in's again, and Ctrl+Y
    // brings back the pitch Ctrl+Z took.
    const auto saveAs = pathTo (fileMenu, "Save Sketch As...");
    ASSERT_TRUE (saveAs.found());
    const auto chooser = [this] { return windowTitled (display, DefaultRootWindow (display), "Save Sketch"); };
    before = popups();
    click (fileButton.getCentre());
    ASSERT_TRUE (clickMenuItem (before, fileMenu, saveAs.top, lf, why)) << why;
    ASSERT_TRUE (eventually ([&] { return chooser() != 0; }, std::chrono::seconds (20))) << "no file chooser opened";
    const auto chooserFocused = [&] { return holdsKeyboardFocus (chooser()); };
    ASSERT_TRUE (eventually (chooserFocused, std::chrono::seconds (10))) << "the file chooser never took the keyboard";
    typeFileName (chooser(), "hostsketch");
    ASSERT_TRUE (eventually ([&] { return chooser() == 0; }, std::chrono::seconds (20))) << "the file chooser stayed open";
    EXPECT_TRUE (eventually ([this] { return home.get().findChildFiles (juce::File::findFiles, true, "hostsketch*").size() > 0; },
                             std::chrono::seconds (10)))
        << "Save As wrote no sketch";
    ASSERT_TRUE (waitForKeyboardFocus()) << "the keyboard stayed with no window after the file chooser";
    typeWith (XK_Control_L, XK_y);
    notes = savedNotesOnce ([typed] (const auto& n) { return n.size() == 1 && n.front().noteNumber == typed; }, why);
    ASSERT_NE (notes, nullptr) << why;
    EXPECT_EQ (notes->front().noteNumber, typed) << "Ctrl+Y after the file chooser did nothing";

    // A third note gets a pitch point by a double click and handles pulled out of it with the
    // middle button, linked; a plain drag of the out handle with the Point tool then moves the in
    // handle as its mirror, and the pair stays linked. The twin, whose clock waits for no one,
    // says what the drags make.
    const double third = beat + 8.0;
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto middleButton = juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier);
    // Drawn with a click and its end dragged out to two beats, so that the point lands on the
    // beat in its middle.
    const auto middle = twin->at (third + 1.0, pitch);
    const auto endFrom = twin->at (third + 1.0, pitch) - juce::Point<int> (5, 0), endTo = twin->at (third + 2.0, pitch) - juce::Point<int> (5, 0);
    twin->click (twin->at (third, pitch));
    twin->drag (endFrom, endTo, 6);
    twin->bench.clock().advance (1000);
    // One double click on the note, which has no curve yet, gives it a point where it lands and
    // one at each end. (A second double click on that point a moment later would take it out
    // again: only one that follows within the double-click time is a triple click, which leaves
    // the points alone, and a busy machine can stretch the pause past it.)
    twin->bench.input().mouseMove (middle);
    twin->bench.input().doubleClickAsDelivered (middle);
    twin->settle (13); // past the double-click time
    twin->bench.runPostedMessages();
    const auto thirdNote = [this, third] () -> std::optional<glimmerkey::model::NoteData> {
        for (const auto& n : twin->notes())
            if (std::abs (n.startBeat - third) < 1e-6)
                return n;
        return std::nullopt;
    };
    const auto innerPoint = [] (const glimmerkey::model::NoteData& n) {
        for (int i = 0; i < (int) n.pitchPoints.size(); ++i)
            if (n.pitchPoints[(size_t) i].time > 0.05 && n.pitchPoints[(size_t) i].time < 0.95)
                return i;
        return -1;
    };
    auto shaped = thirdNote();
    ASSERT_TRUE (shaped.has_value()) << "the twin drew no third note";
    const int k = innerPoint (*shaped);
    ASSERT_GE (k, 0) << "the twin's double clicks added no point inside the note";
    // The point lies where the double click put it: on the beat, on the note's row.
    const auto pointAt = middle - juce::Point<int> (2, 0);
    const auto handleEnd = pointAt + juce::Point<int> (30, -24), draggedTo = handleEnd + juce::Point<int> (18, -16);
    const auto twinDrag = [this] (juce::Point<int> from, juce::Point<int> to, juce::ModifierKeys mods) {
        twin->bench.clock().advance (1000);
        twin->bench.input().mouseMove (from);
        twin->bench.input().mouseDown (from, mods, 1);
        for (int i = 1; i <= 6; ++i)
            twin->bench.input().mouseDrag (from + (to - from) * i / 6, mods);
        twin->bench.input().mouseUp (to);
        twin->settle (3);
    };
    twinDrag (pointAt, handleEnd, middleButton);
    shaped = thirdNote();
    ASSERT_TRUE (shaped.has_value());
    const auto pulled = shaped->pitchPoints.at ((size_t) k);
    ASSERT_GT (pulled.handleOutX, 0.0) << "the middle button pulled no out handle in the twin";
    ASSERT_FALSE (pulled.broken) << "handles pulled from a point start linked";
    // The Point tool, the one made for shaping curves, drags the handle.
    twin->click (twin->toolPill (pr::toolPoint));
    twinDrag (handleEnd, draggedTo, left);
    const auto expected = thirdNote()->pitchPoints.at ((size_t) k);
    ASSERT_GT (expected.handleOutX, pulled.handleOutX) << "the twin's plain drag did not reach the handle";

    // The third note as the plug-in has it: each step waits for the one before to show in the
    // state (the plug-in answers no input sync of its own).
    const auto savedThird = [&] () -> std::optional<glimmerkey::model::NoteData> {
        if (const auto saved = mainNotesIn (saveState(), why))
            for (const auto& n : *saved)
                if (std::abs (n.startBeat - third) < 1e-6)
                    return n;
        return std::nullopt;
    };
    const auto showsInState = [&] (const std::function<bool (const glimmerkey::model::NoteData&)>& done) {
        return eventually (
            [&] {
                const auto n = savedThird();
                return n && done (*n);
            },
            std::chrono::seconds (10));
    };
    click (twin->at (third, pitch));
    drag (endFrom, endTo, 6);
    ASSERT_TRUE (showsInState ([] (const auto& n) { return std::abs (n.lengthBeats - 2.0) < 1e-6; })) << "no two-beat third note";
    moveTo (middle);
    std::this_thread::sleep_for (std::chrono::milliseconds (600)); // past the double-click time since the last press
    for (bool down : { true, false, true, false })
    {
        // Quick enough to be a double click on a busy machine too.
        pressButton (display, down);
        std::this_thread::sleep_for (std::chrono::milliseconds (40));
    }
    waitForApp (std::chrono::milliseconds (500));
    screenshot (display, window(), "hosted-point-added");
    ASSERT_TRUE (showsInState ([&] (const auto& n) { return innerPoint (n) == k; })) << "the point landed elsewhere than in the twin:" << [&] {
        std::string text;
        if (const auto n = savedThird())
            for (const auto& p : n->pitchPoints)
                text += " " + std::to_string (p.time);
        return text;
    }();
    std::this_thread::sleep_for (std::chrono::milliseconds (600)); // the next press is no third click
    // The middle button on a point of the selected note pulls handles out of it.
    moveTo (pointAt);
    XTestFakeButtonEvent (display, 2, True, CurrentTime);
    XFlush (display);
    waitForApp();
    for (int i = 1; i <= 6; ++i)
        moveTo (pointAt + (handleEnd - pointAt) * i / 6);
    XTestFakeButtonEvent (display, 2, False, CurrentTime);
    XFlush (display);
    waitForApp();
    ASSERT_TRUE (showsInState ([&] (const auto& n) { return n.pitchPoints.at ((size_t) k).handleOutX > 0.0; }))
        << "the middle button pulled no handles";
    screenshot (display, window(), "hosted-handles-pulled");
    click (twin->toolPill (pr::toolPoint));
    std::this_thread::sleep_for (std::chrono::milliseconds (600));
    drag (handleEnd, draggedTo, 6);
    screenshot (display, window(), "hosted-handle-dragged");
    std::optional<glimmerkey::model::PitchPoint> dragged;
    showsInState ([&] (const auto& n) {
        dragged = n.pitchPoints.at ((size_t) k);
        return std::abs (dragged->handleOutX - expected.handleOutX) < 0.02;
    });
    ASSERT_TRUE (dragged.has_value()) << "the saved third note has no point at " << k << ": " << why;
    EXPECT_FALSE (dragged->broken) << "a plain drag of one handle unlinked the pair";
    EXPECT_NEAR (dragged->handleOutX, expected.handleOutX, 0.02);
    EXPECT_NEAR (dragged->handleOutY, expected.handleOutY, 0.3);
    EXPECT_NEAR (dragged->handleInX, -dragged->handleOutX, 1e-9) << "the other handle did not follow as its mirror";
    EXPECT_NEAR (dragged->handleInY, -dragged->handleOutY, 1e-9);

    ASSERT_TRUE (closeHost (why)) << why;
}
