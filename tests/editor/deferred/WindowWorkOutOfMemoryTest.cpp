// Work of the window's own that the message loop runs after the input that asked for it (a
// header menu's answer, a header button's click, a job posted to the window) and that runs out of
// memory is refused as the roll's input is: the sketch stays as it was, the roll warns, and the
// exception never leaves the message loop (which would end the app with every unsaved change).
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/deferred/PostedJob.h"
#include "editor/header/HeaderMenus.h"
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace glimmerkey;

namespace
{
/** Larger than one note, far smaller than a list of the sketch's notes. */
constexpr std::size_t largerThanANote = 4096;

/** Two thousand notes, and a paste of two thousand more taken back: doing it again needs a list
    of the whole, larger sketch for what plays. The header's menus are caught as they open. */
struct WindowWorkOutOfMemory : ::testing::Test
{
    test::EditorBench bench;
    model::NoteSequence& sequence = bench.processor().getMainSequence();
    std::function<void (int)> menuAnswer;

    WindowWorkOutOfMemory()
    {
        {
            // One edit, as a load makes it: publishing the list after each note would rebuild
            // it two thousand times for a history that is cleared next.
            model::EditTransaction load (sequence);
            for (int i = 0; i < 2000; ++i)
                sequence.createNote (40 + i % 48, 0.13 + i * 0.5, 0.25);
        }
        sequence.clearHistory();
        bench.tick();
        bench.parts().menus.presentMenu = [this] (const juce::PopupMenu&, juce::Component&, std::function<void (int)> result) {
            menuAnswer = std::move (result);
        };
    }

    /** A paste of two thousand notes, taken back with memory there. */
    void pasteAndTakeBack()
    {
        {
            model::EditTransaction paste (sequence);
            for (int i = 0; i < 2000; ++i)
                sequence.createNote (40 + i % 48, 1000.13 + i * 0.5, 0.25);
        }
        sequence.undo();
        bench.tick();
    }

    /** Redoes the paste with only small allocations left. */
    void redoOutOfMemory()
    {
        testsupport::FailingLargeAllocations failing (largerThanANote);
        sequence.redo();
    }
};

TEST_F (WindowWorkOutOfMemory, WorkTheWindowRunsLaterThatRunsOutOfMemoryIsRefusedAndTheWindowGoesOn)
{
    auto& views = bench.views();
    struct Case
    {
        const char* path;
        std::function<void()> runOutOfMemory;
    };
    const Case cases[] = {
        { "the File menu's Redo",
          [&] {
              bench.input().click (views.fileButton.getBounds().getCentre());
              ASSERT_TRUE (menuAnswer != nullptr) << "the File button opened no menu";
              testsupport::FailingLargeAllocations failing (largerThanANote);
              menuAnswer (5);
          } },
        { "the header's redo button",
          [&] {
              // What its click runs: its lamp follows the history only on a later tick.
              testsupport::FailingLargeAllocations failing (largerThanANote);
              views.redoButton.onClick();
          } },
        { "a job posted to the window",
          [&] {
              editor::postWhileAlive (bench.editor(), [this] (juce::AudioProcessorEditor&) { redoOutOfMemory(); });
              test::runMessagesFor (50);
          } },
        { "a job posted to the window for later",
          [&] {
              editor::postWhileAliveAfter (10, bench.editor(), [this] (juce::AudioProcessorEditor&) { redoOutOfMemory(); });
              test::runMessagesFor (100);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        menuAnswer = nullptr;
        pasteAndTakeBack();
        ASSERT_TRUE (sequence.canRedo());
        const auto before = sequence.copyNotes();
        const int undoDepth = sequence.undoDepth();
        views.roll.state.panels.warning.visible = false;
        EXPECT_NO_THROW (c.runOutOfMemory());
        EXPECT_EQ (sequence.copyNotes(), before);
        EXPECT_EQ (sequence.undoDepth(), undoDepth);
        EXPECT_TRUE (views.roll.state.panels.warning.visible);
        EXPECT_EQ (views.roll.currentWarningTitle(), juce::String (pianoroll::fixedwarnings::outOfMemory.title));
        EXPECT_EQ (views.roll.currentWarningDetail(), juce::String (pianoroll::fixedwarnings::outOfMemory.detail));
        // The window goes on: it ticks and paints the sketch as it stands.
        bench.tick();
        EXPECT_EQ ((int) views.roll.context().model.notes().size(), sequence.noteCount());
        const auto picture = bench.render();
        EXPECT_FALSE (picture.isNull());
        test::writeReviewPicture (picture, "window-work-out-of-memory-" + juce::String (c.path).replaceCharacter (' ', '-').removeCharacters ("'") + ".png");
    }
    // With memory there again the same redo brings the paste back.
    pasteAndTakeBack();
    views.redoButton.onClick();
    EXPECT_FALSE (sequence.canRedo());
    EXPECT_EQ (sequence.noteCount(), 4000);
}
} // namespace
