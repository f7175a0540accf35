// Edits made in the roll while a generator dialog is open on every note, by the keys and gestures
// a musician uses: whatever the edit and whichever dialog, no undo step may hold the dialog's
// preview. Cancel gives back the notes as they were opened plus the edit, and Ctrl+Z after it
// takes back the edit alone (redo brings it back); Apply is one step of its own. A step that took
// its "before" from the notes as the preview left them brought the whole preview back with the
// undo of any edit made beside it, with no dialog left to cancel it.
#include "dialogs/chop/ChopDialog.h"
#include "dialogs/strum/StrumDialog.h"
#include "dialogs/tidy/QuantizeDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/strumgen/StrumSession.h"
#include "pianoroll/tidy/QuantizeSession.h"
#include "pianoroll/support/RollBench.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;

namespace
{
/** How a dialog is opened on the selection, and its two endings, as its buttons end it. */
struct DialogKind
{
    const char* name;
    const char* command;
    std::function<bool (pianoroll::RollSessions&)> isOpen;
    std::function<void (pianoroll::RollSessions&)> cancel, apply;
    /** Sets the dialog to a preview that changes every note, where opening it does not. */
    std::function<void (pianoroll::RollSessions&)> setUp = {};
};

const std::vector<DialogKind>& dialogKinds()
{
    namespace chop = pianoroll::chopSession;
    namespace quantize = pianoroll::quantizeSession;
    namespace strum = pianoroll::strumSession;
    static const std::vector<DialogKind> kinds {
        { "chop", "chopDialog", [] (pianoroll::RollSessions& s) { return chop::openDialog (s) != nullptr; },
          [] (pianoroll::RollSessions& s) { chop::openDialog (s)->cancelButton.onClick(); },
          [] (pianoroll::RollSessions& s) { chop::openDialog (s)->saveButton.onClick(); } },
        { "quantize", "quantizeDialog", [] (pianoroll::RollSessions& s) { return quantize::openDialog (s) != nullptr; },
          [] (pianoroll::RollSessions& s) { quantize::openDialog (s)->onCancel(); },
          [] (pianoroll::RollSessions& s) { quantize::openDialog (s)->onApply(); } },
        { "strum", "strumDialog", [] (pianoroll::RollSessions& s) { return strum::openDialog (s) != nullptr; },
          [] (pianoroll::RollSessions& s) { strum::openDialog (s)->cancelButton.onClick(); },
          [] (pianoroll::RollSessions& s) { strum::openDialog (s)->applyButton.onClick(); },
          [] (pianoroll::RollSessions& s) { strum::openDialog (s)->amountSlider.setValue (0.5, juce::sendNotificationSync); } },
    };
    return kinds;
}

/** Chords of two curved notes, each off the grid: every dialog's preview changes every note. */
NoteList offGridChords()
{
    NoteList notes;
    for (int i = 0; i < 6; ++i)
        for (const int pitch : { 60, 64 })
            notes.push_back (curvedNote (pitch + i, 2.0 * i + 0.13));
    return notes;
}

struct BesideDialog : ::testing::Test
{
    RollBench bench { RollBench::Options { 1400, 800 } };
    model::NoteSequence& sequence = bench.sequence();
    pianoroll::RollSessions& sessions = bench.roll().editSessions();
    const pianoroll::RollContext& context = bench.roll().context();
    NoteList opening;
    /** The note the edits are made on: one the preview changed. */
    int target = -1;

    BesideDialog()
    {
        sequence.replaceAllNotesWithNewIds (offGridChords());
        opening = sequence.copyNotes();
        target = opening[5].id;
        bench.tick();
        bench.showAround (1.0, 66.0);
        bench.tick();
    }

    model::NoteData openingNote (int id) const { return noteIn (opening, id); }

    void openOnEveryNote (const DialogKind& kind)
    {
        std::vector<int> all;
        for (const auto& n : opening)
            all.push_back (n.id);
        selectNotes (context, all);
        ASSERT_TRUE (context.registries.commands.perform (context, kind.command));
        ASSERT_TRUE (kind.isOpen (sessions));
        if (kind.setUp)
            kind.setUp (sessions);
        bench.tick();
        ASSERT_FALSE (sequence.copyNotes() == opening) << "the preview shows";
        selectNotes (context, { target });
        bench.tick();
    }

