// What a generator dialog holds while it is open over every note of a sketch: each copy of the
// selected notes is hundreds of megabytes over a big one, so a dialog keeps the notes it opened on
// once (its session's snapshot, shared with whatever else reads them) and a preview adds only the
// notes it writes, not a list of them beside the sketch. Cancel still puts every note back.
#include "dialogs/ramp/RampDialog.h"
#include "dialogs/strum/StrumDialog.h"
#include "dialogs/tidy/GrooveDialog.h"
#include "dialogs/tidy/QuantizeDialog.h"
#include "pianoroll/rampgen/RampSession.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/strumgen/StrumSession.h"
#include "pianoroll/tidy/GrooveSession.h"
#include "pianoroll/tidy/QuantizeSession.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;

namespace
{
constexpr int noteCount = 3000;

/** One dialog over every note: how it opens, and what makes it preview a change of every note
    (nothing: the preview it opens with is the one weighed). */
struct DialogMemoryCase
{
    const char* name;
    /** Notes a 1/16 apart; off the grid by this much. */
    double offGrid;
    std::function<juce::Component*(pianoroll::RollSessions&, const pianoroll::RollContext&)> open;
    std::function<void (juce::Component&)> change;
    /** The copies of the selected notes the open dialog may hold at most: the snapshot, and the
        notes its preview writes anew. */
    double copiesHeld;
    /** The preview changes the notes (on the grid a quantize leaves them as they are). */
    bool changes = true;
};

std::ostream& operator<< (std::ostream& out, const DialogMemoryCase& c)
{
    return out << c.name;
}

struct GeneratorDialogMemory : ::testing::TestWithParam<DialogMemoryCase>
{
    RollBench bench { RollBench::Options { 1200, 800 } };
    model::NoteSequence& sequence = bench.sequence();
    pianoroll::RollSessions& sessions = bench.roll().editSessions();
    const pianoroll::RollContext& context = bench.roll().context();

    GeneratorDialogMemory()
    {
        NoteList notes;
        for (int i = 0; i < noteCount; ++i)
            notes.push_back (curvedNote (36 + i % 48, i * 0.25 + GetParam().offGrid));
        sequence.replaceAllNotesWithNewIds (std::move (notes));
        sequence.clearHistory();
        bench.tick();
        bench.typeKey ("Ctrl+A");
    }
};
} // namespace

TEST_P (GeneratorDialogMemory, HoldsTheSelectedNotesOnceBesideWhatItsPreviewWritesAndCancelPutsThemBack)
{
    const auto& c = GetParam();
    const auto before = sequence.copyNotes();
    const int depth = bench.undoDepth();
    std::int64_t copyBytes = 0;
    {
        const testsupport::HeapHighWater weighed;
        const auto copy = sequence.copyNotes();
        copyBytes = weighed.peakBytes();
    }
    juce::Component* dialog = nullptr;
    std::int64_t held = 0, peak = 0;
    {
        const testsupport::HeapHighWater weighed;
        dialog = c.open (sessions, context);
        ASSERT_NE (dialog, nullptr);
        if (c.change)
            c.change (*dialog);
        held = weighed.heldBytes();
        peak = weighed.peakBytes();
    }
    EXPECT_EQ (sequence.copyNotes() != before, c.changes) << "what the preview writes";
    EXPECT_LT (held, (std::int64_t) ((double) copyBytes * c.copiesHeld)) << "held open, against " << copyBytes << " bytes a copy";
    RecordProperty ("heldCopies", juce::String ((double) held / (double) copyBytes, 2).toStdString());
    RecordProperty ("peakCopies", juce::String ((double) peak / (double) copyBytes, 2).toStdString());

    ASSERT_EQ (sessions.openCount(), 1u);
    auto* session = sessions.findByDialog (dialog);
    ASSERT_NE (session, nullptr);
    const auto cancel = session->cancelByUser; // the session's end lets go of it
    cancel();
    test::runPostedMessages();
    EXPECT_EQ (sessions.openCount(), 0u);
    EXPECT_TRUE (sequence.copyNotes() == before) << "Cancel puts every note back";
    EXPECT_EQ (bench.undoDepth(), depth);
}

INSTANTIATE_TEST_SUITE_P (
    EveryNote, GeneratorDialogMemory,
    ::testing::Values (
        // On the grid the quantize preview writes nothing new: only the snapshot stays.
        DialogMemoryCase { "QuantizeOnTheGrid", 0.0,
                           [] (auto& s, const auto& c) -> juce::Component* { return pianoroll::quantizeSession::open (s, c); }, {},
                           1.5, false },
        DialogMemoryCase { "QuantizeOffTheGrid", 0.03,
                           [] (auto& s, const auto& c) -> juce::Component* { return pianoroll::quantizeSession::open (s, c); }, {},
                           2.5 },
        DialogMemoryCase { "Ramp", 0.0, [] (auto& s, const auto& c) -> juce::Component* { return pianoroll::rampSession::open (s, c); },
                           [] (juce::Component& d) {
                               auto& ramp = dynamic_cast<dialogs::RampDialog&> (d);
                               ramp.onChange ({});
                           },
                           2.5 },
        DialogMemoryCase { "Strum", 0.0, [] (auto& s, const auto& c) -> juce::Component* { return pianoroll::strumSession::open (s, c); },
                           // One note at each start: there is no chord to strum, and nothing changes.
                           [] (juce::Component& d) { dynamic_cast<dialogs::StrumDialog&> (d).onChange(); }, 1.5, false },
        // The groove works over every note of the sketch: beside its snapshot it keeps only each
        // note's straight place (a straight grid here, so its preview changes nothing).
        DialogMemoryCase { "Groove", 0.0, [] (auto& s, const auto& c) -> juce::Component* { return pianoroll::grooveSession::open (s, c); },
                           {}, 1.5, false }),
    [] (const ::testing::TestParamInfo<DialogMemoryCase>& info) { return std::string (info.param.name); });
