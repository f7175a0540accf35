/*
 * Types key names into a headless roll and checks which handler takes the press, in what order
 * handlers are asked, and what changes. Most tests build a RollBench, put notes or an open modal
 * in its state, call typeKey, then read back the tool, selection, notes or undo depth. A true
 * result from typeKey means some row claimed the key; false means it was left for the window. The
 * first test instead inspects the command table alone. HeldDrag supplies a gesture that edits
 * nothing, so the drag test can tell a held key from one that did its work.
 */
#include "dialogs/chop/ChopDialog.h"
#include "dialogs/strum/StrumDialog.h"
#include "dialogs/tidy/TuneDialogFace.h"
#include "dialogs/unison/UnisonDialog.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/panels/ExportPopup.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/strumgen/StrumSession.h"
#include "pianoroll/tidy/TuneSession.h"
#include "pianoroll/unisongen/UnisonSession.h"
#include "support/MessagePump.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollGesture.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/ShortcutRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstring>

using glimmerkey::test::RollBench;

TEST (KeyDispatcher, GroupsRunInOrderAndUnknownNamesAreRefused)
{
    // The table stands alone here, without an editor, because the slot order is static and the
    // refusals need no roll state.
    glimmerkey::pianoroll::RollCommandTable table;
    const auto slots = glimmerkey::pianoroll::RollCommandTable::slotOrder();
    const auto at = [&] (const char* name) {
        // The names are C strings, so they are compared by content: two equal literals need not
        // share an address. The subtraction turns the iterator into a position, which lets the
        // expectations below compare places in the order.
        return std::find_if (slots.begin(), slots.end(), [&] (const char* s) { return std::strcmp (s, name) == 0; }) - slots.begin();
    };
    // modals, then text fields, then tool states, then the commands, then the fixed keys.
    EXPECT_LT (at ("inRollModals"), at ("colourPickerNames"));
    EXPECT_LT (at ("colourPickerNames"), at ("keyboardNotes"));
    EXPECT_LT (at ("keyboardNotes"), at ("commands"));
    EXPECT_LT (at ("commands"), at ("space"));
    EXPECT_FALSE (table.bindKeyRow ("noSuchSlot", [] (const glimmerkey::pianoroll::RollContext&, const juce::KeyPress&) { return true; }));
    // "commands" is a name in the slot order, yet it can't be bound as a single key row: command
    // rows come in through add, which in turn refuses an empty id.
    EXPECT_FALSE (table.bindKeyRow ("commands", [] (const glimmerkey::pianoroll::RollContext&, const juce::KeyPress&) { return true; }));
    EXPECT_FALSE (table.add ("", "x", {}, [] (const glimmerkey::pianoroll::RollContext&, const juce::KeyPress&) { return true; }));
}

TEST (KeyDispatcher, ARowThatNamesTheRowItPrecedesDecidesFirstWhateverTheRegistrationOrder)
{
    RollBench bench;
    auto& table = bench.roll().registries().commands;
    // The handlers below all write to this one list, so it records both which rows ran and in what
    // order.
    std::vector<juce::String> ran;
    const auto record = [&ran] (const char* name, bool consume) {
        // The name and the consume flag are captured by value because they are parameters of
        // record and are gone once it returns; the log is captured by reference so that the rows
        // share it.
        return [&ran, name, consume] (const glimmerkey::pianoroll::RollContext&, const juce::KeyPress&) {
            ran.push_back (name);
            return consume;
        };
    };
    const auto f9 = glimmerkey::pianoroll::CommandKeys::exactly ({ juce::KeyPress (juce::KeyPress::F9Key) });
    // "early" names "late" as the row it precedes, though registered after it; "last" names none
    // and goes after both.
    table.add ("lateRow", "late", f9, record ("late", false));
    // The last argument is the id of the row to precede, "lateRow", not its label "late". It puts
    // this row ahead although it was added second, so one F9 runs early, late, last.
    table.add ("earlyRow", "early", f9, record ("early", false), "lateRow");
    table.add ("lastRow", "last", f9, record ("last", true));
    EXPECT_TRUE (bench.typeKey ("F9"));
    // Stops the test on a wrong count, since the lines below index the list. Three entries also
    // show that a row returning false passes the key on, and that the true from "last" makes
    // typeKey report the key as taken.
    ASSERT_EQ (ran.size(), 3u);
    EXPECT_EQ (ran[0], "early"); // it fell through...
    EXPECT_EQ (ran[1], "late");  // ...to the next row of the same key
    EXPECT_EQ (ran[2], "last");
}

