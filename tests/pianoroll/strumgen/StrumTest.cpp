// Strumming: chords found by start, spread up, down or at random by the amount and the curve,
// previewed live, applied as one step and repeated by the strum key.
#include "dialogs/strum/StrumDialog.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "engines/Strum.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/strumgen/StrumSession.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;
using glimmerkey::engines::StrumSettings;

namespace
{
// The length defaults to one beat. An id of 0 does for notes handed to replaceAllNotesWithNewIds,
// which numbers them itself; the engine tests need distinct ids, since movesOf keys its result by
// them.
model::NoteData chordNote (int id, int pitch, double start, double length = 1.0)
{
    model::NoteData n;
    n.id = id;
    n.noteNumber = pitch;
    n.startBeat = start;
    n.lengthBeats = length;
    return n;
}

// Strums with every given note selected and maps each id to its new (start, length). A note the
// engine returns no move for has no entry, so a test for "left alone" must use count or empty:
// reading it with [] would insert zeros.
std::map<int, std::pair<double, double>> movesOf (const NoteList& notes, const StrumSettings& s)
{
    std::set<int> ids;
    for (const auto& n : notes)
        ids.insert (n.id);
    std::map<int, std::pair<double, double>> out;
    for (const auto& m : engines::strumMoves (notes, ids, s))
        out[m.id] = { m.start, m.length };
    return out;
}
} // namespace

TEST (StrumEngine, SpreadsEachChordByDirectionAndEndMode)
{
    // The ids are out of pitch order on purpose, so only a spread by pitch passes. Steps go by
    // rank, not by interval: of three notes the middle one gets half of 0.5, hence 2.25.
    const NoteList chord { chordNote (1, 64, 2.0), chordNote (2, 60, 2.0), chordNote (3, 67, 2.0) };
    StrumSettings s;
    s.amountBeats = 0.5;
    auto up = movesOf (chord, s);
    EXPECT_DOUBLE_EQ (up[2].first, 2.0);
    EXPECT_DOUBLE_EQ (up[1].first, 2.25);
    EXPECT_DOUBLE_EQ (up[3].first, 2.5);
    // It ended at 3.0 and now starts at 2.5, which leaves half a beat.
    EXPECT_DOUBLE_EQ (up[3].second, 0.5) << "Maintain keeps the end";
    s.maintainEnds = false;
    EXPECT_DOUBLE_EQ (movesOf (chord, s)[3].second, 1.0) << "Extend keeps the length";
    s.direction = 1;
    auto down = movesOf (chord, s);
    EXPECT_DOUBLE_EQ (down[3].first, 2.0);
    EXPECT_DOUBLE_EQ (down[2].first, 2.5);

    // The curve: value + 1 is the fraction; a flat curve at -1 keeps the chord together.
    s.direction = 0;
    s.curve = { { 0.0, -1.0 }, { 1.0, -1.0 } };
    for (const auto& [id, m] : movesOf (chord, s))
        EXPECT_DOUBLE_EQ (m.first, 2.0) << id;

    // A short note keeps 1/32 of a beat in Maintain.
    s.curve.clear();
    // The amount is still 0.5, so the upper note would start at 0.5, beyond its old end at 0.25.
    // The remaining length would be negative, and the minimum takes over.
    s.maintainEnds = true;
    const NoteList shortOnes { chordNote (1, 60, 0.0, 0.25), chordNote (2, 64, 0.0, 0.25) };
    EXPECT_DOUBLE_EQ (movesOf (shortOnes, s)[2].second, 0.03125);
}

