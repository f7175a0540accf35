// The Join settings panel over a whole big selection: opening it, changing it and cancelling it
// cost what the selected notes cost, a few allocations each, and Cancel gives every note back as
// it was. The panel copied every selected note, curves and all, into its snapshot when it opened,
// again three times over for each join it showed, and once more (the list's copy and a new cell)
// each time it took its join back: over 200,000 bent notes that held the window for seconds.
// A change refused for lack of memory also leaves nothing behind for Cancel: the panel took the
// refused join for shown, and Cancel left the join shown before it in the sketch.
#include "dialogs/join/JoinSettingsDialog.h"
#include "pianoroll/commands/join/JoinCommands.h"
#include "pianoroll/joingen/JoinSettingsSession.h"
#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "platform/AddressSpaceProbe.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;

namespace
{
/** `count` curved notes in chords of four, each chord ending before the next (so "Smart" joins
    four voices and "Plain" one note), every one selected. */
void fillSelectedChords (RollBench& bench, int count)
{
    NoteList notes;
    for (int i = 0; i < count; ++i)
    {
        notes.push_back (curvedNote (48 + i % 4 * 4, (double) (i / 4) * 0.25 + (double) (i % 4) * 0.015625));
        notes.back().lengthBeats = 0.125;
    }
    auto& sequence = bench.sequence();
    sequence.replaceAllNotesWithNewIds (std::move (notes));
    sequence.clearHistory();
    std::vector<int> ids;
    for (const auto& n : sequence.copyNotes())
        ids.push_back (n.id);
    selectNotes (bench.roll().context(), ids);
    bench.tick();
}

struct PanelCosts
{
    std::int64_t openAndChange = 0, cancel = 0;
};

/** The allocations opening the panel with a whole selection of `count` notes and changing it
    make, and those of its Cancel; every note comes back as it was, selected, with no id twice. */
PanelCosts costsOver (int count, bool smartVoices)
{
    RollBench bench { RollBench::Options { 800, 500 } };
    fillSelectedChords (bench, count);
    auto& sequence = bench.sequence();
    const auto before = sequence.copyNotes();
    auto& context = bench.roll().context();
    context.registries.folderStates.get<pianoroll::JoinState>().settings.splitVoices = smartVoices;

    PanelCosts costs;
    auto& sessions = bench.roll().editSessions();
    dialogs::JoinSettingsDialog* dialog = nullptr;
    {
        const testsupport::AllocationCounter counted;
        dialog = pianoroll::joinSettingsSession::open (sessions, context);
        if (dialog != nullptr)
        {
            dialog->randomize = ! dialog->randomize;
            dialog->onChange();
        }
        costs.openAndChange = counted.count();
    }
    EXPECT_NE (dialog, nullptr);
    EXPECT_EQ (sequence.noteCount(), smartVoices ? 4 : 1) << "the join shows";
    if (auto* session = sessions.findByDialog (dialog))
    {
        const auto cancel = session->cancelByUser; // the session's end lets go of it
        const testsupport::AllocationCounter counted;
        cancel();
        costs.cancel = counted.count();
    }
    test::runPostedMessages();
    EXPECT_EQ (sessions.openCount(), 0u);
    EXPECT_TRUE (sequence.copyNotes() == before) << "Cancel puts every note back where it was";
    std::set<int> ids;
    for (const auto& n : sequence.copyNotes())
        EXPECT_TRUE (ids.insert (n.id).second) << "id " << n.id << " twice";
    EXPECT_EQ (context.state.selection.notes.size(), before.size()) << "the notes come back selected";
    return costs;
}
} // namespace

TEST (JoinPanelWholeSelection, OpeningAChangeAndCancelCostAFewAllocationsPerSelectedNote)
{
    constexpr int small = 100, big = 1000;
    for (const bool smartVoices : { false, true })
    {
        SCOPED_TRACE (smartVoices ? "Smart" : "Plain");
        const auto inSmall = costsOver (small, smartVoices);
        const auto inBig = costsOver (big, smartVoices);
        // A copy of a note costs an allocation per curve it carries (five here) and its cell; an
        // id kept in a set costs one. What grows with the selection stays well below one copy of
        // each note for the opening and the change together, and Cancel costs the selection it
        // gives back, an id each.
        const auto perNote = [] (std::int64_t a, std::int64_t b) { return (double) (b - a) / (double) (big - small); };
        EXPECT_LT (perNote (inSmall.openAndChange, inBig.openAndChange), 4.0)
            << inSmall.openAndChange << " allocations opening over " << small << " notes, " << inBig.openAndChange << " over " << big;
        EXPECT_LT (perNote (inSmall.cancel, inBig.cancel), 1.5)
            << inSmall.cancel << " allocations cancelling over " << small << " notes, " << inBig.cancel << " over " << big;
    }
}

TEST (JoinPanelWholeSelection, AChangeRefusedForMemoryLeavesCancelTheNotesAsTheyWere)
{
    RollBench bench { RollBench::Options { 800, 500 } };
    // Pairs of notes far apart: "Smart" joins each pair into a note of its own, and a change makes
    // more new notes than the sequence makes without asking for the room first.
    constexpr int pairs = 1100;
    NoteList notes;
    for (int k = 0; k < pairs; ++k)
        for (int i = 0; i < 2; ++i)
        {
            model::NoteData n;
            n.noteNumber = 60 + i * 2;
            n.startBeat = k * 20.0 + i;
            n.lengthBeats = 1.0;
            notes.push_back (n);
        }
    auto& sequence = bench.sequence();
    sequence.replaceAllNotesWithNewIds (std::move (notes));
    sequence.clearHistory();
    const auto before = sequence.copyNotes();
    std::vector<int> ids;
    for (const auto& n : before)
        ids.push_back (n.id);
    auto& context = bench.roll().context();
    selectNotes (context, ids);
    bench.tick();
    context.registries.folderStates.get<pianoroll::JoinState>().settings.splitVoices = true;

    auto* dialog = pianoroll::joinSettingsSession::open (bench.roll().editSessions(), context);
    ASSERT_NE (dialog, nullptr);
    ASSERT_EQ (sequence.noteCount(), pairs) << "each pair is shown joined";
    const auto shown = sequence.copyNotes();
    {
        struct NoRoomLeft
        {
            NoRoomLeft() { platform::leaveOnlyAddressSpaceForTesting (std::size_t { 1 } << 20); }
            ~NoRoomLeft() { platform::leaveOnlyAddressSpaceForTesting (0); }
        } noRoom;
        dialog->randomize = ! dialog->randomize;
        dialog->onChange();
    }
    EXPECT_TRUE (context.state.panels.warning.visible) << "the change is refused, and says so";
    EXPECT_EQ (context.state.panels.warning.title, pianoroll::fixedwarnings::outOfMemory.title);
    EXPECT_TRUE (sequence.copyNotes() == shown) << "the join shown before stays";
    if (test::reviewPicturesWanted())
        test::writeReviewPicture (bench.render(), "join-panel-change-refused-for-memory.png");

    dialog->onCancel();
    test::runPostedMessages();
    EXPECT_TRUE (sequence.copyNotes() == before) << "Cancel puts back every note and leaves no joined one";
}
