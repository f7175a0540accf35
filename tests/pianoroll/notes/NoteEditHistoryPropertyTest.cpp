// Seeded random edits made as a user makes them, through the roll's own hands: the Pencil draws,
// moves, resizes and box-selects; the keys delete, cut, copy, paste, duplicate, nudge, select and
// quick-chop (K, with a chop saved before); the note menu a right click opens runs its commands;
// the equation dialog, Free Transform (its mesh dragged), "Save as Pattern" and the custom chord
// editor open and are left by Escape, their Cancel or a press beside them; Ctrl+Z and Ctrl+Y (or
// Ctrl+Shift+Z) undo and redo. A thousand edits per seed. Each edit that changes the sketch is
// exactly one undo step (one that changes nothing is none), no step loses or duplicates a note id,
// the sketch after every undo - its notes in their order and its CC lane, whose points a Shift
// move copies with the notes - is the sketch from before the edit it undid, and every redo brings
// the edit back.
// The history holds 100 steps, so the edits run in rounds that fit in it.
//
// CI runs ten seeds, every other one in each of two tests (which can run side by side).
// GK_EDIT_HISTORY_SEEDS=n runs n of them, GK_EDIT_HISTORY_SEED=s only s; a
// failure names its seed (with the setting that runs it alone), round and edit.
#include "dialogs/equation/EquationDialog.h"
#include "model/NoteSequence.h"
#include "model/sequence/NoteCellList.h"
#include "model/sequence/SameBits.h"
#include "pianoroll/chopgen/ChopGeneratorState.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/lanes/LaneMenuPresenter.h"
#include "pianoroll/press/HeaderControlsState.h"
#include "pianoroll/sessions/EquationSession.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/stamps/CustomChordEditor.h"
#include "pianoroll/stamps/SaveStampDialog.h"
#include "pianoroll/stamps/StampPanelPress.h"
#include "pianoroll/core/PanelHostArea.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/transform/FreeTransformInput.h"
#include "pianoroll/transform/FreeTransformState.h"
#include "pianoroll/transform/TransformStates.h"
#include "uikit/ConfirmDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

using glimmerkey::model::NoteData;
using glimmerkey::test::RollBench;

