// The multi-note menu's items beyond the clipboard and ghost ones: their texts with the counts and
// the keys (read from the command table, one key naming one command), greyed while their command
// is not there, and Set Pitch on the selected notes.
#include "model/NoteSequence.h"
#include "pianoroll/commands/NoteCommands.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/commands/RightPress.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/NoteDesignState.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/notedesign/NoteDesignPicker.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollServices.h"
#include "prefs/ThemeStore.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/transform/FreeTransformState.h"
#include "prefs/Preferences.h"
#include "pianoroll/pitchtext/SetPitchPrompt.h"
#include "support/HostXErrorHandler.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace multinotemenutest
{
/** Writes a component's picture into the folder GK_SCREENSHOTS names, for a person to look at. */
void keepPicture (juce::Component& component, const juce::String& name)
{
    const char* folder = std::getenv ("GK_SCREENSHOTS");
    if (folder == nullptr || *folder == 0)
        return;
    const auto image = component.createComponentSnapshot (component.getLocalBounds());
    juce::FileOutputStream out (juce::File (juce::String (folder)).getChildFile (name + ".png"));
    if (out.openedOk())
    {
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

struct CaughtMenu
{
    RollBench bench { { 1000, 600 } };
    juce::PopupMenu shown;
    int a = -1, b = -1;

    CaughtMenu()
    {
        bench.roll().context().registries.folderStates.get<pr::NoteCommandsState>().present =
            [this] (const juce::PopupMenu& menu, std::function<void (int)>) { shown = menu; };
        bench.showAround (-1.0, 62.0);
        a = bench.addNote (60, 0.0, 1.0);
        b = bench.addNote (64, 2.0, 1.0);
        auto& s = bench.state().selection;
        s.notes.insert (a);
        s.notes.insert (b);
        s.primaryId = a;
        bench.tick();
    }
    void open()
    {
        bench.pressOnNote (0.5, 60, juce::ModifierKeys::rightButtonModifier);
        bench.release();
    }
    const juce::PopupMenu::Item* item (const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (shown, true); it.next();)
            if (it.getItem().text == text)
                return &it.getItem();
        return nullptr;
    }
    const juce::PopupMenu::Item* itemStarting (const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (shown, true); it.next();)
            if (it.getItem().text.startsWith (text))
                return &it.getItem();
        return nullptr;
    }
};

TEST (MultiNoteMenuItems, TheItemsCountTheNotesAndGreyWhatIsNotThere)
{
    CaughtMenu m;
    m.open();
    struct Case
    {
        const char* text;
        bool whole; ///< the text is the whole item text (else its start; a key letter follows)
        bool enabled;
    };
    const Case cases[] = {
        { "Arpeggiate 2 notes", true, true },
        { "Strum 2 notes  (Ctrl+", false, true },
        { "Join 2 notes  (", false, true },
        { "Tune 2 notes  (", false, true },
        { "Simplify Pitch Points  (Ctrl+Q)", true, true },
        { "Set Pitch...", true, true },
        { "Change Design (2 notes)...", true, true },
        { "Reset Color", true, true },
        { "Detuned Unison...  (", false, true },
        { "Flip Vertical", true, true },
        { "Time-Stretch (BPM match)...", true, true },
        { "Free Transform...  (Ctrl+T)", true, true },
        { "Save as Pattern...", true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto* i = c.whole ? m.item (c.text) : m.itemStarting (c.text);
        ASSERT_NE (i, nullptr);
        EXPECT_EQ (i->isEnabled, c.enabled);
    }
    EXPECT_EQ (m.item ("Convert to Standard MIDI"), nullptr) << "no selected note is bent";

    std::vector<glimmerkey::model::PitchPoint> bend (2);
    bend[1].time = 1.0;
    bend[1].pitch = 2.0;
    m.bench.sequence().setPitchPoints (m.b, bend);
    m.bench.tick();
    m.open();
    EXPECT_NE (m.item ("Convert to Standard MIDI"), nullptr);
}

// The items read their keys from the command table as the keys run now: Chop names Ctrl+K as the
// note menu does, and Ctrl+T, which opens Free Transform while its preference is on, is named by
// Free Transform alone; with the preference off it is the Tune dialog's again.
TEST (MultiNoteMenuItems, EveryItemNamesTheKeysThatRunItAndOneKeyOneItem)
{
    CaughtMenu m;
    auto* preferences = m.bench.roll().context().services.preferences;
    ASSERT_NE (preferences, nullptr);
    const bool before = preferences->freeTransformShortcut;
    preferences->freeTransformShortcut = true;
    m.open();
    EXPECT_NE (m.item ("Chop...  (Ctrl+K)"), nullptr);
    EXPECT_NE (m.item ("Tune 2 notes  (T)"), nullptr);
    EXPECT_NE (m.item ("Free Transform...  (Ctrl+T)"), nullptr);
    int namingCtrlT = 0;
    for (juce::PopupMenu::MenuItemIterator it (m.shown, true); it.next();)
        namingCtrlT += it.getItem().text.contains ("Ctrl+T") ? 1 : 0;
    EXPECT_EQ (namingCtrlT, 1) << "one key, one command";
    // And Ctrl+T does what the menu says it does.
    EXPECT_TRUE (m.bench.typeKey ("Ctrl+T"));
    EXPECT_TRUE (m.bench.roll().registries().folderStates.get<pr::FreeTransformState>().open);
    m.bench.typeKey ("Escape");

    preferences->freeTransformShortcut = false;
    m.open();
    EXPECT_NE (m.item ("Tune 2 notes  (T / Ctrl+T)"), nullptr);
    EXPECT_NE (m.item ("Free Transform..."), nullptr);
    preferences->freeTransformShortcut = before;
}

TEST (MultiNoteMenuItems, SetPitchAsksForOnePitchAndMovesEveryNoteAndFlattensEveryCurveInOneStep)
{
    CaughtMenu m;
    std::vector<glimmerkey::model::PitchPoint> bend (2);
    bend[1].time = 1.0;
    bend[1].pitch = 2.0;
    m.bench.sequence().setPitchPoints (m.b, bend);
    m.bench.sequence().clearHistory();
    m.bench.tick();
    m.open();
    m.bench.state().selection.points.insert (m.b, 1); // a point selected too: the menu is about the notes
    const auto* setPitch = m.item ("Set Pitch...");
    ASSERT_NE (setPitch, nullptr);

    glimmerkey::test::installHostXErrorHandler(); // the prompt is a real window under a bare X server
    setPitch->action();
    glimmerkey::test::runPostedMessages();
    EXPECT_FALSE (isModalOpen (m.bench.state(), "setPitch")) << "the prompt, not the panel";
    juce::Component::SafePointer<juce::AlertWindow> prompt (
        dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0)));
    ASSERT_NE (prompt, nullptr);
    EXPECT_EQ (prompt->getName(), "Set Pitch");
    EXPECT_EQ (pr::setPitchPrompt::message (m.bench.roll().context(), 2),
               "Enter target pitch for all points in 2 notes:\n(e.g. G#5, C4 +40, Eb3 -20)");
    ASSERT_NE (prompt->getTextEditor ("pitch"), nullptr);
    EXPECT_EQ (prompt->getTextEditorContents ("pitch"), "C5") << "the first selected note's pitch";
    if (prompt->isShowing())
        EXPECT_TRUE (prompt->getTextEditor ("pitch")->hasKeyboardFocus (false)) << "typing goes into the field";
    EXPECT_EQ (prompt->getNumButtons(), 2);
    keepPicture (*prompt, "set-pitch-prompt");

    // The selection changes while the prompt is open: the notes it opened on still move.
    m.bench.state().selection.notes.clear();
    prompt->getTextEditor ("pitch")->setText ("C4 +40");
    prompt->exitModalState (1);
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (prompt, nullptr) << "the modal manager frees the window";

    const auto plain = *m.bench.note (m.a);
    EXPECT_EQ (plain.noteNumber, 48);
    EXPECT_NEAR (plain.microPitch, 0.4, 1e-9);
    const auto bent = *m.bench.note (m.b);
    EXPECT_EQ (bent.noteNumber, 64) << "a bent note keeps its key";
    for (const auto& p : bent.pitchPoints)
        EXPECT_NEAR (bent.noteNumber + p.pitch, 48.4, 1e-9);
    EXPECT_EQ (m.bench.undoDepth(), 1);
}

