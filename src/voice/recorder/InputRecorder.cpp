#include "voice/recorder/InputRecorder.h"

#include "platform/Clock.h"
#include "platform/PreparedReply.h"
#include "voice/recorder/OfflineFileAnalysis.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace glimmerkey::voice
{
namespace
{
constexpr int maxBlock = 8192;
constexpr int maxChunk = 2048;

/** The pushed-sample position from which the beat has stood still up to the newest block: the
    transport stopped there, and what was pushed since was heard while it stood. Found to 32
    samples, walking back while the beat stays where it stopped. -1 when the beat had not
    moved at all since the take began at `takeStartBeat` (a transport frozen from the start:
    what was heard is all the take has) or the standstill goes back further than `furthest`. */
int64_t pushedWhereTheBeatStopped (const BeatMap& beats, double takeStartBeat, int64_t furthest) noexcept
{
    constexpr double same = 1.0e-9;
    constexpr int64_t step = 32;
    if (beats.entryCount() < 2)
        return -1;
    const double stood = beats.lastBeat();
    const int64_t newest = beats.lastBeatSamples();
    if (std::abs (stood - takeStartBeat) <= same)
        return -1;
    int64_t at = newest;
    // Only the run of the same beat: a beat before it that is higher (a jump back, then the stop)
    // ends the walk as a lower one does.
    while (std::abs (beats.beatAt (at - step, 0.0) - stood) <= same)
    {
        at -= step;
        if (newest - at > furthest || at <= 0)
            return -1;
    }
    return at;
}

/** The analysed-stream position of the audio pushed at `pushedPosition`: the largest analysed
    position, at most `streamed`, whose pushed position is not past it. */
int64_t analysedPositionOf (const StreamSkips& skips, int64_t pushedPosition, int64_t streamed) noexcept
{
    if (skips.pushedPosition (streamed) <= pushedPosition)
        return streamed;
    int64_t low = 0, high = streamed;
    while (low < high)
    {
        const int64_t middle = low + (high - low + 1) / 2;
        if (skips.pushedPosition (middle) <= pushedPosition)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}
} // namespace

/** Feeds the live tracker from the capture ring, at most 2048 samples at a time so that frames
    reach the callback soon after their audio. */
class InputRecorder::AnalysisThread : public juce::Thread
{
public:
    explicit AnalysisThread (InputRecorder& r) : juce::Thread ("Glimmerkey Voice Analysis"), owner (r) {}

    void run() override
    {
        std::array<float, maxChunk> chunk {};
        int64_t consumed = 0;
        while (! threadShouldExit())
        {
            const int waiting = owner.ring.waiting();
            if (waiting <= 0)
            {
                wait (2);
                continue;
            }
            int remaining = waiting;
            while (remaining > 0 && ! threadShouldExit())
            {
                const int got = owner.ring.read (chunk.data(), std::min (maxChunk, remaining));
                if (got <= 0)
                    break;
                remaining -= got;
                consumed += got;
                owner.analyseChunk (chunk.data(), got, owner.processed.load(), owner.ring.waiting(), consumed);
                owner.analysedStream.store (consumed);
            }
        }
    }

private:
    InputRecorder& owner;
};

InputRecorder::InputRecorder() = default;

InputRecorder::~InputRecorder()
{
    started.store (false);
    stopAnalysisThread();
    worker.join();
}

void InputRecorder::stopAnalysisThread()
{
    if (analysis == nullptr)
        return;
    // Waited for, however long a callback takes: JUCE kills a thread that outlasts stopThread's
    // timeout, which leaves its locks held and this recorder's memory in use after it is freed.
    // The loop checks for the exit request between chunks, so the wait is short.
    analysis->stopThread (-1);
    analysis.reset();
}

bool InputRecorder::start (double sampleRate, bool withAnalysis)
{
    if (started.load())
        return true;
    if (! (sampleRate > 0.0))
        return false;

    rate.store (sampleRate);
    if (scratch.size() != (size_t) maxBlock)
        scratch.assign ((size_t) maxBlock, 0.0f);
    peakMeter.store (0.0f);
    processed.store (0);
    analysisEnabled.store (withAnalysis);

    if (withAnalysis)
    {
        stopAnalysisThread();
        tracker.prepare (sampleRate, hop.load());
        trackerSettings.pushInto (tracker, sampleRate);
        dropped.store (0);
        pushed.store (0);
        streamed.store (0);
        analysedStream.store (0);
        // The new analysis counts its stream from 0: a take that waited for the old one's last
        // frames gets no more of them.
        if (take.isEnding())
            take.stop();
        beats.reset();
        skips.reset();
        ring.reset();
        medianCount = 0;
        latestPitch_.store (0.0f);
        latestConfidence_.store (0.0f);
        latestRms_.store (0.0f);
        analysis = std::make_unique<AnalysisThread> (*this);
        analysis->startThread (juce::Thread::Priority::high);
    }
    armed.store (true);
    started.store (true);
    return true;
}

void InputRecorder::stopForRestart()
{
    stopAnalysisThread();
    started.store (false);
    armed.store (false);
}

void InputRecorder::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    if (device != nullptr)
        rate.store (device->getCurrentSampleRate());
}

void InputRecorder::pushBlock (const float* const* channels, int numChannels, int numSamples) noexcept
{
    if (! armed.load (std::memory_order_relaxed) || channels == nullptr || numChannels <= 0 || numSamples <= 0)
        return;
    pushed.fetch_add (numSamples, std::memory_order_relaxed);
    audioDeviceIOCallbackWithContext (channels, numChannels, nullptr, 0, numSamples, {});
    if (numSamples > maxBlock) // the block routine takes at most one scratch buffer; the tail is not analysed
        skips.skip (streamed.load (std::memory_order_relaxed), numSamples - maxBlock);
}

void InputRecorder::noteDiscarded (int64_t count) noexcept
{
    if (count <= 0)
        return;
    dropped.fetch_add (count, std::memory_order_relaxed);
    pushed.fetch_add (count, std::memory_order_relaxed);
    skips.skip (streamed.load (std::memory_order_relaxed), count);
}

void InputRecorder::noteBeat (double beat) noexcept
{
    beats.note (beat, pushed.load (std::memory_order_relaxed));
}

void InputRecorder::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                                      int numOutputs, int numSamples,
                                                      const juce::AudioIODeviceCallbackContext&)
{
    for (int c = 0; c < numOutputs; ++c)
        if (outputs != nullptr && outputs[c] != nullptr)
            std::fill (outputs[c], outputs[c] + numSamples, 0.0f);

    if (! take.isCapturing() && ! started.load (std::memory_order_relaxed) && ! armed.load (std::memory_order_relaxed))
        return;
    if (scratch.size() < (size_t) maxBlock)
        return; // never started: nothing to condition into
    const int n = std::min (numSamples, maxBlock);
    if (n <= 0)
        return;
    const double sr = rate.load (std::memory_order_relaxed) > 0.0 ? rate.load (std::memory_order_relaxed) : 48000.0;
    float* x = scratch.data();
    std::fill (x, x + n, 0.0f);

    const bool fromFile = fileSource.load (std::memory_order_relaxed);
    bool flowing = false;
    if (fromFile)
    {
        flowing = file.readBlock (x, n) > 0;
    }
    else
    {
        int added = 0;
        for (int c = 0; c < numInputs; ++c)
            if (inputs != nullptr && inputs[c] != nullptr)
            {
                for (int i = 0; i < n; ++i)
                    x[i] += inputs[c][i];
                ++added;
            }
        if (added > 1)
            for (int i = 0; i < n; ++i)
                x[i] *= 1.0f / (float) added;
        flowing = true;
    }

    // A broken sample (NaN, an infinity) from the host's input bus or the send would stay in the
    // filters' and the level follower's memories for the recorder's whole life and silence the
    // voice until the plug-in is reloaded: it counts as silence.
    for (int i = 0; i < n; ++i)
        if (! std::isfinite (x[i]))
            x[i] = 0.0f;

    // The take keeps what was heard, not what the chain made of it (gain, filters, dynamics).
    if (flowing)
        takeAudioFile.write (x, n);
    conditioning.process (x, n, sr, chain);
    history.writeOneSecond (x, n);
    float blockPeak = 0.0f;
    for (int i = 0; i < n; ++i)
        blockPeak = std::max (blockPeak, std::abs (x[i]));

    peakMeter.store (std::max (peakMeter.load (std::memory_order_relaxed) * (float) std::exp (-n / (0.3 * sr)), blockPeak),
                     std::memory_order_relaxed);

    if (probeArmed.load (std::memory_order_relaxed) && blockPeak > probeThreshold.load (std::memory_order_relaxed))
    {
        probeStamp.store (platform::Clock::ticks());
        probeArmed.store (false);
    }

    if (! flowing)
    {
        skips.skip (streamed.load (std::memory_order_relaxed), n); // time passed without audio
        return;
    }
    processed.fetch_add (n, std::memory_order_relaxed);

    const bool monitor = fromFile ? ! chain.silentPlayback.load() : chain.monitorInput.load();
    if (monitor && outputs != nullptr)
        for (int c = 0; c < numOutputs; ++c)
            if (outputs[c] != nullptr)
                for (int i = 0; i < n; ++i)
                    outputs[c][i] += 0.85f * x[i];
    if (monitor && fromFile && outputs == nullptr)
    {
        // Fed by the processor: the block's output gets the file once the whole block is fed.
        const int kept = std::min (n, (int) monitorBlock.size() - monitorFill);
        std::copy (x, x + kept, monitorBlock.data() + monitorFill);
        monitorFill += std::max (kept, 0);
    }

    history.writeRecent (x, n);
    if (analysisEnabled.load (std::memory_order_relaxed))
    {
        const int written = ring.write (x, n);
        const int64_t before = streamed.fetch_add (written, std::memory_order_relaxed);
        if (written < n)
        {
            dropped.fetch_add (n - written, std::memory_order_relaxed);
            skips.skip (before + written, n - written);
        }
    }
}