TEST (KeyDispatcher, MenusReadTheSameRowsAsTheKeys)
{
    RollBench bench;
    auto& table = bench.roll().registries().commands;
    auto& shortcuts = glimmerkey::prefs::ShortcutRegistry::instance();
    // The menu text is looked up by command id, and its key part comes from the shortcut registry,
    // so a menu shows the binding that the registry holds for that row.
    EXPECT_EQ (table.menuText ("undo", shortcuts).keys, "Ctrl+Z");
    EXPECT_EQ (table.menuText ("undo", shortcuts).label, "Undo");
    EXPECT_EQ (table.menuText ("zoomToFit", shortcuts).keys, "Z");
    EXPECT_EQ (table.menuText ("zoomToFit", shortcuts).label, "Zoom to Fit");
    EXPECT_EQ (table.menuText ("toggleRunner", shortcuts).keys, "Ctrl+Shift+R");

    const int id = bench.addNote (60, 1.0, 1.0);
    bench.state().selection.notes.insert (id);
    juce::PopupMenu menu;
    table.addMenuItem (menu, bench.roll().context(), "cut");
    juce::PopupMenu::MenuItemIterator it (menu);
    // The iterator stands before the first item until next is called, so this must succeed before
    // getItem is used.
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "Cut");
    EXPECT_EQ (it.getItem().shortcutKeyDescription, "Ctrl+X");
    // Calls the item's action directly, as choosing it would. The selected note goes and one undo
    // step appears, as with a cut by key; adding the note through the bench took no step of its
    // own.
    it.getItem().action();
    EXPECT_FALSE (bench.note (id).has_value());
    EXPECT_EQ (bench.undoDepth(), 1);
}