namespace edithistory
{
using Notes = std::vector<NoteData>;

using Copy = std::shared_ptr<const NoteData>;

/** What an undo must give back: the notes in their order, and the lanes. The notes are the
    test's own copies, taken as the sketch was; sketches share the copy of a note that did not
    change between them. */
struct Sketch
{
    std::vector<Copy> notes;
    std::vector<glimmerkey::model::CCAutomationLane> lanes;
    std::vector<int> ids; ///< of the notes, sorted, each once
};

/** Copies of the sequence's notes, each made once while the note stays as it was: an edit
    changes a few notes, and copying the whole sketch after each edit allocates every curve of
    every note anew, which the sanitizers make dear.
    The sequence lends its notes as cells that an edit leaves in place for the notes it did not
    touch; a copy is found by its cell and used only while it still equals the note the cell
    holds, so a sketch is always what the sequence held when it was taken. No cell is held past
    the call, so the sequence reuses its cells as it does for a user. */
class SketchCopies
{
public:
    /** The sequence's notes as they are now, in their order. */
    std::vector<Copy> take (glimmerkey::model::NoteSequence& sequence)
    {
        std::vector<Copy> notes;
        const auto cells = sequence.shareNoteCells();
        notes.reserve (cells->size());
        // Kept for the cells of this sketch and the one before it: an undo gives back the
        // cells of the edit before, and older copies are let go. Sorted lists, reused from one
        // call to the next, so that finding a copy allocates nothing.
        older.swap (current);
        current.clear();
        for (const auto& cell : *cells)
        {
            const auto* key = cell.get();
            const auto found = std::lower_bound (older.begin(), older.end(), key, [] (const Kept& k, const NoteData* p) { return k.cell < p; });
            auto copy = found != older.end() && found->cell == key && *found->copy == *cell ? found->copy
                                                                                              : std::make_shared<const NoteData> (*cell);
            current.push_back ({ key, copy });
            notes.push_back (std::move (copy));
        }
        std::sort (current.begin(), current.end(), [] (const Kept& x, const Kept& y) { return x.cell < y.cell; });
        return notes;
    }

private:
    /** A copy and the cell it was copied from (only ever compared, never read through). */
    struct Kept
    {
        const NoteData* cell;
        Copy copy;
    };
    std::vector<Kept> current, older;
};

/** The ids of the sketch's notes, sorted, each once. */
std::vector<int> idsOf (const Sketch& sketch)
{
    std::vector<int> ids;
    ids.reserve (sketch.notes.size());
    for (const auto& n : sketch.notes)
        ids.push_back (n->id);
    std::sort (ids.begin(), ids.end());
    ids.erase (std::unique (ids.begin(), ids.end()), ids.end());
    return ids;
}

/** The same notes in the same order, and the same lanes, bit for bit. A copy is never changed,
    so one that both sketches share is the same note in both. */
bool sameSketch (const Sketch& a, const Sketch& b)
{
    if (a.notes.size() != b.notes.size())
        return false;
    for (std::size_t i = 0; i < a.notes.size(); ++i)
        if (a.notes[i] != b.notes[i] && ! (*a.notes[i] == *b.notes[i]))
            return false;
    return glimmerkey::model::sameBits (a.lanes, b.lanes);
}

/** The sketch's notes, for a failure's message. */
Notes notesOf (const Sketch& sketch)
{
    Notes notes;
    for (const auto& n : sketch.notes)
        notes.push_back (*n);
    return notes;
}

std::string describe (const NoteData& n)
{
    return "#" + std::to_string (n.id) + " key " + std::to_string (n.noteNumber) + " at " + std::to_string (n.startBeat) + " for "
           + std::to_string (n.lengthBeats) + (n.ghosted ? " ghosted" : "") + ", " + std::to_string (n.pitchPoints.size())
           + " points, group " + std::to_string (n.groupId);
}

/** What differs between two sketches, note by note (for a failure's message). */
std::string differences (const Sketch& wasSketch, const Sketch& nowSketch)
{
    const auto was = notesOf (wasSketch);
    const auto now = notesOf (nowSketch);
    std::string text;
    const auto find = [] (const Notes& in, int id) -> const NoteData* {
        for (const auto& n : in)
            if (n.id == id)
                return &n;
        return nullptr;
    };
    for (const auto& n : was)
        if (const auto* other = find (now, n.id); other == nullptr)
            text += "\n  gone: " + describe (n);
        else if (! (*other == n))
            text += "\n  changed: " + describe (n) + "  ->  " + describe (*other);
    for (const auto& n : now)
        if (find (was, n.id) == nullptr)
            text += "\n  new: " + describe (n);
    if (text.empty() && was.size() == now.size() && ! std::equal (was.begin(), was.end(), now.begin()))
        text += "\n  the same notes in another order";
    if (! glimmerkey::model::sameBits (wasSketch.lanes, nowSketch.lanes))
        text += "\n  the lanes differ";
    return text;
}

/** The note menu's commands that change the sketch at once (no dialog), by the start of their text. */
const char* const menuCommands[] = { "Delete ", "Cut ", "Paste ", "Duplicate", "Ghost ", "Unghost ",
                                     "Flip Vertical", "Flip Horizontal", "Reset Color", "Convert to Standard MIDI" };

class RandomEditor
{
public:
    explicit RandomEditor (unsigned seed) : random (seed)
    {
        bench.showAround (0.0, 60.0);
        bench.roll().context().registries.folderStates.get<glimmerkey::pianoroll::NoteCommandsState>().present =
            [this] (const juce::PopupMenu& menu, std::function<void (int)> answer) {
                shownMenu = menu;
                menuAnswer = std::move (answer);
            };
        // A press on the header's snapping pill or the lanes' "+" chip opens a menu, which the
        // user closes again.
        const auto closeMenu = [] (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)> answer) {
            if (answer)
                answer (0);
        };
        auto& folders = bench.roll().context().registries.folderStates;
        folders.get<glimmerkey::pianoroll::HeaderControlsState>().present = closeMenu;
        folders.get<glimmerkey::pianoroll::LaneMenuPresenter>().present = closeMenu;
        // K repeats the chop the Chop dialog last saved: two slices, so the notes grow gently.
        auto& chop = folders.get<glimmerkey::pianoroll::ChopGeneratorState>();
        chop.last.slices = 2;
        chop.hasLastChop = true;
        // A lane with points all along: a Shift move copies the points under the notes it copies.
        auto& sequence = bench.sequence();
        const int lane = sequence.addCCLane (1, "Mod");
        std::vector<glimmerkey::model::AutomationPoint> points;
        for (int i = 0; i <= 100; ++i)
            points.push_back ({ i * 0.25, (i % 8) / 8.0 });
        sequence.setCCLanePoints (lane, points);
    }

