/*
 * Moves the active scan layer in time by the grip drawn for it. A press on the grip starts a
 * gesture that remembers the grabbed beat and the offset at that moment. During the drag only the
 * paint state's shift changes, so no analysis runs. The release adds the shift to the remembered
 * offset, stores it in the analyzer and analyses again. The analyzer is looked up afresh at the
 * release, so the gesture holds no pointer to it.
 */
#include "pianoroll/scan/ScanOffsetDrag.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/panels/ScanOffsetPrompt.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanPanelLayout.h"
#include "pianoroll/scan/SpectrogramLayerPainting.h"
#include "spectral/ScanLayerControls.h"
#include "spectral/SpectralAnalyzer.h"

#include <cmath>
#include <memory>

namespace glimmerkey::pianoroll
{
namespace
{
spectral::SpectralAnalyzer* activeAnalyzer (const RollContext& context)
{
    auto* set = context.services.scanLayers;
    auto* layer = set != nullptr ? set->activeLayer() : nullptr;
    return layer != nullptr ? layer->analyzer.get() : nullptr;
}

SpectrogramPaintState& paintStateOf (const RollContext& context)
{
    return context.registries.folderStates.get<SpectrogramPaintState>();
}
} // namespace

namespace scanOffsetDrag
{
bool press (const RollContext& context, const RollPress& press)
{
    // A position that is not finite would spoil the grabbed beat, and with it every shift measured
    // from that beat.
    if (! press.mods.isLeftButtonDown() || press.mods.isRightButtonDown() || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    auto* analyzer = activeAnalyzer (context);
    const auto grip = paintStateOf (context).gripRect;
    if (analyzer == nullptr || grip.isEmpty() || ! grip.contains (press.point()))
        return false;
    // Tested after the grip, so the panel is laid out only for presses that could start a drag.
    if (const auto panel = scanPanel::layoutOf (context).panel; ! panel.isEmpty() && panel.contains (press.point()))
        return false;
    if (analyzer->colourImage() == nullptr)
        return false;
    const bool snap = context.state.panels.scanAnchorSnap;
    // A stored offset that is not finite counts as 0, so the drag starts from a usable number.
    const double stored = analyzer->userOffsetBeats.load();
    const double offset = std::isfinite (stored) ? stored : 0.0;
    context.gestures.begin (context, std::make_unique<ScanOffsetGesture> (context.surface.geometry().xToBeat (press.x), offset, snap));
    context.showToast (snap ? "Drag to move the scan (snapping - ALIGN > Snap anchor)" : "Drag to move the scan (free - ALIGN > Snap anchor)",
                       4000);
    context.host.repaintRoll();
    return true;
}
} // namespace scanOffsetDrag

ScanOffsetGesture::ScanOffsetGesture (double grab, double atPress, bool snapping)
    : grabBeat (grab), offsetAtPress (atPress), snap (snapping)
{
}

void ScanOffsetGesture::drag (const RollContext& context, const RollPress& press)
{
    // Runs before the pointer is converted, so that a scroll made here is already in the geometry
    // read below.
    autoScrollAtEdges (context, press.x, press.y, true);
    double d = context.surface.geometry().xToBeat (press.x) - grabBeat;
    // Snaps the resulting offset, not the distance moved. With 1.3 at the press and a move of 0.9,
    // the sum 2.2 is snapped; if that gives 2.0, the shift becomes 0.7.
    if (snap)
        d = snapBeat (context, d + offsetAtPress, press.mods.isAltDown()) - offsetAtPress;
    delta = std::isfinite (d) ? d : 0.0;
    auto& shown = paintStateOf (context);
    shown.timeDragActive = true;
    shown.timeDragBeats = delta;
    context.host.repaintRoll();
}

void ScanOffsetGesture::end (const RollContext& context, const RollPress&)
{
    // The shown shift is cleared before the offset is stored, so that the move is not counted
    // twice in the picture.
    auto& shown = paintStateOf (context);
    shown.timeDragActive = false;
    shown.timeDragBeats = 0.0;
    const double moved = delta;
    delta = 0.0;
    auto* analyzer = activeAnalyzer (context);
    // A click without a drag leaves the shift at 0 and starts no analysis.
    if (analyzer != nullptr && std::abs (moved) > 1.0e-6)
    {
        // The limit applies to the sum: 4 at the press and a move of -1.5 store 2.5, and the
        // message shows the limited value.
        const double offset = juce::jlimit (-scanOffsetPrompt::maxOffsetBeats, scanOffsetPrompt::maxOffsetBeats, offsetAtPress + moved);
        analyzer->userOffsetBeats.store (offset);
        analyzer->reanalyse();
        context.showToast ("Scan offset " + juce::String (offset, 2) + " b", 4000);
    }
    context.host.repaintRoll();
}

// The drag never wrote to the analyzer, so clearing the shown shift is enough to restore the old
// position.
void ScanOffsetGesture::cancel (const RollContext& context)
{
    auto& shown = paintStateOf (context);
    shown.timeDragActive = false;
    shown.timeDragBeats = 0.0;
    delta = 0.0;
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll
