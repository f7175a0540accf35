#pragma once

#include "spectral/SpectralAnalysisSnapshot.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace glimmerkey::spectral
{
/** A stretch of a layer's source to analyse at a finer hop than its snapshot. */
struct DetailAnalysisRequest
{
    std::shared_ptr<const SpectralSourceContext> source;
    std::int32_t startSample = 0, sampleCount = 0, hop = 0;
    std::int32_t snapshotGeneration = 0;
    std::int64_t requestId = 0;
    bool valid = false;

    bool sameAs (const DetailAnalysisRequest& o) const noexcept
    {
        return valid && o.valid && source == o.source && startSample == o.startSample && sampleCount == o.sampleCount && hop == o.hop
               && snapshotGeneration == o.snapshotGeneration;
    }
};

/** Runs detail analyses of zoomed-in views on its own thread, one at a time; a newer request
    replaces the pending one and stops the running pass at its next frame. */
class DetailAnalysisWorker
{
public:
    /** Called on the worker with a finished analysis; returns whether it was installed. */
    using Install = std::function<bool (std::shared_ptr<const SpectralAnalysisSnapshot>, const DetailAnalysisRequest&)>;

    explicit DetailAnalysisWorker (Install install);
    ~DetailAnalysisWorker();

    /** Queues the request unless the same one is pending or running. */
    void request (DetailAnalysisRequest request);
    /** Whether the id is the newest request's (a stale analysis is not installed). */
    bool isCurrent (std::int64_t requestId) const;
    /** Drops the pending request and makes the running one stale. */
    void dropRequests();
    /** Stops and joins the thread; a later request starts it again. */
    void stop();

    /** The analysis of a request as a snapshot without dense rows (null when cancelled or empty). */
    static std::shared_ptr<const SpectralAnalysisSnapshot> analyse (const DetailAnalysisRequest& request, const std::atomic<bool>& cancel);

private:
    void workerLoop();

    Install install;
    mutable std::mutex mutex;
    std::condition_variable signal;
    std::thread worker;
    bool pending = false, busy = false, stopping = false;
    std::atomic<bool> wake { false };
    DetailAnalysisRequest pendingRequest, runningRequest;
    std::int64_t requestCounter = 0, currentId = 0;
};
} // namespace glimmerkey::spectral
