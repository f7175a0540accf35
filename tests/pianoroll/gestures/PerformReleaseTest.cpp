/*
 * Checks how letting go of the pointer turns a recorded Perform take into a note, or into nothing.
 * The fixture puts a take with one sample straight into the roll's state, and a test may replace
 * its samples, lane, playhead or tool before it calls releaseOn. That call presses and releases
 * through the bench, and the outcome is read back from the sequence, the undo depth and the take.
 * Changes to the state must come before releaseOn, because the release works from what it finds
 * there.
 */
#include "model/NoteSequence.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace
{
/** The Perform tool recording a take that began at beat 2 on pitch 60.4; the playhead at 4. */
struct PerformRoll
{
    RollBench bench;

    PerformRoll()
    {
        bench.state().tool.tool = pr::toolPerform;
        bench.showAround (2.5, 61.0);
        auto& take = bench.state().gesture.perform;
        take.recording = true;
        // A sample is a beat, a pitch and an expression value. With one sample here, the release
        // has to supply the take's second point itself: the playhead's beat and the pointer's
        // pitch.
        take.samples = { { 2.0, 60.4, 0.25 } };
        bench.state().transport.playheadBeat.store (4.0);
    }

    /** Lets go with the pointer on `pitch` (the last sample's pitch). */
    void releaseOn (double pitch)
    {
        // Beat 3 is not where the note ends: the take's end comes from the playhead at 4, and the
        // pointer gives only the pitch.
        bench.pressAt (bench.pointAt (3.0, pitch), juce::ModifierKeys::leftButtonModifier);
        bench.release();
    }

    // Null unless the sequence holds exactly one note. The note is copied into `held` because
    // `notes` dies with the call, so the pointer is good until the next call or the end of the
    // fixture.
    const glimmerkey::model::NoteData* onlyNote()
    {
        const auto notes = bench.sequence().copyNotes();
        return notes.size() == 1 ? &(held = notes[0]) : nullptr;
    }
    glimmerkey::model::NoteData held;
};
} // namespace

TEST (PerformRelease, ATakeBecomesOneNoteOnItsMeanPitchWithItsCurve)
{
    PerformRoll r;
    r.releaseOn (61.6);
    const auto* note = r.onlyNote();
    ASSERT_NE (note, nullptr);
    EXPECT_EQ (note->noteNumber, 61); // mean of 60.4 and 61.6
    EXPECT_DOUBLE_EQ (note->startBeat, 2.0);
    EXPECT_DOUBLE_EQ (note->lengthBeats, 2.0);
    EXPECT_EQ (note->velocity, 100);
    // Points hold pitch relative to the note number and time as a fraction of the length: 60.4 -
    // 61 = -0.6 at 0 and 61.6 - 61 = 0.6 at 1.
    ASSERT_GE (note->pitchPoints.size(), 2u);
    EXPECT_DOUBLE_EQ (note->pitchPoints.front().time, 0.0);
    EXPECT_NEAR (note->pitchPoints.front().pitch, -0.6, 1.0e-9);
    EXPECT_DOUBLE_EQ (note->pitchPoints.back().time, 1.0);
    EXPECT_NEAR (note->pitchPoints.back().pitch, 0.6, 0.1); // the pointer's pitch, to a pixel
    EXPECT_EQ (r.bench.undoDepth(), 1);
    // Selected alone, and the take is over.
    EXPECT_EQ (r.bench.state().selection.primaryId, note->id);
    EXPECT_EQ (r.bench.state().selection.notes.size(), 1u);
    EXPECT_FALSE (r.bench.state().gesture.perform.recording);
    EXPECT_TRUE (r.bench.state().gesture.perform.samples.empty());
}

TEST (PerformRelease, TheChosenExpressionLaneFollowsTheSamples)
{
    PerformRoll r;
    r.bench.state().gesture.perform.lane = 1; // pressure
    r.bench.state().gesture.perform.laneValue = 2.0; // out of range: held to 1
    r.releaseOn (60.0);
    const auto* note = r.onlyNote();
    ASSERT_NE (note, nullptr);
    ASSERT_FALSE (note->pressurePoints.empty());
    // The sample's 0.25 may sit in whichever point has time 0, so the loop looks for it instead of
    // relying on the front point.
    bool sawFirst = false;
    for (const auto& p : note->pressurePoints)
    {
        EXPECT_GE (p.value, 0.0);
        EXPECT_LE (p.value, 1.0);
        sawFirst = sawFirst || (p.time == 0.0 && std::abs (p.value - 0.25) < 1.0e-9);
    }
    EXPECT_TRUE (sawFirst);
    EXPECT_DOUBLE_EQ (note->pressurePoints.back().time, 1.0);
    EXPECT_DOUBLE_EQ (note->pressurePoints.back().value, 1.0);
}

TEST (PerformRelease, TooShortOrEmptyTakesMakeNothing)
{
    struct Case
    {
        const char* name;
        std::vector<pr::PerformTake::Sample> samples;
        double playhead;
    };
    const Case cases[] = {
        { "no samples before the release", {}, 4.0 },
        { "0.04 beat long", { { 3.96, 60.0, 0.5 } }, 4.0 },
        { "the playhead went back before the start (no wrap: loop end not after it)", { { 2.0, 60.0, 0.5 } }, 1.6 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new roll for each case, so that notes and undo steps cannot carry over from the one
        // before.
        PerformRoll r;
        r.bench.state().gesture.perform.samples = c.samples;
        r.bench.state().transport.playheadBeat.store (c.playhead);
        r.releaseOn (60.0);
        EXPECT_EQ (r.bench.sequence().noteCount(), 0);
        EXPECT_EQ (r.bench.undoDepth(), 0);
        EXPECT_TRUE (r.bench.state().gesture.perform.samples.empty());
    }
}

TEST (PerformRelease, ATakeThatWrappedRunsToThePlaybackEnd)
{
    PerformRoll r;
    r.bench.state().time.loopMarkersGhosted = false;
    r.bench.state().time.loopEnd = 8.0;
    r.bench.state().time.loopEndManual = true;
    r.bench.state().gesture.perform.samples = { { 6.0, 60.0, 0.5 } };
    // The playhead is before the take's start at 6, but the loop end at 8 is after it, so the
    // length is 8 - 6 = 2.
    r.bench.state().transport.playheadBeat.store (1.0); // wrapped back to the loop start
    r.releaseOn (60.0);
    const auto* note = r.onlyNote();
    ASSERT_NE (note, nullptr);
    EXPECT_DOUBLE_EQ (note->startBeat, 6.0);
    EXPECT_DOUBLE_EQ (note->lengthBeats, 2.0);
}

TEST (PerformRelease, OtherToolsLeaveTheTakeAlone)
{
    PerformRoll r;
    r.bench.state().tool.tool = pr::toolSelect;
    r.releaseOn (61.0);
    EXPECT_EQ (r.bench.sequence().noteCount(), 0);
    EXPECT_TRUE (r.bench.state().gesture.perform.recording);
}