TEST (MultiNoteMenuItems, SetPitchAnswersThatChangeNothingAndTheGridsOwnNames)
{
    CaughtMenu m;
    const auto& context = m.bench.roll().context();
    const std::set<int> both { m.a, m.b };
    pr::setPitchPrompt::answer (context, 0, "E5", both);          // Cancel
    pr::setPitchPrompt::answer (context, 1, "not a pitch", both); // unreadable
    pr::setPitchPrompt::answer (context, 1, "", both);
    EXPECT_EQ (m.bench.note (m.a)->noteNumber, 60);
    EXPECT_EQ (m.bench.undoDepth(), 0);

    pr::setPitchPrompt::answer (context, 1, "E5 -30", { m.a, 9999 }); // a vanished id is skipped
    EXPECT_EQ (m.bench.note (m.a)->noteNumber, 64);
    EXPECT_NEAR (m.bench.note (m.a)->microPitch, -0.3, 1e-9);
    EXPECT_EQ (m.bench.note (m.b)->noteNumber, 64);
    EXPECT_EQ (m.bench.undoDepth(), 1);

    // On a 19-step grid the example names one of this grid's steps, and its names are read.
    m.bench.state().grid.edo = 19;
    const auto words = pr::setPitchPrompt::message (context, 2);
    EXPECT_TRUE (words.startsWith ("Enter target pitch for all points in 2 notes:\n(this grid's names, e.g. ")) << words;
    EXPECT_TRUE (words.endsWith (", or C4 +40)")) << words;
    const auto name = words.fromFirstOccurrenceOf ("e.g. ", false, false).upToFirstOccurrenceOf (",", false, false);
    pr::setPitchPrompt::answer (context, 1, name, { m.b });
    const auto moved = *m.bench.note (m.b);
    EXPECT_NEAR (moved.noteNumber + moved.microPitch, 60.0 + 5 * 12.0 / 19.0, 1e-6) << name; // one step below the step nearest 64
}

