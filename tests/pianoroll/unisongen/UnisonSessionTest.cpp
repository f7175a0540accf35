// Detuned unison on the roll: the note replaced by its voices while the dialog is open, Apply as
// one undo step, Cancel bringing the note back, and quick unison over the selection.
#include "dialogs/unison/UnisonDialog.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/unisongen/UnisonSession.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;
namespace unison = glimmerkey::pianoroll::unisonSession;

namespace
{
// Runs the unison dialog and the quick command against a roll of four notes, checking the
// sequence, the selection and the undo depth after each step. The fixture selects one note and
// makes it primary, so opening the dialog has a source to swap for voices. The tests then end the
// dialog through its cancel or apply callback and pump the posted messages before looking at the
// outcome. Restored notes are compared with the snapshot `before`, so a lost or altered note fails
// the test.
struct UnisonSessionFixture : RollWithCurvedNotes
{
    UnisonSessionFixture()
    {
        bench.tick();
        context.state.selection.clear();
        context.state.selection.notes.insert (ids[1]);
        context.state.selection.primaryId = ids[1];
    }
};
} // namespace

TEST_F (UnisonSessionFixture, VoicesReplaceTheNoteAndCancelBringsItBack)
{
    const int depth = bench.undoDepth();
    ASSERT_TRUE (context.registries.commands.perform (context, "unison"));
    auto* dialog = unison::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    EXPECT_FALSE (sequence.findNote (ids[1]).has_value());
    EXPECT_EQ (sequence.noteCount(), 6) << "three voices in place of one note";
    EXPECT_EQ (context.state.selection.notes.size(), 3u);
    // Voices on show while the dialog is open are a preview and add no undo step.
    EXPECT_EQ (bench.undoDepth(), depth);
    EXPECT_EQ (unison::open (sessions, context), dialog) << "opening again only raises it";

    // The synchronous notification runs the slider's listeners before setValue returns, so the
    // count can be checked at once: 4 - 1 + 5 = 8.
    dialog->voicesSlider.setValue (5, juce::sendNotificationSync);
    EXPECT_EQ (sequence.noteCount(), 8);

    dialog->onCancel();
    test::runPostedMessages();
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_EQ (bench.undoDepth(), depth);
    // The note returns under its old id, so the selection and primary id from before the dialog
    // hold again.
    EXPECT_TRUE (context.state.selection.notes.contains (ids[1]));
    EXPECT_EQ (context.state.selection.primaryId, ids[1]);
}

TEST_F (UnisonSessionFixture, TheSourceIsThePrimaryNoteElseTheLowestSelectedOne)
{
    struct Case
    {
        const char* what;
        // Case two selects { 2, 0 } with 3 hovered and expects 0, so neither insertion order nor
        // hover decides the source.
        int hovered, primary; // indexes into ids, -1 none
        std::vector<int> selected;
        int source;
    };
    const Case cases[] = {
        { "the primary, though a lower note is selected and another hovered", 3, 2, { 0, 2 }, 2 },
        { "no primary: the lowest selected, not the hovered one", 3, -1, { 2, 0 }, 0 },
        { "only a primary", -1, 2, {}, 2 },
    };
    // Each pass needs the previous cancel to have restored the notes, as all cases share one
    // sequence and the same ids.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& sel = context.state.selection;
        sel.clear();
        for (const int i : c.selected)
            sel.notes.insert (ids[(size_t) i]);
        sel.primaryId = c.primary >= 0 ? ids[(size_t) c.primary] : -1;
        context.state.hover.hoveredNoteId = c.hovered >= 0 ? ids[(size_t) c.hovered] : -1;
        auto* dialog = unison::open (sessions, context);
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->note.id, ids[(size_t) c.source]);
        EXPECT_FALSE (sequence.findNote (ids[(size_t) c.source]).has_value()) << "the source gives way to its voices";
        dialog->onCancel();
        test::runPostedMessages();
        EXPECT_EQ (sequence.copyNotes(), before);
    }
}

TEST_F (UnisonSessionFixture, ApplyIsOneStepAndQuickUnisonRepeatsIt)
{
    const int depth = bench.undoDepth();
    auto* dialog = unison::open (sessions, context);
    ASSERT_NE (dialog, nullptr);
    // Cents mode must be on before the text is entered: "25" then means 25 / 100 = 0.25 semitones.
    dialog->setCentsMode (true);
    dialog->detuneValueLabel.setText ("25", juce::sendNotificationSync);
    dialog->onApply();
    test::runPostedMessages();
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    EXPECT_EQ (sequence.noteCount(), 6);
    const auto& state = context.registries.folderStates.get<pianoroll::UnisonGeneratorState>();
    EXPECT_TRUE (state.hasLastUnison);
    EXPECT_DOUBLE_EQ (state.detuneSemitones, 0.25) << "cents are remembered as semitones";
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (sequence.copyNotes(), before);

    auto& sel = context.state.selection;
    sel.clear();
    sel.notes.insert (ids[0]);
    sel.notes.insert (ids[2]);
    sel.notes.insert (ids[3]);
    // Taken afresh, because the apply and the undo above have moved the history.
    const int depthBefore = bench.undoDepth();
    ASSERT_TRUE (context.registries.commands.perform (context, "quickUnison"));
    EXPECT_EQ (bench.undoDepth(), depthBefore + 1);
    // Three of the four notes become three voices each: 4 - 3 + 9 = 10.
    EXPECT_EQ (sequence.noteCount(), 1 + 9);
    EXPECT_EQ (sel.notes.size(), 9u) << "every voice is selected";
    for (const int id : sel.notes)
    {
        const auto voice = sequence.findNote (id);
        ASSERT_TRUE (voice.has_value());
        // The pitch to compare with comes from the snapshot, since the source notes have been
        // replaced by now.
        EXPECT_LE (std::abs (voice->pitchPoints[1].pitch - noteIn (before, ids[0]).pitchPoints[1].pitch), 3.0);
    }
}
