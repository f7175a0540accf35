#pragma once

#include "spectral/ScanLayer.h"
#include "spectral/ScanLayerControls.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace glimmerkey::spectral
{
/** The processor's scan layers (at most 8), which one is active and heard, and the comparison pair.
    Every operation runs on the message thread; the audio thread sees only the published analyzer,
    through `ScanPlaybackLease`. Final, so the set's calls on itself stay direct. */
class ScanLayerSet final : public ScanLayerControls
{
public:
    ScanLayerSet() = default;
    ~ScanLayerSet() override;

    ScanLayerSet (const ScanLayerSet&) = delete;
    ScanLayerSet& operator= (const ScanLayerSet&) = delete;

    /** Adds a layer (made active); null when the set is full. With `replaceActive` the active layer goes first. */
    ScanLayer* addLayer (const juce::String& path, const juce::String& name, int sourceKind, bool deleteFileOnRemove,
                         bool replaceActive) override;
    bool setActiveLayer (int id) override;
    bool removeLayer (int id) override;
    int activeLayerId() const noexcept override { return activeId; }
    ScanLayer* activeLayer() const noexcept override { return find (activeId); }
    ScanLayer* find (int id) const noexcept override;
    const std::vector<std::unique_ptr<ScanLayer>>& layers() const noexcept override { return entries; }

    bool canCompare() const noexcept override;
    bool swapComparison() override;
    int compareA() const noexcept override { return pairA; }
    int compareB() const noexcept { return pairB; }
    bool compareShowsA() const noexcept { return showsA; }
    void setLayerVisible (int id, bool visible) override;
    bool moveLayer (int id, int offset) override;
    void setLayerSolo (int id, bool on) override;
    /** Stops every analyzer, deletes scan renders, empties the list. */
    void clear() override;

    /** Frees analyzers and playback buffers the audio thread no longer uses. */
    void reclaimRetired() override;
    void publishActiveAnalyzer (std::shared_ptr<SpectralAnalyzer> analyzer);

    /** Audio thread, while leased: the analyzer to play (may be null). */
    SpectralAnalyzer* playbackAnalyzerForAudio() const noexcept { return playbackAnalyzer.load(); }
    /** When set, the block's audio is silenced before the layer is mixed in. */
    bool scanAudioOnly() const noexcept override { return audioOnly.load(); }
    void setScanAudioOnly (bool on) noexcept override { audioOnly.store (on); }

private:
    friend class ScanPlaybackLease;

    void clearComparison() noexcept;
    void stopAndRelease (ScanLayer& layer);

    std::vector<std::unique_ptr<ScanLayer>> entries;
    int activeId = -1;
    int nextId = 1;
    int pairA = -1, pairB = -1;
    bool showsA = false;
    std::shared_ptr<SpectralAnalyzer> activeAnalyzer;
    std::vector<std::shared_ptr<SpectralAnalyzer>> retiredAnalyzers;
    std::atomic<SpectralAnalyzer*> playbackAnalyzer { nullptr };
    std::atomic<SpectralAnalyzer*> analyzerInUse { nullptr };
    std::atomic<bool> audioOnly { false };
};

/** The audio thread's hold on the active analyzer for one block: while it lives the message thread
    cannot free that analyzer. */
class ScanPlaybackLease
{
public:
    explicit ScanPlaybackLease (ScanLayerSet& set) noexcept;
    ~ScanPlaybackLease();

    SpectralAnalyzer* analyzer() const noexcept { return held; }
    /** Mixes the held layer into the block (silencing it first when the set asks for the scan alone). */
    void mixInto (juce::AudioBuffer<float>& buffer, double startBeat, double beatsPerSample) noexcept;

private:
    ScanLayerSet& set;
    SpectralAnalyzer* held = nullptr;
};
} // namespace glimmerkey::spectral