TEST (MultiNoteMenuItems, ChangeDesignStartsAPlainNoteFromTheThemesNoteColour)
{
    CaughtMenu m;
    m.open();
    const auto* design = m.item ("Change Design (2 notes)...");
    ASSERT_NE (design, nullptr);
    design->action();
    auto& folders = m.bench.roll().context().registries.folderStates;
    const auto& picker = folders.get<pr::NoteDesignPicker>();
    EXPECT_TRUE (picker.open);
    EXPECT_EQ (folders.get<pr::NoteDesignPanelState>().noteId, m.a) << "the note the menu was opened on";
    const auto colour = m.bench.roll().context().services.themes->currentNoteColour();
    EXPECT_EQ (picker.colourA, colour.getARGB());
    const auto darker = juce::Colour (picker.colourB);
    EXPECT_EQ (darker.getRed(), (juce::uint8) (colour.getRed() * 0.7692308));
    EXPECT_EQ (darker.getGreen(), (juce::uint8) (colour.getGreen() * 0.7692308));
    EXPECT_EQ (darker.getBlue(), (juce::uint8) (colour.getBlue() * 0.7692308));
    EXPECT_EQ (darker.getAlpha(), colour.getAlpha());
    EXPECT_FALSE (picker.gradient);
}
} // namespace multinotemenutest

