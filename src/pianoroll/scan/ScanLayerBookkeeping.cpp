/*
 * Keeps the roll's panel state in step with the set of scan layers. A new layer passes the path
 * and count checks, enters the set, receives its analyzer settings and only then has its analysis
 * started. Adding and clearing both go through syncActiveScanLayer, which caches the active id and
 * updates the comparison flag when that id changes. The change callbacks are handed to the whole
 * set after an add and emptied again by unwatchScanLayers.
 */
#include "pianoroll/scan/ScanLayerBookkeeping.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/scan/ScanAudioCard.h"
#include "prefs/Preferences.h"
#include "processor/WindowFacets.h"
#include "spectral/ScanLayerControls.h"
#include "spectral/ScanRenderFiles.h"

namespace glimmerkey::pianoroll::scanLayers
{
namespace
{
void deleteIfTemporary (const NewLayer& layer)
{
    if (! layer.deleteFileOnFailure)
        return;
    const juce::File file (layer.path);
    // A user's own file is never deleted, whatever the caller asked.
    if (file.isAChildOf (temporaryRenderFolder()))
        file.deleteFile();
}
} // namespace

juce::File temporaryRenderFolder()
{
    return spectral::scanRenderFolder();
}

bool addScanLayer (const RollContext& context, const NewLayer& layer)
{
    auto* set = context.services.scanLayers;
    // The absolute path test comes before the existence test because juce::File expects a full
    // path.
    if (set == nullptr || layer.path.isEmpty() || ! juce::File::isAbsolutePath (layer.path) || ! juce::File (layer.path).existsAsFile())
        return false;
    const juce::File file (layer.path);
    // A replacement does not raise the count, so the limit stops plain adds only.
    if (! layer.replaceActive && (int) set->layers().size() >= spectral::ScanLayerControls::maxLayers)
    {
        context.state.panels.warning.show ("Scan layers are full", "Delete one of the 8 layers, then try again");
        deleteIfTemporary (layer);
        context.host.repaintRoll();
        return false;
    }
    // Read before addLayer, after which the set is no longer empty. Only the first layer switches
    // the panel to tab 1.
    const bool wasEmpty = set->layers().empty();
    // Needs both the flag and the folder, so a user's file that arrives with the flag set is still
    // added as an ordinary file.
    const bool isRender = layer.deleteFileOnFailure && file.isAChildOf (temporaryRenderFolder());
    auto* added = set->addLayer (file.getFullPathName(), layer.name, isRender ? 1 : 0, isRender, layer.replaceActive);
    if (added == nullptr)
    {
        deleteIfTemporary (layer);
        return false;
    }
    if (wasEmpty)
    {
        context.services.preferences->scanPanelTab = 1;
        context.services.preferences->save();
    }
    // The settings below are stored before spectralAnalysisStart, so that the layer's first
    // analysis can already use them.
    auto& analyzer = *added->analyzer;
    analyzer.applyGradientPreset (0);
    watchScanLayers (context);
    analyzer.channelMode = juce::jlimit (0, 2, layer.channelMode);
    analyzer.fftMode = layer.fftMode;
    // Zero, negative and non-number tempos all become -1, the single value for an unknown tempo.
    analyzer.fileTempo = layer.fileTempo > 0.0 ? layer.fileTempo : -1.0;
    analyzer.sectionStartSec = layer.sectionStartSec;
    analyzer.sectionEndSec = layer.sectionEndSec;
    syncActiveScanLayer (context);
    context.state.panels.scanPanelShown = true;
    analyzer.spectralAnalysisStart (file.getFullPathName(), layer.tempo > 0.0 ? layer.tempo : 120.0, layer.anchorBeat);
    context.host.startRollTimer (idleTickMs);
    context.host.repaintRoll();
    return true;
}

void clearScanLayers (const RollContext& context)
{
    if (auto* set = context.services.scanLayers)
        set->clear();
    // With the set empty this caches -1 and turns the comparison off. The two analysing flags are
    // not part of that and are reset separately.
    syncActiveScanLayer (context);
    context.state.timer.activeLayerAnalysing = false;
    context.state.timer.anyLayerAnalysing = false;
    context.host.repaintRoll();
}

int syncActiveScanLayer (const RollContext& context)
{
    auto* set = context.services.scanLayers;
    const auto* active = set != nullptr ? set->activeLayer() : nullptr;
    const int id = active != nullptr ? active->id : -1;
    auto& cached = context.state.panels.activeScanLayerId;
    // The comparison flag is worked out again only when the active id changes, so repeated calls
    // with the same layer leave it alone.
    if (id != cached)
    {
        cached = id;
        context.state.panels.scanComparison = active != nullptr && set->compareA() >= 0;
    }
    return id;
}

void watchScanLayers (const RollContext& context)
{
    auto* set = context.services.scanLayers;
    if (set == nullptr)
        return;
    // Runs on the layer's worker: the repaint goes to the message thread, which checks that the
    // roll still exists.
    const auto repaint = context.host.threadSafeRepaint();
    // Layers that already had a callback get it as well, so the caller need not know which one is
    // new.
    for (const auto& layer : set->layers())
        layer->analyzer->setChangeCallback (repaint);
}

void unwatchScanLayers (const RollContext& context)
{
    if (auto* set = context.services.scanLayers)
        for (const auto& layer : set->layers())
            layer->analyzer->setChangeCallback ({});
}

void openScanAudio (const RollContext& context, const juce::File& file)
{
    // The card asks for the section, tempo, channel and detail before the layer is added.
    scanAudioCard::open (context, file);
}
} // namespace glimmerkey::pianoroll::scanLayers
