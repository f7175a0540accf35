/*
 * Runs note extraction both as a direct call and as a background job, on short synthetic melodies
 * and silence. A request carries a shared source, the selected samples and the options; the direct
 * call returns its result, while the job hands it to a callback that files it in an inbox the test
 * waits on. The job tests pin down that a submit is answered once, whether it finished, was
 * replaced by a newer one or was cancelled. Because callbacks write into the inbox, it is declared
 * before the job and so destroyed after it. The last tests cover the cost estimate and the
 * conversion to sketch notes.
 */
#include "spectral/extract/ExtractJob.h"
#include "spectral/extract/ExtractedNotes.h"

#include "spectral/SpectralFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace glimmerkey::extract;
using glimmerkey::spectral::SpectralSourceContext;

namespace
{
std::shared_ptr<const SpectralSourceContext> sourceOf (std::vector<float> audio, double rate = 48000.0, double tempo = 120.0)
{
    auto s = std::make_shared<SpectralSourceContext>();
    // The count is read before the move below empties `audio`.
    s->sampleCount = (std::int32_t) audio.size();
    s->audio = std::make_shared<const std::vector<float>> (std::move (audio));
    s->sampleRate = rate;
    s->tempo = tempo;
    // A start other than 0 makes a result that ignores the anchor show up as wrong beats.
    s->anchorBeat = 4.0;
    return s;
}

ExtractJob::Request requestFor (std::shared_ptr<const SpectralSourceContext> source)
{
    ExtractJob::Request r;
    // The whole source is selected, and its size must be read before `source` is moved from. A
    // null source or null audio selects nothing.
    r.sampleCount = source != nullptr && source->audio != nullptr ? (std::int64_t) source->audio->size() : 0;
    r.source = std::move (source);
    r.layerId = 3;
    r.layerStamp = 7;
    r.minHz = 150.0; // one 2048-sample window: fast under the sanitizers
    return r;
}

/** Collects results delivered on the job's thread. */
struct Inbox
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<ExtractJob::Result> results;

    // The callback keeps a pointer to this inbox, so the inbox must outlive every job it is given
    // to. The lock is needed because results can arrive on the job's thread while the test waits.
    ExtractJob::Callback callback()
    {
        return [this] (ExtractJob::Result r) {
            std::lock_guard<std::mutex> lock (mutex);
            results.push_back (std::move (r));
            changed.notify_all();
        };
    }
    bool waitFor (size_t count)
    {
        std::unique_lock<std::mutex> lock (mutex);
        // The predicate also covers results that arrived before the wait began. After 20 s without
        // enough of them this returns false, so a stuck job fails the test instead of hanging it.
        return changed.wait_for (lock, std::chrono::seconds (20), [&] { return results.size() >= count; });
    }
};

std::vector<float> twoNotes()
{
    return glimmerkey::test::spectralMelody ({ { 60.0, 0.35 }, { 64.0, 0.35 } }, 48000.0, 0.0, 0.1);
}
} // namespace

TEST (ExtractJob, validationFailuresSayWhy)
{
    const auto source = sourceOf (std::vector<float> (4800, 0.0f));
    struct Case
    {
        const char* name;
        std::function<void (ExtractJob::Request&)> change;
        const char* message;
    };
    // Each case spoils one thing in an otherwise valid request. "past the end" keeps the full 4800
    // samples but starts at 1, so it would end at 4801.
    const Case cases[] = {
        { "other backend", [] (auto& r) { r.backend = "native-yi"; }, "backend not available in this build: native-yi" },
        { "no source", [] (auto& r) { r.source = nullptr; }, "no frozen source" },
        { "no audio", [] (auto& r) { r.source = std::make_shared<SpectralSourceContext>(); }, "no frozen source" },
        { "empty selection", [] (auto& r) { r.sampleCount = 0; }, "selection outside the source" },
        { "negative start", [] (auto& r) { r.startSample = -1; }, "selection outside the source" },
        { "past the end", [] (auto& r) { r.startSample = 1; }, "selection outside the source" },
        { "empty band", [] (auto& r) { r.minHz = r.maxHz = 300.0; }, "invalid pitch band" },
        { "zero low edge", [] (auto& r) { r.minHz = 0.0; }, "invalid pitch band" },
    };
    const std::atomic<bool> notCancelled { false };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh request per case keeps one change from leaking into the next.
        auto request = requestFor (source);
        c.change (request);
        const auto result = ExtractJob::runExtraction (request, notCancelled, nullptr);
        EXPECT_EQ (result->status, statusFailed);
        EXPECT_EQ (result->message, c.message);
        // A failed result still names its layer, so the receiver can tell what it belongs to.
        EXPECT_EQ (result->layerId, 3);
    }
    auto request = requestFor (source);
    // This longer name is accepted where "native-yi" was refused, and the result reports the
    // engine that ran. Silence then counts as Empty, not as a failure.
    request.backend = "native-yin-anything";
    const auto silent = ExtractJob::runExtraction (request, notCancelled, nullptr);
    EXPECT_EQ (silent->status, statusEmpty);
    EXPECT_EQ (silent->engine, "native-yin/2");
}

