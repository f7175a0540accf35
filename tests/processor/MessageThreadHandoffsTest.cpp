#include "model/Arrangement.h"
#include "model/NoteSequence.h"
#include "prefs/Preferences.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/MessageThreadHandoffs.h"
#include "processor/recording/RecordedNoteDrain.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>

using namespace glimmerkey;

namespace
{
processor::FinishedRecording recordedNote (int note, double start)
{
    processor::FinishedRecording f;
    f.note = note;
    f.startBeat = start;
    f.length = 1.0;
    return f;
}

void post (GlimmerkeyAudioProcessor& p, int note, double start)
{
    ASSERT_TRUE (p.midiRecorder().getHandoff().post (recordedNote (note, start)));
}
} // namespace

TEST (MessageThreadHandoffs, WithoutAWindowRecordedNotesReachTheSketch)
{
    GlimmerkeyAudioProcessor processor;
    auto& main = processor.getMainSequence();
    ASSERT_EQ (main.noteCount(), 0);

    post (processor, 60, 0.0);
    post (processor, 64, 1.0);
    EXPECT_TRUE (test::runMessagesUntil ([&] { return main.noteCount() == 2; }));
    EXPECT_TRUE (processor.handoffs().isOwnTimerRunning());

    // One undo takes the take back out.
    ASSERT_TRUE (main.canUndo());
    main.undo();
    EXPECT_EQ (main.noteCount(), 0);
}

TEST (MessageThreadHandoffs, WithoutAWindowRetiredTriggerSnapshotsAreFreed)
{
    GlimmerkeyAudioProcessor processor;
    auto& triggers = processor.triggers();
    {
        // The audio thread holds the snapshot while the window publishes a new one: it is retired, not freed.
        const auto held = triggers.acquireTriggerCues();
        triggers.publishTriggerState();
        EXPECT_EQ (triggers.retiredCueSnapshots(), 1u);
    }
    EXPECT_TRUE (test::runMessagesUntil ([&] { return triggers.retiredCueSnapshots() == 0; }));
}

TEST (MessageThreadHandoffs, TheWindowTakesTheTableOverAndGivesItBack)
{
    GlimmerkeyAudioProcessor processor;
    auto& handoffs = processor.handoffs();
    EXPECT_EQ (handoffs.stepNames().joinIntoString (","), "cueLearnAndReclaim,pendingMerge,recordedNotes,reportedLatency,mpeRecordLog,stateSwitch,playlistFeed");

    handoffs.attachWindow();
    EXPECT_FALSE (handoffs.isOwnTimerRunning());
    post (processor, 60, 0.0);
    test::runMessagesFor (120);
    EXPECT_EQ (processor.getMainSequence().noteCount(), 0); // never from both: only the window's timer runs it now
    handoffs.runAll();
    EXPECT_EQ (processor.getMainSequence().noteCount(), 1);

    handoffs.detachWindow();
    EXPECT_TRUE (handoffs.isOwnTimerRunning());
}

// With the window closed in a host the table runs from its own timer, where an exception has no
// window to refuse it and ends the host (a pending merge copying a big sketch near the memory
// limit). A step short of memory runs again on a later tick, and holds back none of the others.
TEST (MessageThreadHandoffs, AStepOutOfMemoryIsTriedAgainOnALaterTickAndTheOthersStillRun)
{
    processor::MessageThreadHandoffs handoffs;
    int before = 0, shortTries = 0, shortRuns = 0, after = 0;
    handoffs.add ("before", [&] { ++before; });
    handoffs.add ("short", [&] {
        if (++shortTries <= 3)
            throw std::bad_alloc();
        ++shortRuns;
    });
    handoffs.add ("after", [&] { ++after; });

    // Run by a window's timer: every step runs, and the window hears of the shortage.
    EXPECT_THROW (handoffs.runAll(), std::bad_alloc);
    EXPECT_EQ (before, 1);
    EXPECT_EQ (after, 1) << "the steps after the short one were held back";

    // Its own timer goes on ticking through the shortage.
    handoffs.start();
    EXPECT_TRUE (test::runMessagesUntil ([&] { return shortRuns >= 2; }));
    handoffs.stop();
    EXPECT_EQ (shortTries, 3 + shortRuns);
    EXPECT_EQ (after, before);
    EXPECT_GE (after, 4);
}

