#pragma once

#include "spectral/ColourSettings.h"
#include "spectral/DetailAnalysisWorker.h"
#include "spectral/FineViewport.h"
#include "spectral/GradientStops.h"
#include "spectral/SpectralColourRenderer.h"
#include "spectral/SpectralAnalysisSnapshot.h"
#include "spectral/SpectralSourceContext.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace glimmerkey::spectral
{
/** The working object of one scan layer: analyses a section of an audio file on its own thread,
    publishes immutable snapshots, keeps the audio the audio thread plays, and holds the layer's look
    (gradient stops, colour lookup). Settings are written on the message thread; a run reads them
    only through the context made when it starts. */
class SpectralAnalyzer
{
public:
    /** Longest section a run analyses and plays (ten minutes at 48 kHz). */
    static constexpr std::int64_t maxAnalysedSamples = 28'800'000;

    SpectralAnalyzer();
    ~SpectralAnalyzer();

    SpectralAnalyzer (const SpectralAnalyzer&) = delete;
    SpectralAnalyzer& operator= (const SpectralAnalyzer&) = delete;

    // Settings (message thread).
    bool fineViewEnabled = true;
    int colourMap = 0;
    float thresholdDb = -74.0f, brightness = 4.0f, lineWidth = 0.0f, knee = 0.5f, noiseSuppression = 0.2f;
    int ridgeSmoothing = 1;
    bool customCurve = false;
    std::vector<std::pair<float, float>> curvePoints;
    int octaveShift = 0;
    bool wholeLayerLevelReference = false;
    float referencePitch = 440.0f;
    int fftMode = 0;
    int blendMode = 0;
    int channelMode = 0;
    int overlapMode = 2;
    double sectionStartSec = -1.0, sectionEndSec = -1.0;
    std::uint32_t themeTint = 0; ///< the theme's accent, the Mono map's middle colour

    // Playback parameters the audio thread reads (message thread writes).
    std::atomic<double> fileTempo { -1.0 };
    std::atomic<bool> fileTempoEnabled { true };
    std::atomic<double> userOffsetBeats { 0.0 };
    std::atomic<bool> playbackEnabled { true };
    std::atomic<float> playbackGain { 0.5f };

    int fftSize() const noexcept;
    juce::String fftLabel() const;

    /** Starts a new run (cancelling and joining the old one first). */
    void spectralAnalysisStart (const juce::String& path, double tempoBpm, double anchorBeat);
    /** Restarts with the current path, tempo and anchor (nothing when the file is gone). */
    void reanalyse();
    /** Restarts at a new host tempo (a positive one, with the file still there). */
    void reanalyseAtTempo (double tempoBpm);
    /** Asks a running analysis to stop; returns the previous request flag. */
    bool cancelAnalysis();

    bool isAnalysing() const noexcept { return analysing.load(); }
    float progress() const noexcept { return progressValue.load(); }
    bool analysisFailed() const noexcept { return failed.load(); }
    /** The last analysis ran out of memory (the roll suggests a larger FFT or a shorter file). */
    bool failedForMemory() const noexcept { return memoryFailed.load(); }
    double sourceSeconds() const noexcept { return sourceSecondsValue.load(); }
    double analysedSeconds() const noexcept { return analysedSecondsValue.load(); }
    double medianPitch() const noexcept { return medianPitchValue.load(); }
    /** Message thread: why the last run published nothing (empty after a good run). */
    juce::String failureMessage() const;

    std::shared_ptr<const SpectralAnalysisSnapshot> analysisSnapshot() const;
    bool hasAnalysisSnapshot() const;
    bool hasPeakData() const;
    juce::String path() const;
    juce::String fileName() const;
    double tempoBpm() const noexcept { return tempoValue.load(); }
    double anchorBeat() const noexcept { return anchorValue.load(); }

    /** The context a run starting now would use. */
    SpectralSourceContext makeSourceContext (double tempoBpm, double anchorBeat) const;

    // Gradient and colours (message thread).
    void applyGradientPreset (int index);
    void setCustomGradient (bool on);
    int addGradientStop (float position);
    void moveGradientStop (int index, float position);
    void removeGradientStop (int index);
    void setGradientStopColour (int index, std::uint32_t colour);
    int gradientStopCount() const noexcept { return stops.count(); }
    const GradientStop& gradientStop (int index) const noexcept { return stops.stop (index); }
    bool isCustomGradient() const noexcept { return customGradient; }
    void rebuildColourMapFromStops();
    /** Takes a copy of another layer's stops, kept when the custom gradient is switched on later. */
    void copyGradientStopsFrom (const SpectralAnalyzer& other);
    void refreshColourSnapshot();
    /** A copy of the stored look with a fresh generation number. */
    ColourSettings copyColourSettings() const;
    /** The renderer's latest picture of the whole analysis (null before the first). */
    std::shared_ptr<const SpectralColourSnapshot> colourImage() const { return renderer.colourSnapshot(); }
    /** The analysis the latest picture was drawn from (null while there is none). */
    std::shared_ptr<const SpectralAnalysisSnapshot> colourSnapshot() const;

    /** The detail analysis covering the view when one exists for the current snapshot; otherwise
        none, and one is requested when the view is zoomed in past 1.5 pixels per frame. */
    std::shared_ptr<const SpectralAnalysisSnapshot> detailAnalysisForView (const FineViewport& view);
    /** The painter's request for a fine picture of the view. An unchanged view is not queued again,
        except up to three times while the renderer is idle and has no picture in the current colours. */
    void requestViewRender (const FineViewport& view);
    /** The serial of the newest fine request sent to the renderer (0 before the first). */
    std::int32_t fineRequestSerial() const
    {
        const std::lock_guard<std::mutex> lock (snapshotMutex);
        return viewSerial;
    }
    /** The renderer's latest fine picture (null before the first and after `resetViewCaches`). */
    std::shared_ptr<const SpectralFineSnapshot> fineImage() const { return renderer.fineSnapshot(); }
    /** Drops fine pictures, detail requests and the detail analysis (a hidden layer, fine view off). */
    void resetViewCaches();
    /** Advances whenever a snapshot or a detail analysis is installed or dropped. */
    int viewDataGeneration() const noexcept { return viewGeneration.load(); }

    /** Replaces the callback called (on a worker) when something published changes. */
    void setChangeCallback (std::function<void()> callback);
    /** True while someone (a roll showing the layer) is told of changes. */
    bool hasChangeCallback() const;
    /** Stops the analysis run and every worker of the analyzer; the published data stays. */
    void stopWorkers();

    // Playback (audio thread unless noted).
    /** Adds the layer's audio, placed at its beats, to every channel of the buffer. */
    void mixPlaybackInto (juce::AudioBuffer<float>& buffer, double startBeat, double beatsPerSample) noexcept;
    int playbackSampleCount() const noexcept { return playbackCount.load (std::memory_order_relaxed); }
    bool playbackStretched() const noexcept { return stretched.load (std::memory_order_relaxed); }
    double mp3DelayBeats() const noexcept { return mp3Delay.load (std::memory_order_relaxed); }
    /** Message or analysis thread: frees retired playback buffers the audio thread does not use. */
    void reclaimRetiredAudio();

    /** The analysis run (on the run's thread); true when a snapshot was published. */
    bool runAnalysis (const juce::String& path, double tempoBpm, double anchorBeat, SpectralSourceContext context);

private:
    void notifyChanged();
    void buildColourSettings();
    void publishPlayback (std::shared_ptr<const std::vector<float>> samples, double sampleRate);
    void fail (const juce::String& message, bool markFailed, bool forMemory = false);

    std::atomic<bool> analysing { false }, cancelRequested { false }, failed { false }, memoryFailed { false };
    std::atomic<float> progressValue { 0.0f };
    std::atomic<double> sourceSecondsValue { 0.0 }, analysedSecondsValue { 0.0 }, medianPitchValue { -1.0 };
    std::atomic<double> tempoValue { 120.0 }, anchorValue { 0.0 };
    double runSectionStart = -1.0, runSectionEnd = -1.0; ///< the section of the current run, copied at its start
    std::thread analysisThread;

    mutable std::mutex snapshotMutex;
    std::shared_ptr<const SpectralAnalysisSnapshot> snapshot;
    juce::String sourcePath, sourceFileName, failure;
    std::atomic<std::int32_t> snapshotGeneration { 0 };

    // Playback buffers: the audio thread leases the current one through `playbackInUse`.
    std::mutex playbackMutex;
    std::shared_ptr<const std::vector<float>> playbackBuffer;
    std::vector<std::shared_ptr<const std::vector<float>>> retiredBuffers;
    std::atomic<const std::vector<float>*> playbackPointer { nullptr }, playbackInUse { nullptr };
    std::atomic<int> playbackCount { 0 };
    std::atomic<bool> stretched { false };
    std::atomic<double> playbackRate { 44100.0 }, mp3Delay { 0.0 };

    GradientStops stops;
    bool customGradient = false, stopsSeeded = false;
    int lookupMap = 0;
    std::vector<GradientStop> lookupStops;
    ColourLookup lookup {};
    mutable std::mutex colourMutex;
    ColourSettings colourSettings;
    mutable std::atomic<std::int32_t> colourGeneration { 0 };

    mutable std::mutex callbackMutex;
    std::function<void()> changeCallback;

    SpectralColourRenderer renderer { [this] { notifyChanged(); } };

    // Detail analysis of zoomed-in views, guarded by the snapshot mutex.
    std::shared_ptr<const SpectralAnalysisSnapshot> detail;
    DetailAnalysisRequest detailRegion;
    std::atomic<int> viewGeneration { 0 };
    std::shared_ptr<const SpectralAnalysisSnapshot> detailForViewLocked (const FineViewport& view);

    // The fine request last sent to the renderer, guarded by the snapshot mutex.
    struct SentView
    {
        bool valid = false;
        FineViewport viewport;
        std::int32_t snapshotGeneration = 0, settingsGeneration = 0;
        int viewDataGeneration = 0;
    } sentView;
    std::int32_t viewSerial = 0;
    int resendCount = 0;
    DetailAnalysisWorker detailWorker { [this] (auto analysis, const auto& request) { return installDetail (std::move (analysis), request); } };
    bool installDetail (std::shared_ptr<const SpectralAnalysisSnapshot> analysis, const DetailAnalysisRequest& request);
};
} // namespace glimmerkey::spectral
