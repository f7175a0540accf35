// The chop generator on the roll: live preview of the chop on the notes the engine plays, Cancel
// back to exactly what was, Save and Bake as one undo step each, and the quick chop repeating the
// last saved chop.
#include "dialogs/chop/ChopDialog.h"
#include "model/ExpandedNoteIds.h"
#include "model/NoteExpansion.h"
#include "model/sequence/NoteSnapshotReader.h"
#include "pianoroll/chopgen/ChopGeneratorState.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/chopgen/QuickChop.h"
#include "pianoroll/commands/NoteCommands.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/paint/OutOfMemoryFrame.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "platform/AppFolders.h"
#include "uikit/SafeFontLookAndFeel.h"
#include "uikit/FrameRoom.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;
namespace chop = glimmerkey::pianoroll::chopSession;

namespace
{
model::NoteData plainNote (int pitch, double start, double length)
{
    model::NoteData n;
    n.noteNumber = pitch;
    n.startBeat = start;
    n.lengthBeats = length;
    n.velocity = 100;
    return n;
}

struct ChopSessionFixture : ::testing::Test
{
    test::TempFolder root;
    bool rooted = [this] {
        platform::AppFolders::overrideRootForTesting (root.get());
        return true;
    }();
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    pianoroll::RollSessions& sessions = bench.roll().editSessions();
    const pianoroll::RollContext& context = bench.roll().context();
    std::vector<int> ids;

    ~ChopSessionFixture() override { platform::AppFolders::overrideRootForTesting ({}); }

    void load (NoteList notes)
    {
        sequence.replaceAllNotesWithNewIds (std::move (notes));
        ids.clear();
        for (const auto& n : sequence.copyNotes())
            ids.push_back (n.id);
        bench.tick();
    }

    void select (std::initializer_list<int> which)
    {
        auto& sel = context.state.selection;
        sel.clear();
        for (const int i : which)
            sel.notes.insert (ids[(size_t) i]);
        sel.primaryId = ids[(size_t) *which.begin()];
    }

    dialogs::ChopDialog* openOn (std::initializer_list<int> which)
    {
        select (which);
        EXPECT_TRUE (context.registries.commands.perform (context, "chopDialog"));
        return chop::openDialog (sessions);
    }

    /** The note as the sketch holds it now (playback expands a chopped note into its slices). */
    model::NoteData played (int id) { return noteIn (sequence.copyNotes(), id); }
    pianoroll::ChopGeneratorState& generator() { return context.registries.folderStates.get<pianoroll::ChopGeneratorState>(); }
};
} // namespace

TEST_F (ChopSessionFixture, PreviewChopsThePlayedNotesWithoutAnUndoStepAndCancelRestoresExactly)
{
    load ({ curvedNote (60, 0.0), plainNote (64, 2.0, 4.0) });
    const auto before = sequence.copyNotes();
    const int depth = bench.undoDepth();
    auto* dialog = openOn ({ 0, 1 });
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->isVisible());
    EXPECT_DOUBLE_EQ (dialog->noteBeats, 0.75) << "the first selected note's length";
    EXPECT_LE (dialog->getRight(), bench.roll().getWidth() - 20);

    for (const int id : ids)
    {
        const auto n = played (id);
        EXPECT_TRUE (n.chopOn);
        EXPECT_EQ (n.chop.slices, 4);
        ASSERT_EQ (n.chop.sliceTimes.size(), 5u);
        EXPECT_DOUBLE_EQ (n.chop.gap, 0.1);
    }
    dialog->slicesSlider.setValue (8, juce::sendNotificationSync);
    dialog->gapSlider.setValue (30, juce::sendNotificationSync);
    EXPECT_EQ (played (ids[1]).chop.slices, 8);
    EXPECT_DOUBLE_EQ (played (ids[1]).chop.gap, 0.3);
    EXPECT_EQ (bench.undoDepth(), depth) << "previews record nothing";

    dialog->cancelButton.onClick();
    test::runPostedMessages();
    EXPECT_EQ (chop::openDialog (sessions), nullptr);
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_EQ (bench.undoDepth(), depth);
}

namespace
{
/** Playback lists compared without their ids: expanded parts take ids from the publisher's own
    range, a fresh expansion from another. */
NoteList withoutIds (NoteList notes)
{
    for (auto& n : notes)
        n.id = 0;
    return notes;
}

struct ChopRow
{
    int slices;
    int gapPercent;
    int mode; ///< 0 cuts, 1 rhythm
    bool followCurve;
};
} // namespace

