#include "processor/mpecheck/MpeCheck.h"

#include "hosting/PluginPreparation.h"
#include "platform/FaultGuard.h"
#include "processor/mpecheck/MpeProbe.h"

namespace glimmerkey::processor
{
using platform::FaultGuard;

/** What travels with one check between the message thread and the probe's thread. */
struct MpeCheck::Job
{
    Request request;
    Completion done;
    /** Shared so that the probe's thread and the message thread can both hold it. */
    std::shared_ptr<juce::AudioPluginInstance> copy;
    MpeCheckResult result;
    std::atomic<bool> cancelled { false };
    /** The copy crashed: it is never called or destroyed again (its frames may hold its locks). */
    bool copyFaulted = false;
};

MpeCheck::~MpeCheck()
{
    stop();
}

void MpeCheck::stop()
{
    if (current != nullptr)
        current->cancelled = true;
    joinWorker();
    // A posted result may still be queued (it finds the job is no longer current); the copy goes
    // now, on this (the message) thread.
    if (current != nullptr)
        releaseCopy (*current);
    current.reset();
    running = false;
}

juce::String MpeCheck::loadFailureText()
{
    return "could not load a second copy";
}

bool MpeCheck::start (juce::AudioPluginFormatManager& formats, Request request, Completion done)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (running)
        return false;
    joinWorker(); // the previous probe posted its result and is ending
    running = true;
    auto job = std::make_shared<Job>();
    job->request = std::move (request);
    job->request.sentRange = juce::jlimit (1, 96, job->request.sentRange);
    if (job->request.sampleRate <= 0.0)
        job->request.sampleRate = 48000.0;
    job->done = std::move (done);
    current = job;

    juce::WeakReference<MpeCheck> self (this);
    formats.createPluginInstanceAsync (
        job->request.description, job->request.sampleRate, MpeProbe::blockSize,
        [self, job] (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::String& error) {
            if (self == nullptr)
                return; // the instance (if any) goes with this callback
            self->created (job, std::move (instance), error);
        });
    return true;
}

void MpeCheck::created (const std::shared_ptr<Job>& job, std::unique_ptr<juce::AudioPluginInstance> instance,
                        const juce::String& error)
{
    if (job != current)
        return; // stopped meanwhile: the instance goes unused
    if (instance == nullptr)
    {
        job->result.sentRange = job->request.sentRange;
        job->result.error = error.isNotEmpty() ? error : loadFailureText();
        finished (job);
        return;
    }

    const auto& state = job->request.state;
    const auto setUp = FaultGuard::run ([&] {
        if (state.getSize() > 0)
            instance->setStateInformation (state.getData(), (int) state.getSize());
        instance->enableAllBuses();
        hosting::preparePlugin (*instance, job->request.sampleRate, MpeProbe::blockSize);
    });
    if (setUp.faulted)
    {
        instance.release(); // never touched again
        job->result.sentRange = job->request.sentRange;
        job->result.error = "the hidden copy crashed while it was being set up";
        finished (job);
        return;
    }
    job->copy = std::shared_ptr<juce::AudioPluginInstance> (std::move (instance));

    juce::WeakReference<MpeCheck> self (this);
    worker = std::thread ([self, job] {
        juce::Thread::setCurrentThreadName ("MPE check");
        MpeProbe probe (*job->copy, job->request.sampleRate, job->request.sentRange, job->cancelled);
        job->result = probe.run();
        job->copyFaulted = probe.copyFaulted();
        if (job->cancelled)
            return; // the owner is joining: it releases the copy itself
        juce::MessageManager::callAsync ([self, job] {
            if (self != nullptr)
                self->finished (job);
            else
                releaseCopy (*job);
        });
    });
}

void MpeCheck::releaseCopy (Job& job)
{
    if (job.copy == nullptr)
        return;
    if (job.copyFaulted)
    {
        // Kept alive on purpose: destroying a plug-in that crashed may run into its broken state.
        new std::shared_ptr<juce::AudioPluginInstance> (std::move (job.copy));
        return;
    }
    auto copy = std::move (job.copy);
    const auto released = FaultGuard::run ([&] { copy->releaseResources(); });
    if (released.faulted)
        new std::shared_ptr<juce::AudioPluginInstance> (std::move (copy));
}

void MpeCheck::finished (const std::shared_ptr<Job>& job)
{
    releaseCopy (*job);
    if (job != current)
        return;
    running = false;
    joinWorker();
    current.reset();
    if (job->done)
        job->done (job->result);
}

void MpeCheck::joinWorker()
{
    if (worker.joinable())
        worker.join();
}
} // namespace glimmerkey::processor
