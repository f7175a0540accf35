#pragma once

#include "spectral/ScanLayer.h"

#include <memory>
#include <vector>

namespace glimmerkey::spectral
{
/** The processor's scan layers (at most 8) and which one is active (-1 none). */
class ScanLayerSet
{
public:
    static constexpr int maxLayers = 8;

    /** Adds a layer for a file; with `replaceActive` the active layer goes first. Null at 8 layers. */
    ScanLayer* addLayer (const juce::File& file, bool ownsFile, bool replaceActive);
    /** Stops every layer, deletes the temporary renders they own, empties the set. */
    void clear();
    /** The layer whose id is the active id, or null. */
    ScanLayer* activeLayer() const noexcept;
    ScanLayer* find (int id) const noexcept;
    void releaseRetired() {}

    const std::vector<std::unique_ptr<ScanLayer>>& layers() const noexcept { return entries; }
    int activeId = -1;

private:
    void remove (int id);

    std::vector<std::unique_ptr<ScanLayer>> entries;
    int nextId = 1;
};
} // namespace glimmerkey::spectral
