// A dialog whose result replaces its notes by new ones (the arpeggiator, unison) takes the notes
// it works on out of the sketch and keeps them to put back. It read them out of a copy of every
// note of the sketch, curves and all, when it opened and again at each preview: over a big sketch
// that was seconds for a dialog over a handful of notes. What it opens on now costs the same
// however big the sketch around its notes.
#include "dialogs/arp/ArpDialog.h"
#include "dialogs/unison/UnisonDialog.h"
#include "pianoroll/arpgen/ArpeggioSession.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/unisongen/UnisonSession.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;

namespace
{
struct ReplacingDialogCase
{
    const char* name;
    std::function<juce::Component*(pianoroll::RollSessions&, const pianoroll::RollContext&)> open;
};

/** The heap allocations the dialog's opening makes over a sketch of `count` curved notes, the
    first eight of them selected; the sketch comes back whole with Cancel. */
std::int64_t allocationsOpening (const ReplacingDialogCase& c, int count)
{
    RollBench bench { RollBench::Options { 800, 500 } };
    auto& sequence = bench.sequence();
    NoteList notes;
    for (int i = 0; i < count; ++i)
        notes.push_back (curvedNote (36 + i % 48, i * 0.25));
    sequence.replaceAllNotesWithNewIds (std::move (notes));
    sequence.clearHistory();
    const auto before = sequence.copyNotes();
    std::vector<int> chosen;
    for (int i = 0; i < 8; ++i)
        chosen.push_back (before[(std::size_t) i].id);
    selectNotes (bench.roll().context(), chosen);
    bench.tick();

    auto& sessions = bench.roll().editSessions();
    juce::Component* dialog = nullptr;
    std::int64_t allocations = 0;
    {
        const testsupport::AllocationCounter counted;
        dialog = c.open (sessions, bench.roll().context());
        allocations = counted.count();
    }
    EXPECT_NE (dialog, nullptr) << c.name;
    if (auto* session = sessions.findByDialog (dialog))
    {
        const auto cancel = session->cancelByUser;
        cancel();
    }
    test::runPostedMessages();
    EXPECT_TRUE (sequence.copyNotes() == before) << c.name << ": Cancel puts every note back";
    return allocations;
}
} // namespace

TEST (ReplacingDialogOpening, CopiesNoNoteOutsideItsSelectionHoweverBigTheSketch)
{
    const std::array<ReplacingDialogCase, 2> cases { {
        { "arpeggio", [] (auto& s, const auto& c) -> juce::Component* { return pianoroll::arpeggioSession::open (s, c); } },
        { "unison", [] (auto& s, const auto& c) -> juce::Component* { return pianoroll::unisonSession::open (s, c); } },
    } };
    constexpr int small = 200, big = 2000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto inSmall = allocationsOpening (c, small);
        const auto inBig = allocationsOpening (c, big);
        // Each note of the sketch copied costs an allocation per curve it carries (three here) and
        // its place in the list: what may grow with the sketch is far less than one per note.
        EXPECT_LT (inBig - inSmall, (big - small) / 4) << inSmall << " allocations over " << small << " notes, " << inBig
                                                        << " over " << big;
    }
}