TEST (KeyDispatcher, AnOpenModalKeepsOnlyTheKeysItHandlesAndTheRestReachTheRoll)
{
    // Escape closes every modal: the export, design, camera and MPE record modals take it
    // themselves; the preferences and MPE defaults modals handle no key, and Escape closes them as
    // the topmost modal. Nothing else is theirs, so the arrows and Ctrl+Z work on the sketch under
    // them.
    namespace pr = glimmerkey::pianoroll;
    // Each row opens one modal by its id and runs the same key sequence on a fresh bench, so a
    // modal left open can't reach the next row.
    const struct
    {
        const char* name;
        const char* modal;
        bool escapeCloses;
    } cases[] = {
        { "export", "export", true },            { "design", "design", true },
        { "camera", "camera", true },            { "MPE record", "recording", true },
        { "preferences", "preferences", true },  { "MPE defaults", "mpeDefaults", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RollBench bench ({ 1000, 600, 1.0f, true });
        bench.showAround (0.0, 60.0);
        // A press and release on the empty grid draws a note at beat 2, pitch 60, and leaves it
        // selected. Unlike addNote this is a real edit, so it can be undone.
        bench.pressOnGrid (2.0, 60.0);
        bench.release();
        ASSERT_EQ (bench.sequence().copyNotes().size(), 1u);
        const int id = bench.sequence().copyNotes()[0].id;
        pr::setModalOpen (bench.state(), c.modal, true);
        const auto open = [&] { return pr::isModalOpen (bench.state(), c.modal); };

        EXPECT_TRUE (bench.typeKey ("Shift+Up"));
        EXPECT_GT (bench.note (id)->noteNumber, 60) << "the arrow moved the selected note";
        EXPECT_TRUE (bench.typeKey ("Ctrl+Z"));
        // Two undos are needed: the first takes back the arrow's move, the second the drawing of
        // the note itself.
        EXPECT_TRUE (bench.typeKey ("Ctrl+Z"));
        EXPECT_FALSE (bench.note (id).has_value()) << "undo reached the drawn note";
        EXPECT_TRUE (open()) << "the keys that went on left the modal open";

        EXPECT_TRUE (bench.typeKey ("Escape"));
        // Checked last because Escape ends the state that the lines above depend on: the modal had
        // to stay open through the arrow and both undos.
        EXPECT_EQ (open(), ! c.escapeCloses);
    }
}

// Covers both ways a key gets past an open modal: the record has no key handler, or its handler
// returns false.
TEST (KeyDispatcher, AModalWithoutAKeyHandlerLetsEveryKeyOnAndOneThatDeclinesAKeyToo)
{
    RollBench bench;
    const int id = bench.addNote (60, 1.0, 1.0);
    bench.state().selection.notes.insert (id);
    bool open = true;
    int offered = 0;
    glimmerkey::pianoroll::RollModalRecord record;
    // The record answers from the local flag, not from the roll's state. The flag stays true
    // throughout, so the modal counts as open for every key in this test.
    record.isOpen = [&open] (const glimmerkey::pianoroll::RollState&) { return open; };
    ASSERT_TRUE (bench.roll().registries().modals.bind ("camera", record));
    EXPECT_TRUE (bench.typeKey ("Delete"));
    EXPECT_FALSE (bench.note (id).has_value());

    const int other = bench.addNote (62, 1.0, 1.0);
    bench.state().selection.notes.insert (other);
    // This handler counts each key it is offered and claims C alone, in either case.
    record.key = [&offered] (const glimmerkey::pianoroll::RollContext&, const juce::KeyPress& k) {
        ++offered;
        return juce::CharacterFunctions::toUpperCase (k.getTextCharacter()) == 'C';
    };
    // The same name can be bound a second time; from here on the "camera" modal has a key handler.
    ASSERT_TRUE (bench.roll().registries().modals.bind ("camera", record));
    EXPECT_TRUE (bench.typeKey ("C"));
    EXPECT_EQ (bench.state().tool.tool, glimmerkey::pianoroll::toolPencil) << "C stayed with the modal";
    EXPECT_TRUE (bench.typeKey ("Delete"));
    // Two offers, one for C and one for Delete: the modal was asked about Delete too, declined it,
    // and the roll then removed the note.
    EXPECT_EQ (offered, 2);
    EXPECT_FALSE (bench.note (other).has_value());
}

TEST (KeyDispatcher, EscapeCancelsADragBeforeAnythingElseAndUnclaimedKeysGoToTheWindow)
{
    RollBench bench;
    EXPECT_FALSE (bench.typeKey ("F7"));
    EXPECT_FALSE (bench.typeKey ("Escape")); // nothing to close, no processor to silence
    EXPECT_FALSE (bench.typeKey ("Space"));  // no processor: the window's transport

    // Without the window's save, Ctrl+S opens the Export popup on its Sketch tab.
    auto& exportPopup = bench.roll().registries().folderStates.get<glimmerkey::pianoroll::ExportPopupState>();
    // Starts on another tab, so that the 2 expected below can only come from Ctrl+S choosing it.
    exportPopup.tab = 0;
    EXPECT_TRUE (bench.typeKey ("Ctrl+S"));
    EXPECT_TRUE (isModalOpen (bench.state(), "export"));
    EXPECT_EQ (exportPopup.tab, 2);
    EXPECT_TRUE (bench.typeKey ("Escape"));
    EXPECT_FALSE (isModalOpen (bench.state(), "export"));

    int saved = 0;
    // With a save callback set, the same key calls it once and leaves the popup closed.
    bench.roll().onSave = [&saved] { ++saved; };
    EXPECT_TRUE (bench.typeKey ("Ctrl+S"));
    EXPECT_EQ (saved, 1);
    EXPECT_FALSE (isModalOpen (bench.state(), "export"));
}

TEST (KeyDispatcher, EscapeWithTheRollFocusedCancelsAnOpenGeneratorDialog)
{
    namespace pr = glimmerkey::pianoroll;
    // Pairs a key with a way to look up its dialog. The lookup is a function because the sessions
    // belong to a bench that is built anew for each case.
    struct Case
    {
        const char* key;
        std::function<juce::Component* (pr::RollSessions&)> dialog;
    };
    const Case cases[] = {
        { "G", [] (pr::RollSessions& s) -> juce::Component* { return pr::strumSession::openDialog (s); } },
        { "K", [] (pr::RollSessions& s) -> juce::Component* { return pr::chopSession::openDialog (s); } },
        { "U", [] (pr::RollSessions& s) -> juce::Component* { return pr::unisonSession::openDialog (s); } },
        { "T", [] (pr::RollSessions& s) -> juce::Component* { return pr::tuneSession::openDialog (s); } },
    };
    // The registry is one shared instance, so bindings changed by an earlier test would otherwise
    // still be in force here.
    glimmerkey::prefs::ShortcutRegistry::instance().resetForTesting();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        RollBench bench;
        auto& selection = bench.state().selection;
        for (int pitch : { 60, 64, 67 })
            selection.notes.insert (bench.addNote (pitch, 1.0, 1.0));
        const auto before = bench.sequence().copyNotes();
        auto& sessions = bench.roll().editSessions();
        EXPECT_TRUE (bench.typeKey (c.key));
        // The dialog must be seen open first; otherwise the null check after Escape would pass
        // without anything having been closed.
        ASSERT_NE (c.dialog (sessions), nullptr);
        EXPECT_TRUE (bench.typeKey ("Escape"));
        // Runs the messages posted by the Escape before looking again, so that a close finished
        // through the message queue has taken place.
        glimmerkey::test::runPostedMessages();
        EXPECT_EQ (c.dialog (sessions), nullptr);
        EXPECT_EQ (bench.sequence().copyNotes(), before);
        EXPECT_EQ (bench.undoDepth(), 0);
    }
}

