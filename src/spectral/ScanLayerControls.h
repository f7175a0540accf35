#pragma once

#include "spectral/ScanLayer.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace glimmerkey::spectral
{
/** What the window does with the scan layers: the roll keeps this for as long as it lives and
    lists, adds, orders, compares and removes layers through it from its timers, panels and
    paint passes. The audio thread's side of the set (the analyzer it plays under a lease) is not
    here, so nothing the window holds can reach it. Message thread only. */
class ScanLayerControls
{
public:
    static constexpr int maxLayers = 8;

    virtual ~ScanLayerControls() = default;

    /** Adds a layer (made active); null when the set is full. With `replaceActive` the active layer goes first. */
    virtual ScanLayer* addLayer (const juce::String& path, const juce::String& name, int sourceKind, bool deleteFileOnRemove,
                                 bool replaceActive) = 0;
    virtual bool setActiveLayer (int id) = 0;
    virtual bool removeLayer (int id) = 0;
    virtual int activeLayerId() const noexcept = 0;
    virtual ScanLayer* activeLayer() const noexcept = 0;
    virtual ScanLayer* find (int id) const noexcept = 0;
    virtual const std::vector<std::unique_ptr<ScanLayer>>& layers() const noexcept = 0;

    virtual bool canCompare() const noexcept = 0;
    virtual bool swapComparison() = 0;
    /** The first layer of the comparison pair (-1 without one). */
    virtual int compareA() const noexcept = 0;
    virtual void setLayerVisible (int id, bool visible) = 0;
    virtual bool moveLayer (int id, int offset) = 0;
    virtual void setLayerSolo (int id, bool on) = 0;
    /** Stops every analyzer, deletes scan renders, empties the list. */
    virtual void clear() = 0;
    /** Frees analyzers and playback buffers the audio thread no longer uses. */
    virtual void reclaimRetired() = 0;

    /** Whether the block's audio is silenced before the active layer is mixed in. */
    virtual bool scanAudioOnly() const noexcept = 0;
    virtual void setScanAudioOnly (bool on) noexcept = 0;
};
} // namespace glimmerkey::spectral
