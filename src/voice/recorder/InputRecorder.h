#pragma once

#include "voice/analysis/PitchTracker.h"
#include "voice/recorder/AudioFileSource.h"
#include "voice/recorder/BackgroundWorker.h"
#include "voice/recorder/BeatMap.h"
#include "voice/recorder/CaptureRing.h"
#include "voice/recorder/ConditioningChain.h"
#include "voice/recorder/FrameCallbackSlot.h"
#include "voice/recorder/InputChainSettings.h"
#include "voice/recorder/InputHistory.h"
#include "voice/recorder/PendingTrackerSettings.h"
#include "voice/recorder/StreamSkips.h"
#include "voice/recorder/TakeAudioFile.h"
#include "voice/recorder/TakeCapture.h"
#include "voice/recorder/VoiceInputControls.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace glimmerkey::voice
{
/** The voice input of one processor instance. The processor hands it blocks of voice audio on the
    audio thread; it conditions them, keeps short histories for the panel, and passes the samples
    through a lock-free ring to its analysis thread ("Glimmerkey Voice Analysis"), which runs a
    `PitchTracker` and hands every frame to the installed frame callback and, while a take is
    captured, into the take's frame list. It can play a decoded audio file through the same
    analysis, and analyse that file offline.

    It is a `juce::AudioIODeviceCallback` for its block routine, but is never registered with a
    device: `pushBlock` calls the routine itself. The block path allocates nothing, takes no lock and
    never waits for the analysis thread: a stalled analysis only fills the ring, and what does not
    fit is counted as dropped. */
class InputRecorder final : public juce::AudioIODeviceCallback, public VoiceInputControls
{
public:
    InputRecorder();
    ~InputRecorder() override;

    //==============================================================================
    // Start and the block path
    /** Arms the recorder at `sampleRate`; with `analysis` also starts the analysis thread. Does
        nothing when already started; false for a rate of 0 or below. */
    bool start (double sampleRate, bool analysis);
    /** Message thread: stops the analysis thread and clears the started flag, so `start` can run
        again (a new sample rate); never deletes a thread that is still running. */
    void stopForRestart();

    /** Audio thread: one block of voice input (the channels are mixed to mono). */
    void pushBlock (const float* const* channels, int numChannels, int numSamples) noexcept;
    /** Audio thread: samples the processor read from the voice bus and discarded unheard. */
    void noteDiscarded (int64_t count) noexcept;
    /** Audio thread: the beat at the end of the block just fed. */
    void noteBeat (double beat) noexcept;
    /** Audio thread: a new block begins; the file audio kept for the output is forgotten. */
    void startMonitorBlock() noexcept { monitorFill = 0; }
    /** Audio thread: adds what the fed blocks played of the audio file, as the chain made it, to
        every channel of `audio` (nothing while the file is muted or the live input is the source),
        then forgets it. The plug-in clears its real-time output, so this reaches the output meters
        and the scope. */
    void mixFileMonitorInto (juce::AudioBuffer<float>& audio, int numSamples) noexcept;

    bool isArmed() const noexcept { return armed.load(); }
    bool isStarted() const noexcept override { return started.load(); }
    bool isAnalysisEnabled() const noexcept { return analysisEnabled.load(); }
    /** The recorder records nothing to disk in this system. */
    bool isRecording() const noexcept { return false; }

    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override {}
    void audioDeviceError (const juce::String&) override {}

    //==============================================================================
    // Services for the editor and the voice panel (message thread)
    /** True at once when the analysis runs; otherwise restarts the recorder with analysis on. */
    bool ensureAnalysisThread (double sampleRate) override;
    bool isAnalysisThreadRunning() const noexcept override;
    /** Installs the frame callback (an empty one removes it); see `FrameCallbackSlot`. */
    bool setFrameCallback (FrameCallback callback) override;

    void startTakeCapture (double startTime) override { take.start (startTime); }
    void stopTakeCapture() noexcept override;
    bool isCapturingTake() const noexcept override { return isArmed() && take.isCapturing(); }
    bool isTakeComplete() const noexcept override;
    std::vector<Frame> capturedFrames() const override { return take.frames(); }
    double takeStartTime() const noexcept override { return take.startTime(); }
    double takeFirstFrameBeat() const noexcept override { return take.firstFrameBeat(); }
    void capturedTake (std::vector<Frame>& frames, std::vector<TakeCapture::Stretch>& stretches) const override
    {
        take.copy (frames, stretches);
    }
    /** The take's input audio as a WAV file, kept while the roll's spectrogram overlay asks for it:
        the block path copies each block of input (before conditioning) into it. */
    TakeAudioFile& takeAudio() noexcept override { return takeAudioFile; }

    double sampleRate() const noexcept override { return rate.load(); }
    void copyRecentInput (std::vector<float>& out, int count) const override { history.copyRecent (out, count); }
    void copyLastHalfSecond (std::vector<float>& out) const override { history.copyLastHalfSecond (out); }
    /** Resamples an input-curve pad's points into the idle half of the curve and switches to it. */
    void storeInputCurve (const float* points, int count) noexcept override { chain.inputCurve.store (points, count); }
    void setLevelWindowMs (float ms) noexcept override;
    int levelWindowSamples() const noexcept override { return trackerSettings.levelWindowSamples.load(); }
    /** How far vowel reading leans on the calibrated shapes (0..1), now and for later starts. */
    void setTemplateLock (float amount) noexcept override;
    /** Arms the latency probe at a threshold above the current input peak. */
    void armLatencyProbe() noexcept override;
    bool isLatencyProbeArmed() const noexcept { return probeArmed.load(); }
    /** High-resolution clock ticks at which a block first crossed the probe threshold (0 none). */
    int64_t latencyProbeStamp() const noexcept override { return probeStamp.load(); }
    float latencyProbeThreshold() const noexcept override { return probeThreshold.load(); }
    void pushTrackerSettings (PitchTracker& tracker) const noexcept { trackerSettings.pushInto (tracker, rate.load()); }

    /** The analysis frame size (the tracker's hop) in samples, clamped to 64..1024: the next start
        uses it, and `ensureAnalysisThread` restarts an analysis that runs at another size. */
    void setFrameSize (int samples) noexcept override;
    int frameSize() const noexcept { return hop.load(); }
    /** The frame size the running analysis was started with (0 when none runs). */
    int analysisFrameSize() const noexcept override { return isAnalysisThreadRunning() ? tracker.getHop() : 0; }

    /** Tracker hop used when the analysis starts (the editor sets 128 for live voice input). */
    std::atomic<int> hop { 256 };
    InputChainSettings chain;
    PendingTrackerSettings trackerSettings;

    //==============================================================================
    // Audio file source (the decoding and the offline analysis run on one background worker)
    bool startBackgroundJob (std::function<void()> job) { return worker.start (std::move (job)); }
    /** Decodes in the background and posts `onDone` to the message thread. */
    void loadAudioFileAsync (const juce::File& file, double targetRate, DecodeDone onDone) override;
    bool decodeAudioFile (const juce::File& file, double targetRate, juce::String& error);
    /** Analyses the loaded file in the background and posts the frames to the message thread; an
        empty pointer when the worker is busy. */
    void analyseFileAsync (int hopSamples, AnalysisDone onDone) override;
    /** The offline analysis of the loaded file, with the input chain's current settings. */
    void analyseLoadedFile (std::vector<Frame>& frames, int hopSamples) const;
    void filePeaks (double startFraction, double endFraction, int count, std::vector<float>& out) const override
    {
        file.peaks (startFraction, endFraction, count, out);
    }
    void seekFile (int64_t sample) override;
    void seekFileFraction (double fraction) override;
    double filePositionSeconds() const noexcept override;
    double fileLengthSeconds() const noexcept override;
    /** The loaded file's play position and length in samples (0 without a file). */
    int64_t filePositionSamples() const noexcept override { return file.getPlayhead(); }
    int64_t fileLengthSamples() const noexcept override { return file.getLength(); }
    juce::String loadedFilePath() const override { return file.path(); }
    /** Plays the loaded file through the analysis in place of the live input. */
    void setFileSource (bool useFile) noexcept override { fileSource.store (useFile); }
    bool isFileSource() const noexcept override { return fileSource.load(); }
    void playFile (bool play) noexcept override { file.setPlaying (play); }
    bool isFilePlaying() const noexcept override { return file.isPlaying(); }
    void setFileLoop (bool on, int64_t start, int64_t end) noexcept override { file.setLoop (on, start, end); }

    //==============================================================================
    // Counters and meters
    int64_t pushedSamples() const noexcept override { return pushed.load(); }
    int64_t processedSamples() const noexcept override { return processed.load(); }
    int64_t droppedSamples() const noexcept { return dropped.load(); }
    /** The end of the newest analysed window, counted in processed samples. */
    int64_t analysedSamples() const noexcept override { return deviceEndPosition.load(); }
    int frameCount() const noexcept { return frames.load(); }
    float inputPeak() const noexcept override { return peakMeter.load(); }
    float latestPitch() const noexcept { return latestPitch_.load(); }
    float latestConfidence() const noexcept { return latestConfidence_.load(); }
    float latestRms() const noexcept { return latestRms_.load(); }
    const BeatMap& beatMap() const noexcept { return beats; }
    /** Any thread: the pushed-sample position of a position in the analysed stream (frame positions
        count analysed samples; what was discarded or dropped before it is added back). */
    int64_t pushedPosition (int64_t analysedPosition) const noexcept { return skips.pushedPosition (analysedPosition); }
    /** The host beat at which the newest sample of `frame` was pushed (-1 before any beat was noted),
        where the notes the frame drives are recorded; `samplesPerBeat` extrapolates past the map. */
    double beatOfFrame (const Frame& frame, double samplesPerBeat) const noexcept override;
    /** The live tracker's settings (fast timbre, decimation, templates). */
    TrackerSettings& liveTrackerSettings() noexcept override { return tracker.settings; }
    InputChainSettings& inputChain() noexcept override { return chain; }
    PendingTrackerSettings& pendingTrackerSettings() noexcept override { return trackerSettings; }

private:
    class AnalysisThread;
    void analyseChunk (const float* samples, int count, int64_t processedAtTake, int waitingAtTake, int64_t consumed);
    void deliver (Frame& frame, int64_t endOffset);
    void stopAnalysisThread();

    std::atomic<double> rate { 0.0 };
    std::atomic<bool> started { false }, armed { false }, analysisEnabled { false };
    std::atomic<bool> fileSource { false };

    ConditioningChain conditioning;
    InputHistory history;
    CaptureRing ring;
    BeatMap beats;
    StreamSkips skips;
    TakeCapture take;
    TakeAudioFile takeAudioFile;
    AudioFileSource file;
    BackgroundWorker worker;
    FrameCallbackSlot callbackSlot;
    PitchTracker tracker;
    std::unique_ptr<AnalysisThread> analysis;
    std::vector<float> scratch;
    /** The file's monitored audio of the current block (audio thread only; sized once here so the
        block path never allocates). */
    std::vector<float> monitorBlock = std::vector<float> (8192, 0.0f);
    int monitorFill = 0;

    std::atomic<int64_t> pushed { 0 }, processed { 0 }, dropped { 0 }, deviceEndPosition { 0 };
    std::atomic<int64_t> streamed { 0 }; ///< samples written into the analysis ring since the analysis started
    std::atomic<int64_t> analysedStream { 0 }; ///< of those, the samples the tracker has taken and framed
    std::atomic<int> frames { 0 };
    std::atomic<float> peakMeter { 0.0f };
    std::atomic<float> latestPitch_ { 0.0f }, latestConfidence_ { 0.0f }, latestRms_ { 0.0f };
    std::atomic<bool> probeArmed { false };
    std::atomic<int64_t> probeStamp { 0 };
    std::atomic<float> probeThreshold { 0.1f };

    // Analysis thread only: the three-frame pitch median.
    std::array<float, 3> medianPitches {};
    int medianCount = 0;

    JUCE_DECLARE_NON_COPYABLE (InputRecorder)
};
} // namespace glimmerkey::voice
