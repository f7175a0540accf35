// The quantize, strum and join dialogs work on the selected notes, and what opening one and
// changing it copies follows the selection, however big the sketch around it. The join panel took
// its join back (at each change of it, and at Cancel) by copying every note of the sketch and
// writing them all again with the selected ones moved to its end; and the sequence, given a run of
// notes put back in their places, lost the cells of every note after the run and copied each of
// them again. Cancel now leaves every note where it was.
#include "dialogs/join/JoinSettingsDialog.h"
#include "dialogs/strum/StrumDialog.h"
#include "dialogs/tidy/QuantizeDialog.h"
#include "pianoroll/joingen/JoinSettingsSession.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/strumgen/StrumSession.h"
#include "pianoroll/tidy/QuantizeSession.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;

namespace
{
/** One dialog: how it opens, and the change of its controls that makes it preview again. */
struct SelectionDialogCase
{
    const char* name;
    std::function<juce::Component*(pianoroll::RollSessions&, const pianoroll::RollContext&)> open;
    std::function<void (juce::Component&)> change;
};

const std::array<SelectionDialogCase, 3>& selectionDialogCases()
{
    static const std::array<SelectionDialogCase, 3> cases { {
        { "quantize", [] (auto& s, const auto& c) -> juce::Component* { return pianoroll::quantizeSession::open (s, c); },
          [] (juce::Component& d) {
              auto& dialog = dynamic_cast<dialogs::QuantizeDialog&> (d);
              dialog.settings.startStrength = 0.5f;
              dialog.onChange (dialog.settings);
          } },
        { "strum", [] (auto& s, const auto& c) -> juce::Component* { return pianoroll::strumSession::open (s, c); },
          [] (juce::Component& d) {
              auto& dialog = dynamic_cast<dialogs::StrumDialog&> (d);
              dialog.amountBeats = 0.25;
              dialog.onChange();
          } },
        { "join", [] (auto& s, const auto& c) -> juce::Component* { return pianoroll::joinSettingsSession::open (s, c); },
          [] (juce::Component& d) {
              auto& dialog = dynamic_cast<dialogs::JoinSettingsDialog&> (d);
              dialog.randomize = ! dialog.randomize;
              dialog.onChange();
          } },
    } };
    return cases;
}

/** `count` curved notes a 1/16 apart and a little off the grid, in chords of four (each chord's
    notes a 1/64 apart, so the strum spreads them and the quantize pulls them together), each note
    ending before the next chord (so the join joins each voice). */
void fillChords (model::NoteSequence& sequence, int count)
{
    NoteList notes;
    for (int i = 0; i < count; ++i)
    {
        notes.push_back (curvedNote (48 + i % 4 * 4, (double) (i / 4) * 0.25 + (double) (i % 4) * 0.015625 + 0.03));
        notes.back().lengthBeats = 0.125;
    }
    sequence.replaceAllNotesWithNewIds (std::move (notes));
    sequence.clearHistory();
}

/** The allocations opening the dialog and one change of it make over a sketch of `count` notes,
    the first `selected` of them selected. Cancel puts every note back, in their order. */
std::int64_t allocationsOf (const SelectionDialogCase& c, int count, int selected)
{
    RollBench bench { RollBench::Options { 800, 500 } };
    auto& sequence = bench.sequence();
    fillChords (sequence, count);
    const auto before = sequence.copyNotes();
    std::vector<int> chosen;
    for (std::size_t i = 0; i < before.size() && (int) i < selected; ++i)
        chosen.push_back (before[i].id);
    selectNotes (bench.roll().context(), chosen);
    bench.tick();

    std::int64_t allocations = 0;
    auto& sessions = bench.roll().editSessions();
    juce::Component* dialog = nullptr;
    {
        const testsupport::AllocationCounter counted;
        dialog = c.open (sessions, bench.roll().context());
        if (dialog != nullptr)
            c.change (*dialog);
        allocations = counted.count();
    }
    EXPECT_NE (dialog, nullptr) << c.name;
    EXPECT_TRUE (sequence.copyNotes() != before) << c.name << ": the preview shows";
    if (auto* session = sessions.findByDialog (dialog))
    {
        const auto cancel = session->cancelByUser; // the session's end lets go of it
        cancel();
    }
    test::runPostedMessages();
    EXPECT_EQ (sessions.openCount(), 0u) << c.name;
    EXPECT_TRUE (sequence.copyNotes() == before) << c.name << ": Cancel puts every note back";
    return allocations;
}
} // namespace

TEST (SelectionDialogCopies, OpeningAndAChangeCopyNoNoteOutsideTheSelectionHoweverBigTheSketch)
{
    constexpr int small = 200, big = 2000, selected = 8;
    for (const auto& c : selectionDialogCases())
    {
        SCOPED_TRACE (c.name);
        const auto inSmall = allocationsOf (c, small, selected);
        const auto inBig = allocationsOf (c, big, selected);
        // Each note of the sketch copied costs an allocation per curve it carries (three here) and
        // its cell: what may grow with the sketch is far less than that per note.
        EXPECT_LT (inBig - inSmall, (big - small) * 2) << inSmall << " allocations over " << small << " notes, " << inBig
                                                        << " over " << big;
    }
}