void InputRecorder::mixFileMonitorInto (juce::AudioBuffer<float>& audio, int numSamples) noexcept
{
    const int count = std::min ({ monitorFill, numSamples, audio.getNumSamples() });
    monitorFill = 0;
    if (count <= 0 || chain.silentPlayback.load() || ! fileSource.load (std::memory_order_relaxed))
        return;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        audio.addFrom (c, 0, monitorBlock.data(), count, 0.85f);
}

void InputRecorder::analyseChunk (const float* samples, int count, int64_t processedAtTake, int waitingAtTake, int64_t consumed)
{
    const int64_t endOffset = processedAtTake - waitingAtTake - consumed;
    tracker.feed (samples, count, [this, endOffset] (Frame& frame) { deliver (frame, endOffset); });
}

void InputRecorder::deliver (Frame& frame, int64_t endOffset)
{
    if (frame.pitch > 0.0f && frame.confidence > 0.2f)
    {
        medianPitches[(size_t) (medianCount % 3)] = frame.pitch;
        ++medianCount;
        if (medianCount > 2)
        {
            const float a = medianPitches[0], b = medianPitches[1], c = medianPitches[2];
            frame.pitch = std::max (std::min (a, b), std::min (std::max (a, b), c));
        }
    }
    else
    {
        medianCount = 0;
    }

    // The take keeps pushed positions (what was left out of the analysed stream counted back in),
    // and the beat each frame was heard at, while the beat map holds it.
    const int64_t shift = skips.pushedPosition (frame.position) - frame.position;
    if (take.isCapturing() || take.isEnding())
        take.append (frame, shift, beats.beatAt (frame.position + shift + PitchTracker::windowSize, 0.0),
                     frame.position + PitchTracker::windowSize);
    latestPitch_.store (frame.pitch, std::memory_order_relaxed);
    latestConfidence_.store (frame.confidence, std::memory_order_relaxed);
    latestRms_.store (frame.rms, std::memory_order_relaxed);
    deviceEndPosition.store (frame.position + PitchTracker::windowSize + endOffset, std::memory_order_relaxed);
    frames.fetch_add (1, std::memory_order_release);
    callbackSlot.invoke (frame);
}

