/*
 * Lets the user drag the active scan layer along the timeline by its grip. press() accepts a left
 * press inside the grip rectangle that the last paint stored and starts a gesture; during the drag
 * just a shift in beats goes into the shared SpectrogramPaintState, which the painter adds to the
 * layer's position. The release adds that shift to the analyzer's offset and starts one new
 * analysis, while a cancel drops it.
 */
#include "pianoroll/scan/ScanTimeDrag.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/gestures/RollGesture.h"
#include "pianoroll/gestures/RollGestureSlot.h"
#include "pianoroll/press/RollPress.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanPanelLayout.h"
#include "pianoroll/scan/SpectrogramLayerPainting.h"
#include "spectral/ScanLayerSet.h"
#include "spectral/SpectralAnalyzer.h"

#include <cmath>
#include <memory>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr int scanTimeToastMs = 4000;

// Null when there is no layer set, no active layer or no analyzer. The pointer is borrowed from
// the layer, so it is looked up anew at the press and at the release and not kept in the gesture,
// as the layer could go away in between.
spectral::SpectralAnalyzer* activeScanAnalyzer (const RollContext& context)
{
    auto* set = context.services.scanLayers;
    auto* layer = set != nullptr ? set->activeLayer() : nullptr;
    return layer != nullptr ? layer->analyzer.get() : nullptr;
}

// The meeting point with the painter: it writes the grip's rectangle here, and the gesture writes
// the drag's flag and shift.
SpectrogramPaintState& paintStateOf (const RollContext& context)
{
    return context.registries.folderStates.get<SpectrogramPaintState>();
}

class ScanTimeDragGesture final : public RollGesture
{
public:
    ScanTimeDragGesture (double grabBeat, double offsetAtPress, bool snaps)
        : grabBeat (grabBeat), offsetAtPress (offsetAtPress), snaps (snaps)
    {
    }

    const RollGestureKind& kind() const noexcept override { return scanTimeDragKind; }

    void drag (const RollContext& context, const RollPress& press) override
    {
        // The beat comes from the geometry as it is now, so the distance stays right after the
        // view has scrolled during the drag.
        const auto beat = context.surface.geometry().xToBeat (press.x);
        double d = beat - grabBeat;
        // Snaps the offset the layer would end at, not the distance moved. With an offset of 0.3
        // at the press, a drag of 0.8 and a grid of one beat, 1.1 snaps to 1.0 and the shift
        // becomes 0.7.
        if (snaps)
            d = snapBeat (context, d + offsetAtPress, press.mods.isAltDown()) - offsetAtPress;
        paintStateOf (context).timeDragBeats = d;
        autoScrollAtEdges (context, press.x, press.y, true);
        context.host.repaintRoll();
    }

    void end (const RollContext& context, const RollPress&) override
    {
        auto& paint = paintStateOf (context);
        // Read before the state is cleared below, which would otherwise lose the distance.
        const double delta = paint.timeDragBeats;
        paint.timeDragActive = false;
        paint.timeDragBeats = 0.0;
        // A press and release without real movement stays under the threshold, so it neither
        // changes the offset nor costs an analysis.
        if (auto* analyzer = activeScanAnalyzer (context); analyzer != nullptr && std::abs (delta) > 1e-6)
        {
            // Builds on the analyzer's present offset: 1.25 with a shift of 0.5 gives 1.75. It has
            // to be stored before reanalyse() is called, so that the new run can see it.
            const double offset = analyzer->userOffsetBeats.load() + delta;
            analyzer->userOffsetBeats = offset;
            analyzer->reanalyse();
            context.showToast ("Scan offset " + juce::String (offset, 2) + " b", scanTimeToastMs);
        }
        context.host.repaintRoll();
    }

    void cancel (const RollContext& context) override
    {
        // Clearing the paint state is enough to undo the drag, since the analyzer is not touched
        // before the release.
        auto& paint = paintStateOf (context);
        paint.timeDragActive = false;
        paint.timeDragBeats = 0.0;
        context.host.repaintRoll();
    }

private:
    // Both are taken at the press and stay fixed, so each move is measured from the start and
    // rounding does not add up.
    double grabBeat, offsetAtPress;
    bool snaps;
};
} // namespace

namespace scanTimeDrag
{
bool press (const RollContext& context, const RollPress& press)
{
    if (! press.mods.isLeftButtonDown() || press.mods.isRightButtonDown())
        return false;
    auto* analyzer = activeScanAnalyzer (context);
    auto& paint = paintStateOf (context);
    const auto p = press.point();
    // The painter empties the rectangle at the start of a paint and fills it when it draws the
    // grip, so an empty one means there is nothing to grab.
    if (analyzer == nullptr || paint.gripRect.isEmpty() || ! paint.gripRect.contains (p))
        return false;
    // The panel lies over the grid, so a grip hidden beneath it must not take the press.
    if (const auto panel = scanPanel::layoutOf (context).panel; ! panel.isEmpty() && panel.contains (p))
        return false;
    if (analyzer->colourImage() == nullptr)
        return false;
    // Read once: changing the snap setting during a drag has no effect until the next one.
    const bool snaps = context.state.panels.scanAnchorSnap;
    paint.timeDragActive = true;
    paint.timeDragBeats = 0.0;
    context.gestures.begin (context, std::make_unique<ScanTimeDragGesture> (context.surface.geometry().xToBeat (press.x),
                                                                            analyzer->userOffsetBeats.load(), snaps));
    context.showToast (snaps ? "Drag to move the scan (snapping - ALIGN > Snap anchor)"
                             : "Drag to move the scan (free - ALIGN > Snap anchor)",
                       scanTimeToastMs);
    context.host.repaintRoll();
    return true;
}
} // namespace scanTimeDrag
} // namespace glimmerkey::pianoroll
