/*
 * Keeps the scan layers in one ordered list on the message thread and gives the audio thread a
 * single raw analyzer pointer to play. Each change of the active layer passes through
 * publishActiveAnalyzer(), which parks the previous analyzer, stores the new pointer and then
 * frees parked analyzers that are not marked as in use. ScanPlaybackLease sets that mark for one
 * block and clears it afterwards. The comparison pair is held as ids, so a removed layer is simply
 * no longer found.
 */
#include "spectral/ScanLayerSet.h"

#include <algorithm>

namespace glimmerkey::spectral
{
ScanLayerSet::~ScanLayerSet()
{
    // clear() can leave an analyzer parked while a lease holds it; the next line drops it
    // regardless, so no lease may outlive the set.
    clear();
    retiredAnalyzers.clear();
}

ScanLayer* ScanLayerSet::find (int id) const noexcept
{
    for (const auto& layer : entries)
        if (layer->id == id)
            return layer.get();
    return nullptr;
}

ScanLayer* ScanLayerSet::addLayer (const juce::String& path, const juce::String& name, int sourceKind, bool deleteFileOnRemove, bool replaceActive)
{
    // Removing before the limit check lets a full set still take a replacement.
    if (replaceActive && activeId >= 0)
        removeLayer (activeId);
    if ((int) entries.size() >= maxLayers)
        return nullptr;
    auto layer = std::make_unique<ScanLayer>();
    layer->id = nextId++;
    layer->name = name.isNotEmpty() ? name : juce::File::createFileWithoutCheckingPath (path).getFileName();
    layer->sourceKind = sourceKind;
    layer->path = path;
    layer->deleteFileOnRemove = deleteFileOnRemove;
    entries.push_back (std::move (layer));
    // Points at the heap object, so it stays valid when the vector grows or is reordered.
    auto* added = entries.back().get();
    setActiveLayer (added->id);
    clearComparison();
    return added;
}

bool ScanLayerSet::setActiveLayer (int id)
{
    auto* layer = find (id);
    if (layer == nullptr)
        return false;
    // The analyzer is compared too, so a layer that was given a new one is published again under
    // the same id.
    if (activeId == id && activeAnalyzer == layer->analyzer)
        return true;
    activeId = id;
    publishActiveAnalyzer (layer->analyzer);
    return true;
}

void ScanLayerSet::stopAndRelease (ScanLayer& layer)
{
    // Cleared before the workers stop, so a run that reaches notifyChanged() after this finds
    // nothing to call.
    layer.analyzer->setChangeCallback ({});
    layer.analyzer->stopWorkers();
    layer.analyzer.reset();
    const juce::File file (layer.path);
    if (layer.deleteFileOnRemove && juce::File::isAbsolutePath (layer.path) && file.existsAsFile())
        file.deleteFile();
}

bool ScanLayerSet::removeLayer (int id)
{
    auto it = std::find_if (entries.begin(), entries.end(), [id] (const auto& l) { return l->id == id; });
    if (it == entries.end())
        return false;
    // Taken out of the list first, so that entries.back() below is a remaining layer. The local
    // pointer keeps the analyzer alive until it has been unpublished and can be stopped.
    auto layer = std::move (*it);
    entries.erase (it);
    if (activeId == id)
    {
        if (! entries.empty())
        {
            activeId = entries.back()->id;
            publishActiveAnalyzer (entries.back()->analyzer);
        }
        else
        {
            activeId = -1;
            publishActiveAnalyzer (nullptr);
        }
    }
    else
        reclaimRetired();
    clearComparison();
    stopAndRelease (*layer);
    return true;
}

void ScanLayerSet::clearComparison() noexcept
{
    pairA = pairB = -1;
    showsA = false;
}

bool ScanLayerSet::canCompare() const noexcept
{
    // An existing pair counts even though a swap leaves just one of its two layers visible.
    if (find (pairA) != nullptr && find (pairB) != nullptr)
        return true;
    return std::count_if (entries.begin(), entries.end(), [] (const auto& l) { return l->visible; }) >= 2;
}

bool ScanLayerSet::swapComparison()
{
    if (find (pairA) == nullptr || find (pairB) == nullptr)
    {
        clearComparison();
        // Searched from the end of the list: with ids 1, 2, 3 all visible, A becomes 3 and B
        // becomes 2, and the first swap shows 3 and hides 2.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        {
            if (! (*it)->visible)
                continue;
            if (pairA < 0)
                pairA = (*it)->id;
            else
            {
                pairB = (*it)->id;
                break;
            }
        }
        if (pairB < 0)
        {
            clearComparison();
            return false;
        }
    }
    showsA = ! showsA;
    auto* a = find (pairA);
    auto* b = find (pairB);
    a->visible = showsA;
    b->visible = ! showsA;
    a->solo = b->solo = false;
    setActiveLayer (showsA ? pairA : pairB);
    return true;
}

