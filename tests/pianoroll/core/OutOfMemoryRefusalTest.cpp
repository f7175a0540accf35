// An edit that runs out of memory is refused: the sketch and its undo history stay as they were,
// the roll says why, and the app goes on (the same edit works once memory is there again).
#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollWheelRouter.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/paint/OutOfMemoryFrame.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/support/WindowPaint.h"
#include "pianoroll/tidy/TidyState.h"
#include "platform/AddressSpaceProbe.h"
#include "prefs/ThemeStore.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"
#include "support/TempFolder.h"
#include "uikit/FrameRoom.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <set>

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

// Near an address-space limit the edit's new cells would each map a page of their own for
// seconds: the key edit of every note is refused before they are made, as one that ran out is.
TEST_F (OutOfMemoryRefusalFixture, AKeyEditOfEveryNoteWithoutTheAddressSpaceForItsCellsIsRefusedBeforeThem)
{
    {
        platform::leaveOnlyAddressSpaceForTesting (std::size_t { 64 } << 20);
        EXPECT_TRUE (bench.typeKey ("Right"));
        platform::leaveOnlyAddressSpaceForTesting (0);
    }
    expectRefused();
    bench.typeKey ("Right");
    EXPECT_NE (sequence.copyNotes(), before);
    EXPECT_EQ (sequence.undoDepth(), 1);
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
        // A modifier key over a still pointer asks for the note under it (its tip), and that may
        // build the roll's time index of every note first.
        { "a modifier key over the notes",
          [&] {
              bench.moveTo (4.0, 60.0);
              bench.roll().modifierKeysChanged ({});
              sequence.createNote (101, 2001.0, 1.0);
              bench.tick();
          },
          [&] { bench.roll().modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::ctrlModifier)); } },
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

TEST_F (OutOfMemoryRefusalFixture, AFrameWithoutTheAddressSpaceForItsFillsIsRefusedBeforeItPaints)
{
    // The renderer's fills take their memory where running out ends the app: near the limit the
    // frame is refused before any of them. Room for a window frame but not for the roll's stands for it.
    bench.roll().restoreView (0.0f, bench.state().view.scrollY, 1.0f, bench.state().view.zoomY);
    const auto shown = bench.render();
    const auto background = bench.roll().context().services.themes->background().withAlpha (1.0f);
    // A spot inside a note that shows, painted in something other than the background.
    juce::Point<int> inNote { -1, -1 };
    for (const auto& note : before)
    {
        const auto spot = bench.noteBox (note.id).getCentre().toInt();
        if (shown.getBounds().contains (spot) && shown.getPixelAt (spot.x, spot.y).withAlpha (1.0f) != background)
        {
            inNote = spot;
            break;
        }
    }
    ASSERT_TRUE (shown.getBounds().contains (inNote)) << "a note paints with room";
    bench.state().panels.warning.visible = false;

    juce::Image image (juce::Image::RGB, bench.roll().getWidth(), bench.roll().getHeight(), true);
    // Room for the window's frame, not for the roll's.
    uikit::frameRoom::leaveOnlyForTesting (uikit::frameRoom::roomForAWindowFrame (image.getBounds(), image.getBounds()));
    {
        test::WindowGraphics painter (image);
        bench.roll().paintEntireComponent (painter.graphics(), true);
    }
    uikit::frameRoom::leaveOnlyForTesting (0);
    test::writeReviewPicture (image, "out-of-memory-no-room-frame.png");
    EXPECT_EQ (image.getPixelAt (inNote.x, inNote.y).withAlpha (1.0f), background) << "no note was filled";
    expectRefused();

    // With room again, the frame asked for later paints the sketch.
    test::runMessagesFor (pianoroll::outOfMemoryFrame::retryAfterMs + 200);
    const auto after = bench.render();
    EXPECT_EQ (after.getPixelAt (inNote.x, inNote.y), shown.getPixelAt (inNote.x, inNote.y));
}

