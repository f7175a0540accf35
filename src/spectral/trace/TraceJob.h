#pragma once

#include "spectral/trace/ScanTrace.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace glimmerkey::spectral
{
/** The classic tracer of one roll on a worker thread. The worker works on its own copies and
    touches nothing else; its notes reach the caller through the completion callback, posted to
    the message thread. Destroying the job cancels and joins the worker. */
class TraceJob
{
public:
    using Completion = std::function<void (std::vector<model::NoteData>)>;

    static constexpr int deliverDirectly = 1;

    /** `deliveryMode` 1 calls the completion on the worker; anything else posts it to the message thread. */
    explicit TraceJob (int deliveryMode = 0);
    ~TraceJob();

    TraceJob (const TraceJob&) = delete;
    TraceJob& operator= (const TraceJob&) = delete;

    /** Stops a previous run, then traces the rows (frameCount x 348, moved in) on a new worker.
        The completion gets the notes, or nothing when the run was cancelled or found none. False,
        with the job left idle, when the thread cannot be started. */
    bool start (std::vector<float> rows, std::vector<float> frameLevels, std::int32_t frameCount, double spanStartBeat, double spanEndBeat,
                double tempo, const TraceSettings& settings, bool ghosted, Completion completion);

    bool isRunning() const noexcept { return running.load(); }
    float progress() const noexcept { return progressValue.load(); }
    /** Asks a running trace to stop; it then completes with nothing. */
    void cancel() noexcept { cancelRequested = true; }

private:
    void deliver (Completion completion, std::vector<model::NoteData> notes) const;

    const int deliveryMode;
    std::thread worker;
    std::atomic<bool> cancelRequested { false }, running { false };
    std::atomic<float> progressValue { 0.0f };
};
} // namespace glimmerkey::spectral