TEST_F (ChopSessionFixture, EveryPreviewStepPlaysAndHoldsExactlyWhatSaveKeepsAndUndoTakesItBack)
{
    // Slices up and down past the row (a setting met twice), gap, rhythm mode and the curve
    // switch, over curved and plain notes, a group member that is not selected and a note
    // outside the session that must stay as it is.
    const ChopRow rows[] = { { 2, 0, 0, true }, { 7, 25, 0, true }, { 16, 10, 0, false }, { 64, 50, 0, true },
                             { 5, 10, 1, true }, { 33, 90, 0, true } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE ("slices " + std::to_string (row.slices) + ", gap " + std::to_string (row.gapPercent) + "%, mode "
                      + std::to_string (row.mode) + (row.followCurve ? "" : ", straight"));
        auto member = curvedNote (67, 6.0);
        member.groupId = 1;
        auto grouped = plainNote (62, 4.0, 2.0);
        grouped.groupId = 1;
        load ({ curvedNote (60, 0.0), plainNote (64, 2.0, 4.0), grouped, member, plainNote (48, 9.0, 1.0) });
        const auto before = sequence.copyNotes();
        const int depth = bench.undoDepth();
        auto* dialog = openOn ({ 0, 1, 2 });
        ASSERT_NE (dialog, nullptr);
        dialog->followCurve = row.followCurve;
        dialog->gapSlider.setValue (row.gapPercent, juce::sendNotificationSync);
        for (const int slices : { row.slices + 3, row.slices, row.slices + 1, row.slices })
            dialog->slicesSlider.setValue (slices, juce::sendNotificationSync);
        if (row.mode != 0)
        {
            dialog->mode = row.mode;
            dialog->applyMode();
            dialog->notifyChanged();
        }
        const auto previewed = sequence.copyNotes();
        ASSERT_EQ (previewed.size(), before.size());
        EXPECT_TRUE (noteIn (previewed, ids[3]).chopOn) << "the group member takes the chop";
        EXPECT_EQ (noteIn (previewed, ids[4]), noteIn (before, ids[4])) << "a note outside the session";

        model::NoteSnapshotReader reader;
        sequence.readSnapshotForAudio (reader);
        ASSERT_NE (reader.get(), nullptr);
        EXPECT_EQ (withoutIds (reader.get()->playing.toVector()), withoutIds (model::expandNotesForExport (previewed)))
            << "the engine plays the previewed notes' slices";
        reader.release();

        dialog->saveButton.onClick();
        test::runPostedMessages();
        EXPECT_EQ (bench.undoDepth(), depth + 1);
        EXPECT_EQ (sequence.copyNotes(), previewed) << "the preview showed what Save keeps";
        bench.typeKey ("Ctrl+Z");
        EXPECT_EQ (sequence.copyNotes(), before) << "undo takes the chop back exactly";
    }
}

