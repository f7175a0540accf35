#pragma once

#include "spectral/ExtractionResult.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace glimmerkey::spectral
{
/** The worker that turns a scan layer's audio into notes, one task at a time. A new task replaces
    (and cancels) one still waiting; the running one is cancelled by its flag, which the work checks
    between steps. Results reach the message thread as posted calls. Destroying the job stops the
    worker, cancels both tasks and joins the thread. */
class ExtractJob
{
public:
    using Result = std::shared_ptr<const extract::ExtractionResult>;
    /** Runs on the worker; checks `cancelled` between its steps. */
    using Work = std::function<extract::ExtractionResult (const std::atomic<bool>& cancelled)>;
    /** Runs on the message thread with the result (an empty callback is not called). */
    using Completion = std::function<void (Result)>;

    /** One extraction: where the audio is, what to do with it, who to tell. */
    struct Task
    {
        juce::String audioPath;
        Work work;
        Completion completion;
        std::shared_ptr<std::atomic<bool>> cancelFlag = std::make_shared<std::atomic<bool>> (false);
    };

    ExtractJob();
    ~ExtractJob();

    ExtractJob (const ExtractJob&) = delete;
    ExtractJob& operator= (const ExtractJob&) = delete;

    /** Queues a task, replacing (and cancelling) the one still waiting. */
    void submit (std::shared_ptr<Task> task);
    /** Cancels the running and the waiting task. */
    void cancelAll();

    /** The message thread's half of a finished task: calls its completion with the result. */
    static void deliver (const Completion& completion, Result result);

private:
    void run();

    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::shared_ptr<Task> pending, running;
    std::deque<std::shared_ptr<Task>> queued;
    std::thread worker;
};
} // namespace glimmerkey::spectral
