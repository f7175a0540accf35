/*
 * Checks the window services in their plain default form and in the thread-pool form. The defaults
 * call back before the call returns, so that test pumps no messages. Pool jobs run on another
 * thread and deliver their answers as messages, so those tests must run the message loop
 * themselves through runMessagesUntil; without it no answer would arrive.
 */
#include "platform/FileChooserPresenter.h"
#include "platform/JobRegistry.h"
#include "platform/ThreadPoolJobRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace juce
{
// Declared here by hand, so the signature must match JUCE's own. With true it returns false on an
// empty queue instead of waiting.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

using namespace glimmerkey::platform;

namespace
{
/** Runs posted messages until `done` holds or about `rounds` x 5 ms pass. */
template <typename Done>
bool runMessagesUntil (Done&& done, int rounds = 400)
{
    // A round sleeps only when the queue was empty, so a busy queue is worked off without delay.
    for (int i = 0; i < rounds && ! done(); ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (5);
    // Asked once more, so that a condition met by the very last round still counts.
    return done();
}
} // namespace

TEST (WindowServices, TheDefaultsAnswerAtOnce)
{
    FileChooserPresenter chooser;
    // The optional tells a callback given an empty File from no callback at all.
    std::optional<juce::File> answer;
    chooser.chooseFile ({ "Open", {}, "*.mid", false, false }, [&] (const juce::File& f) { answer = f; });
    ASSERT_TRUE (answer.has_value());
    EXPECT_EQ (*answer, juce::File()); // as if cancelled

    JobRegistry inline_;
    juce::var result;
    inline_.start ("sum", [] { return juce::var (42); }, [&] (const juce::var& r) { result = r; });
    EXPECT_EQ ((int) result, 42);
}

TEST (WindowServices, APooledJobRunsAwayFromTheMessageThreadAndAnswersOnIt)
{
    ThreadPoolJobRegistry jobs;
    // Starts as true, so a job that never ran fails the check. It is atomic because the pool
    // thread writes it; the other two are written on the message thread.
    std::atomic<bool> ranOnMessageThread { true };
    bool answeredOnMessageThread = false;
    juce::var result;
    jobs.start (
        "analysis",
        [&] {
            ranOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            return juce::var ("done");
        },
        [&] (const juce::var& r) {
            answeredOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            result = r;
        });
    ASSERT_TRUE (runMessagesUntil ([&] { return ! result.isVoid(); }));
    EXPECT_FALSE (ranOnMessageThread.load());
    EXPECT_TRUE (answeredOnMessageThread);
    EXPECT_EQ (result.toString(), "done");
}

TEST (WindowServices, AnAnswerDueAfterTheRegistryIsGoneIsDropped)
{
    // Outlives the registry, so a late answer would still have a valid flag to set.
    bool answered = false;
    {
        ThreadPoolJobRegistry jobs;
        jobs.start ("slow", [] { juce::Thread::sleep (50); return juce::var (1); }, [&] (const juce::var&) { answered = true; });
    } // waits for the running job; its answer must not arrive
    // The condition never holds, so all 40 rounds run and a stray answer has about 200 ms to show
    // up.
    runMessagesUntil ([] { return false; }, 40);
    EXPECT_FALSE (answered);
}

TEST (WindowServices, ATrackedJobReportsThroughItsHandleAndStopsWhenCancelled)
{
    ThreadPoolJobRegistry jobs;
    std::atomic<bool> halfway { false };
    juce::var result;
    const auto handle = jobs.startTracked (
        "save",
        [&] (JobProgress& progress) {
            // Set before halfway, so that the test reads 42 percent once it sees the flag.
            progress.setFraction (0.42);
            halfway = true;
            // The job looks at its handle between steps until it is told to stop.
            for (int i = 0; i < 2000 && ! progress.isCancelled(); ++i)
                juce::Thread::sleep (1);
            return juce::var (progress.isCancelled() ? "stopped" : "ran out");
        },
        [&] (const juce::var& r) { result = r; });
    ASSERT_NE (handle, nullptr);
    ASSERT_TRUE (runMessagesUntil ([&] { return halfway.load(); }));
    EXPECT_EQ (handle->percent(), 42);
    EXPECT_TRUE (result.isVoid()) << "the completion came before the job ended";

    // Cancelling is cooperative: the job ends at its next look at the handle. If it never noticed,
    // its loop would run out after some two seconds with the other answer.
    handle->cancel();
    ASSERT_TRUE (runMessagesUntil ([&] { return ! result.isVoid(); }));
    EXPECT_EQ (result.toString(), "stopped");
    EXPECT_TRUE (handle->isCancelled());
    handle->setFraction (7.0);
    EXPECT_EQ (handle->percent(), 100) << "a fraction past the end";
}