TEST_F (ChopSessionFixture, APreviewOverHundredsOfNotesChopsEachAsItWasAndLeavesTheUnselectedAlone)
{
    // Enough notes that a preview step copies them on several threads at once: each previewed
    // note must be its own note with the chop, at its own place; Cancel puts every one back.
    NoteList notes;
    for (int i = 0; i < 700; ++i)
        notes.push_back (i % 3 == 0 ? curvedNote (36 + i % 60, i * 0.5) : plainNote (36 + i % 60, i * 0.5, 0.25 + (i % 7) * 0.125));
    load (std::move (notes));
    const auto before = sequence.copyNotes();
    const auto isSelected = [] (size_t i) { return i % 10 != 9; };
    auto& sel = context.state.selection;
    sel.clear();
    for (size_t i = 0; i < ids.size(); ++i)
        if (isSelected (i))
            sel.notes.insert (ids[i]);
    sel.primaryId = ids.front();
    ASSERT_TRUE (context.registries.commands.perform (context, "chopDialog"));
    auto* dialog = chop::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    for (const int slices : { 6, 9, 5 })
    {
        SCOPED_TRACE (slices);
        dialog->slicesSlider.setValue (slices, juce::sendNotificationSync);
        const auto previewed = sequence.copyNotes();
        ASSERT_EQ (previewed.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
        {
            auto unchopped = previewed[i];
            EXPECT_EQ (unchopped.chopOn, isSelected (i)) << i;
            if (isSelected (i))
            {
                EXPECT_EQ (unchopped.chop.slices, slices) << i;
                unchopped.chopOn = before[i].chopOn;
                unchopped.chop = before[i].chop;
            }
            EXPECT_EQ (unchopped, before[i]) << i;
        }
        model::NoteSnapshotReader reader;
        sequence.readSnapshotForAudio (reader);
        ASSERT_NE (reader.get(), nullptr);
        EXPECT_EQ (withoutIds (reader.get()->playing.toVector()), withoutIds (model::expandNotesForExport (previewed)))
            << "the engine plays the previewed notes' slices";
        reader.release();
    }
    dialog->cancelButton.onClick();
    test::runPostedMessages();
    EXPECT_EQ (sequence.copyNotes(), before);
}

TEST_F (ChopSessionFixture, SaveKeepsTheChopAsOneStepAndTheQuickChopRepeatsIt)
{
    load ({ plainNote (60, 0.0, 4.0), plainNote (64, 8.0, 4.0) });
    const auto before = sequence.copyNotes();
    const int depth = bench.undoDepth();
    auto* dialog = openOn ({ 0 });
    ASSERT_NE (dialog, nullptr);
    dialog->slicesSlider.setValue (4, juce::sendNotificationSync);
    dialog->gapSlider.setValue (10, juce::sendNotificationSync);
    dialog->mode = 1;
    dialog->applyMode();
    dialog->notifyChanged();
    EXPECT_FALSE (played (ids[0]).chop.rhythmRanges.empty()) << "Rhythm mode writes the rhythm's ranges";
    dialog->mode = 0;
    dialog->applyMode();
    dialog->notifyChanged();
    dialog->saveButton.onClick();
    test::runPostedMessages();
    EXPECT_EQ (chop::openDialog (sessions), nullptr);
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    EXPECT_TRUE (sequence.findNote (ids[0])->chopOn);
    EXPECT_TRUE (sequence.findNote (ids[0])->chop.rhythmRanges.empty());
    EXPECT_FALSE (sequence.findNote (ids[1])->chopOn);
    EXPECT_TRUE (generator().hasLastChop);
    EXPECT_EQ (generator().last.slices, 4);

    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (sequence.copyNotes(), before) << "one undo step takes the whole session back";

    // The chop key now bakes the remembered chop at once: four notes of 0.9 beat.
    select ({ 1 });
    const int depthBeforeQuick = bench.undoDepth();
    ASSERT_TRUE (context.registries.commands.perform (context, "chop"));
    EXPECT_EQ (chop::openDialog (sessions), nullptr);
    EXPECT_EQ (bench.undoDepth(), depthBeforeQuick + 1);
    EXPECT_FALSE (sequence.findNote (ids[1]).has_value());
    std::vector<double> starts;
    for (const auto& n : sequence.copyNotes())
        if (n.noteNumber == 64)
        {
            starts.push_back (std::round (n.startBeat * 1e6) / 1e6);
            EXPECT_NEAR (n.lengthBeats, 0.9, 1e-9);
            EXPECT_EQ (n.velocity, 100);
            EXPECT_TRUE (context.state.selection.notes.contains (n.id));
        }
    EXPECT_EQ (starts, (std::vector<double> { 8.0, 9.0, 10.0, 11.0 }));
}

TEST_F (ChopSessionFixture, BakeReplacesTheNotesBySlicesInOneStep)
{
    load ({ plainNote (60, 0.0, 4.0) });
    const auto before = sequence.copyNotes();
    const int depth = bench.undoDepth();
    auto* dialog = openOn ({ 0 });
    ASSERT_NE (dialog, nullptr);
    dialog->slicesSlider.setValue (2, juce::sendNotificationSync);
    dialog->bakeButton.onClick();
    test::runPostedMessages();
    const auto after = sequence.copyNotes();
    ASSERT_EQ (after.size(), 2u);
    for (const auto& n : after)
    {
        EXPECT_FALSE (n.chopOn);
        EXPECT_NEAR (n.lengthBeats, 1.8, 1e-6);
        EXPECT_TRUE (context.state.selection.notes.contains (n.id));
    }
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (sequence.copyNotes(), before);
}

TEST_F (ChopSessionFixture, AChoppedNoteReopensWithItsSettingsAndIsKeptUntilTheFirstChange)
{
    auto chopped = plainNote (60, 0.0, 4.0);
    chopped.chopOn = true;
    chopped.chop.slices = 12;
    chopped.chop.gap = 0.4;
    chopped.chop.followCurve = false;
    chopped.chop.rangeStart = 0.25;
    chopped.chop.rangeEnd = 0.75;
    chopped.chop.sliceTimes = { 0.0, 0.5, 1.0 };
    load ({ plainNote (62, 4.0, 2.0), chopped, plainNote (64, 8.0, 2.0) });
    const auto keptChop = sequence.findNote (ids[1])->chop;
    auto* dialog = openOn ({ 0, 1, 2 });
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->sliceCount(), 12);
    EXPECT_DOUBLE_EQ (dialog->gapFraction(), 0.4);
    EXPECT_FALSE (dialog->followCurve);
    EXPECT_EQ (played (ids[0]).chop.slices, 12) << "the unchopped notes take the dialog's settings";
    EXPECT_EQ (played (ids[1]).chop, keptChop) << "the chopped note is left as it was";

    dialog->gapSlider.setValue (20, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (played (ids[1]).chop.gap, 0.2) << "the first change reaches every note";
    dialog->cancelButton.onClick();
    test::runPostedMessages();
    EXPECT_EQ (sequence.findNote (ids[1])->chop, keptChop);
    EXPECT_FALSE (sequence.findNote (ids[0])->chopOn);

    // A single chopped note keeps its stored range.
    dialog = openOn ({ 1 });
    ASSERT_NE (dialog, nullptr);
    EXPECT_DOUBLE_EQ (played (ids[1]).chop.rangeStart, 0.25);
    EXPECT_DOUBLE_EQ (played (ids[1]).chop.rangeEnd, 0.75);
    dialog->cancelButton.onClick();
    test::runPostedMessages();
}

TEST_F (ChopSessionFixture, OpeningAnotherChopKeepsTheOpenOnesChopAsOneStepAndRemembersNothing)
{
    load ({ plainNote (60, 0.0, 4.0), plainNote (64, 4.0, 4.0) });
    const auto before = sequence.copyNotes();
    const int depth = bench.undoDepth();
    auto* first = openOn ({ 0 });
    ASSERT_NE (first, nullptr);
    first->slicesSlider.setValue (8, juce::sendNotificationSync);
    ASSERT_EQ (played (ids[0]).chop.slices, 8);

    // The note menu's Chop... on the other note while the dialog is still open.
    auto* second = openOn ({ 1 });
    ASSERT_NE (second, nullptr);
    EXPECT_TRUE (played (ids[0]).chopOn) << "the first dialog's chop stays on its note";
    EXPECT_EQ (played (ids[0]).chop.slices, 8);
    EXPECT_TRUE (played (ids[1]).chopOn);
    EXPECT_EQ (bench.undoDepth(), depth + 1) << "what the first dialog showed is kept as one step";
    EXPECT_FALSE (generator().hasLastChop) << "giving way is no Save: the quick chop has nothing to repeat";

    second->cancelButton.onClick();
    test::runPostedMessages();
    EXPECT_EQ (chop::openDialog (sessions), nullptr);
    EXPECT_EQ (played (ids[0]).chop.slices, 8) << "cancelling the second leaves the first's chop";
    EXPECT_FALSE (played (ids[1]).chopOn);
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (sequence.copyNotes(), before);
}

TEST_F (ChopSessionFixture, SelectedPointsAndSegmentsChooseTheRange)
{
    auto n = plainNote (60, 0.0, 4.0);
    for (const double t : { 0.0, 0.25, 0.5, 0.75, 1.0 })
        n.pitchPoints.push_back ({ t, 0.0 });
    load ({ n });
    select ({ 0 });
    auto& sel = context.state.selection;
    sel.segments.insert (ids[0], 0);
    sel.segments.insert (ids[0], 2);
    ASSERT_NE (chop::open (sessions, context), nullptr);
    EXPECT_EQ (context.state.panels.warning.title, "Chop applies to the first selected segment");
    EXPECT_DOUBLE_EQ (played (ids[0]).chop.rangeStart, 0.0);
    EXPECT_DOUBLE_EQ (played (ids[0]).chop.rangeEnd, 0.25) << "the first run of segments";
    EXPECT_EQ (played (ids[0]).chop.rangeEndAnchor, 1);

    sel.segments.clear();
    sel.points.insert (ids[0], 1);
    sel.points.insert (ids[0], 3);
    ASSERT_NE (chop::open (sessions, context), nullptr);
    EXPECT_DOUBLE_EQ (played (ids[0]).chop.rangeStart, 0.25);
    EXPECT_DOUBLE_EQ (played (ids[0]).chop.rangeEnd, 0.75);

    ASSERT_NE (chop::open (sessions, context, 2, 4), nullptr);
    EXPECT_DOUBLE_EQ (played (ids[0]).chop.rangeStart, 0.5) << "an explicit point range";
    ASSERT_NE (chop::open (sessions, context, 2, 9), nullptr);
    EXPECT_DOUBLE_EQ (played (ids[0]).chop.rangeEnd, 1.0) << "a range past the points chops the whole note";
    // Each opening kept the chop the dialog before it showed; Cancel gives back what the note
    // held when this one opened (the 2..4 range), and undo steps back through the openings.
    chop::openDialog (sessions)->cancelButton.onClick();
    test::runPostedMessages();
    EXPECT_TRUE (sequence.findNote (ids[0])->chopOn);
    EXPECT_DOUBLE_EQ (sequence.findNote (ids[0])->chop.rangeStart, 0.5);
    for (int i = 0; i < 3; ++i)
        bench.typeKey ("Ctrl+Z");
    EXPECT_FALSE (sequence.findNote (ids[0])->chopOn);
}

TEST_F (ChopSessionFixture, TheNoteMenusChopTakesTheSegmentUnderThePointerOrTheWholeNote)
{
    auto n = plainNote (60, 0.0, 4.0);
    for (const double t : { 0.0, 0.25, 0.5, 0.75 })
        n.pitchPoints.push_back ({ t, 0.0 });
    load ({ n, plainNote (64, 8.0, 4.0) });
    select ({ 1 });
    namespace menu = pianoroll::notemenu;
    const auto geometry = context.surface.geometry();
    const float y = 10.0f;

    // The pointer over the segment between points 1 and 2; the clicked note was not selected, so
    // it becomes the only one.
    const auto between = menu::workOut (context, ids[0], geometry.beatToX (1.5), y);
    ASSERT_EQ (between.segmentFirst, 1);
    ASSERT_EQ (between.segmentLast, 2);
    pianoroll::notecommands::run (context, between, menu::chop);
    ASSERT_NE (chop::openDialog (sessions), nullptr);
    EXPECT_EQ (context.state.selection.notes.size(), 1u);
    EXPECT_TRUE (context.state.selection.notes.contains (ids[0]));
    EXPECT_EQ (context.state.selection.primaryId, ids[0]);
    EXPECT_DOUBLE_EQ (played (ids[0]).chop.rangeStart, 0.25);
    EXPECT_DOUBLE_EQ (played (ids[0]).chop.rangeEnd, 0.5);
    EXPECT_EQ (played (ids[0]).chop.rangeStartAnchor, 1);
    EXPECT_EQ (played (ids[0]).chop.rangeEndAnchor, 2);
    chop::openDialog (sessions)->cancelButton.onClick();
    test::runPostedMessages();

    // Past the curve's last point there is no segment: the whole note is chopped.
    const auto past = menu::workOut (context, ids[0], geometry.beatToX (3.5), y);
    EXPECT_EQ (past.segmentFirst, -1);
    pianoroll::notecommands::run (context, past, menu::chop);
    ASSERT_NE (chop::openDialog (sessions), nullptr);
    EXPECT_DOUBLE_EQ (played (ids[0]).chop.rangeStart, 0.0);
    EXPECT_DOUBLE_EQ (played (ids[0]).chop.rangeEnd, 1.0);
    chop::openDialog (sessions)->saveButton.onClick();
    test::runPostedMessages();
    ASSERT_TRUE (sequence.findNote (ids[0])->chopOn);

    // An already selected note keeps the selection it is in; "Edit Chop..." narrows it to the
    // clicked note and opens on the whole of it.
    select ({ 0, 1 });
    pianoroll::notecommands::run (context, menu::workOut (context, ids[0], geometry.beatToX (0.5), y), menu::editChop);
    ASSERT_NE (chop::openDialog (sessions), nullptr);
    EXPECT_EQ (context.state.selection.notes.size(), 1u);
    EXPECT_TRUE (context.state.selection.notes.contains (ids[0]));
    EXPECT_FALSE (played (ids[1]).chopOn);
    chop::openDialog (sessions)->cancelButton.onClick();
    test::runPostedMessages();
}

TEST (QuickChopEngine, SlicesFollowTheRememberedChopOverTheRange)
{
    pianoroll::LastChop last;
    last.slices = 4;
    last.gap = 0.1;
    auto note = plainNote (60, 0.0, 4.0);
    note.pitchPoints = { { 0.0, 0.0 }, { 0.3, 1.0 }, { 1.0, 0.0 } };
    const auto cuts = pianoroll::quickChop::boundaries (last);
    ASSERT_EQ (cuts.size(), 5u);

    const auto parts = pianoroll::quickChop::chopNote (note, last, cuts, 0.25, 0.75);
    ASSERT_EQ (parts.size(), 6u) << "before, four slices, after";
    EXPECT_DOUBLE_EQ (parts[0].startBeat, 0.0);
    EXPECT_DOUBLE_EQ (parts[0].lengthBeats, 1.0);
    const double starts[] = { 1.0, 1.5, 2.0, 2.5 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR (parts[(size_t) i + 1].startBeat, starts[i], 1e-9);
        EXPECT_NEAR (parts[(size_t) i + 1].lengthBeats, 0.45, 1e-9);
    }
    EXPECT_DOUBLE_EQ (parts[5].startBeat, 3.0);
    EXPECT_DOUBLE_EQ (parts[5].lengthBeats, 1.0);

    // The whole note: the slice over 0.25 .. 0.5 carries the point at 0.3.
    const auto whole = pianoroll::quickChop::chopNote (note, last, cuts, 0.0, 1.0);
    ASSERT_EQ (whole.size(), 4u);
    const auto& second = whole[1].pitchPoints;
    ASSERT_EQ (second.size(), 3u);
    EXPECT_NEAR (second[1].time, (0.3 - 0.25) / 0.225, 1e-9);

    last.velocityCurve = { { 0.0, 0.5 }, { 1.0, 0.5 } };
    note.velocity = 1;
    for (const auto& p : pianoroll::quickChop::chopNote (note, last, cuts, 0.0, 1.0))
        EXPECT_EQ (p.velocity, 1) << "half of 1 stays at least 1";
    last.velocityCurve.clear();

    // A gap curve of one point is no curve; a gap of 0.99 leaves a hundredth of each step. The
    // source's pressure, slide and pan stay behind: the slices start from the default curves.
    last.gapCurve = { { 0.5, 0.0 } };
    note.pressurePoints = { { 0.0, 0.2 }, { 1.0, 0.9 } };
    note.panPoints = { { 0.0, 0.1 }, { 1.0, 0.1 } };
    const auto gapped = pianoroll::quickChop::chopNote (note, last, cuts, 0.0, 1.0);
    ASSERT_EQ (gapped.size(), 4u);
    for (const auto& p : gapped)
    {
        EXPECT_NEAR (p.lengthBeats, 0.9, 1e-9) << "the single-point gap curve was read";
        EXPECT_TRUE (p.pressurePoints.empty() || p.pressurePoints.front().value == 1.0);
        EXPECT_TRUE (p.panPoints.empty() || p.panPoints.front().value == 0.5);
    }
    last.gapCurve.clear();
    last.gap = 0.99;
    for (const auto& p : pianoroll::quickChop::chopNote (note, last, cuts, 0.0, 1.0))
        EXPECT_NEAR (p.lengthBeats, 0.01, 1e-9);

    last.speedCurve = { { 1.0, 0.0 }, { 1.0, 0.0 } };
    EXPECT_TRUE (pianoroll::quickChop::boundaries (last).empty()) << "a speed of 0 leaves no time";
}

TEST (ChopThinning, KeepsOnlyPointsThatLeaveTheLine)
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i <= 20; ++i)
        points.emplace_back (i / 20.0, i == 10 ? 0.5 : 0.001 * (i % 2));
    const auto keep = chop::thinCurvePoints (points, 0.02);
    ASSERT_EQ (keep.size(), points.size());
    EXPECT_TRUE (keep.front());
    EXPECT_TRUE (keep.back());
    EXPECT_TRUE (keep[10]);
    int kept = 0;
    for (const bool k : keep)
        kept += k ? 1 : 0;
    EXPECT_LE (kept, 5) << "the wiggle below the tolerance goes";
}

