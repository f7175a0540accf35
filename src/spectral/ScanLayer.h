#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace glimmerkey::spectral
{
/** One spectrogram layer of an audio file under the roll's notes. Until the spectral scan is built
    this holds what the roll reads and keeps; it analyses nothing (a layer is never analysing). */
class ScanLayer
{
public:
    /** What the roll stores on a layer when it adds one. */
    struct Settings
    {
        int analysisMode = 0; ///< 0..2
        int value = 0;
        double sourceTempo = -1.0;
        double rangeLow = 0.0, rangeHigh = 1.0;
    };

    explicit ScanLayer (int layerId) : id (layerId) {}

    const int id;
    juce::File sourceFile;
    bool ownsFile = false; ///< a temporary render the layer deletes when it goes
    bool hasSource = false;
    bool followsTempo = true;
    std::atomic<bool> analysing { false };
    std::atomic<float> progress { 0.0f };
    bool failedForMemory = false;
    double tempo = 120.0;
    double sourceSeconds = 0.0;
    double analysedSeconds = 0.0;
    double detectedPitch = 0.0; ///< 0 none
    bool first = true;
    bool comparison = false;
    bool customGradient = false;
    std::vector<juce::uint32> gradientStops;
    Settings settings;
    std::uint64_t revision = 0;

    bool isAnalysing() const noexcept { return analysing.load(); }
    /** Under the layer's mutex: whether analysis output has been published. */
    bool hasAnalysis() const;
    /** Under the layer's mutex: the layer's end in beats and whether it holds analysed audio. */
    double endBeat() const;
    bool hasAnalysedAudio() const;
    void setAnalysed (double endInBeats, bool analysedAudio);

    /** The callback the worker calls when the layer's published output changes. */
    void setChangeCallback (std::function<void()> callback);
    void notifyChanged();
    /** Re-analyses at a new tempo (a positive one, with the file still there). */
    void setTempo (double newTempo);
    void applyGradientPreset (int preset);
    void rebuildColourMapFromStops();
    /** Stops the analysis. */
    void stop();

private:
    mutable std::mutex mutex;
    std::function<void()> changed;
    double end = 0.0;
    bool analysed = false;
};

/** Starts (or restarts) a layer's analysis of a file. */
void spectralAnalysisStart (ScanLayer& layer, const juce::File& file, double tempo, double secondValue);
} // namespace glimmerkey::spectral
