#include "pianoroll/scan/ScanRegistration.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/paint/GridOverlays.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/scan/ScanAudioCard.h"
#include "pianoroll/scan/ScanBrushTrace.h"
#include "pianoroll/scan/ScanAudioCardState.h"
#include "pianoroll/scan/ScanAudioDrop.h"
#include "pianoroll/scan/ScanExtraction.h"
#include "pianoroll/scan/ScanOffsetDrag.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "pianoroll/scan/ScanPanelTips.h"
#include "pianoroll/scan/SpectrogramLayerPainting.h"
#include "prefs/Preferences.h"
#include "spectral/ScanLayerControls.h"
#include "spectral/SpectralAnalyzer.h"

namespace glimmerkey::pianoroll
{
void registerScan (RollRegistries& r)
{
    auto& card = r.folderStates.get<ScanAudioCardState>();
    r.gestureKinds.add (scanSectionDragKind);
    r.gestureKinds.add (scanOffsetKind);
    r.drops.bind ("scanAudio", scanLayers::scanAudioDrop());

    RollModalRecord modal;
    modal.isOpen = [&card] (const RollState&) { return card.open; };
    modal.press = scanAudioCard::press;
    modal.close = [] (const RollContext& context) { scanAudioCard::close (context, false); };
    modal.paintPass = "drawScanConfirmModal";
    modal.paint = [&card] (const RollPaintContext& paint) { return scanAudioCard::paint (paint, card); };
    r.addModal ("scanAudio", std::move (modal));
    r.doubleClicks.bind ("scanAudioModal", scanAudioCard::doubleClick);
    // While the card is open nothing under it shows hover marks; the card sets the cursor.
    r.hover.bindMove ("scanAudioModal", scanAudioCard::hover);

    // The scan panel: its presses, its drags, its paint; a move over it keeps the areas the wheel
    // scrolls in line with what is drawn.
    auto& panel = r.folderStates.get<ScanPanelState>();
    r.gestureKinds.add (scanPanelMoveKind);
    r.gestureKinds.add (scanPanelSliderKind);
    r.presses.bind ("scanPanel", scanPanel::press);
    // The panel lies over the grid and takes the presses on it, unless it is locked to let them
    // through to the notes.
    r.presses.addCover ([] (const RollContext& context, juce::Point<float> at) {
        const auto* set = context.services.scanLayers;
        return set != nullptr && set->activeLayer() != nullptr && ! scanPanel::stateOf (context).scroll.locked
               && scanPanel::layoutOf (context).panel.contains (at);
    });
    // The active layer's time grip moves the layer along the timeline.
    // The "X" beside "Analyzing..." stops the active layer's analysis; what it published stays.
    r.presses.bind ("scanCancel", [] (const RollContext& context, const RollPress& press) {
        auto* set = context.services.scanLayers;
        auto* layer = set != nullptr ? set->activeLayer() : nullptr;
        if (layer == nullptr || layer->analyzer == nullptr || ! layer->analyzer->isAnalysing()
            || ! scanCancelButton (context.surface.layout().grid).contains (press.point()))
            return false;
        layer->analyzer->cancelAnalysis();
        context.host.repaintRoll();
        return true;
    });
    auto& extraction = r.folderStates.get<ScanExtractionSession>();
    r.paintPasses.bind ("drawScanPanel",
                        [&panel, &extraction] (const RollPaintContext& paint) { return scanPanel::paint (paint, panel, extraction); });
    r.paintPasses.bind ("drawExtractPreview", [&extraction] (const RollPaintContext& paint) { return scanExtraction::drawPreview (paint, extraction); });
    r.timerSteps.bind ("scanExtractionWatch", [&extraction] (const RollContext& context) {
        scanExtraction::watch (context);
        // The timer keeps going until a classic run's notes are back.
        TickResult result;
        result.busy = extraction.classic.pending;
        return result;
    });
    r.hover.bindMove ("scanPanel", scanPanelTips::hover);

    // A Brush stroke over the scan with TRACE on: its gesture and its pulsing preview.
    auto& trace = r.folderStates.get<ScanTraceState>();
    r.gestureKinds.add (scanTraceKind);
    r.paintPasses.bind ("drawTracePreview", [&trace] (const RollPaintContext& paint) { return scanTrace::drawTracePreview (paint, trace); });

    auto& spectrogram = r.folderStates.get<SpectrogramPaintState>();
    const auto& range = panel.range;
    r.paintPasses.bind (
        "drawSpectrogramLayerUnder", [&spectrogram, &range] (const RollPaintContext& paint) { return spectrogramPainting::draw (paint, spectrogram, range); },
        [] (const RollPaintContext& paint) { return ! paint.preferences.scanOverlayOnTop; });
    r.paintPasses.bind (
        "drawSpectrogramLayerOver", [&spectrogram, &range] (const RollPaintContext& paint) { return spectrogramPainting::draw (paint, spectrogram, range); },
        [] (const RollPaintContext& paint) { return paint.preferences.scanOverlayOnTop; });
}
} // namespace glimmerkey::pianoroll