namespace
{
/** The chop's limit made small for the test: a few hundred parts instead of half a million. */
struct ChopPastTheLimit : ChopSessionFixture
{
    ChopPastTheLimit() { model::ExpandedNoteIds::limitForTesting (400); }
    ~ChopPastTheLimit() override { model::ExpandedNoteIds::limitForTesting (0); }
};
} // namespace

TEST_F (ChopPastTheLimit, SelectAllAndTheChopActionPastThePartsLimitWarnAndLeaveTheSketchAsItWas)
{
    NoteList notes;
    for (int i = 0; i < 200; ++i)
        notes.push_back (plainNote (48 + i % 24, i * 0.5, 0.5));
    load (notes);
    const auto before = sequence.copyNotes();
    const int depth = bench.undoDepth();

    // Ctrl+A and the quick bar's Chop (no chop made yet: it opens the generator, whose preview
    // chops every selected note in 4: 800 parts).
    bench.typeKey ("Ctrl+A");
    ASSERT_EQ (context.state.selection.notes.size(), 200u);
    ASSERT_NO_THROW (context.registries.commands.perform (context, "chop"));
    auto* dialog = chop::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    bench.tick();
    EXPECT_EQ (sequence.copyNotes(), before) << "the refused preview leaves every note as it was";
    const auto& warning = context.state.panels.warning;
    EXPECT_TRUE (warning.visible);
    EXPECT_EQ (warning.title, "Too many chopped parts to play");
    EXPECT_TRUE (warning.detail.contains ("at most 400 can play")) << warning.detail;
    EXPECT_TRUE (warning.detail.contains ("The sketch is unchanged")) << warning.detail;

    // Fewer slices still do not fit; Save keeps nothing and makes no step.
    ASSERT_NO_THROW (dialog->slicesSlider.setValue (3, juce::sendNotificationSync));
    EXPECT_EQ (sequence.copyNotes(), before);
    ASSERT_NO_THROW (dialog->saveButton.onClick());
    test::runPostedMessages();
    bench.tick();
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_EQ (bench.undoDepth(), depth) << "a refused chop records no undo step";

    // A chop within the limit is made as ever.
    select ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    auto* again = openOn ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    ASSERT_NE (again, nullptr);
    again->saveButton.onClick();
    test::runPostedMessages();
    EXPECT_TRUE (played (ids[0]).chopOn);
    EXPECT_EQ (bench.undoDepth(), depth + 1);
}

