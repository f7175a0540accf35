#pragma once

#include "spectral/ExtractionResult.h"
#include "spectral/SpectralSourceContext.h"
#include "spectral/extract/PitchEvidence.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace glimmerkey::extract
{
/** Turns a stretch of a scan layer's audio into notes on a worker thread. At most one task waits
    and one runs; a newer submit supersedes both. Recent Ok results are answered from a small LRU
    cache. Every request gets exactly one result through its callback (on the message thread unless
    the delivery mode is direct), except a pending one dropped by the job's destruction. */
class ExtractJob
{
public:
    /** What to extract; the defaults are a new request's. */
    struct Request
    {
        std::uint64_t generation = 0;
        std::uint64_t jobId = 0;
        std::int32_t tag = 1;
        std::shared_ptr<const spectral::SpectralSourceContext> source;
        std::int32_t layerStamp = 0;
        std::int32_t layerId = -1;
        std::int64_t sketchRef = -1;
        std::int64_t sketchVersion = -1;
        std::int64_t startSample = 0;
        std::int64_t sampleCount = 0;
        juce::String backend { "native-yin/1" };
        double minHz = 30.0;
        double maxHz = 4200.0;
        bool spareFlag = true;
        double onsetSensitivity = 0.5;
        double minNoteMs = 40.0;
        double maxGapMs = 30.0;
        double maxVibratoCents = 120.0;
        std::int32_t notesMode = 0;
    };

    using Result = std::shared_ptr<const ExtractionResult>;
    using Callback = std::function<void (Result)>;

    /** One queued request. */
    struct Task
    {
        Request request;
        Callback callback;
        std::shared_ptr<std::atomic<bool>> cancelFlag = std::make_shared<std::atomic<bool>> (false);
        std::shared_ptr<const PitchEvidence> importedEvidence;
        bool superseded = false;
    };

    static constexpr int deliverDirectly = 1;
    static constexpr std::size_t cacheBudgetBytes = 50'331'648;
    static constexpr std::int64_t maxSelectionSamples = 57'600'000;

    /** `deliveryMode` 1 calls callbacks on the delivering thread; anything else posts them to the message thread. */
    explicit ExtractJob (int deliveryMode = 0);
    ~ExtractJob();

    ExtractJob (const ExtractJob&) = delete;
    ExtractJob& operator= (const ExtractJob&) = delete;

    void setGeneration (std::uint64_t generation);
    /** Queues the request (or answers it from the cache); returns the job id it was given. */
    std::uint64_t submit (Request request, Callback callback);
    /** Cancels the running task and drops the pending one (delivered as Cancelled). */
    void cancel();

    /** One task's extraction; what the worker runs. */
    static Result runExtraction (const Request& request, const std::atomic<bool>& cancelFlag, const PitchEvidence* imported);
    /** A result carrying the request's identity and the given status. */
    static std::shared_ptr<ExtractionResult> resultFor (const Request& request, ExtractStatus status);
    /** The cache cost estimate of a result. */
    static std::size_t costOf (const ExtractionResult& result);

    /** Runs in progress in the whole process (at most 2). */
    static int runsInProgress() noexcept { return runSlots.load(); }
    std::size_t cacheEntries() const;

private:
    struct CacheEntry
    {
        Request key; ///< without its source, which is held weakly
        std::weak_ptr<const spectral::SpectralSourceContext> weakSource;
        Result result;
        std::size_t cost = 0;
    };

    void workerLoop();
    void deliver (const Callback& callback, Result result) const;
    void insertIntoCache (const Request& key, const Result& result);
    static bool sameKey (const Request& a, const Request& b);

    const int deliveryMode;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::thread worker;
    bool stopping = false;
    std::uint64_t generation = 1;
    std::uint64_t nextJobId = 1;
    std::shared_ptr<Task> pending, running;
    std::list<CacheEntry> cache;
    std::size_t cacheCost = 0;

    static std::atomic<int> runSlots;
};
} // namespace glimmerkey::extract