TEST (StrumEngine, ChordsAreFoundApartAndRandomIsSeeded)
{
    const NoteList two { chordNote (1, 60, 0.0), chordNote (2, 64, 0.0), chordNote (3, 62, 0.5), chordNote (4, 60, 1.0), chordNote (5, 64, 1.0) };
    StrumSettings s;
    s.amountBeats = 0.1;
    const auto moves = movesOf (two, s);
    EXPECT_EQ (moves.count (3), 0u) << "a lone note between chords is left alone";
    // Each chord is spread from its own start: the top note of the second one gets the full
    // amount, 1.0 + 0.1.
    EXPECT_DOUBLE_EQ (moves.at (5).first, 1.1);

    s.direction = 2;
    s.seed = 7;
    const auto a = movesOf (two, s), b = movesOf (two, s);
    EXPECT_EQ (a, b) << "the same seed gives the same spread";
    for (const auto& [id, m] : a)
    {
        // Ids 1 and 2 form the chord at 0.0, ids 4 and 5 the one at 1.0. A move for note 3 would
        // fail here too, as its start of 0.5 lies below 1.0.
        const double base = id <= 2 ? 0.0 : 1.0;
        EXPECT_GE (m.first, base);
        EXPECT_LT (m.first, base + 0.1);
    }
    s.seed = 8;
    EXPECT_NE (movesOf (two, s), a);

    s.amountBeats = 0.0;
    EXPECT_TRUE (movesOf (two, s).empty()) << "no amount, no change";
    EXPECT_TRUE (movesOf ({ chordNote (1, 60, 0.0) }, StrumSettings {}).empty());
}

TEST (StrumSessionRoll, PreviewsLiveAppliesOnceAndTheKeyRepeats)
{
    RollBench bench;
    auto& sequence = bench.sequence();
    sequence.replaceAllNotesWithNewIds ({ chordNote (0, 60, 0.0), chordNote (0, 64, 0.0), chordNote (0, 67, 0.0) });
    bench.tick();
    const auto before = sequence.copyNotes();
    const auto& context = bench.roll().context();
    auto& sessions = bench.roll().editSessions();
    // The selection is filled from the copy because the ids were only assigned by the replacement
    // above.
    for (const auto& n : before)
        context.state.selection.notes.insert (n.id);
    // Undo steps are counted relative to this depth: none for the preview, one for each applied
    // strum.
    const int depth = bench.undoDepth();

    ASSERT_TRUE (context.registries.commands.perform (context, "strum")) << "before any Apply the key opens the dialog";
    auto* dialog = pianoroll::strumSession::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    test::runPostedMessages();
    const auto starts = [&sequence] {
        std::vector<double> out;
        for (const auto& n : sequence.copyNotes())
            out.push_back (n.startBeat);
        return out;
    };
    // The starting amount puts the top note at 0.125 and the middle one at half of that.
    EXPECT_EQ (starts(), (std::vector<double> { 0.0, 0.0625, 0.125 })) << "the first preview";
    EXPECT_EQ (bench.undoDepth(), depth);
    dialog->onCancel();
    test::runPostedMessages();
    // Whole notes are compared, so a cancel has to bring back the lengths as well as the starts.
    EXPECT_EQ (sequence.copyNotes(), before);

    dialog = pianoroll::strumSession::open (sessions, context);
    ASSERT_NE (dialog, nullptr);
    // The synchronous notification lets the slider's listeners run before onApply is called.
    dialog->amountSlider.setValue (0.25, juce::sendNotificationSync);
    dialog->onApply();
    test::runPostedMessages();
    EXPECT_EQ (starts(), (std::vector<double> { 0.0, 0.125, 0.25 }));
    EXPECT_EQ (bench.undoDepth(), depth + 1);

    ASSERT_TRUE (context.registries.commands.perform (context, "strum"));
    EXPECT_EQ (pianoroll::strumSession::openDialog (sessions), nullptr) << "after an Apply the key strums at once";
    // The applied 0.25 is added to the current starts: 0.125 + 0.125 and 0.25 + 0.25. Notes an
    // eighth of a beat apart therefore still count as one chord.
    EXPECT_EQ (starts(), (std::vector<double> { 0.0, 0.25, 0.5 })) << "spread again from where the notes are";
    EXPECT_EQ (bench.undoDepth(), depth + 2);
}