TEST_F (ChopPastTheLimit, TheChopKeyPressedAgainAndAgainStopsAtTheLimitBeforeChopping)
{
    // Ten notes, a chop of four saved in the dialog, then K on the selection it leaves: each
    // press chops every selected note in four and selects the parts (10, 40, 160: the next would
    // make 640 of the 400 notes that can play).
    NoteList notes;
    for (int i = 0; i < 10; ++i)
        notes.push_back (plainNote (48 + i, i * 4.0, 4.0));
    load (notes);
    bench.typeKey ("Ctrl+A");
    auto* dialog = openOn ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    ASSERT_NE (dialog, nullptr);
    dialog->gapSlider.setValue (0, juce::sendNotificationSync);
    dialog->bakeButton.onClick();
    test::runPostedMessages();
    bench.tick();
    ASSERT_TRUE (generator().hasLastChop);
    ASSERT_EQ (sequence.noteCount(), 40);
    ASSERT_EQ (context.state.selection.notes.size(), 40u);

    bench.typeKey ("K");
    bench.tick();
    ASSERT_EQ (sequence.noteCount(), 160);
    EXPECT_FALSE (context.state.panels.warning.visible);
    const auto before = sequence.copyNotes();
    const int depth = bench.undoDepth();

    ASSERT_NO_THROW (bench.typeKey ("K"));
    bench.tick();
    EXPECT_EQ (sequence.copyNotes(), before) << "the refused press leaves every note as it was";
    EXPECT_EQ (bench.undoDepth(), depth) << "and records nothing";
    EXPECT_EQ (context.state.selection.notes.size(), 160u);
    const auto& warning = context.state.panels.warning;
    EXPECT_TRUE (warning.visible);
    EXPECT_EQ (warning.title, "Too many notes to play");
    EXPECT_TRUE (warning.detail.contains ("would make 640 notes; at most 400 can play")) << warning.detail;
    EXPECT_TRUE (warning.detail.contains ("The sketch is unchanged")) << warning.detail;

    // Fewer notes selected fit again.
    const auto now = sequence.copyNotes();
    auto& sel = context.state.selection;
    sel.clear();
    for (size_t i = 0; i < 3; ++i)
        sel.notes.insert (now[i].id);
    bench.typeKey ("K");
    bench.tick();
    EXPECT_EQ (sequence.noteCount(), 160 - 3 + 12);
}