TEST (RecordedNoteDrain, NotesGoToTheArmedPatternWithUndoAndTheDiagnosticGhostToTheMainSequence)
{
    GlimmerkeyAudioProcessor processor;
    processor.handoffs().attachWindow(); // the test runs the drain itself
    auto& prefs = prefs::Preferences::instance();
    const bool ghosts = prefs.recordRawAndSimplified;
    const bool lfos = prefs.recordCaptureLFOs;
    prefs.recordRawAndSimplified = true;
    prefs.recordCaptureLFOs = true;
    juce::StringArray log;
    processor.recordedNoteDrain().setWindowHooks ({ {}, {}, {}, [&log] (const juce::String& line) { log.add (line); } });

    auto& arrangement = processor.arrangement();
    auto& pattern = arrangement.addPattern ("Take", 8.0);
    arrangement.setArmedPattern (pattern.id);
    auto& target = *pattern.sequence();
    auto& main = processor.getMainSequence();

    // A raw take: a note recorded with its pitch curve.
    auto& handoff = processor.midiRecorder().getHandoff();
    handoff.reservePool();
    auto take = recordedNote (62, 2.0);
    take.curves = handoff.takeCurves();
    ASSERT_NE (take.curves, nullptr);
    for (int i = 0; i <= 20; ++i)
        take.curves->pitch.append (2.0 + i * 0.05, 0.3 * std::sin (i * 0.7));
    ASSERT_TRUE (handoff.post (take));
    ASSERT_EQ (processor.recordedNoteDrain().run(), 1);

    // The processed note went to the armed pattern; its red ghost to the main sequence.
    const auto notes = target.copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_FALSE (notes[0].ghosted);
    EXPECT_FALSE (notes[0].rawTake);
    const auto ghostsInMain = main.copyNotes();
    ASSERT_EQ (ghostsInMain.size(), 1u);
    const auto& ghost = ghostsInMain[0];
    EXPECT_TRUE (ghost.ghosted);
    EXPECT_EQ (ghost.colourA, 0xffef4444u);
    EXPECT_EQ (ghost.colourB, 0xffb91c1cu);
    EXPECT_EQ (ghost.pointColour, 0xffef4444u);
    EXPECT_FLOAT_EQ (ghost.lineWidth, 0.12f);
    EXPECT_TRUE (ghost.pitchLfos.empty());

    // Each step of the note's way in was logged, in order, ending with the id it got.
    const juce::StringArray starts { "drain: note pts=", "  -> LFODetect::run", "  <- LFODetect ok, captured=", "  -> RecordSimplify",
                                     "  <- RecordSimplify ok pts=", "  -> TakePolish", "  <- TakePolish ok", "  -> addNoteWithData",
                                     "  <- note added id=" + juce::String (notes[0].id) };
    ASSERT_EQ (log.size(), starts.size()) << log.joinIntoString ("\n");
    for (int i = 0; i < starts.size(); ++i)
        EXPECT_TRUE (log[i].startsWith (starts[i])) << log[i];

    // Undo on each model takes out what the take put there.
    ASSERT_TRUE (target.canUndo());
    target.undo();
    EXPECT_EQ (target.noteCount(), 0);
    ASSERT_TRUE (main.canUndo());
    main.undo();
    EXPECT_EQ (main.noteCount(), 0);

    // With the diagnostics off nothing is logged and no ghost is kept.
    prefs.recordRawAndSimplified = false;
    log.clear();
    take.curves = handoff.takeCurves();
    for (int i = 0; i <= 20; ++i)
        take.curves->pitch.append (2.0 + i * 0.05, 0.3 * std::sin (i * 0.7));
    ASSERT_TRUE (handoff.post (take));
    ASSERT_EQ (processor.recordedNoteDrain().run(), 1);
    EXPECT_TRUE (log.isEmpty());
    EXPECT_EQ (main.noteCount(), 0);

    prefs.recordRawAndSimplified = ghosts;
    prefs.recordCaptureLFOs = lfos;
}

TEST (RecordedNoteDrain, TakesAtMost48NotesPerRun)
{
    GlimmerkeyAudioProcessor processor;
    processor.handoffs().attachWindow();
    for (int i = 0; i < 60; ++i)
        post (processor, 40 + i, i * 0.5);
    auto& drain = processor.recordedNoteDrain();
    EXPECT_EQ (drain.run(), 48);
    EXPECT_EQ (drain.run(), 12);
    EXPECT_EQ (processor.getMainSequence().noteCount(), 60);
    // One undo state per run.
    processor.getMainSequence().undo();
    EXPECT_EQ (processor.getMainSequence().noteCount(), 48);
}

TEST (RecordedNoteDrain, TypedNotesShareTheRunAfterTheRecordersAndWaitAtMost256)
{
    GlimmerkeyAudioProcessor processor;
    processor.handoffs().attachWindow();
    auto& drain = processor.recordedNoteDrain();
    for (int i = 0; i < 40; ++i)
        post (processor, 40 + (i % 40), i * 0.5);
    int accepted = 0;
    for (int i = 0; i < 300; ++i)
    {
        model::NoteData typed;
        typed.noteNumber = 60;
        typed.startBeat = i;
        typed.lengthBeats = 0.5;
        accepted += drain.postFromMessageThread (typed) ? 1 : 0;
    }
    EXPECT_EQ (accepted, 256);
    EXPECT_EQ (drain.run(), 48); // the recorder's 40 first, then 8 typed
    int typedIn = 0;
    for (const auto& n : processor.getMainSequence().copyNotes())
        typedIn += n.noteNumber == 60 && n.lengthBeats == 0.5 ? 1 : 0;
    EXPECT_EQ (typedIn, 8);
    int runs = 1;
    while (drain.run() > 0)
        ++runs;
    EXPECT_EQ (processor.getMainSequence().noteCount(), 40 + 256);
    EXPECT_EQ (runs, 7); // 296 notes, 48 a run
}