    void end (const std::function<void (pianoroll::RollSessions&)>& ending)
    {
        ending (sessions);
        test::runPostedMessages();
        bench.tick();
    }
};

/** One edit a musician makes in the roll, on `target` (selected) or on the empty grid. */
struct EditKind
{
    const char* name;
    std::function<void (BesideDialog&)> make;
};

void key (BesideDialog& f, const char* description) { ASSERT_TRUE (f.bench.typeKey (description)) << description; }

const std::vector<EditKind>& editKinds()
{
    static const std::vector<EditKind> kinds {
        { "Right", [] (BesideDialog& f) { key (f, "Right"); } },
        { "Shift+Up", [] (BesideDialog& f) { key (f, "Shift+Up"); } },
        { "Ctrl+Down", [] (BesideDialog& f) { key (f, "Ctrl+Down"); } },
        { "Delete", [] (BesideDialog& f) { key (f, "Delete"); } },
        { "Ctrl+B", [] (BesideDialog& f) { key (f, "Ctrl+B"); } },
        { "Ctrl+C then Ctrl+V",
          [] (BesideDialog& f) {
              key (f, "Ctrl+C");
              key (f, "Ctrl+V");
          } },
        { "a click on the empty grid",
          [] (BesideDialog& f) {
              f.bench.pressAt (f.bench.pointAt (4.5, 74.0));
              f.bench.release();
          } },
        { "a drag of the note",
          [] (BesideDialog& f) {
              const auto box = f.bench.noteBox (f.target);
              f.bench.pressAt (box.getCentre().roundToInt());
              f.bench.dragNoteBodyBy (1.0, 2.0);
              f.bench.release();
          } },
        { "a drag of the note's end",
          [] (BesideDialog& f) {
              const auto box = f.bench.noteBox (f.target);
              const auto end = juce::Point<int> ((int) box.getRight() - 2, (int) box.getCentreY());
              f.bench.pressAt (end);
              f.bench.dragToPoint (end + juce::Point<int> (40, 0));
              f.bench.release();
          } },
    };
    return kinds;
}

struct Case
{
    std::size_t dialog, edit;
};

std::vector<Case> everyCase()
{
    std::vector<Case> cases;
    for (std::size_t d = 0; d < dialogKinds().size(); ++d)
        for (std::size_t e = 0; e < editKinds().size(); ++e)
            cases.push_back ({ d, e });
    return cases;
}

std::string caseName (const ::testing::TestParamInfo<Case>& info)
{
    std::string name = std::string (dialogKinds()[info.param.dialog].name) + "_" + editKinds()[info.param.edit].name;
    for (auto& c : name)
        if (! std::isalnum ((unsigned char) c))
            c = '_';
    return name;
}

struct EditsBesideOpenDialogs : BesideDialog, ::testing::WithParamInterface<Case>
{
    const DialogKind& dialog() const { return dialogKinds()[GetParam().dialog]; }
    const EditKind& edit() const { return editKinds()[GetParam().edit]; }

    /** Every note the edit did not touch is as it was opened: no preview is left. */
    void expectOpeningOutsideTheEdit (const char* when)
    {
        SCOPED_TRACE (when);
        for (const auto& n : sequence.copyNotes())
            if (n.id != target)
                if (const auto* was = findIn (opening, n.id))
                    EXPECT_TRUE (n == *was) << "note " << n.id << " shows the preview";
    }

    static const model::NoteData* findIn (const NoteList& notes, int id)
    {
        for (const auto& n : notes)
            if (n.id == id)
                return &n;
        return nullptr;
    }
};
} // namespace

TEST_P (EditsBesideOpenDialogs, CancelThenUndoTakesBackOnlyTheEditAndRedoBringsItBack)
{
    const int depth = sequence.undoDepth();
    openOnEveryNote (dialog());
    edit().make (*this);
    bench.tick();
    ASSERT_EQ (sequence.undoDepth(), depth + 1) << "the edit is one step";
    ASSERT_TRUE (dialog().isOpen (sessions)) << "the edit left the dialog open";

    end (dialog().cancel);
    ASSERT_FALSE (dialog().isOpen (sessions));
    expectOpeningOutsideTheEdit ("after Cancel");
    const auto cancelled = sequence.copyNotes();
    EXPECT_EQ (sequence.undoDepth(), depth + 1) << "Cancel records nothing";

    key (*this, "Ctrl+Z");
    EXPECT_TRUE (sequence.copyNotes() == opening) << "the undo gives back the notes as they were opened";
    EXPECT_EQ (sequence.undoDepth(), depth);
    EXPECT_FALSE (dialog().isOpen (sessions));
    key (*this, "Ctrl+Shift+Z");
    EXPECT_TRUE (sequence.copyNotes() == cancelled) << "the redo brings back the edit and nothing of the preview";
}