namespace multinotemenutest
{
// Copy and Cut count the copies' starts from a range drawn on the ruler, so a paste keeps the
// notes where they lay from its start; without a range, from the earliest note.
TEST (MultiNoteMenuItems, CopyAndCutCountFromTheRulersRangeWhenOneIsDrawn)
{
    struct Case
    {
        const char* item;
        bool range;
        std::vector<double> starts; ///< in the clipboard
        int notesLeft;
    };
    const Case cases[] = {
        { "Copy  (Ctrl+C)", false, { 0.0, 2.0 }, 2 },
        { "Copy  (Ctrl+C)", true, { -1.0, 1.0 }, 2 },
        { "Cut  (Ctrl+X)", true, { -1.0, 1.0 }, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.item) + (c.range ? " with a range" : ""));
        CaughtMenu m;
        auto& marks = m.bench.state().marks;
        marks.selectionActive = c.range;
        marks.selectionStart = 1.0;
        marks.selectionEnd = 3.0;
        m.open();
        const auto* item = m.item (c.item);
        ASSERT_NE (item, nullptr);
        item->action();
        std::vector<double> starts;
        const auto& board = pr::notecommands::clipboard (m.bench.roll().context());
        for (std::size_t i = 0; i < board.size(); ++i)
            starts.push_back (board.startFromOrigin (i));
        std::sort (starts.begin(), starts.end());
        EXPECT_EQ (starts, c.starts);
        EXPECT_EQ (m.bench.sequence().noteCount(), c.notesLeft);
    }
}
} // namespace multinotemenutest

namespace multinotemenutest
{
// With the pressure lane shown, its own Simplify item thins the selected notes' pressure curves,
// not their pitch curves (which the plain Ctrl+Q row would go to).
TEST (MultiNoteMenuItems, TheShownLanesSimplifyOpensOnThatLane)
{
    CaughtMenu m;
    std::vector<glimmerkey::model::AutomationPoint> pressure (4);
    for (size_t i = 0; i < pressure.size(); ++i)
    {
        pressure[i].time = i / 3.0;
        pressure[i].value = i % 2 == 0 ? 0.2 : 0.8;
    }
    m.bench.sequence().setPressurePoints (m.a, pressure);
    std::vector<glimmerkey::model::PitchPoint> bend (4);
    for (size_t i = 0; i < bend.size(); ++i)
    {
        bend[i].time = i / 3.0;
        bend[i].pitch = (double) (i % 2);
    }
    m.bench.sequence().setPitchPoints (m.a, bend);
    m.bench.state().panels.expression.laneKind = 1;
    m.bench.tick();
    m.open();
    const auto* item = m.item ("Simplify Pressure Points  (Ctrl+Q)");
    ASSERT_NE (item, nullptr);
    ASSERT_TRUE (item->isEnabled);
    item->action();
    auto& sessions = m.bench.roll().editSessions();
    EXPECT_NE (sessions.find ("pointSimplify"), nullptr);
    EXPECT_EQ (sessions.find ("pitchSimplify"), nullptr);
}
} // namespace multinotemenutest

namespace multinotemenutest
{
// Notes deleted from a menu (the multi-note menu's Delete and Cut, the ghosted note's Delete)
// flash where they were before they go.
TEST (MultiNoteMenuItems, NotesDeletedFromAMenuFlashFirst)
{
    for (const char* item : { "Delete 2 notes", "Cut  (Ctrl+X)", "ghost: Delete Note" })
    {
        SCOPED_TRACE (item);
        CaughtMenu m;
        std::vector<int> flashed;
        bool stillThere = false;
        auto& flash = m.bench.roll().context().hooks.flashNotes;
        flash = [&] (const std::vector<int>& ids) {
            flashed.insert (flashed.end(), ids.begin(), ids.end());
            stillThere = m.bench.sequence().findNote (ids.front()).has_value();
        };
        if (juce::String (item).startsWith ("ghost"))
        {
            m.bench.sequence().setNoteGhosted (m.b, true);
            m.bench.tick();
            pr::rightpress::runGhostItem (m.bench.roll().context(), m.b, pr::rightpress::deleteGhost);
            EXPECT_EQ (flashed, (std::vector<int> { m.b }));
        }
        else
        {
            m.open();
            const auto* chosen = m.item (item);
            ASSERT_NE (chosen, nullptr);
            chosen->action();
            std::sort (flashed.begin(), flashed.end());
            EXPECT_EQ (flashed, (std::vector<int> { std::min (m.a, m.b), std::max (m.a, m.b) }));
        }
        EXPECT_TRUE (stillThere) << "the flash comes while the notes are there";
        EXPECT_FALSE (m.bench.sequence().findNote (m.b).has_value());
    }
}
} // namespace multinotemenutest
