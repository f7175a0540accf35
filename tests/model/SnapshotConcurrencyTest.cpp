/*
 * Runs edits on one thread while another reads published snapshots, and checks that each snapshot
 * is whole, that versions do not go backwards and that a held snapshot outlives its retirement.
 * Further tests check that reading and evaluating curves allocates nothing and that the snapshot
 * pointer needs no lock.
 */
#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

using namespace glimmerkey::model;

namespace
{
NoteData noteWithCurves (int number, double start)
{
    NoteData n;
    n.noteNumber = number;
    n.startBeat = start;
    n.lengthBeats = 1.0;
    for (int i = 0; i < 8; ++i)
    {
        // Eight points from time 0 to 1, with pitches cycling through -1, 0 and 1 and an outgoing
        // handle on every other point.
        PitchPoint p;
        p.time = i / 7.0;
        p.pitch = (i % 3) - 1.0;
        p.handleOutX = i % 2 == 0 ? 0.02 : 0.0;
        n.pitchPoints.push_back (p);
    }
    return n;
}
} // namespace

TEST (SnapshotConcurrency, ReaderNeverSeesAFreedOrHalfAppliedSnapshot)
{
    NoteSequence seq;
    for (int i = 0; i < 32; ++i)
        seq.addNote (noteWithCurves (60, i * 0.5));

    std::atomic<bool> stop { false };
    std::atomic<long> reads { 0 };
    std::atomic<long> inconsistent { 0 };

    std::thread audio ([&] {
        NoteSnapshotReader reader;
        uint64_t lastVersion = 0;
        while (! stop.load())
        {
            seq.readSnapshotForAudio (reader);
            const auto& notes = reader.notes();
            // The same version may be read twice between edits, but a lower one would mean an
            // older snapshot came back.
            if (reader.version() < lastVersion)
                ++inconsistent;
            lastVersion = reader.version();
            // Every edit sets all velocities together inside one batch.
            const int first = notes.empty() ? 0 : notes.front().velocity;
            double sum = 0.0;
            for (const auto& n : notes)
            {
                if (n.velocity != first)
                    ++inconsistent;
                // Evaluating the curves reads the points' own storage, so a snapshot freed too
                // early would be touched here.
                sum += n.pitchAt (n.startBeat + 0.3) + n.pressureAt (n.startBeat);
                if (reader.get()->findById (n.id) == nullptr)
                    ++inconsistent;
            }
            (void) sum;
            reader.release();
            ++reads;
        }
    });

    // The fixed seed repeats the same edits on each run; only the interleaving with the reader
    // varies.
    std::mt19937 random (1234);
    for (int round = 0; round < 600; ++round)
    {
        const auto ids = [&] {
            std::vector<int> result;
            for (const auto& n : seq.copyNotes())
                result.push_back (n.id);
            return result;
        }();
        const int velocity = 1 + (int) (random() % 127);
        {
            // The batch publishes once, when its scope closes. Publishing after each
            // setNoteVelocity would show the reader a mix of old and new velocities.
            NoteSequence::BatchScope batch (seq);
            for (int id : ids)
                seq.setNoteVelocity (id, velocity);
            // Above 48 notes it removes, at 8 or fewer it adds, so the count stays between 8 and
            // 49 and the modulo by ids.size() is never by zero.
            if (ids.size() > 48 || (random() % 2 == 0 && ids.size() > 8))
                seq.removeNote (ids[random() % ids.size()]);
            else
            {
                auto n = noteWithCurves (40 + (int) (random() % 40), (double) (random() % 64));
                n.velocity = velocity;
                if (random() % 4 == 0)
                {
                    n.chopOn = true;
                    n.chop.sliceTimes = { 0.0, 0.5, 1.0 };
                    // The reader expects one velocity throughout, so the slices get no envelope
                    // that could vary it.
                    n.chop.velocityEnv.clear();
                }
                seq.addNote (n);
            }
        }
        if (round % 7 == 0)
        {
            // Retired notes are let go while the reader runs; whatever it holds at that moment
            // must survive.
            std::lock_guard<std::mutex> lock (seq.mutex());
            seq.releaseRetiredNotes();
        }
    }
    stop = true;
    audio.join();

    EXPECT_EQ (inconsistent.load(), 0);
    // Without this the test would also pass if the reader had never completed a read.
    EXPECT_GT (reads.load(), 0);
}

TEST (SnapshotConcurrency, AudioReadPathAndEvaluatorsAllocateNothing)
{
    NoteSequence seq;
    auto chopped = noteWithCurves (60, 0.0);
    chopped.chopOn = true;
    chopped.chop.sliceTimes = { 0.0, 0.5, 1.0 };
    seq.addNote (chopped);
    auto withLfo = noteWithCurves (62, 1.0);
    PitchLfo lfo;
    lfo.generatedPoints = withLfo.pitchPoints;
    withLfo.pitchLfos.push_back (lfo);
    const int lfoId = seq.addNote (withLfo);

    NoteSnapshotReader reader;
    seq.readSnapshotForAudio (reader); // warm-up outside the count
    reader.release();

    // Counting starts after the notes are built and the reader has run once, so only the repeated
    // read path is measured.
    glimmerkey::testsupport::AllocationCounter allocations;
    double sum = 0.0;
    for (int block = 0; block < 100; ++block)
    {
        seq.readSnapshotForAudio (reader);
        for (const auto& n : reader.notes())
        {
            for (int s = 0; s < 16; ++s)
            {
                const double beat = n.startBeat + s / 16.0;
                sum += n.pitchAt (beat) + n.pressureAt (beat) + n.slideAt (beat) + n.panAt (beat);
                sum += evaluatePitchCurve (n.pitchPoints, s / 16.0);
                sum += evaluateExpressionCurve (n.pressurePoints, s / 16.0);
            }
        }
        if (const auto* found = reader.get()->findById (lfoId))
            sum += found->noteNumber;
        reader.release();
    }
    EXPECT_EQ (allocations.count(), 0);
    // Using the sum keeps the evaluations from being dropped as unused work.
    EXPECT_TRUE (std::isfinite (sum));
}

TEST (SnapshotConcurrency, SnapshotPointersAreLockFree)
{
    EXPECT_TRUE (std::atomic<const NoteSequence::PublishedNotes*>::is_always_lock_free);
}
