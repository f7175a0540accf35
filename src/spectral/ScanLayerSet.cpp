#include "spectral/ScanLayerSet.h"

namespace glimmerkey::spectral
{
ScanLayer* ScanLayerSet::addLayer (const juce::File& file, bool ownsFile, bool replaceActive)
{
    if (replaceActive && activeId >= 0)
        remove (activeId);
    if ((int) entries.size() >= maxLayers)
        return nullptr;
    auto layer = std::make_unique<ScanLayer> (nextId++);
    layer->sourceFile = file;
    layer->ownsFile = ownsFile;
    layer->hasSource = file.existsAsFile();
    activeId = layer->id;
    entries.push_back (std::move (layer));
    return entries.back().get();
}

void ScanLayerSet::remove (int id)
{
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if ((*it)->id == id)
        {
            (*it)->stop();
            if ((*it)->ownsFile)
                (*it)->sourceFile.deleteFile();
            entries.erase (it);
            break;
        }
    if (activeId == id)
        activeId = -1;
}

void ScanLayerSet::clear()
{
    for (auto& layer : entries)
    {
        layer->stop();
        if (layer->ownsFile)
            layer->sourceFile.deleteFile();
    }
    entries.clear();
    activeId = -1;
}

ScanLayer* ScanLayerSet::activeLayer() const noexcept
{
    return find (activeId);
}

ScanLayer* ScanLayerSet::find (int id) const noexcept
{
    for (const auto& layer : entries)
        if (layer->id == id)
            return layer.get();
    return nullptr;
}
} // namespace glimmerkey::spectral
