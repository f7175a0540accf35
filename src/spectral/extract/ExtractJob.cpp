/*
 * Answers extraction requests on one worker thread per job, where the newest request wins. submit
 * either answers from the cache or leaves a task in the single pending slot; workerLoop moves it
 * to running, waits for a process-wide slot, calls runExtraction, caches the outcome and delivers
 * it. The mutex guards the pending and running tasks, the cache and its cost, the generation and
 * the stop flag. Callbacks are made after it is released, so they may call back into the job.
 */
#include "spectral/extract/ExtractJob.h"

#include "spectral/extract/NotesFromEvidence.h"
#include "platform/PostFromAnyThread.h"

#include <juce_events/juce_events.h>

#include <chrono>

namespace glimmerkey::extract
{
// Shared by all instances in the process; each slot taken in workerLoop must be given back there.
std::atomic<int> ExtractJob::runSlots { 0 };

namespace
{
double millisecondsBetween (std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli> (b - a).count();
}

/** The cache holds its keys' sources weakly: a cached answer must not keep a removed or
    re-analysed layer's audio (up to hundreds of MB) alive. */
struct WeakSource
{
    // Locking first means that a new context which happens to reuse a freed one's address does not
    // match.
    static bool matches (const std::weak_ptr<const spectral::SpectralSourceContext>& held, const spectral::SpectralSourceContext* wanted)
    {
        const auto locked = held.lock();
        return locked != nullptr && locked.get() == wanted;
    }
};
} // namespace

ExtractJob::ExtractJob (int mode) : deliveryMode (mode) {}

// A pending task is dropped without its callback being called. A running one is cancelled, and its
// callback is still called or posted by the worker, so what it captures must stay valid until
// then.
ExtractJob::~ExtractJob()
{
    {
        std::lock_guard<std::mutex> lock (mutex);
        stopping = true;
        if (running != nullptr)
            running->cancelFlag->store (true);
        if (pending != nullptr)
        {
            pending->cancelFlag->store (true);
            pending.reset();
        }
    }
    // The mutex is free at this point because the worker needs it to finish; joining under the
    // lock would deadlock.
    wake.notify_all();
    if (worker.joinable())
        worker.join();
    std::lock_guard<std::mutex> lock (mutex);
    cache.clear();
    cacheCost = 0;
    running.reset();
}

// Affects later submissions only; tasks already accepted keep the generation they were stamped
// with.
void ExtractJob::setGeneration (std::uint64_t newGeneration)
{
    std::lock_guard<std::mutex> lock (mutex);
    generation = newGeneration;
}

// Builds an answer that echoes the request and has no notes yet. The engine starts as the
// requested backend, and runExtraction replaces it when the evidence names its own.
std::shared_ptr<ExtractionResult> ExtractJob::resultFor (const Request& r, ExtractStatus status)
{
    auto result = std::make_shared<ExtractionResult>();
    result->generation = r.generation;
    result->jobId = r.jobId;
    result->tag = r.tag;
    result->layerStamp = r.layerStamp;
    result->layerId = r.layerId;
    result->sketchRef = r.sketchRef;
    result->sketchVersion = r.sketchVersion;
    result->startSample = r.startSample;
    result->sampleCount = r.sampleCount;
    result->backend = r.backend;
    result->minHz = r.minHz;
    result->maxHz = r.maxHz;
    result->spareFlag = r.spareFlag;
    result->onsetSensitivity = r.onsetSensitivity;
    result->minNoteMs = r.minNoteMs;
    result->maxGapMs = r.maxGapMs;
    result->maxVibratoCents = r.maxVibratoCents;
    result->engine = r.backend;
    result->status = status;
    return result;
}

// Compares what identifies the selection and its settings, with exact equality. The source is
// checked separately, and the job id, generation and sketch fields are left out because submit
// rewrites them on a hit.
bool ExtractJob::sameKey (const Request& a, const Request& b)
{
    return a.layerStamp == b.layerStamp && a.layerId == b.layerId && a.startSample == b.startSample && a.sampleCount == b.sampleCount
           && a.backend == b.backend && a.minHz == b.minHz && a.maxHz == b.maxHz && a.spareFlag == b.spareFlag
           && a.onsetSensitivity == b.onsetSensitivity && a.minNoteMs == b.minNoteMs && a.maxGapMs == b.maxGapMs
           && a.maxVibratoCents == b.maxVibratoCents && a.tag == b.tag;
}

// On a cache hit with direct delivery, the callback runs before this returns the id, so a caller
// cannot rely on knowing the id by then.
std::uint64_t ExtractJob::submit (Request request, Callback callback)
{
    std::shared_ptr<Task> superseded;
    std::shared_ptr<ExtractionResult> hit;
    std::uint64_t id;
    {
        std::lock_guard<std::mutex> lock (mutex);
        request.generation = generation;
        request.jobId = id = nextJobId++;

        for (auto it = cache.begin(); it != cache.end();)
        {
            if (it->result->status == statusOk && sameKey (it->key, request) && request.source != nullptr
                     && WeakSource::matches (it->weakSource, request.source.get()))
            {
                // A copy, because the cached result may also be held by earlier receivers and must
                // keep its own ids.
                hit = std::make_shared<ExtractionResult> (*it->result);
                hit->generation = request.generation;
                hit->jobId = request.jobId;
                hit->sketchRef = request.sketchRef;
                hit->sketchVersion = request.sketchVersion;
                // Moving the entry to the front makes the list run from most to least recently
                // used, which is the order eviction relies on.
                cache.splice (cache.begin(), cache, it);
                break;
            }
            else
                ++it;
        }

        // Done on a cache hit as well: the newer request replaces the running one either way. The
        // flag makes the worker answer it as superseded, not cancelled.
        if (running != nullptr)
        {
            running->cancelFlag->store (true);
            running->superseded = true;
        }
        superseded = std::move (pending);
        pending.reset();
        if (hit == nullptr)
        {
            auto task = std::make_shared<Task>();
            task->request = std::move (request);
            task->callback = callback;
            pending = std::move (task);
            // The thread starts with the first request that misses the cache and then serves all
            // later ones. It blocks on the mutex until this scope ends.
            if (! worker.joinable())
                worker = std::thread ([this] { workerLoop(); });
        }
    }
    // The replaced request is answered before the new one, and outside the lock.
    if (superseded != nullptr)
        deliver (superseded->callback, resultFor (superseded->request, statusSuperseded));
    if (hit != nullptr)
        deliver (callback, std::move (hit));
    else
        wake.notify_all();
    return id;
}

// A pending task is answered here, while a running one is only flagged and gets its answer from
// the worker once it stops. The worker stays available for later requests.
void ExtractJob::cancel()
{
    std::shared_ptr<Task> dropped;
    {
        std::lock_guard<std::mutex> lock (mutex);
        if (running != nullptr)
            running->cancelFlag->store (true);
        dropped = std::move (pending);
        pending.reset();
    }
    if (dropped != nullptr)
        deliver (dropped->callback, resultFor (dropped->request, statusCancelled));
}

// Entries whose source is gone still count until the next insertion removes them.
std::size_t ExtractJob::cacheEntries() const
{
    std::lock_guard<std::mutex> lock (mutex);
    return cache.size();
}

// With direct delivery, or without a message manager, the callback runs on the calling thread,
// which is either the worker or the thread that called submit or cancel. The posted call captures
// copies and not the job, so it can outlive it.
void ExtractJob::deliver (const Callback& callback, Result result) const
{
    if (! callback)
        return;
    if (deliveryMode != deliverDirectly && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
    {
        platform::postOrThrowOnMessageThread ([callback, result = std::move (result)] { callback (result); });
        return;
    }
    callback (std::move (result));
}

// An estimate in bytes, not an exact size. Ten notes without bends or spare capacity, backend and
// engine both "native-yin" and no message or warnings give 288 + 23 + 720 + 200 = 1231.
std::size_t ExtractJob::costOf (const ExtractionResult& r)
{
    const auto textBytes = [] (const juce::String& s) { return s.getNumBytesAsUTF8() + 1; };
    std::size_t cost = 288 + textBytes (r.backend) + textBytes (r.engine) + textBytes (r.message);
    for (const auto& note : r.notes)
        cost += 72 + 24 * note.bends.capacity();
    cost += 72 * (r.notes.capacity() - r.notes.size());
    cost += 32 * (std::size_t) r.warnings.size();
    for (const auto& w : r.warnings)
        cost += textBytes (w);
    return cost + 200;
}

// The caller must hold the mutex. cacheCost has to stay the sum of the entries' costs, so each
// removal subtracts what its insertion added.
void ExtractJob::insertIntoCache (const Request& key, const Result& result)
{
    // Entries whose layer source is gone can never match again.
    for (auto it = cache.begin(); it != cache.end();)
        if (it->weakSource.expired())
        {
            cacheCost -= it->cost;
            it = cache.erase (it);
        }
        else
            ++it;

    // Failed and cancelled runs are not kept, so the same request runs afresh next time.
    if (result->status != statusOk && result->status != statusEmpty)
        return;
    const auto cost = costOf (*result);
    // A result larger than the whole budget would push out everything else.
    if (cost > cacheBudgetBytes)
        return;
    CacheEntry entry;
    entry.key = key;
    // The key's strong reference is dropped and only the weak one kept; otherwise the cache would
    // hold the audio in memory.
    entry.key.source.reset();
    entry.weakSource = key.source;
    entry.result = result;
    entry.cost = cost;
    cache.push_front (std::move (entry));
    cacheCost += cost;
    while (cacheCost > cacheBudgetBytes && cache.size() > 1)
    {
        cacheCost -= cache.back().cost;
        cache.pop_back();
    }
}

void ExtractJob::workerLoop()
{
    for (;;)
    {
        std::shared_ptr<Task> task;
        {
            std::unique_lock<std::mutex> lock (mutex);
            // The condition is tested under the lock, so a request or stop made before the wait
            // begins is not missed.
            wake.wait (lock, [this] { return stopping || pending != nullptr; });
            if (pending == nullptr)
                return; // stopping with nothing to do
            task = std::move (pending);
            pending.reset();
            running = task;
        }

        // At most two runs in the whole process, whatever the number of plug-in instances.
        bool gotSlot = false;
        while (! task->cancelFlag->load())
        {
            int inUse = runSlots.load();
            // The exchange succeeds only if the count is still the one just read, so two threads
            // cannot both take the last slot. A failed try sleeps 2 ms and checks for cancellation
            // again, so a cancelled task does not keep waiting.
            if (inUse < 2 && runSlots.compare_exchange_weak (inUse, inUse + 1))
            {
                gotSlot = true;
                break;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }

        Result result;
        if (! gotSlot)
            result = resultFor (task->request, statusCancelled);
        else
        {
            // Catching everything here ensures that the slot is released below and that the
            // request still gets an answer.
            try
            {
                result = runExtraction (task->request, *task->cancelFlag, task->importedEvidence.get());
            }
            catch (const std::exception& e)
            {
                auto failed = resultFor (task->request, statusFailed);
                failed->message = juce::String ("analysis failed: ") + e.what();
                result = failed;
            }
            catch (...)
            {
                auto failed = resultFor (task->request, statusFailed);
                failed->message = "analysis failed (unknown exception)";
                result = failed;
            }
            runSlots.fetch_sub (1);
        }

        {
            // A run that finished before noticing its cancellation is still cached, though its own
            // caller is told it was superseded. A failure is reported as such even then. Clearing
            // `running` under the same lock means a later submit can no longer flag this task.
            std::lock_guard<std::mutex> lock (mutex);
            insertIntoCache (task->request, result);
            if (task->superseded && result->status != statusFailed)
                result = resultFor (task->request, statusSuperseded);
            if (running == task)
                running.reset();
        }
        // An exception leaving the thread function would end the process, so one thrown during
        // delivery is dropped and the worker goes on.
        try
        {
            deliver (task->callback, result);
        }
        catch (...)
        {
        }
    }
}

// Checks the request, obtains pitch evidence by import or analysis, then builds notes from it. Bad
// input comes back as a failed result with a message, while exceptions are left to workerLoop.
ExtractJob::Result ExtractJob::runExtraction (const Request& request, const std::atomic<bool>& cancelFlag, const PitchEvidence* imported)
{
    auto result = resultFor (request, statusNone);
    const auto fail = [&result] (const juce::String& message) {
        result->status = statusFailed;
        result->message = message;
        return result;
    };
    if (cancelFlag.load())
    {
        result->status = statusCancelled;
        return result;
    }
    if (imported == nullptr && ! request.backend.startsWith ("native-yin"))
        return fail ("backend not available in this build: " + request.backend);
    const auto& source = request.source;
    // Written as a negated comparison so that a NaN rate is rejected too; the pitch band test
    // below does the same.
    if (source == nullptr || source->audio == nullptr || ! (source->sampleRate > 0.0))
        return fail ("no frozen source");
    const auto available = (std::int64_t) source->audio->size();
    if (request.sampleCount < 1 || request.startSample < 0 || request.startSample + request.sampleCount > available)
        return fail ("selection outside the source");
    if (request.sampleCount > maxSelectionSamples)
        return fail ("selection longer than the supported maximum (20 minutes at 48 kHz)");
    if (! (request.minHz > 0.0) || ! (request.minHz < request.maxHz))
        return fail ("invalid pitch band");

    const auto t0 = std::chrono::steady_clock::now();
    PitchEvidence evidence;
    if (imported != nullptr)
    {
        evidence = *imported;
        if (evidence.hop < 1 || ! (evidence.sampleRate > 0.0) || evidence.frames.empty())
            return fail ("imported evidence is empty or untimed");
        // Hop length in seconds: 480 samples at 48 kHz are 10 ms and pass, 600 are 12.5 ms and
        // fail. The small margin lets exactly 12 ms through despite rounding.
        if (evidence.hop / evidence.sampleRate > 0.012000001)
            return fail ("unsupported evidence hop (> 12 ms)");
        if (evidence.frames.size() * sizeof (EvidenceFrame) + (std::size_t) evidence.engine.getNumBytesAsUTF8() + 120 > 67'108'864)
            return fail ("imported evidence larger than the supported maximum (64 MiB)");
    }
    else
    {
        EvidenceSettings settings;
        settings.minHz = request.minHz;
        settings.maxHz = request.maxHz;
        settings.candidateThreshold = 0.6f;
        settings.maxSamples = maxSelectionSamples;
        evidence = analyzePitchEvidence (source->audio->data() + request.startSample, request.sampleCount, source->sampleRate, settings,
                                         &cancelFlag);
        // Tested before the empty check, since a cancelled analysis that returned no frames would
        // otherwise be reported as a failure.
        if (cancelFlag.load())
        {
            result->status = statusCancelled;
            return result;
        }
        if (evidence.frames.empty())
            return fail ("analysis produced no evidence");
    }
    const auto t1 = std::chrono::steady_clock::now();
    if (evidence.engine.isNotEmpty())
        result->engine = evidence.engine;

    const double tempo = source->timelineTempo(); // the beats the layer is drawn and heard on
    // Seconds into the source become beats on top of the first sample's beat: with that at 4, a
    // start of 48000 samples at 48 kHz and 120 BPM gives 4 + 1 × 120 / 60 = 6.
    const double startBeat = source->firstSampleBeat() + (double) request.startSample / source->sampleRate * tempo / 60.0;
    NoteOptions options { request.onsetSensitivity, request.minNoteMs, request.maxGapMs, request.maxVibratoCents };
    auto notes = buildNotesFromEvidence (evidence, options, tempo, startBeat, &cancelFlag);
    if (cancelFlag.load())
    {
        result->status = statusCancelled;
        return result;
    }
    const auto t2 = std::chrono::steady_clock::now();
    result->notes = std::move (notes);
    result->evidenceMs = millisecondsBetween (t0, t1);
    result->notesMs = millisecondsBetween (t1, t2);
    // Finding no notes is a valid outcome with its own status, not a failure.
    result->status = result->notes.empty() ? statusEmpty : statusOk;
    // Notes outside 0..127 stay in the result; one warning covers them all.
    for (const auto& note : result->notes)
        if (note.noteNumber < 0 || note.noteNumber > 127)
        {
            result->warnings.add ("a note lies outside MIDI range");
            break;
        }
    return result;
}
} // namespace glimmerkey::extract
