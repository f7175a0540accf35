// The chop generator on notes of a smart-copy group: the live preview chops the other notes of
// the group with the note it was opened on, wherever they lie, so Cancel must give every one of
// them back exactly, and Save or Bake must be one undo step over all of them.
#include "dialogs/chop/ChopDialog.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;
namespace chop = glimmerkey::pianoroll::chopSession;

namespace
{
constexpr int group = 7;
constexpr double farBeat = 400.0; // far right of any view the bench shows

/** A curved note at beat 2 and its linked copy far out of view (one group), and a plain note
    that belongs to nothing. */
struct ChopGroupRoll : ::testing::Test
{
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    pianoroll::RollSessions& sessions = bench.roll().editSessions();
    const pianoroll::RollContext& context = bench.roll().context();
    int source = -1, member = -1, other = -1;
    NoteList before;

    void SetUp() override
    {
        auto a = curvedNote (60, 2.0);
        a.groupId = group;
        auto copy = a;
        copy.startBeat = farBeat;
        copy.noteNumber = 67;
        auto loose = curvedNote (64, 5.0);
        sequence.replaceAllNotesWithNewIds ({ a, loose, copy });
        for (const auto& n : sequence.copyNotes())
            (n.startBeat == farBeat ? member : n.groupId == group ? source : other) = n.id;
        bench.tick();
        before = sequence.copyNotes();
        ASSERT_GT (bench.geometry().beatToX (farBeat), (float) bench.roll().getWidth()) << "the copy lies out of view";
    }

    dialogs::ChopDialog* openOn (std::vector<int> ids)
    {
        auto& sel = context.state.selection;
        sel.clear();
        for (const int id : ids)
            sel.notes.insert (id);
        sel.primaryId = ids.front();
        EXPECT_TRUE (context.registries.commands.perform (context, "chopDialog"));
        return chop::openDialog (sessions);
    }

    model::NoteData now (int id) { return noteIn (sequence.copyNotes(), id); }

    /** The two notes of the group carry the same chop of `slices`; the loose note is untouched. */
    void expectGroupChopped (int slices)
    {
        for (const int id : { source, member })
        {
            const auto n = now (id);
            EXPECT_TRUE (n.chopOn) << id;
            EXPECT_EQ (n.chop.slices, slices) << id;
            EXPECT_EQ (n.chop.sliceTimes.size(), (size_t) slices + 1) << id;
        }
        EXPECT_EQ (now (member).chop, now (source).chop);
        EXPECT_EQ (now (other), noteIn (before, other));
    }
};
} // namespace

TEST_F (ChopGroupRoll, PreviewReachesTheWholeGroupAndCancelGivesEveryNoteBack)
{
    // Opened on the note, on its far copy, or on both: the same group takes the chop.
    for (const auto& opened : { std::vector<int> { 0 }, std::vector<int> { 1 }, std::vector<int> { 0, 1 } })
    {
        std::vector<int> ids;
        for (const int which : opened)
            ids.push_back (which == 0 ? source : member);
        SCOPED_TRACE (::testing::Message() << "opened on " << ids.size() << " note(s), first " << (ids.front() == source ? "source" : "copy"));
        const int depth = bench.undoDepth();
        auto* dialog = openOn (ids);
        ASSERT_NE (dialog, nullptr);
        expectGroupChopped (4);
        dialog->slicesSlider.setValue (8, juce::sendNotificationSync);
        expectGroupChopped (8);

        dialog->cancelButton.onClick();
        test::runPostedMessages();
        EXPECT_EQ (chop::openDialog (sessions), nullptr);
        EXPECT_EQ (sequence.copyNotes(), before) << "every note of the group as it was";
        EXPECT_EQ (bench.undoDepth(), depth);
    }
}

TEST_F (ChopGroupRoll, SaveIsOneUndoStepOverTheWholeGroup)
{
    const int depth = bench.undoDepth();
    auto* dialog = openOn ({ source });
    ASSERT_NE (dialog, nullptr);
    dialog->slicesSlider.setValue (6, juce::sendNotificationSync);
    dialog->saveButton.onClick();
    test::runPostedMessages();
    expectGroupChopped (6);
    EXPECT_EQ (bench.undoDepth(), depth + 1);

    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (sequence.copyNotes(), before) << "one step takes the far copy back too";
}

TEST_F (ChopGroupRoll, BakeTurnsEveryNoteOfTheGroupIntoSlicesInOneStep)
{
    const int depth = bench.undoDepth();
    auto* dialog = openOn ({ source });
    ASSERT_NE (dialog, nullptr);
    dialog->slicesSlider.setValue (2, juce::sendNotificationSync);
    dialog->bakeButton.onClick();
    test::runPostedMessages();

    const auto after = sequence.copyNotes();
    int nearSlices = 0, farSlices = 0;
    for (const auto& n : after)
    {
        EXPECT_FALSE (n.chopOn) << "no note is left chopped";
        if (n.id == other)
            continue;
        EXPECT_TRUE (context.state.selection.notes.contains (n.id));
        (n.startBeat >= farBeat ? farSlices : nearSlices) += 1;
    }
    EXPECT_EQ (nearSlices, 2);
    EXPECT_EQ (farSlices, 2);
    EXPECT_EQ (now (other), noteIn (before, other));
    EXPECT_EQ (bench.undoDepth(), depth + 1);

    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (sequence.copyNotes(), before);
}