TEST_P (EditsBesideOpenDialogs, ApplyIsAStepOfItsOwnAboveTheEdit)
{
    const int depth = sequence.undoDepth();
    openOnEveryNote (dialog());
    edit().make (*this);
    bench.tick();
    ASSERT_EQ (sequence.undoDepth(), depth + 1);

    end (dialog().apply);
    ASSERT_FALSE (dialog().isOpen (sessions));
    EXPECT_EQ (sequence.undoDepth(), depth + 2) << "Apply is one step";
    const auto applied = sequence.copyNotes();

    key (*this, "Ctrl+Z");
    expectOpeningOutsideTheEdit ("after the undo of Apply");
    key (*this, "Ctrl+Z");
    EXPECT_TRUE (sequence.copyNotes() == opening) << "the second undo takes the edit back";
    key (*this, "Ctrl+Shift+Z");
    key (*this, "Ctrl+Shift+Z");
    EXPECT_TRUE (sequence.copyNotes() == applied);
}

TEST_P (EditsBesideOpenDialogs, AnUndoWhileTheDialogIsOpenLeavesItsPreviewShowing)
{
    openOnEveryNote (dialog());
    const auto previewed = sequence.copyNotes();
    edit().make (*this);
    bench.tick();
    key (*this, "Ctrl+Z");
    EXPECT_TRUE (sequence.copyNotes() == previewed) << "the edit is gone and the preview stays";
    ASSERT_TRUE (dialog().isOpen (sessions));
    end (dialog().cancel);
    EXPECT_TRUE (sequence.copyNotes() == opening);
}

INSTANTIATE_TEST_SUITE_P (EveryDialogAndEdit, EditsBesideOpenDialogs, ::testing::ValuesIn (everyCase()), caseName);

namespace
{
/** What one Right press on one note costs the history, with a dialog's preview over every other
    note of a big sketch or with no dialog: the bytes the history holds more after it, and the
    allocations the press makes. */
struct PressCost
{
    std::size_t historyBytes = 0;
    std::int64_t allocations = 0;
};

PressCost costOfOneNudge (bool dialogOpen)
{
    constexpr int count = 20000;
    RollBench bench { RollBench::Options { 1400, 800 } };
    auto& sequence = bench.sequence();
    auto& sessions = bench.roll().editSessions();
    const auto ids = fillCurved (sequence, count);
    bench.tick();
    // An edit before the dialog opens: the step under the press's own.
    {
        model::EditTransaction step (sequence);
        sequence.moveNote (ids[count - 1], 70, 1.0);
    }
    if (dialogOpen)
    {
        std::set<int> all (ids.begin() + 1, ids.end());
        auto* session = sessions.open ("beside", sequence, [&] { return notesWithIds (sequence, all); });
        EXPECT_NE (session, nullptr);
        sessions.preview (
            *session,
            [] (const NoteList& snapshot) {
                auto out = snapshot;
                for (auto& n : out)
                    n.startBeat += 0.5;
                return out;
            },
            true);
    }
    selectNotes (bench.roll().context(), { ids[0] });
    bench.tick();
    // The store's index of ids, which a preview of every note leaves to be built again, is built
    // before the press: that cost is the preview's, and the same with or without this change.
    EXPECT_TRUE (sequence.findNote (ids[0]).has_value());
    const auto bytesBefore = sequence.undoBytes();
    PressCost cost;
    {
        testsupport::AllocationCounter counter;
        EXPECT_TRUE (bench.typeKey ("Right"));
        cost.allocations = counter.count();
    }
    cost.historyBytes = sequence.undoBytes() - bytesBefore;
    EXPECT_EQ (sequence.undoDepth(), 2);
    return cost;
}
} // namespace

TEST (EditBesideAPreviewAtScale, OneNudgeCostsTheHistoryWhatItChangedNotWhatThePreviewChanged)
{
    // A step that took the preview for an edit of its own turned the step under it into a change
    // of every previewed note: tens of thousands of notes' fields held, and as many cells made.
    const auto alone = costOfOneNudge (false);
    const auto beside = costOfOneNudge (true);
    EXPECT_LE (beside.historyBytes, alone.historyBytes + 4096) << "alone: " << alone.historyBytes;
    EXPECT_LE (beside.allocations, alone.allocations * 2 + 200) << "alone: " << alone.allocations;
}