// A paste or a duplicate adds its copies one by one: running out of memory half-way must put the
// sketch back and leave nothing open behind it, or no later edit would reach what plays.
TEST_F (OutOfMemoryRefusalFixture, APasteOrDuplicateThatRunsOutOfMemoryHalfWayLeavesEveryLaterEditPublishing)
{
    // A few notes, so that the copies' own lists fit and the sketch's list is what runs out: the
    // sketch stands just short of the 2,048 its list has room for, so the copies outgrow it.
    while (sequence.noteCount() < 2045)
        bench.addNote (30, 1000.0 + sequence.noteCount(), 0.25);
    bench.tick();
    auto& selection = bench.state().selection;
    std::set<int> few;
    for (const auto& n : sequence.copyNotes())
        if (few.size() < 6)
            few.insert (n.id);
    selection.notes.clear();
    for (int id : few)
        selection.notes.insert (id);
    selection.primaryId = *few.begin();
    bench.typeKey ("Ctrl+C");
    for (const char* key : { "Ctrl+V", "Ctrl+B" })
    {
        SCOPED_TRACE (key);
        sequence.clearHistory();
        before = sequence.copyNotes();
        bench.state().panels.warning.visible = false;
        {
            testsupport::FailingLargeAllocations failing (largerThanANote);
            EXPECT_TRUE (bench.typeKey (key));
        }
        expectRefused();
        const auto published = sequence.version();
        sequence.createNote (100, 3000.0 + sequence.noteCount(), 1.0);
        EXPECT_GT (sequence.version(), published) << "an edit after the refusal was never published";
    }
    // With memory there again the paste adds its copies in one undo step.
    sequence.clearHistory();
    const int count = sequence.noteCount();
    bench.typeKey ("Ctrl+V");
    EXPECT_EQ (sequence.noteCount(), count + (int) few.size());
    EXPECT_EQ (sequence.undoDepth(), 1);
}

// The roll's other inputs from the message loop, each as JUCE delivers it to the component: none
// may let the exception out, and each leaves the sketch, its history and the warning as a refused
// key does. (A pinch only moves the view: nothing on its way allocates, so it has no case here.)
TEST_F (OutOfMemoryRefusalFixture, AWheelDoubleClickOrFileDropThatRunsOutOfMemoryIsRefused)
{
    test::TempFolder folder;
    const auto dropped = folder / "dropped.mid";
    {
        juce::MidiMessageSequence track;
        for (int i = 0; i < 16; ++i)
        {
            track.addEvent (juce::MidiMessage::noteOn (1, 60 + i, (juce::uint8) 90), i * 480.0);
            track.addEvent (juce::MidiMessage::noteOff (1, 60 + i), i * 480.0 + 240.0);
        }
        track.updateMatchedPairs();
        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (480);
        midi.addTrack (track);
        juce::FileOutputStream out (dropped);
        ASSERT_TRUE (midi.writeTo (out));
    }
    auto& roll = bench.roll();
    const auto overGrid = bench.pointAt (6.0, 60.0);
    const juce::StringArray files { dropped.getFullPathName() };
    struct Case
    {
        const char* input;
        std::function<void()> prepare; ///< runs with memory there
        std::function<void()> deliver;
    };
    const Case cases[] = {
        // The first of the wheel's steps edits every note, as the quick-detune rail's voice count does.
        { "a wheel step that edits every note",
          [&] {
              roll.registries().wheelSteps.bind ("quickDetune", [] (const pianoroll::RollContext& context, const pianoroll::RollWheel&) {
                  return pianoroll::keyedits::asOneStep (context, [&context] (model::NoteSequence& s) {
                      for (const auto& n : context.model.notes())
                          s.moveNote (n.id, n.noteNumber + 1, n.startBeat);
                      return true;
                  });
              });
          },
          [&] { bench.input().wheel (overGrid, 0.0f, 0.5f); } },
        { "a double click on the empty grid", [] {}, [&] { bench.doubleClickAt (bench.pointAt (2.3, 70.0)); } },
        { "a MIDI file dragged over the grid and dropped", [] {},
          [&] {
              roll.fileDragEnter (files, overGrid.x, overGrid.y);
              roll.fileDragMove (files, overGrid.x + 4, overGrid.y);
              roll.filesDropped (files, overGrid.x + 4, overGrid.y);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        bench.waitPastDoubleClick();
        c.prepare();
        sequence.clearHistory();
        before = sequence.copyNotes();
        bench.state().panels.warning.visible = false;
        {
            testsupport::FailingLargeAllocations failing (largerThanANote);
            EXPECT_NO_THROW (c.deliver());
        }
        expectRefused();
        bench.tick();
        EXPECT_EQ ((int) roll.context().model.notes().size(), sequence.noteCount());
    }
}

} // namespace