void ScanLayerSet::setLayerVisible (int id, bool visible)
{
    if (auto* layer = find (id))
    {
        layer->visible = visible;
        clearComparison();
    }
}

bool ScanLayerSet::moveLayer (int id, int offset)
{
    auto it = std::find_if (entries.begin(), entries.end(), [id] (const auto& l) { return l->id == id; });
    if (it == entries.end())
        return false;
    const int from = (int) (it - entries.begin());
    // With three layers, index 1 and offset 5 give index 2. The two entries trade places; layers
    // between them do not shift.
    const int to = juce::jlimit (0, (int) entries.size() - 1, from + offset);
    if (to == from)
        return false;
    std::swap (entries[(size_t) from], entries[(size_t) to]);
    clearComparison();
    return true;
}

void ScanLayerSet::setLayerSolo (int id, bool on)
{
    if (find (id) == nullptr)
        return;
    for (auto& layer : entries)
    {
        // Leaves at most one layer solo. Turning solo off for one id clears it on the whole list.
        layer->solo = on && layer->id == id;
        if (layer->solo)
            layer->visible = true;
    }
}

void ScanLayerSet::clear()
{
    activeId = -1;
    publishActiveAnalyzer (nullptr);
    for (auto& layer : entries)
        stopAndRelease (*layer);
    entries.clear();
    clearComparison();
}

void ScanLayerSet::publishActiveAnalyzer (std::shared_ptr<SpectralAnalyzer> analyzer)
{
    if (activeAnalyzer != nullptr)
        retiredAnalyzers.push_back (std::move (activeAnalyzer));
    activeAnalyzer = std::move (analyzer);
    // Must come before reclaimRetired() reads analyzerInUse: either that read sees a lease's mark,
    // or the lease sees this new pointer on its second look.
    playbackAnalyzer.store (activeAnalyzer.get());
    reclaimRetired();
}

void ScanLayerSet::reclaimRetired()
{
    const auto* inUse = analyzerInUse.load();
    retiredAnalyzers.erase (std::remove_if (retiredAnalyzers.begin(), retiredAnalyzers.end(), [inUse] (const auto& a) { return a.get() != inUse; }),
                            retiredAnalyzers.end());
    for (const auto& layer : entries)
        if (layer->analyzer != nullptr)
            layer->analyzer->reclaimRetiredAudio();
    if (activeAnalyzer != nullptr)
        activeAnalyzer->reclaimRetiredAudio();
}

ScanPlaybackLease::ScanPlaybackLease (ScanLayerSet& s) noexcept : set (s)
{
    auto* p = set.playbackAnalyzer.load();
    for (;;)
    {
        // Mark first, then look again: if the published pointer changed in between, the marked one
        // may already be freed, so the newer one is tried.
        set.analyzerInUse.store (p);
        auto* again = set.playbackAnalyzer.load();
        if (again == p)
            break;
        p = again;
    }
    held = p;
}

ScanPlaybackLease::~ScanPlaybackLease()
{
    set.analyzerInUse.store (nullptr);
}

void ScanPlaybackLease::mixInto (juce::AudioBuffer<float>& buffer, double startBeat, double beatsPerSample) noexcept
{
    // Returning here also skips the silencing below, so a layer that cannot play leaves the block
    // untouched.
    if (held == nullptr || ! held->playbackEnabled.load (std::memory_order_relaxed) || held->playbackSampleCount() <= 0)
        return;
    if (set.audioOnly.load (std::memory_order_relaxed))
        buffer.clear();
    held->mixPlaybackInto (buffer, startBeat, beatsPerSample);
}
} // namespace glimmerkey::spectral
