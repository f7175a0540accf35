/*
 * Runs a scan trace on one worker thread and hands the notes it finds to a callback. start() moves
 * the rows, levels and callback into the thread's lambda, which wraps them in a ScanGrid, traces,
 * converts the result and passes it to deliver(). The owner and the worker share only the atomic
 * flags and the progress value, so polling needs no lock. Both start() and the destructor raise
 * the cancel flag before joining, which lets the old trace end early.
 */
#include "spectral/trace/TraceJob.h"

#include "spectral/SpectralAnalysisSnapshot.h"
#include "platform/PostFromAnyThread.h"

#include <juce_events/juce_events.h>

#include <system_error>

namespace glimmerkey::spectral
{
TraceJob::TraceJob (int mode) : deliveryMode (mode) {}

TraceJob::~TraceJob()
{
    cancelRequested = true;
    if (worker.joinable())
        worker.join();
}

bool TraceJob::start (std::vector<float> rows, std::vector<float> frameLevels, std::int32_t frameCount, double spanStartBeat, double spanEndBeat,
                      double tempo, const TraceSettings& settings, bool ghosted, Completion completion)
{
    // The order matters: the old worker reads this same flag, so it is lowered again only after
    // the join. The join is also required because assigning to a std::thread that is still
    // joinable terminates the program.
    cancelRequested = true;
    if (worker.joinable())
        worker.join();
    cancelRequested = false;
    running = true;
    progressValue = 0.0f;
    try
    {
        worker = std::thread ([this, rows = std::move (rows), levels = std::move (frameLevels), frameCount, spanStartBeat, spanEndBeat, tempo,
                               settings, ghosted, completion = std::move (completion)]() mutable {
            ScanGrid grid;
            // 10 frames of 348 bins need at least 3480 values; with fewer, grid.rows stays null.
            grid.frameCount = frameCount;
            grid.binCount = SpectralGrid::binCount;
            grid.spanStartBeat = spanStartBeat;
            grid.spanEndBeat = spanEndBeat;
            grid.tempo = tempo;
            // The grid reads the copies in place; rows that do not cover the frames are not traced.
            if (rows.size() >= (size_t) std::max (frameCount, 0) * (size_t) grid.binCount)
                grid.rows = rows.data();
            if (frameCount > 0 && levels.size() >= (size_t) frameCount)
                grid.frameLevels = levels.data();
            auto notes = traceNotesFromScan (grid, settings, cancelRequested, [this] (float p) { progressValue = p; });
            // Cleared before delivery, so a callback already sees isRunning() as false.
            running = false;
            if (cancelRequested.load() || notes.empty())
            {
                progressValue = 0.0f;
                deliver (std::move (completion), {});
                return;
            }
            auto converted = tracedNotesToNoteData (notes, ghosted);
            progressValue = 1.0f;
            deliver (std::move (completion), std::move (converted));
        });
    }
    catch (const std::system_error&)
    {
        // Without a thread nothing runs: leave the job idle so the next click can try again.
        running = false;
        // The callback was moved into the lambda and is not called when start() returns false.
        return false;
    }
    return true;
}

void TraceJob::deliver (Completion completion, std::vector<model::NoteData> notes) const
{
    if (! completion)
        return;
    // Without a message manager there is no queue to post to, so the callback runs on the worker
    // here too.
    if (deliveryMode != deliverDirectly && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
    {
        platform::postFromAnyThread ([completion = std::move (completion), notes = std::move (notes)]() mutable { completion (std::move (notes)); });
        return;
    }
    completion (std::move (notes));
}
} // namespace glimmerkey::spectral
