#pragma once

#include "pianoroll/core/RollGesture.h"

namespace glimmerkey::pianoroll
{
/** The active scan layer moved in time by its grab tab. */
inline constexpr RollGestureKind scanOffsetKind { "scanOffset", false, false };

namespace scanOffsetDrag
{
/** A plain left press on the active scan layer's grab tab (as last drawn, and not under the scan
    panel) takes the layer once it has a picture: the drag moves it in time, snapped to the grid
    while the panel's "Snap anchor" is on (Alt frees it), and the release applies the move. */
bool press (const RollContext& context, const RollPress& press);
} // namespace scanOffsetDrag

/** Shows the move while it is dragged (the layer itself moves at the release, where it is
    analysed again); Escape leaves it where it was. */
class ScanOffsetGesture final : public RollGesture
{
public:
    ScanOffsetGesture (double grabBeat, double offsetAtPress, bool snap);

    const RollGestureKind& kind() const noexcept override { return scanOffsetKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;

private:
    double grabBeat, offsetAtPress;
    bool snap;
    double delta = 0.0;
};
} // namespace glimmerkey::pianoroll
