#pragma once

#include "pianoroll/gestures/EditingGesture.h"
#include "spectral/trace/ScanTrace.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

namespace glimmerkey::spectral
{
struct SpectralColourSnapshot;
}

namespace glimmerkey::pianoroll
{
struct RollPaintContext;
struct RollPress;

inline constexpr RollGestureKind scanTraceKind { "scanTrace", false, false };

/** A Brush stroke over a scan with TRACE on guides the tracer instead of painting (fetched with
    `folderStates.get<ScanTraceState>()`). */
struct ScanTraceState
{
    bool active = false;
    std::vector<spectral::TracePathPoint> path; ///< in the scan's frames and pitches
    std::shared_ptr<const spectral::SpectralColourSnapshot> snapshot; ///< the scan the trace began on
    std::vector<spectral::TracedNote> notes; ///< what the tracer found along the path so far
    float pulsePhase = 0.0f;
};

namespace scanTrace
{
/** The scan's frame position and the fractional pitch under a roll point; frame 0 without a
    usable picture of the scan. */
spectral::TracePathPoint scanPositionAt (const RollContext& context, float x, float y);
/** The current layer has a picture, the point is in the note grid and its beat within the scan. */
bool isPointOverScan (const RollContext& context, float x, float y);
/** A left Brush or Pencil press on empty grid over the scan with TRACE on, neither Ctrl nor the
    Highlight Select gesture held. */
bool wantsTrace (const RollContext& context, const RollPress& press);

/** The traced records as one note: merged in time, thinned by "Trace smoothing", pulled to the
    grid by "Trace quantize". Empty without records. */
std::optional<model::NoteData> noteFromTrace (const RollContext& context, std::vector<spectral::TracedNote> records,
                                              float smoothing, float quantize);

/** The notes found so far, pulsing, over the scan while the stroke runs. */
juce::Rectangle<int> drawTracePreview (const RollPaintContext& paint, const ScanTraceState& trace);
} // namespace scanTrace

/** The trace stroke: follows the pointer through the scan, re-tracing as the path grows; the
    release makes one note with a pitch curve in one undo step. A scan replaced under it drops the
    trace with "Scan changed". */
class ScanTraceGesture final : public EditingGesture
{
public:
    ScanTraceGesture (const RollContext& context, const RollPress& press);
    const RollGestureKind& kind() const noexcept override { return scanTraceKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;
};
} // namespace glimmerkey::pianoroll