TEST (ExtractJob, importedEvidenceIsChecked)
{
    const auto source = sourceOf (std::vector<float> (4800, 0.0f));
    const std::atomic<bool> notCancelled { false };
    PitchEvidence empty;
    EXPECT_EQ (ExtractJob::runExtraction (requestFor (source), notCancelled, &empty)->message, "imported evidence is empty or untimed");
    PitchEvidence coarse;
    // 1024 / 48000 s is 21.3 ms, above the 12 ms limit. The rate and the ten frames are filled in
    // so that the check for empty or untimed evidence passes and this one is reached.
    coarse.hop = 1024;
    coarse.sampleRate = 48000.0;
    coarse.frames.resize (10);
    EXPECT_EQ (ExtractJob::runExtraction (requestFor (source), notCancelled, &coarse)->message, "unsupported evidence hop (> 12 ms)");
}

TEST (ExtractJob, findsNotesAndPlacesThemOnTheLayersBeats)
{
    const std::atomic<bool> notCancelled { false };
    const auto result = ExtractJob::runExtraction (requestFor (sourceOf (twoNotes())), notCancelled, nullptr);
    ASSERT_EQ (result->status, statusOk);
    ASSERT_EQ (result->notes.size(), 2u);
    EXPECT_EQ (result->notes[0].noteNumber, 60);
    EXPECT_EQ (result->notes[1].noteNumber, 64);
    // The source's first sample lies at beat 4; 120 BPM makes 0.45 s 0.9 beats. Onsets within 20 ms.
    EXPECT_NEAR (result->notes[0].startBeat, 4.0, 0.04);
    EXPECT_NEAR (result->notes[1].startBeat, 4.0 + 0.45 * 2.0, 0.04);
    // 0.35 s at 120 BPM is 0.7 beats; the gap after the note is not part of its length.
    EXPECT_NEAR (result->notes[0].lengthBeats, 0.7, 0.06);
    EXPECT_GT (result->evidenceMs, 0.0);
}

TEST (ExtractJob, newerSubmitSupersedesAndRepeatsComeFromTheCache)
{
    Inbox inbox; // outlives the job
    ExtractJob job (ExtractJob::deliverDirectly);
    const auto source = sourceOf (twoNotes());
    // The generation is set before the submits because results carry it back.
    job.setGeneration (5);
    const auto first = job.submit (requestFor (source), inbox.callback());
    const auto second = job.submit (requestFor (source), inbox.callback());
    EXPECT_EQ (second, first + 1);
    // Two submits give two answers: the replaced request is reported as well, ahead of the one
    // that replaced it.
    ASSERT_TRUE (inbox.waitFor (2));
    EXPECT_EQ (inbox.results[0]->status, statusSuperseded);
    EXPECT_EQ (inbox.results[0]->jobId, first);
    EXPECT_EQ (inbox.results[1]->status, statusOk);
    EXPECT_EQ (inbox.results[1]->jobId, second);
    EXPECT_EQ (inbox.results[1]->generation, 5u);

    // The same selection again is answered at once, from the cache, under the new job id.
    auto again = requestFor (source);
    // The sketch version is no part of what the cache compares, so the request still hits, and the
    // answer carries the new version and not the stored one.
    again.sketchVersion = 42;
    const auto third = job.submit (again, inbox.callback());
    // There is no wait here: a cached answer is delivered before submit returns.
    ASSERT_EQ (inbox.results.size(), 3u);
    EXPECT_EQ (inbox.results[2]->jobId, third);
    EXPECT_EQ (inbox.results[2]->sketchVersion, 42);
    EXPECT_EQ (inbox.results[2]->notes.size(), inbox.results[1]->notes.size());

    // Another option misses the cache and runs.
    auto other = requestFor (source);
    // The shortest note length changes which notes come out, so it has to be part of the cache
    // key.
    other.minNoteMs = 60.0;
    job.submit (other, inbox.callback());
    ASSERT_TRUE (inbox.waitFor (4));
    EXPECT_EQ (inbox.results[3]->status, statusOk);
}