void InputRecorder::stopTakeCapture() noexcept
{
    if (! isAnalysisThreadRunning())
    {
        take.stop();
        return;
    }
    // The take ends where the transport stopped, as the blocks saw it: the stop comes from the
    // window's tick, which a busy window runs late, and what was heard after the transport
    // stopped is no part of the take. Without a stop in the blocks (the take closed while the
    // transport plays), everything handed to the analysis so far belongs to it.
    const int64_t inStream = streamed.load();
    const double rateNow = rate.load() > 0.0 ? rate.load() : 48000.0;
    // Ten seconds back at most: about what the beat map holds, and a walk the tick can afford.
    const int64_t stoppedAt = pushedWhereTheBeatStopped (beats, take.startTime(), (int64_t) (rateNow * 10.0));
    take.stopAt (stoppedAt < 0 ? inStream : std::min (inStream, analysedPositionOf (skips, stoppedAt, inStream)));
}

bool InputRecorder::isTakeComplete() const noexcept
{
    return ! take.isEnding() || ! isAnalysisThreadRunning() || analysedStream.load() >= take.endOfStream();
}

double InputRecorder::beatOfFrame (const Frame& frame, double samplesPerBeat) const noexcept
{
    const int64_t newest = frame.position + PitchTracker::windowSize - 1;
    return beats.beatAt (skips.pushedPosition (newest) + 1, samplesPerBeat);
}

void InputRecorder::setFrameSize (int samples) noexcept
{
    hop.store (std::clamp (samples, 64, 1024));
}