TEST_F (ChopPastTheLimit, TheGeneratorRefusesAChopPastThePartsLimitBeforeMakingIt)
{
    // 200 notes, every one selected, and K with no chop made yet: the generator opens, and its
    // first preview (4 slices each: 800 parts of the 400 that can play) is refused before any
    // part is made. No chop runs, so no publish is ever asked for the parts and refused.
    NoteList notes;
    for (int i = 0; i < 200; ++i)
        notes.push_back (plainNote (48 + i % 24, i * 0.5, 0.5));
    load (notes);
    const auto before = sequence.copyNotes();
    const int depth = bench.undoDepth();
    bench.typeKey ("Ctrl+A");
    bench.typeKey ("K");
    auto* dialog = chop::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    EXPECT_FALSE (dialog->isWorking()) << "no chop was started";
    test::runPostedMessages();
    bench.tick();
    EXPECT_EQ (sequence.refusedEdits().count, 0u) << "the chop was made and only refused when published";
    EXPECT_EQ (sequence.copyNotes(), before);
    const auto& warning = context.state.panels.warning;
    EXPECT_TRUE (warning.visible);
    EXPECT_EQ (warning.title, "Too many chopped parts to play");
    EXPECT_TRUE (warning.detail.contains ("into 800 parts; at most 400 can play")) << warning.detail;

    // Three slices do not fit either, and Save keeps nothing; two fit and are previewed and kept.
    struct Row
    {
        int slices;
        bool fits;
    };
    for (const auto row : { Row { 3, false }, Row { 2, true } })
    {
        SCOPED_TRACE (row.slices);
        ASSERT_NO_THROW (dialog->slicesSlider.setValue (row.slices, juce::sendNotificationSync));
        test::runPostedMessages();
        bench.tick();
        EXPECT_EQ (sequence.refusedEdits().count, 0u);
        EXPECT_EQ (played (ids[0]).chopOn, row.fits);
    }
    ASSERT_NO_THROW (dialog->saveButton.onClick());
    test::runPostedMessages();
    bench.tick();
    EXPECT_EQ (sequence.refusedEdits().count, 0u);
    EXPECT_TRUE (played (ids[199]).chopOn);
    EXPECT_EQ (bench.undoDepth(), depth + 1);
}