TEST (KeyDispatcher, ToolKeysRememberTheToolBeforeThePencilAndShiftPTogglesThePoints)
{
    RollBench bench;
    bench.typeKey ("E");
    EXPECT_EQ (bench.state().tool.tool, glimmerkey::pianoroll::toolSelect);
    bench.typeKey ("V");
    EXPECT_EQ (bench.state().tool.tool, glimmerkey::pianoroll::toolPencil);
    // Going from Select to the Pencil by key stores Select as the tool to remember.
    EXPECT_EQ (bench.state().tool.toolBeforePencil, glimmerkey::pianoroll::toolSelect);

    // The starting value is read, not assumed, so the expected toast fits either state: if the
    // points were hidden, the first press shows them and the toast offers to hide them. The second
    // press brings the starting value back.
    const bool before = bench.state().curveEdit.pitchPointsHidden;
    bench.typeKey ("Shift+P");
    EXPECT_NE (bench.state().curveEdit.pitchPointsHidden, before);
    EXPECT_EQ (bench.toast(), before ? "Pitch points shown  |  Shift+P to hide" : "Pitch points hidden  |  Shift+P to show");
    bench.typeKey ("Shift+P");
    EXPECT_EQ (bench.state().curveEdit.pitchPointsHidden, before);
    EXPECT_EQ (bench.state().tool.tool, glimmerkey::pianoroll::toolPencil); // Shift+P is not the Point tool's p
}

namespace
{
// Lives at namespace scope because kind returns a reference to it, which must stay valid after the
// call.
constexpr glimmerkey::pianoroll::RollGestureKind testDragKind { "keyTestDrag" };

/** A drag that holds the pointer and edits nothing. */
struct HeldDrag final : glimmerkey::pianoroll::RollGesture
{
    const glimmerkey::pianoroll::RollGestureKind& kind() const noexcept override { return testDragKind; }
    void drag (const glimmerkey::pianoroll::RollContext&, const glimmerkey::pianoroll::RollPress&) override {}
    void end (const glimmerkey::pianoroll::RollContext&, const glimmerkey::pianoroll::RollPress&) override {}
    void cancel (const glimmerkey::pianoroll::RollContext&) override { ++cancelled; }
    // Static because the gesture slot takes ownership of the object; the test can read the count
    // after Escape without touching a gesture that may be gone.
    static inline int cancelled = 0;
};
} // namespace

TEST (KeyDispatcher, EditKeysDuringADragAreTakenAndDoNothingAndEscapeEndsTheDrag)
{
    RollBench bench;
    const int id = bench.addNote (60, 1.0, 1.0);
    bench.state().selection.notes.insert (id);
    const auto& c = bench.roll().context();
    // From here the slot owns an active gesture, and it stays active until the Escape below.
    c.gestures.begin (c, std::make_unique<HeldDrag>());
    for (const auto* key : { "Delete", "Ctrl+X", "Ctrl+V", "Ctrl+B", "Ctrl+Z", "Shift+Up", "Right" })
    {
        SCOPED_TRACE (key);
        // Taken, but without effect: the key must not leak to the window, and the note, its pitch
        // and the undo depth must stay as they were.
        EXPECT_TRUE (bench.typeKey (key));
    }
    EXPECT_TRUE (bench.note (id).has_value());
    EXPECT_EQ (bench.note (id)->noteNumber, 60);
    EXPECT_EQ (bench.undoDepth(), 0);

    HeldDrag::cancelled = 0;
    EXPECT_TRUE (bench.typeKey ("Escape"));
    EXPECT_EQ (HeldDrag::cancelled, 1);
    EXPECT_FALSE (c.gestures.isActive());
    // The same Delete that did nothing above now works, which shows that the drag alone was
    // holding it back.
    EXPECT_TRUE (bench.typeKey ("Delete"));
    EXPECT_FALSE (bench.note (id).has_value());
}

TEST (KeyDispatcher, WWithThePerformToolStepsTheWheelTargetElseItIsReveal)
{
    RollBench bench;
    auto& take = bench.state().gesture.perform;
    bench.state().tool.tool = glimmerkey::pianoroll::toolPerform;
    // Starting from lane 0, four presses go 1, 2, 3 and wrap to 0. The lane value is 0 after every
    // step.
    for (int expected : { 1, 2, 3, 0 })
    {
        EXPECT_TRUE (bench.typeKey ("W"));
        EXPECT_EQ (take.lane, expected);
        EXPECT_DOUBLE_EQ (take.laneValue, 0.0);
    }
    // None of the four presses reached the reveal toggle; with the Pencil, the same key does.
    EXPECT_FALSE (bench.state().tool.reveal);
    bench.state().tool.tool = glimmerkey::pianoroll::toolPencil;
    bench.typeKey ("W");
    EXPECT_TRUE (bench.state().tool.reveal);
}