    RollBench bench { { 1200, 700 } };
    SketchCopies copies;

    /** The sketch, each id once (a duplicate id fails the test where it appears). */
    Sketch sketch()
    {
        Sketch taken { copies.take (bench.sequence()), bench.sequence().copyCCLanes(), {} };
        taken.ids = idsOf (taken);
        EXPECT_EQ (taken.ids.size(), taken.notes.size()) << "a note id appears twice";
        notes = taken.notes;
        notesVersion = bench.sequence().version();
        return taken;
    }

    enum Kind { draw, move, resize, box, key, menu, dialog, undo, redo };
    static const char* nameOf (Kind k)
    {
        static const char* names[] = { "draw", "move", "resize", "box", "key", "menu", "dialog", "undo", "redo" };
        return names[(int) k];
    }

    /** One random edit; what kind it was, and (for a key or a menu) what it was. */
    Kind run (std::string& what)
    {
        const auto kind = (Kind) pick (0, 8);
        what = nameOf (kind);
        switch (kind)
        {
            case draw:
                bench.pressOnGrid (beat(), pitch());
                if (chance())
                    bench.dragTo (beat(), pitch(), mods());
                bench.release();
                break;
            case move:
                if (const auto* n = visibleNote())
                {
                    bench.pressOnNote (n->startBeat + n->lengthBeats * 0.5, n->noteNumber + n->microPitch, chance (4) ? shiftLeft() : left());
                    bench.dragNoteBodyBy (pick (-8, 8) * 0.25, pick (-5, 5));
                    bench.release();
                }
                break;
            case resize:
                // Only a note without a pitch curve has a plain end edge: a bent note's end is
                // its last pitch point, which drags the point instead.
                if (const auto* n = visibleNote(); n != nullptr && n->pitchPoints.empty())
                {
                    const auto box = bench.noteBox (n->id);
                    const juce::Point<int> end { (int) box.getRight() - 2, (int) box.getCentreY() };
                    // The end itself away from the view's edges too, where the side strips lie.
                    if (box.getWidth() > 14.0f && bench.geometry().noteGridArea().reduced (70.0f).contains (end.toFloat()))
                    {
                        bench.pressAt (end);
                        bench.dragToPoint (end + juce::Point<int> (pick (-60, 120), 0), mods());
                        bench.release();
                    }
                }
                break;
            case box:
                bench.pressOnGrid (beat(), pitch(), ctrlLeft());
                bench.dragTo (beat(), pitch(), ctrlLeft());
                bench.release();
                break;
            case key:
            {
                static const char* keys[] = { "Delete", "Backspace", "Ctrl+X", "Ctrl+C", "Ctrl+V", "Ctrl+B", "Ctrl+Shift+B",
                                              "Ctrl+A", "Ctrl+D", "Up", "Down", "Left", "Right", "Shift+Up", "K" };
                what = keys[pick (0, (int) std::size (keys) - 1)];
                bench.typeKey (what);
                break;
            }
            case menu:
                what = "menu: " + runMenuCommand().toStdString();
                break;
            case dialog:
                what = "dialog: " + openAndLeaveDialog();
                break;
            case undo:
                bench.typeKey ("Ctrl+Z");
                break;
            case redo:
                bench.typeKey (chance() ? "Ctrl+Y" : "Ctrl+Shift+Z");
                break;
        }
        // A press can land on the selection's warp hint, which opens Free Transform: its drags warp
        // the notes live and Apply makes them one step, so the user applies it before going on.
        if (glimmerkey::pianoroll::freeTransformOf (bench.roll().context()).open)
            bench.typeKey ("Return");
        // A press can land on a control that opens an edit dialog (the header's groove pill, an
        // action of the quick bar): its preview is live, with no undo step until Apply, and
        // Escape puts it back. The user closes it before going on (the undo of edits made beside
        // an open dialog has its own tests).
        for (int tries = 0; bench.roll().editSessions().openCount() > 0 && tries < 4; ++tries)
            bench.typeKey ("Escape");
        EXPECT_EQ (bench.roll().editSessions().openCount(), 0u) << "Escape leaves an edit dialog open";
        // A menu command can open one of the roll's own panels over it (the tuning snap): the user
        // closes it with Escape before going on (its menus are real windows this bench cannot show).
        for (int tries = 0; glimmerkey::pianoroll::isOverlayOpen (bench.state()) && tries < 4; ++tries)
            bench.typeKey ("Escape");
        EXPECT_FALSE (glimmerkey::pianoroll::isOverlayOpen (bench.state())) << "Escape leaves a panel over the roll open";
        // A key can ask first ("Unlink Smart Copies"): the user answers the prompt with its Cancel,
        // or the prompt would take the next presses meant for the roll and its panels.
        for (int i = bench.roll().getNumChildComponents(); --i >= 0;)
            if (auto* prompt = dynamic_cast<glimmerkey::uikit::ConfirmDialog*> (bench.roll().getChildComponent (i));
                prompt != nullptr && prompt->isVisible() && ! prompt->hasAnswered())
                bench.input().click (bench.roll().getLocalPoint (prompt, prompt->cancelButtonBounds().getCentre()).roundToInt());
        // The window's timer runs between a user's actions: what an edit leaves to it (a smart-copy
        // group left with one note is dissolved) belongs to that edit.
        bench.tick();
        bench.roll().syncModelSnapshot();
        return kind;
    }

private:
    int pick (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (random); }
    bool chance (int outOf = 2) { return pick (1, outOf) == 1; }
    double beat() { return pick (4, 100) * 0.25; }
    double pitch() { return pick (52, 68); }
    juce::ModifierKeys left() { return juce::ModifierKeys::leftButtonModifier; }
    juce::ModifierKeys shiftLeft() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier); }
    juce::ModifierKeys ctrlLeft() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier); }
    juce::ModifierKeys mods() { return chance (5) ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier) : left(); }

    /** Selects a note when none is, with a click on it (the dialogs below work on the selection). */
    bool haveSelection()
    {
        if (! bench.state().selection.notes.empty())
            return true;
        const auto* n = visibleNote();
        if (n == nullptr)
            return false;
        bench.pressOnNote (n->startBeat + n->lengthBeats * 0.5, n->noteNumber + n->microPitch, left());
        bench.release();
        bench.waitPastDoubleClick();
        return ! bench.state().selection.notes.empty();
    }

    void pressAndRelease (juce::Point<float> at)
    {
        bench.pressAt (at.roundToInt(), left());
        bench.release();
    }

    /** A press where a panel drew its button, when that lies over the note grid (a button
        scrolled under the ruler or the lanes is not the panel's to press there). */
    bool pressIfShown (juce::Point<float> at)
    {
        if (! bench.geometry().noteGridArea().contains (at))
            return false;
        pressAndRelease (at);
        return true;
    }

    /** Opens one of the equation dialog, Free Transform, "Save as Pattern" and the custom chord
        editor as a user does, makes a live change where it has one, and leaves it by Escape, its
        Cancel or a press on the grid beside it; then makes sure it is closed (a press beside may
        leave it open, which Escape then closes). What was done, for a failure's message. */
    std::string openAndLeaveDialog()
    {
        namespace pr = glimmerkey::pianoroll;
        const auto& context = bench.roll().context();
        auto& folders = bench.roll().registries().folderStates;
        static const char* leaving[] = { "Escape", "Cancel", "a press beside it" };
        const int leave = pick (0, 2);
        std::string name;
        std::function<bool()> isOpen;
        std::function<bool()> pressCancel; // false when the Cancel is not on screen
        std::function<juce::Rectangle<float>()> area; // where the dialog lies, for a press beside it
        std::function<juce::Rectangle<float>()> shownArea; // what the window repaints of it, when more than `area`
        switch (pick (0, 3))
        {
            case 0:
                name = "the equation dialog";
                bench.typeKey ("Y");
                isOpen = [&context] { return pr::equationSession::isEquationDialogOpen (context); };
                pressCancel = [this, &folders] {
                    auto& cancel = folders.get<pr::equationSession::State>().dialog->cancelButton;
                    bench.input().click (bench.roll().getLocalArea (&cancel, cancel.getLocalBounds()).getCentre());
                    return true;
                };
                area = [this, &folders] {
                    auto* shown = folders.get<pr::equationSession::State>().dialog.get();
                    return shown != nullptr ? bench.roll().getLocalArea (shown, shown->getLocalBounds()).toFloat() : juce::Rectangle<float>();
                };
                break;
            case 1:
                name = "Free Transform";
                if (haveSelection())
                    bench.typeKey ("Ctrl+T");
                isOpen = [&context] { return pr::freeTransformOf (context).open; };
                if (isOpen() && chance())
                {
                    // A mesh node dragged: the notes warp live until Apply.
                    const auto& mesh = pr::freeTransformOf (context);
                    const auto node = pr::meshScreenMapping (bench.geometry()).toScreen (mesh.node (pick (0, 1) * (mesh.cols() - 1), pick (0, 1) * (mesh.rows() - 1)));
                    bench.moveToPoint (node.roundToInt());
                    bench.pressAt (node.roundToInt(), left());
                    bench.dragToPoint (node.roundToInt() + juce::Point<int> (pick (-40, 40), pick (-30, 30)), left(), 4);
                    bench.release();
                }
                pressCancel = [this, &context] { return pressIfShown (pr::freeTransformOf (context).cancelRect.getCentre()); };
                area = [&context] { return pr::freeTransformOf (context).barRect; };
                shownArea = [&context] {
                    const auto& shown = pr::freeTransformOf (context);
                    return shown.hintRect.isEmpty() ? shown.barRect : shown.barRect.getUnion (shown.hintRect);
                };
                break;
            case 2:
                name = "Save as Pattern";
                if (haveSelection())
                    bench.roll().registries().commands.perform (context, "saveAsPattern");
                isOpen = [&folders] { return folders.get<pr::SaveStampDialogState>().open; };
                pressCancel = [this] {
                    const auto panel = pr::saveStampPanel ((float) bench.roll().getWidth(), (float) bench.roll().getHeight());
                    return pressIfShown ({ panel.getX() + 88.0f, panel.getY() + 339.0f });
                };
                area = [this] { return pr::saveStampPanel ((float) bench.roll().getWidth(), (float) bench.roll().getHeight()); };
                break;
            default:
            {
                name = "the custom chord editor";
                // The Stamp tool's panel offers it; the user goes back to the Pencil after.
                bench.state().tool.tool = pr::toolStamp;
                bench.moveTo (beat(), pitch());
                const auto stampPanel = pr::currentStampPanel (context);
                if (const auto* create = stampPanel.find (pr::StampPanelItem::Kind::create, 0))
                    pressAndRelease (create->bounds.getCentre());
                isOpen = [&folders] { return folders.get<pr::CustomChordEditorState>().open; };
                if (isOpen() && chance())
                {
                    const auto panel = folders.get<pr::CustomChordEditorState>().bounds ((float) bench.roll().getWidth(), (float) bench.roll().getHeight(),
                                                                                         pr::panelHostArea (bench.geometry()).toFloat());
                    const auto keys = pr::chordEditorKeys (panel);
                    const auto& chosen = keys[(size_t) pick (0, (int) keys.size() - 1)];
                    pressAndRelease ({ chosen.bounds.getCentreX(), chosen.bounds.getBottom() - 4.0f });
                }
                pressCancel = [this, &folders] {
                    const auto panel = folders.get<pr::CustomChordEditorState>().bounds ((float) bench.roll().getWidth(), (float) bench.roll().getHeight(),
                                                                                         pr::panelHostArea (bench.geometry()).toFloat());
                    return pressIfShown ({ panel.getX() + 170.0f, panel.getY() + 242.0f });
                };
                area = [this, &folders] {
                    return folders.get<pr::CustomChordEditorState>().bounds ((float) bench.roll().getWidth(), (float) bench.roll().getHeight(),
                                                                              pr::panelHostArea (bench.geometry()).toFloat());
                };
                break;
            }
        }
        std::string what = name + ", left by " + leaving[leave];
        if (! isOpen())
            what += " (it did not open)";
        else
        {
            // The window repaints and its timer runs before the user's next move, as it does
            // between any two of them; the panels lay out their buttons as they paint. A dialog
            // repaints where it lies (with the notes under it). Free Transform places its bar and
            // hint as it opens and at every press and move over the roll (its paint only reads
            // them), so it repaints there too, not the whole roll.
            bench.tick();
            const auto shownAt = (shownArea ? shownArea() : area()).getSmallestIntegerContainer().getIntersection (bench.roll().getLocalBounds());
            if (shownAt.isEmpty())
                bench.render();
            else
                bench.render (shownAt);
            if (leave == 0 || (leave == 1 && ! pressCancel()))
            {
                if (leave == 1)
                    what += " (its Cancel lies off the grid: Escape)";
                bench.typeKey ("Escape");
            }
            else if (leave == 2)
            {
                // Somewhere on the grid clear of the dialog (a press on it is one of its own).
                auto at = bench.pointAt (beat(), pitch());
                for (int tries = 0; area().contains (at.toFloat()) && tries < 8; ++tries)
                    at = bench.pointAt (beat(), pitch());
                if (! area().contains (at.toFloat()))
                    pressAndRelease (at.toFloat());
            }
            if (leave != 2)
                EXPECT_FALSE (isOpen()) << name << " stays open after " << leaving[leave];
            for (int tries = 0; isOpen() && tries < 4; ++tries)
                bench.typeKey ("Escape");
            EXPECT_FALSE (isOpen()) << "Escape leaves " << name << " open";
        }
        bench.state().tool.tool = glimmerkey::pianoroll::toolPencil;
        return what;
    }

    /** A right click on a note and one of its menu's sketch commands, chosen as a user does; the
        command's text, or nothing when no menu came. */
    juce::String runMenuCommand()
    {
        const auto* n = visibleNote();
        if (n == nullptr)
            return {};
        shownMenu = {};
        menuAnswer = nullptr;
        bench.pressOnNote (n->startBeat + n->lengthBeats * 0.5, n->noteNumber + n->microPitch, juce::ModifierKeys::rightButtonModifier);
        bench.release();
        bench.waitPastDoubleClick();
        std::vector<juce::PopupMenu::Item> offered;
        for (juce::PopupMenu::MenuItemIterator it (shownMenu, false); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isEnabled && item.itemID != 0 && item.subMenu == nullptr)
                for (const auto* command : menuCommands)
                    if (item.text.startsWith (command))
                        offered.push_back (item);
        }
        if (offered.empty() || ! menuAnswer)
            return {};
        const auto& chosen = offered[(size_t) pick (0, (int) offered.size() - 1)];
        if (chosen.action)
            chosen.action();
        menuAnswer (chosen.itemID);
        return chosen.text;
    }

    /** A note fully inside the view, away from the edges where a drag would scroll. */
    const NoteData* visibleNote()
    {
        // Held until the next call (the caller presses where the note was); the last sketch's
        // while nothing was published since it was taken.
        if (bench.sequence().version() != notesVersion)
        {
            notes = copies.take (bench.sequence());
            notesVersion = bench.sequence().version();
        }
        std::vector<const NoteData*> candidates;
        const auto grid = bench.geometry().noteGridArea().reduced (70.0f);
        for (const auto& n : notes)
            if (! n->ghosted && grid.contains (bench.noteBox (n->id).getCentre()))
                candidates.push_back (n.get());
        if (candidates.empty())
            return nullptr;
        return candidates[(size_t) pick (0, (int) candidates.size() - 1)];
    }

    std::mt19937 random;
    std::vector<Copy> notes;
    std::uint64_t notesVersion = ~std::uint64_t {};
    juce::PopupMenu shownMenu;
    std::function<void (int)> menuAnswer;
};

