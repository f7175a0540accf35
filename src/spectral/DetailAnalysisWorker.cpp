/*
 * Runs detail analyses on a background thread that is started by the first request. request leaves
 * its work in a single pending slot, workerLoop moves it to the running slot, analyses it and
 * passes the result to the installer. The mutex guards both slots, the ids and the flags; the
 * atomic wake is also read without it, as the cancel flag of the running pass.
 */
#include "spectral/DetailAnalysisWorker.h"

#include "spectral/analysis/SpectralAnalysisPass.h"

#include <system_error>

namespace glimmerkey::spectral
{
DetailAnalysisWorker::DetailAnalysisWorker (Install installer) : install (std::move (installer)) {}

// The thread uses this object, and destroying a std::thread that is still joinable ends the
// program, so it is joined first.
DetailAnalysisWorker::~DetailAnalysisWorker()
{
    stop();
}

void DetailAnalysisWorker::request (DetailAnalysisRequest r)
{
    // Added in 64 bits, since start plus count may exceed 32. analyse relies on this check and
    // slices the audio without one of its own.
    if (r.source == nullptr || r.source->audio == nullptr || r.startSample < 0 || r.sampleCount < 1
        || (std::int64_t) r.source->audio->size() < (std::int64_t) r.startSample + r.sampleCount)
        return;
    {
        std::lock_guard<std::mutex> lock (mutex);
        // A repeat returns before wake is set, so asking again for the running analysis does not
        // cancel it. Requests not marked valid never compare equal and are queued each time.
        if ((pending && pendingRequest.sameAs (r)) || (busy && runningRequest.sameAs (r)))
            return;
        if (! worker.joinable())
        {
            stopping = false;
            try
            {
                worker = std::thread ([this] { workerLoop(); });
            }
            catch (const std::system_error&)
            {
                return; // no detail this time: the painter keeps the coarse picture and asks again
            }
        }
        r.requestId = currentId = ++requestCounter;
        pendingRequest = std::move (r);
        pending = true;
        // Cancels the running pass; the waiting thread is woken by the signal, whose condition
        // looks at pending and stopping instead.
        wake = true;
    }
    signal.notify_all();
}

bool DetailAnalysisWorker::isCurrent (std::int64_t requestId) const
{
    std::lock_guard<std::mutex> lock (mutex);
    return requestId == currentId;
}

void DetailAnalysisWorker::dropRequests()
{
    std::lock_guard<std::mutex> lock (mutex);
    pending = false;
    pendingRequest = {};
    wake = true;
    // No request carries this fresh id, so isCurrent turns false for those handed out before.
    currentId = ++requestCounter;
}

// The lock is released before the join because the worker needs it to see stopping. Must not be
// called from the installer, which runs on the worker: a thread cannot join itself.
void DetailAnalysisWorker::stop()
{
    {
        std::lock_guard<std::mutex> lock (mutex);
        pending = false;
        pendingRequest = {};
        stopping = true;
        wake = true;
    }
    signal.notify_all();
    if (worker.joinable())
        worker.join();
    std::lock_guard<std::mutex> lock (mutex);
    busy = stopping = false;
}

std::shared_ptr<const SpectralAnalysisSnapshot> DetailAnalysisWorker::analyse (const DetailAnalysisRequest& r, const std::atomic<bool>& cancel)
{
    const auto& source = *r.source;
    const std::vector<float> samples (source.audio->begin() + r.startSample, source.audio->begin() + r.startSample + r.sampleCount);
    AnalysisPassSettings s;
    s.sampleRate = source.sampleRate;
    s.tempo = source.tempo;
    s.anchorBeat = source.anchorBeat;
    s.fftSize = source.fftSize;
    s.fftOrder = source.fftOrder;
    s.hop = r.hop;
    s.sampleOffset = r.startSample;
    s.fileTempo = source.stretched ? source.fileTempo : -1.0;
    s.userOffsetBeats = source.userOffsetBeats;
    s.mp3DelayBeats = source.mp3DelayBeats;
    s.referencePitch = source.referencePitch;
    SpectralAnalysisResult result;
    if (! analysePass (samples.data(), (std::int64_t) samples.size(), s, result, cancel) || result.frameCount <= 0
        || (int) result.peakOffsets.size() != result.frameCount + 1)
        return nullptr;
    auto detail = std::make_shared<SpectralAnalysisSnapshot>();
    detail->frameLevel = std::move (result.frameLevel);
    detail->peaks = std::move (result.peaks);
    detail->peakOffsets = std::move (result.peakOffsets);
    // Left empty unless there is one per frame, which makes frameReferenceLevels use the frame
    // levels.
    if ((int) result.peakMax.size() == result.frameCount)
        detail->peakMax = std::move (result.peakMax);
    detail->frameCount = result.frameCount;
    detail->frameBeats = result.frameBeats;
    // The span reaches half a frame beyond the first and last frame positions: four frames of 0.5
    // beats starting at 1.0 cover 0.75 to 2.75.
    detail->spanStartBeat = detail->audioStartBeat = result.firstFrameBeat - result.frameBeats / 2.0;
    detail->spanEndBeat = detail->audioEndBeat = (result.frameCount - 0.5) * result.frameBeats + result.firstFrameBeat;
    detail->tempo = source.tempo;
    detail->generation = r.snapshotGeneration;
    detail->source = r.source;
    return detail;
}

void DetailAnalysisWorker::workerLoop()
{
    for (;;)
    {
        DetailAnalysisRequest r;
        {
            std::unique_lock<std::mutex> lock (mutex);
            signal.wait (lock, [this] { return pending || stopping; });
            if (stopping)
                return;
            // r is used without the lock from here on, while runningRequest stays behind for
            // request to compare with.
            r = runningRequest = pendingRequest;
            pendingRequest = {};
            pending = false;
            busy = true;
            // Cleared under the same lock that takes the request. Clearing it later could erase
            // the cancel of a newer request that arrived in between.
            wake = false;
        }
        try
        {
            // Runs unlocked, so the installer can call isCurrent without deadlocking on the mutex.
            if (auto detail = analyse (r, wake))
                install (std::move (detail), r);
        }
        catch (...)
        {
            // An exception abandons this request only.
        }
        // Reached after a failed analysis too, so busy cannot stay set. Clearing the running
        // request also lets go of its share of the source audio.
        std::lock_guard<std::mutex> lock (mutex);
        busy = false;
        runningRequest = {};
    }
}
} // namespace glimmerkey::spectral