TEST (ExtractJob, emptyResultsRunAgainAndCancelDropsThePending)
{
    Inbox inbox; // outlives the job
    ExtractJob job (ExtractJob::deliverDirectly);
    const auto silence = sourceOf (std::vector<float> (9600, 0.0f));
    job.submit (requestFor (silence), inbox.callback());
    ASSERT_TRUE (inbox.waitFor (1));
    EXPECT_EQ (inbox.results[0]->status, statusEmpty);
    job.submit (requestFor (silence), inbox.callback());
    ASSERT_TRUE (inbox.waitFor (2));
    EXPECT_EQ (inbox.results[1]->status, statusEmpty); // ran again: Empty is never served

    const auto melody = sourceOf (twoNotes());
    job.submit (requestFor (melody), inbox.callback());
    job.submit (requestFor (melody), inbox.callback());
    // The first melody may be waiting or running when the second replaces it, and the second when
    // it is cancelled, so the check below accepts either status for both.
    job.cancel();
    ASSERT_TRUE (inbox.waitFor (4));
    // Each request got exactly one answer, none of them notes.
    std::lock_guard<std::mutex> lock (inbox.mutex);
    // The first two entries are the answers for silence.
    for (size_t i = 2; i < inbox.results.size(); ++i)
        EXPECT_TRUE (inbox.results[i]->status == statusSuperseded || inbox.results[i]->status == statusCancelled) << i;
}

TEST (ExtractJob, cacheDoesNotKeepAGoneSourceAlive)
{
    std::weak_ptr<const SpectralSourceContext> watched;
    {
        Inbox inbox;
        ExtractJob job (ExtractJob::deliverDirectly);
        auto source = sourceOf (twoNotes());
        watched = source;
        job.submit (requestFor (source), inbox.callback());
        ASSERT_TRUE (inbox.waitFor (1));
        ASSERT_EQ (inbox.results[0]->status, statusOk);
        // The entry must exist here, or the expiry below would prove nothing about the cache.
        EXPECT_EQ (job.cacheEntries(), 1u);
        // This drops the test's own reference. The job stays alive until the end of the block, so
        // the source can expire only if neither the cache nor the stored result holds it.
        source.reset();
        // The worker lets go of its task just after delivering it.
        for (int i = 0; i < 500 && ! watched.expired(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        EXPECT_TRUE (watched.expired());
    }
}

TEST (ExtractJob, destructionJoinsARunningTask)
{
    Inbox inbox;
    {
        ExtractJob job (ExtractJob::deliverDirectly);
        job.submit (requestFor (sourceOf (twoNotes())), inbox.callback());
        // The pause gives the worker time to start, but the checks below also hold if it has not.
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    // Whatever ran was told to stop and was delivered before the worker ended; nothing runs now.
    EXPECT_LE (inbox.results.size(), 1u);
    // The count is asked of the class and not of one job, so a run left over from another job
    // would show here too.
    EXPECT_EQ (ExtractJob::runsInProgress(), 0);
}

TEST (ExtractJob, costEstimateGrowsWithNotesAndBends)
{
    ExtractionResult r;
    const auto base = ExtractJob::costOf (r);
    ExtractedNote n;
    n.bends.resize (10);
    // Shrinking asks for capacity equal to size, so that spare room does not enter the expected
    // cost: 72 for the note and 24 for each of its ten bends.
    n.bends.shrink_to_fit();
    r.notes.push_back (n);
    r.notes.shrink_to_fit();
    EXPECT_EQ (ExtractJob::costOf (r), base + 72 + 240);
}

TEST (ExtractedNotes, becomeSketchNotesWithTheirBends)
{
    ExtractedNote e;
    e.noteNumber = 64;
    e.startBeat = 2.0;
    e.lengthBeats = 0.5;
    e.velocity = 90;
    // A bend's first value is its place within the note from 0 to 1, its second the offset in
    // cents.
    e.bends = { { 0.0, -20.0, 1.0 }, { 1.0, 150.0, 1.0 } };
    ExtractedNote tiny;
    tiny.lengthBeats = 0.001;
    tiny.noteNumber = 140; // out of MIDI range: the job warns, the sketch clamps
    const auto notes = extractedNotesToNoteData ({ e, tiny });
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0].noteNumber, 64);
    EXPECT_EQ (notes[0].velocity, 90);
    ASSERT_EQ (notes[0].pitchPoints.size(), 2u);
    // Cents become semitones: 150 / 100 = 1.5.
    EXPECT_DOUBLE_EQ (notes[0].pitchPoints[1].pitch, 1.5);
    EXPECT_EQ (notes[1].noteNumber, 127);
    // A length of 0.001 beats is raised to at least the sketch's minimum; the note is not dropped.
    EXPECT_GE (notes[1].lengthBeats, glimmerkey::model::NoteData::minimumLength);
}