bool InputRecorder::ensureAnalysisThread (double sampleRate)
{
    // The tracker's hop is fixed while its thread runs: a new frame size needs a restart.
    if (armed.load() && started.load() && isAnalysisThreadRunning() && tracker.getHop() == hop.load())
        return true;
    stopAnalysisThread();
    started.store (false);
    armed.store (false);
    return start (sampleRate, true);
}

bool InputRecorder::isAnalysisThreadRunning() const noexcept
{
    return analysis != nullptr && analysis->isThreadRunning();
}

bool InputRecorder::setFrameCallback (FrameCallback callback)
{
    return callbackSlot.set (std::move (callback));
}

void InputRecorder::setLevelWindowMs (float ms) noexcept
{
    trackerSettings.levelWindowMs.store (ms);
    const int samples = PendingTrackerSettings::levelWindowFor (ms, rate.load());
    trackerSettings.levelWindowSamples.store (samples);
    tracker.settings.levelWindowSamples.store (samples);
}

void InputRecorder::setTemplateLock (float amount) noexcept
{
    // Both the copy the next start takes and the running analysis' own setting.
    trackerSettings.templateLock.store (amount);
    tracker.settings.templateLock.store (amount);
}

void InputRecorder::armLatencyProbe() noexcept
{
    probeThreshold.store (std::clamp (2.5f * peakMeter.load(), 0.06f, 0.4f));
    probeStamp.store (0);
    probeArmed.store (true);
}

//==============================================================================
void InputRecorder::loadAudioFileAsync (const juce::File& audioFile, double targetRate, DecodeDone onDone)
{
    // The reply is made here, before the worker starts: made at the end it could be given up for
    // lack of memory, and the window would say it is loading the file for ever.
    struct Outcome
    {
        bool ok = false;
        juce::String error;
    };
    auto outcome = std::make_shared<Outcome>();
    const platform::PreparedReply reply ([onDone, outcome] {
        if (onDone)
            onDone (outcome->ok, outcome->error);
    });
    auto job = [this, audioFile, targetRate, outcome, reply] {
        outcome->ok = decodeAudioFile (audioFile, targetRate, outcome->error);
        reply.post();
    };
    if (! worker.start (std::move (job)) && onDone)
        onDone (false, "Still busy with the previous file - try again in a moment");
}

bool InputRecorder::decodeAudioFile (const juce::File& audioFile, double targetRate, juce::String& error)
{
    return file.decode (audioFile, targetRate, error);
}

void InputRecorder::analyseFileAsync (int hopSamples, AnalysisDone onDone)
{
    // Made before the worker starts, as the decode's reply is.
    auto result = std::make_shared<std::vector<Frame>>();
    const platform::PreparedReply reply ([onDone, result] {
        if (onDone)
            onDone (result);
    });
    auto job = [this, hopSamples, result, reply] {
        try
        {
            analyseLoadedFile (*result, hopSamples);
        }
        catch (const std::bad_alloc&)
        {
            // Out of the worker it would end the app; told as no frames, which the caller asks
            // for again later.
            result->clear();
        }
        reply.post();
    };
    if (! worker.start (std::move (job)) && onDone)
        onDone (nullptr);
}

void InputRecorder::analyseLoadedFile (std::vector<Frame>& out, int hopSamples) const
{
    out.clear();
    OfflineFileAnalysis::run (file.samples(), file.getLength(), rate.load(), hopSamples, chain, trackerSettings, out);
}

void InputRecorder::seekFile (int64_t sample)
{
    file.seek (sample);
    if (! file.isPlaying() && file.hasFile())
    {
        std::vector<float> before ((size_t) InputHistory::recentSize);
        file.copyBeforePlayhead (before.data(), (int) before.size());
        history.refillRecent (before.data(), (int) before.size());
    }
}

void InputRecorder::seekFileFraction (double fraction)
{
    const int64_t n = file.getLength();
    if (n > 0)
        seekFile ((int64_t) ((double) (n - 1) * std::clamp (fraction, 0.0, 1.0)));
}

double InputRecorder::filePositionSeconds() const noexcept
{
    // The file's samples run at the rate they were decoded to, also before the recorder starts.
    const double r = file.decodedRate() > 0.0 ? file.decodedRate() : rate.load();
    return r > 0.0 ? (double) file.getPlayhead() / r : 0.0;
}

double InputRecorder::fileLengthSeconds() const noexcept
{
    const double r = file.decodedRate() > 0.0 ? file.decodedRate() : rate.load();
    return r > 0.0 ? (double) file.getLength() / r : 0.0;
}
} // namespace glimmerkey::voice