/** The seeds to run: ten by default, from the environment when asked. */
std::vector<unsigned> seedsToRun()
{
    if (const char* one = std::getenv ("GK_EDIT_HISTORY_SEED"); one != nullptr && *one != 0)
        return { (unsigned) std::strtoul (one, nullptr, 0) };
    int count = 10;
    if (const char* n = std::getenv ("GK_EDIT_HISTORY_SEEDS"); n != nullptr && *n != 0)
        count = std::max (1, std::atoi (n));
    std::vector<unsigned> seeds;
    for (int i = 0; i < count; ++i)
        seeds.push_back (0x9e3779b9u * (unsigned) (i + 1) + 17u);
    return seeds;
}

void runSeed (unsigned seed)
{
    constexpr int rounds = 12, editsPerRound = 84; // 1,008 edits; a round fits in the history
    RandomEditor editor (seed);
    auto& bench = editor.bench;

    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        bench.sequence().clearHistory();
        const auto start = editor.sketch();
        // The model's history as the test expects it: every state an undo must bring back.
        std::vector<Sketch> undos, redos;
        std::vector<std::string> undoNames, redoNames; // the edits they undo and redo
        auto before = start;

        for (int i = 0; i < editsPerRound; ++i)
        {
            const int depthBefore = bench.undoDepth();
            std::string what;
            const auto kind = editor.run (what);
            // Each sketch is taken once: it moves on into the history (or becomes the next
            // edit's before) instead of being taken again.
            auto after = editor.sketch();
            SCOPED_TRACE ("edit " + std::to_string (i) + ": " + what);
            if (kind == RandomEditor::undo)
            {
                if (undos.empty())
                    ASSERT_TRUE (sameSketch (after, before)) << "an undo with nothing to undo changed the sketch";
                else
                {
                    ASSERT_TRUE (sameSketch (after, undos.back()))
                        << "the undo of \"" << undoNames.back() << "\" did not give back the sketch from before it:"
                        << differences (undos.back(), after);
                    redos.push_back (std::move (before));
                    redoNames.push_back (undoNames.back());
                    undos.pop_back();
                    undoNames.pop_back();
                }
            }
            else if (kind == RandomEditor::redo)
            {
                if (redos.empty())
                    ASSERT_TRUE (sameSketch (after, before)) << "a redo with nothing to redo changed the sketch";
                else
                {
                    ASSERT_TRUE (sameSketch (after, redos.back()))
                        << "the redo of \"" << redoNames.back() << "\" did not bring it back:" << differences (redos.back(), after);
                    undos.push_back (std::move (before));
                    undoNames.push_back (redoNames.back());
                    redos.pop_back();
                    redoNames.pop_back();
                }
            }
            else
            {
                const auto was = before.ids; // `before` moves into the history below
                const auto& now = after.ids;
                const int steps = bench.undoDepth() - depthBefore;
                ASSERT_GE (steps, 0);
                ASSERT_LE (steps, 1) << "an edit made more than one undo step";
                if (steps == 1)
                {
                    ASSERT_FALSE (sameSketch (after, before)) << "an edit that changed nothing made an undo step";
                    undos.push_back (std::move (before));
                    undoNames.push_back (what);
                    redos.clear();
                    redoNames.clear();
                }
                else
                    ASSERT_TRUE (sameSketch (after, before)) << "an edit changed the sketch without an undo step:" << differences (before, after);

                // Ids: a move, resize or band keeps them all; a draw adds one at most.
                std::vector<int> lost, gained;
                std::set_difference (was.begin(), was.end(), now.begin(), now.end(), std::back_inserter (lost));
                std::set_difference (now.begin(), now.end(), was.begin(), was.end(), std::back_inserter (gained));
                // A press on the grid can land on the selection's repeat span, whose Duplicate
                // clicked or dragged makes copies (the last of them its span's notes): a Ctrl
                // press with the box, or a plain one with the Pencil.
                const auto& span = bench.roll().context().state.repeatSpan.ids;
                const bool spanCopies = (kind == RandomEditor::box || kind == RandomEditor::draw) && ! span.empty()
                                        && std::all_of (span.begin(), span.end(), [&] (int id) {
                                               return std::binary_search (gained.begin(), gained.end(), id);
                                           });
                if (kind == RandomEditor::move || kind == RandomEditor::resize || kind == RandomEditor::box)
                {
                    EXPECT_TRUE (lost.empty());
                    // A Shift move copies the selection (new ids, none lost); a press at a note's
                    // end can take a selected bent note's end grip, and a Ctrl press may draw,
                    // which make one note.
                    if (kind != RandomEditor::move && ! spanCopies)
                    {
                        EXPECT_LE (gained.size(), 1u);
                    }
                }
                if (kind == RandomEditor::draw)
                {
                    EXPECT_TRUE (lost.empty());
                    if (! spanCopies)
                    {
                        EXPECT_LE (gained.size(), 1u);
                    }
                }
            }
            before = std::move (after);
        }

        // The whole round back with Ctrl+Z, and forward again with Ctrl+Y.
        const auto end = editor.sketch();
        int undone = 0;
        for (; bench.sequence().canUndo() && undone <= editsPerRound; ++undone)
            bench.typeKey ("Ctrl+Z");
        EXPECT_EQ (undone, (int) undos.size());
        EXPECT_TRUE (sameSketch (editor.sketch(), start)) << "undoing the round does not give its start back";
        for (int i = 0; i < undone; ++i)
            bench.typeKey ("Ctrl+Y");
        EXPECT_TRUE (sameSketch (editor.sketch(), end)) << "redoing the round does not give its end back";
        bench.roll().syncModelSnapshot();
    }
}

/** The seeds of one half (every other one from `half`), so that the two halves can run side by side. */
void runHalf (int half)
{
    const auto seeds = seedsToRun();
    for (size_t i = (size_t) half; i < seeds.size(); i += 2)
    {
        const auto seed = seeds[i];
        const auto which = "seed " + std::to_string (seed) + " (GK_EDIT_HISTORY_SEED=" + std::to_string (seed) + " runs it alone)";
        SCOPED_TRACE (which);
        // Said before it runs as well: a seed that crashes or hangs names itself too.
        std::cout << "[ edit history ] " << which << std::endl;
        runSeed (seed);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

TEST (NoteEditHistory, AThousandRandomEditsPerSeedThroughTheRollUndoAndRedoExactly)
{
    runHalf (0);
}

TEST (NoteEditHistory, AThousandRandomEditsPerSeedThroughTheRollUndoAndRedoExactlyOtherHalf)
{
    runHalf (1);
}
} // namespace edithistory
