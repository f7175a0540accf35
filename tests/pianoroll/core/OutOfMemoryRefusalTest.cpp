// An edit that runs out of memory is refused: the sketch and its undo history stay as they were,
// the roll says why, and the app goes on (the same edit works once memory is there again).
#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/paint/OutOfMemoryFrame.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/support/WindowPaint.h"
#include "pianoroll/tidy/TidyState.h"
#include "prefs/ThemeStore.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace glimmerkey;
using glimmerkey::test::RollBench;

namespace
{
/** Two thousand notes off the 1/16 grid, every one selected, Q set to repeat the default quantize. */
struct OutOfMemoryRefusalFixture : ::testing::Test
{
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    std::vector<model::NoteData> before;
    /** Larger than one note's storage, far smaller than a list of the sketch's notes. */
    static constexpr std::size_t largerThanANote = 4096;

    OutOfMemoryRefusalFixture()
    {
        {
            // One publish for the lot: a publish per note rebuilt the list two thousand times.
            model::NoteSequence::BatchScope batch (sequence);
            for (int i = 0; i < 2000; ++i)
                sequence.createNote (40 + i % 48, 0.13 + i * 0.5, 0.25);
        }
        bench.roll().syncModelSnapshot();
        bench.showAround (4.0, 60.0);
        auto& tidy = bench.roll().context().registries.folderStates.get<pianoroll::TidyState>();
        tidy.lastQuantize = {};
        tidy.hasLastQuantize = true;
        bench.typeKey ("Ctrl+A");
        bench.tick();
        sequence.clearHistory();
        before = sequence.copyNotes();
    }

    void expectRefused()
    {
        EXPECT_EQ (sequence.copyNotes(), before);
        EXPECT_EQ (sequence.undoDepth(), 0);
        const auto& warning = bench.state().panels.warning;
        EXPECT_TRUE (warning.visible);
        EXPECT_EQ (warning.title, pianoroll::fixedwarnings::outOfMemory.title);
        EXPECT_EQ (warning.detail, pianoroll::fixedwarnings::outOfMemory.detail);
    }
};

TEST_F (OutOfMemoryRefusalFixture, AKeyEditOfEveryNoteThatRunsOutOfMemoryLeavesTheSketchAndHistory)
{
    struct Case
    {
        const char* key;
    };
    for (const auto& c : { Case { "Q" }, Case { "Right" }, Case { "Shift+Up" } })
    {
        SCOPED_TRACE (c.key);
        bench.state().panels.warning.visible = false;
        {
            testsupport::FailingLargeAllocations failing (largerThanANote);
            EXPECT_TRUE (bench.typeKey (c.key));
        }
        expectRefused();
    }
    // With memory there again the same key edits every note, in one undo step.
    bench.typeKey ("Q");
    EXPECT_NE (sequence.copyNotes(), before);
    EXPECT_EQ (sequence.undoDepth(), 1);
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (sequence.copyNotes(), before);
}

// Not only the roll's keys and presses: every way work reaches the roll from the message loop.
// Each path runs once under the failing scope; none may let the exception out, and each leaves
// the sketch, its history and the warning as a refused edit does.
TEST_F (OutOfMemoryRefusalFixture, EveryPathIntoTheRollThatRunsOutOfMemoryIsRefusedAndTheAppGoesOn)
{
    auto& sessions = bench.roll().editSessions();
    pianoroll::RollSessions::Session* previewSession = nullptr;
    const auto shiftedBy = [] (double beats) {
        return [beats] (const pianoroll::EditSession::NoteList& snapshot, pianoroll::EditSession::NoteList& result) {
            result = snapshot;
            for (auto& note : result)
                note.startBeat += beats;
        };
    };
    struct Case
    {
        const char* path;
        std::function<void()> prepare; ///< runs with memory there
        std::function<void()> runOutOfMemory;
    };
    const Case cases[] = {
        { "the tick reading an edit made outside the roll", [&] { sequence.createNote (100, 2000.0, 1.0); },
          [&] { bench.tick(); } },
        { "a frame of every note", [&] { bench.roll().restoreView (0.0f, bench.state().view.scrollY, 1.0f, bench.state().view.zoomY); },
          [&] {
              juce::Image image (juce::Image::RGB, bench.roll().getWidth(), bench.roll().getHeight(), true);
              {
                  test::WindowGraphics painter (image);
                  bench.roll().paintEntireComponent (painter.graphics(), true);
              }
              test::writeReviewPicture (image, "out-of-memory-frame.png");
              // What stands in for the frame: the roll's background, not a blank or a half frame.
              EXPECT_EQ (image.getPixelAt (2, image.getHeight() - 3).withAlpha (1.0f),
                         bench.roll().context().services.themes->background().withAlpha (1.0f));
          } },
        // The second step of a dialog's live preview, whose swap needs no new list: its publish
        // is what runs out.
        { "a dialog's live preview of every note",
          [&] {
              previewSession = sessions.open ("out-of-memory preview", sequence, [&] { return sequence.copyNotes(); });
              ASSERT_NE (previewSession, nullptr);
              sessions.previewInto (*previewSession, shiftedBy (0.5), false);
          },
          [&] { sessions.previewInto (*previewSession, shiftedBy (1.0), false); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        c.prepare();
        sequence.clearHistory();
        before = sequence.copyNotes();
        bench.state().panels.warning.visible = false;
        {
            testsupport::FailingLargeAllocations failing (largerThanANote);
            EXPECT_NO_THROW (c.runOutOfMemory());
        }
        expectRefused();
        // What was asked for later (a frame painted again) runs.
        test::runMessagesFor (pianoroll::outOfMemoryFrame::retryAfterMs + 200);
        // With memory there again the roll reads and paints the sketch as it stands.
        bench.tick();
        EXPECT_EQ ((int) bench.roll().context().model.notes().size(), sequence.noteCount());
        const auto after = bench.render();
        EXPECT_FALSE (after.isNull());
        test::writeReviewPicture (after, "out-of-memory-then-" + juce::String (c.path).replaceCharacter (' ', '-') + ".png");
    }
}

} // namespace
