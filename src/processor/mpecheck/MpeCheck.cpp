#include "processor/mpecheck/MpeCheck.h"

#include "hosting/PluginPreparation.h"
#include "platform/FaultGuard.h"
#include "processor/mpecheck/MpeProbe.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

namespace glimmerkey::processor
{
using platform::FaultGuard;

namespace
{
/** The probes running in the process, which JUCE's shutdown in this library waits for. */
struct ProbeThreads
{
    std::mutex lock;
    std::condition_variable idle;
    int running = 0;
    juce::DeletedAtShutdown* shutdownWait = nullptr;
};

ProbeThreads& probeThreads()
{
    // Never destroyed: a probe may still leave it while statics are torn down.
    static auto* threads = new ProbeThreads();
    return *threads;
}

/** Deleted by JUCE's shutdown (the host released the last instance, the app quits): the code of
    a probe still running must not be unloaded under it. A probe stopped by then ends at its next
    block, unless the synth's block itself hangs: the wait gives up after a few seconds. */
struct ProbeShutdownWait : juce::DeletedAtShutdown
{
    ~ProbeShutdownWait() override
    {
        auto& threads = probeThreads();
        std::unique_lock<std::mutex> held (threads.lock);
        if (threads.shutdownWait == this)
            threads.shutdownWait = nullptr;
        threads.idle.wait_for (held, std::chrono::seconds (5), [&threads] { return threads.running == 0; });
    }
};

/** Counts one probe thread for as long as it lives. */
struct ProbeThreadCount
{
    ProbeThreadCount()
    {
        auto& threads = probeThreads();
        const std::lock_guard<std::mutex> held (threads.lock);
        ++threads.running;
        if (threads.shutdownWait == nullptr)
            threads.shutdownWait = new ProbeShutdownWait();
    }
    ~ProbeThreadCount()
    {
        auto& threads = probeThreads();
        {
            const std::lock_guard<std::mutex> held (threads.lock);
            --threads.running;
        }
        threads.idle.notify_all();
    }
};
} // namespace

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
    /** Why a probe that ran out of memory has no answer: made here, as the probe's thread could
        not make it then. */
    juce::String shortOfMemory { "there was not enough memory to finish it" };
};

MpeCheck::~MpeCheck()
{
    stop();
}

void MpeCheck::stop()
{
    // The copy stays with whoever holds the job: a probe that is running hands it back to the
    // message thread when it ends, a result already posted brings it along, and an instance
    // still being created is dropped when it arrives.
    if (current != nullptr)
        current->cancelled = true;
    current.reset();
    running = false;
}

int MpeCheck::probesRunning()
{
    auto& threads = probeThreads();
    const std::lock_guard<std::mutex> held (threads.lock);
    return threads.running;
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

namespace
{
/** A job on its way back from the probe's thread. Should the message never be delivered (the
    message loop is gone), it is destroyed off the message thread: the copy is then kept alive on
    purpose rather than destroyed where the plug-in does not expect it. */
template <typename Job>
struct HandedBack
{
    std::shared_ptr<Job> job;
    ~HandedBack()
    {
        if (job != nullptr && job->copy != nullptr && ! juce::MessageManager::existsAndIsCurrentThread())
            new std::shared_ptr<juce::AudioPluginInstance> (std::move (job->copy));
    }
};
} // namespace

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
    // The way back is made here, before the probe starts: made at its end, it could be given up
    // for lack of memory, and the check would stay running for ever.
    auto back = std::make_shared<HandedBack<Job>>();
    back->job = job;
    const platform::PreparedReply reply ([self = juce::WeakReference<MpeCheck> (this), back] {
        auto& handed = *back->job;
        if (self != nullptr && ! handed.cancelled)
            self->finished (back->job);
        else
            releaseCopy (handed);
    });
    std::thread (&MpeCheck::probe, job, reply).detach();
}


void MpeCheck::probe (std::shared_ptr<Job> job, platform::PreparedReply reply)
{
    const ProbeThreadCount counted;
    juce::Thread::setCurrentThreadName ("MPE check");
    try
    {
        MpeProbe probe (*job->copy, job->request.sampleRate, job->request.sentRange, job->cancelled);
        job->result = probe.run();
        job->copyFaulted = probe.copyFaulted();
    }
    catch (const std::bad_alloc&)
    {
        // Out of this thread it would end the app; the check says why it has no answer.
        job->result = {};
        job->result.sentRange = job->request.sentRange;
        job->result.error = job->shortOfMemory;
    }
    // This thread lets go of the job here: the message thread releases and frees the copy.
    job.reset();
    reply.post();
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
    current.reset();
    if (job->done)
        job->done (job->result);
}
} // namespace glimmerkey::processor
