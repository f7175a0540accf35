/*
 * Runs extraction tasks on one worker thread with a single waiting slot. submit() fills the slot
 * and wakes run(), which moves the task to the running slot, works without the lock and posts the
 * completion to the message thread. The mutex guards both slots and the stop flag, while each
 * task's atomic flag carries a cancel into work in progress.
 */
#include "spectral/ExtractJob.h"

#include <juce_events/juce_events.h>

namespace glimmerkey::spectral
{
// The thread starts inside the initialiser list. It is the last member declared, so the mutex,
// condition and slots already exist when run() first uses them.
ExtractJob::ExtractJob() : worker ([this] { run(); })
{
}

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
    // Notified after the lock is released, as the worker must take the mutex to leave its wait.
    wake.notify_all();
    // The work checks its flag between steps, so this waits for the current step at most.
    if (worker.joinable())
        worker.join();
    queued.clear();
    running.reset();
}

void ExtractJob::submit (std::shared_ptr<Task> task)
{
    if (task == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock (mutex);
        if (stopping)
            return;
        if (pending != nullptr)
            pending->cancelFlag->store (true);
        pending = std::move (task);
    }
    wake.notify_all();
}

void ExtractJob::cancelAll()
{
    std::lock_guard<std::mutex> lock (mutex);
    if (running != nullptr)
        running->cancelFlag->store (true);
    if (pending != nullptr)
    {
        pending->cancelFlag->store (true);
        pending.reset();
    }
}

void ExtractJob::deliver (const Completion& completion, Result result)
{
    if (completion)
        completion (std::move (result));
}

void ExtractJob::run()
{
    for (;;)
    {
        std::shared_ptr<Task> task;
        {
            std::unique_lock<std::mutex> lock (mutex);
            wake.wait (lock, [this] { return stopping || pending != nullptr; });
            if (stopping)
                return;
            task = std::move (pending);
            // The shared slot lets other threads reach the cancel flag while the local pointer
            // keeps the task alive.
            running = task;
        }

        extract::ExtractionResult result;
        if (task->work && ! task->cancelFlag->load())
            result = task->work (*task->cancelFlag);
        // A cancel that lands after the work has returned still counts: the notes are dropped. A
        // failure keeps its own status.
        if (task->cancelFlag->load() && result.status != extract::ExtractionResult::failed)
        {
            result.status = extract::ExtractionResult::cancelled;
            result.notes.clear();
        }
        auto shared = std::make_shared<const extract::ExtractionResult> (std::move (result));

        bool stop;
        {
            std::lock_guard<std::mutex> lock (mutex);
            running.reset();
            stop = stopping;
        }
        if (! stop && task->completion)
        {
            // The posted call holds copies of the completion and the shared result and deliver()
            // is static, so it can run after the job is destroyed.
            auto completion = task->completion;
            juce::MessageManager::callAsync ([completion, shared] { deliver (completion, shared); });
        }
    }
}
} // namespace glimmerkey::spectral
