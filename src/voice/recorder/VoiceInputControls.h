#pragma once

#include "voice/analysis/PitchTracker.h"
#include "voice/recorder/FrameCallbackSlot.h"
#include "voice/recorder/InputChainSettings.h"
#include "voice/recorder/PendingTrackerSettings.h"
#include "voice/recorder/TakeAudioFile.h"
#include "voice/recorder/TakeCapture.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace glimmerkey::voice
{
/** What the window does with the voice input: starts its analysis and installs the frame callback,
    captures takes, tunes the input chain and the tracker, plays and analyses an audio file through
    it, and reads its meters and counters. The voice panel and the window's take and profile code
    hold it for the window's life, so they get this instead of the recorder: the block path stays
    with the processor. Message thread, except where a member says otherwise. */
class VoiceInputControls
{
public:
    using Frame = PitchTracker::Frame;
    using FrameCallback = FrameCallbackSlot::Callback;
    using DecodeDone = std::function<void (bool success, const juce::String& error)>;
    using AnalysisDone = std::function<void (std::shared_ptr<std::vector<Frame>>)>;

    virtual ~VoiceInputControls() = default;

    //==============================================================================
    // The analysis and its frames
    virtual bool isStarted() const noexcept = 0;
    /** True at once when the analysis runs; otherwise restarts the recorder with analysis on. */
    virtual bool ensureAnalysisThread (double sampleRate) = 0;
    virtual bool isAnalysisThreadRunning() const noexcept = 0;
    /** Installs the frame callback (an empty one removes it); see `FrameCallbackSlot`. */
    virtual bool setFrameCallback (FrameCallback callback) = 0;
    /** The analysis frame size for the next start, and the one the running analysis uses (0: none). */
    virtual void setFrameSize (int samples) noexcept = 0;
    virtual int analysisFrameSize() const noexcept = 0;
    virtual double sampleRate() const noexcept = 0;
    /** Any thread: the host beat at which the newest sample of `frame` was pushed (-1 before any beat). */
    virtual double beatOfFrame (const Frame& frame, double samplesPerBeat) const noexcept = 0;

    //==============================================================================
    // Takes
    virtual void startTakeCapture (double startTime) = 0;
    /** Ends the take where the input is now. The analysis may still be behind (a busy machine):
        the frames of what was heard before the stop keep coming into the take until it catches up
        (`isTakeComplete`), nothing heard after the stop does. */
    virtual void stopTakeCapture() noexcept = 0;
    /** False once the take stopped, though its last frames may still come in. */
    virtual bool isCapturingTake() const noexcept = 0;
    /** True unless a stopped take still waits for frames of what was heard before its stop. */
    virtual bool isTakeComplete() const noexcept = 0;
    virtual std::vector<Frame> capturedFrames() const = 0;
    virtual double takeStartTime() const noexcept = 0;
    /** The beat at which the take's first frame was heard (its newest sample; -1 before any frame
        or beat): where the take's notes start. The captured frames' positions count pushed
        samples, so `beatOfFrame` (which counts analysed ones) does not apply to them. */
    virtual double takeFirstFrameBeat() const noexcept = 0;
    /** The take's frames and the stretches of unbroken audio they fall into, each with the beat its
        first frame was heard at, copied together: each stretch's notes start there. */
    virtual void capturedTake (std::vector<Frame>& frames, std::vector<TakeCapture::Stretch>& stretches) const = 0;
    /** The take's input audio, kept while the roll's spectrogram overlay asks for it. */
    virtual TakeAudioFile& takeAudio() noexcept = 0;

    //==============================================================================
    // The input chain and the tracker
    /** The conditioning settings the block path reads. */
    virtual InputChainSettings& inputChain() noexcept = 0;
    /** The tracker settings the next analysis start takes. */
    virtual PendingTrackerSettings& pendingTrackerSettings() noexcept = 0;
    /** The running tracker's settings (fast timbre, decimation, templates). */
    virtual TrackerSettings& liveTrackerSettings() noexcept = 0;
    virtual void storeInputCurve (const float* points, int count) noexcept = 0;
    virtual void setLevelWindowMs (float ms) noexcept = 0;
    virtual int levelWindowSamples() const noexcept = 0;
    virtual void setTemplateLock (float amount) noexcept = 0;

    //==============================================================================
    // Audio file source
    virtual void loadAudioFileAsync (const juce::File& file, double targetRate, DecodeDone onDone) = 0;
    virtual void analyseFileAsync (int hopSamples, AnalysisDone onDone) = 0;
    virtual void filePeaks (double startFraction, double endFraction, int count, std::vector<float>& out) const = 0;
    virtual void seekFile (int64_t sample) = 0;
    virtual void seekFileFraction (double fraction) = 0;
    virtual double filePositionSeconds() const noexcept = 0;
    virtual double fileLengthSeconds() const noexcept = 0;
    virtual int64_t filePositionSamples() const noexcept = 0;
    virtual int64_t fileLengthSamples() const noexcept = 0;
    /** The loaded file's full path (empty without one): the panel names it, however often it is rebuilt. */
    virtual juce::String loadedFilePath() const = 0;
    virtual void setFileSource (bool useFile) noexcept = 0;
    virtual bool isFileSource() const noexcept = 0;
    virtual void playFile (bool play) noexcept = 0;
    virtual bool isFilePlaying() const noexcept = 0;
    virtual void setFileLoop (bool on, int64_t start, int64_t end) noexcept = 0;

    //==============================================================================
    // Meters, counters and the latency probe
    virtual int64_t pushedSamples() const noexcept = 0;
    virtual int64_t processedSamples() const noexcept = 0;
    /** Analysis thread, inside the frame callback: the end of the frame being delivered, counted in
        processed samples. The engine stamps its note events with it, on the clock the panel's
        input scope draws (`processedSamples`). */
    virtual int64_t analysedSamples() const noexcept = 0;
    virtual float inputPeak() const noexcept = 0;
    virtual void copyRecentInput (std::vector<float>& out, int count) const = 0;
    virtual void copyLastHalfSecond (std::vector<float>& out) const = 0;
    virtual void armLatencyProbe() noexcept = 0;
    virtual int64_t latencyProbeStamp() const noexcept = 0;
    virtual float latencyProbeThreshold() const noexcept = 0;
};
} // namespace glimmerkey::voice
