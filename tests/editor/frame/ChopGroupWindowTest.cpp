// The chop generator on a linked copy in the real stand-alone app under a (virtual) X display,
// driven from outside as a user's desktop would: a note is drawn, copied and pasted linked
// (Ctrl+C, Ctrl+Shift+V), and Ctrl+K opens the chop dialog on the pasted copy. The live preview
// slices the source note too, which is not selected; the dialog's Cancel gives it back as it was,
// and the state the app saves holds the two linked notes unchopped. The same steps run first in
// the editor headlessly, which tells where the dialog's Cancel button lies. Skipped without a
// display or the XTEST extension. With GK_SCREENSHOTS set to a folder, the pictures along the way
// are written there.
#include "dialogs/chop/ChopDialog.h"
#include "editor/core/EditorViews.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"

#include <gtest/gtest.h>

// X11 defines KeyPress as a macro: the JUCE class is named before the X headers come in.
using JuceKeyPress = juce::KeyPress;

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"

#include <X11/keysym.h>

#include <string>

using namespace glimmerkey::test::appwindow;
namespace dialogs = glimmerkey::dialogs;

namespace
{
/** The app's window at the size the chop dialog needs: it is the tallest of the generators. */
class ChopGroupWindow : public AppWindowUser
{
protected:
    void SetUp() override
    {
        windowWidth = 1400;
        windowHeight = 900;
        AppWindowUser::SetUp();
    }
};

dialogs::ChopDialog* findChopDialog (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* d = dynamic_cast<dialogs::ChopDialog*> (child); d != nullptr && d->isVisible())
            return d;
        if (auto* d = findChopDialog (*child))
            return d;
    }
    return nullptr;
}
} // namespace

TEST_F (ChopGroupWindow, ThePreviewSlicesTheLinkedSourceAndCancelGivesItBack)
{
    // Headlessly: draw, copy, paste linked, open the chop dialog on the copy.
    auto& editor = twin->bench.editor();
    auto& roll = twin->roll();
    const auto notePoint = twin->at (twin->beat, twin->pitch);
    twin->click (notePoint);
    ASSERT_EQ (twin->notes().size(), 1u);
    const int source = twin->notes().front().id;
    const auto drawn = twin->notes().front();
    const auto g = twin->geometry();
    const auto sourceBox = twin->inWindow ({ g.beatToX (drawn.startBeat + drawn.lengthBeats * 0.5), g.pitchToY (drawn.noteNumber) + g.rowHeight() * 0.5f });
    twin->bench.input().pressKey (JuceKeyPress ('C', juce::ModifierKeys::ctrlModifier, 0), &roll);
    twin->bench.input().pressKey (JuceKeyPress ('V', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0), &roll);
    twin->settle();
    const auto linked = twin->notes();
    ASSERT_EQ (linked.size(), 2u);
    ASSERT_GT (linked[0].groupId, 0);
    ASSERT_EQ (linked[0].groupId, linked[1].groupId) << "a linked copy shares the source's group";
    ASSERT_FALSE (roll.state.selection.notes.contains (source)) << "the pasted copy is selected, not the source";
    const auto& copy = linked[0].id == source ? linked[1] : linked[0];
    const auto copyBox = twin->inWindow ({ g.beatToX (copy.startBeat + copy.lengthBeats * 0.5), g.pitchToY (copy.noteNumber) + g.rowHeight() * 0.5f });
    const auto copyArea = juce::Rectangle<int> (copyBox.x - 8, copyBox.y - 6, 16, 12);
    twin->bench.input().pressKey (JuceKeyPress ('K', juce::ModifierKeys::ctrlModifier, 0), &roll);
    twin->settle();
    auto* dialog = findChopDialog (editor);
    ASSERT_NE (dialog, nullptr) << "Ctrl+K opened no chop dialog";
    for (const auto& n : roll.currentModel()->copyNotes())
        ASSERT_TRUE (n.chopOn) << "the preview reaches note " << n.id;
    const auto cancel = editor.getLocalPoint (&dialog->cancelButton, dialog->cancelButton.getLocalBounds().getCentre());
    ASSERT_FALSE (editor.getLocalArea (dialog, dialog->getLocalBounds()).contains (sourceBox))
        << "the dialog leaves the source note in sight";
    // Around the source note: its own look, and where the preview's slices show.
    const auto sourceArea = juce::Rectangle<int> (sourceBox.x - 30, sourceBox.y - 8, 60, 16);

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    click (notePoint);
    typeWith (XK_Control_L, XK_c);
    const auto beforePaste = pixels (copyArea);
    typeWith (XK_Control_L, XK_Shift_L, XK_v);
    // The pointer waits where Cancel will be: the source looks the same before and after.
    moveTo (cancel);
    // The app has handled the keys, but its window is painted later: on a busy machine the
    // picture can stay as it was before the paste for longer than any pause a wait for stillness
    // allows, and the source would be taken still selected. The copy showing where it was pasted
    // is the paint of the paste (it deselects the source in the same step).
    ASSERT_TRUE (waitForChange (copyArea, beforePaste)) << "the pasted copy never showed";
    ASSERT_TRUE (waitUntilStill (sourceArea)) << "the source note never held still";
    const auto unchopped = pixels (sourceArea);

    typeWith (XK_Control_L, XK_k);
    ASSERT_TRUE (waitForChange (sourceArea, unchopped)) << "the preview left the linked source as it was";
    screenshot (display, window(), "chop-group-preview");

    click (cancel);
    EXPECT_TRUE (eventually ([&] { return pixels (sourceArea) == unchopped; }, std::chrono::seconds (10)))
        << "Cancel left the linked source chopped";
    screenshot (display, window(), "chop-group-cancelled");

    closeAndReadState();
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    ASSERT_EQ (saved->size(), 2u);
    for (const auto& n : *saved)
    {
        EXPECT_FALSE (n.chopOn) << "note at beat " << n.startBeat << " kept a chop";
        EXPECT_GT (n.groupId, 0);
    }
}