// The chop dialog over the roll paints through the window's renderer like the roll: near the
// address-space limit (where its rounded frame's edge table was a null malloc that ended the app)
// neither draws a pixel, the notes and the open dialog stay as they were, and the next frame with
// room paints both again.
TEST_F (ChopSessionFixture, TheOpenDialogsFrameNearTheMemoryLimitDrawsNothingAndTheNextFrameDrawsIt)
{
    load ({ curvedNote (60, 0.0), plainNote (64, 2.0, 4.0) });
    auto* dialog = openOn ({ 0 });
    ASSERT_NE (dialog, nullptr);
    const auto before = sequence.copyNotes();
    auto& window = *dialog->getTopLevelComponent();
    const auto paintFrame = [&window] (juce::Image image) {
        auto context = uikit::SafeFontLookAndFeel::instance().createGraphicsContext (image, {}, image.getBounds());
        juce::Graphics g (*context);
        window.paintEntireComponent (g, true);
    };
    const auto dialogArea = window.getLocalArea (dialog, dialog->getLocalBounds());
    const auto unpainted = juce::Colour (0xff010203);
    const auto countUnpainted = [&] (const juce::Image& image) {
        int n = 0;
        for (int y = dialogArea.getY(); y < dialogArea.getBottom(); ++y)
            for (int x = dialogArea.getX(); x < dialogArea.getRight(); ++x)
                n += image.getPixelAt (x, y) == unpainted ? 1 : 0;
        return n;
    };
    juce::Image frame (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
    frame.clear (frame.getBounds(), unpainted);

    // Next to no room, for the window and the roll alike.
    uikit::frameRoom::leaveOnlyForTesting (1);
    paintFrame (frame);
    uikit::frameRoom::leaveOnlyForTesting (0);
    test::writeReviewPicture (frame, "chop-dialog-frame-without-room.png");
    EXPECT_EQ (countUnpainted (frame), dialogArea.getWidth() * dialogArea.getHeight()) << "the dialog drew without room";
    const auto& warning = context.state.panels.warning;
    EXPECT_TRUE (warning.visible && warning.title == pianoroll::fixedwarnings::outOfMemory.title) << "the roll says why nothing changed";
    EXPECT_TRUE (dialog->isVisible());
    EXPECT_EQ (sequence.copyNotes(), before);

    paintFrame (frame);
    test::writeReviewPicture (frame, "chop-dialog-frame-with-room.png");
    EXPECT_LT (countUnpainted (frame), dialogArea.getWidth() * dialogArea.getHeight() / 100) << "the next frame did not draw the dialog";
    test::runMessagesFor (uikit::frameRoom::retryAfterMs + 200);
}

// With room for the plain frame but not for the window's, the chop dialog's paint (its rounded
// frame's stroke, built where a failed malloc ends the app) does not run: the window shows the
// plain out-of-memory frame over the roll and the dialog alike, the roll's warning says why, and
// the dialog and the sketch stay as they were.
TEST_F (ChopSessionFixture, TheOpenDialogsFrameWithRoomForThePlainFrameOnlyShowsItInsteadOfTheDialog)
{
    load ({ curvedNote (60, 0.0), plainNote (64, 2.0, 4.0) });
    auto* dialog = openOn ({ 0 });
    ASSERT_NE (dialog, nullptr);
    const auto before = sequence.copyNotes();
    auto& window = *dialog->getTopLevelComponent();
    auto& look = uikit::SafeFontLookAndFeel::instance();
    const auto dialogArea = window.getLocalArea (dialog, dialog->getLocalBounds());
    const auto background = look.findColour (juce::ResizableWindow::backgroundColourId);
    juce::Image frame (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
    frame.clear (frame.getBounds(), juce::Colour (0xff010203));
    context.state.panels.warning.visible = false;
    ASSERT_GT (uikit::frameRoom::roomForAWindowFrame (frame.getBounds(), frame.getBounds()), uikit::frameRoom::roomForAPlainFrame);

    uikit::frameRoom::leaveOnlyForTesting (uikit::frameRoom::roomForAPlainFrame);
    {
        auto renderer = look.createGraphicsContext (frame, {}, frame.getBounds());
        juce::Graphics g (*renderer);
        window.paintEntireComponent (g, true);
    }
    uikit::frameRoom::leaveOnlyForTesting (0);
    test::writeReviewPicture (frame, "chop-dialog-out-of-memory-frame.png");
    int plain = 0;
    for (int y = dialogArea.getY(); y < dialogArea.getBottom(); ++y)
        for (int x = dialogArea.getX(); x < dialogArea.getRight(); ++x)
            plain += frame.getPixelAt (x, y) == background ? 1 : 0;
    // All but the words over its middle.
    EXPECT_GT (plain, dialogArea.getWidth() * dialogArea.getHeight() * 9 / 10) << "the dialog's area does not show the plain frame";
    const auto& warning = context.state.panels.warning;
    EXPECT_TRUE (warning.visible && warning.title == pianoroll::fixedwarnings::outOfMemory.title) << "the roll says why";
    EXPECT_TRUE (dialog->isVisible());
    EXPECT_EQ (sequence.copyNotes(), before);
    test::runMessagesFor (uikit::frameRoom::retryAfterMs + 200);
}

// A slider's move writes its value's label and works out the slice cuts before the preview it
// asks for, from the slider's own drag: near the memory limit the move is refused wherever it
// runs out (it left the message loop from the drag and ended the app), the roll says why, the
// label goes on naming the slider's value and the sketch plays what was previewed.
TEST_F (ChopSessionFixture, ASliderMoveWithoutTheMemoryForItIsRefusedWithTheRollsWarning)
{
    load ({ curvedNote (60, 0.0), plainNote (64, 2.0, 4.0) });
    auto* dialog = openOn ({ 0, 1 });
    ASSERT_NE (dialog, nullptr);
    test::runPostedMessages();
    struct Row
    {
        const char* name;
        juce::Slider& slider;
        juce::Label& label;
        double from, to;
        std::function<juce::String (double)> text;
    };
    const Row rows[] = {
        { "slices", dialog->slicesSlider, dialog->slicesValueLabel, 4.0, 8.0, [] (double v) { return juce::String ((int) v); } },
        { "gap", dialog->gapSlider, dialog->gapValueLabel, 10.0, 30.0, [] (double v) { return juce::String ((int) v) + "%"; } },
        { "rate", dialog->rateSlider, dialog->rateValueLabel, 1.0, 2.0, [] (double v) { return juce::String (v, 1) + "x"; } },
    };
    auto& warning = bench.state().panels.warning;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        int refused = 0;
        for (int skipped = 0; skipped < 100000; ++skipped)
        {
            row.slider.setValue (row.from, juce::sendNotificationSync);
            test::runPostedMessages();
            const auto previewed = sequence.copyNotes();
            warning.visible = false;
            bool failed = false;
            {
                testsupport::FailingAllocationAt failing (skipped);
                EXPECT_NO_THROW (row.slider.setValue (row.to, juce::sendNotificationSync)) << "at allocation " << skipped;
                failed = failing.failed();
            }
            if (! failed)
                break;
            ++refused;
            EXPECT_EQ (row.label.getText(), row.text (row.slider.getValue())) << "at allocation " << skipped;
            if (row.slider.getValue() == row.from)
            {
                EXPECT_TRUE (warning.visible && warning.title == pianoroll::fixedwarnings::outOfMemory.title) << "at allocation " << skipped;
                EXPECT_EQ (sequence.copyNotes(), previewed) << "at allocation " << skipped;
                if (refused == 1)
                    test::writeReviewPicture (bench.render(), juce::String ("chop-") + row.name + "-slider-refused.png");
            }
            if (::testing::Test::HasFailure())
                break;
        }
        EXPECT_GT (refused, 0);
        // With the memory there, the move is previewed.
        row.slider.setValue (row.to, juce::sendNotificationSync);
        test::runPostedMessages();
        EXPECT_EQ (row.label.getText(), row.text (row.to));
    }
    EXPECT_EQ (played (ids[1]).chop.slices, 8);
    EXPECT_DOUBLE_EQ (played (ids[1]).chop.gap, 0.3);
}
