#pragma once

#include "model/CCAutomationLane.h"
#include "model/CurvePoints.h"

#include <map>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The point count a simplify session starts at: the remembered count when there is one (at most
    the largest curve's count), else three quarters of the largest count (halves to even), never
    below 2 and never above 64. */
int initialSimplifyTarget (int largestCount, int remembered) noexcept;

/** A live simplify of lane points: the pressure, slide or pan curve of the selected notes, or one
    CC lane. It keeps the curves as they were when it opened; every preview reduces those copies
    to a point count and writes them (playback hears the preview, no undo step); apply keeps the
    last preview as one undo step whose "before" is the opening state; cancel gives that state
    back exactly: a note's curve with its "edited" mark as it was, a CC lane's points with the
    LFOs a preview re-anchored or dropped. Message thread. */
class LaneSimplifySession
{
public:
    /** A session over the selected notes' curve of lane kind 1..3, or over the CC lane shown
        (kind 4); empty (isOpen false) when no curve has 3 or more points. */
    static LaneSimplifySession open (const RollContext& context);

    bool isOpen() const noexcept { return kind != 0; }
    /** The largest curve's point count, at most 64 (2 when below 3): the slider's range. */
    int maximumPoints() const noexcept;
    int notes() const noexcept { return kind == 4 ? 1 : (int) originals.size(); }
    int totalPoints() const noexcept;

    void preview (const RollContext& context, int pointCount);
    void apply (const RollContext& context);
    void cancel (const RollContext& context);

private:
    void write (const RollContext& context, int pointCount) const;
    /** Writes the curves as they were at opening, and what a preview changes beside them. */
    void giveBack (const RollContext& context) const;

    int kind = 0;    ///< 1..3 a note curve, 4 a CC lane, 0 nothing open
    int laneId = -1;
    int lastCount = -1;
    std::map<int, std::vector<model::AutomationPoint>> originals; ///< by note id, or the lane under its id
    std::map<int, bool> editedAtOpening;                           ///< by note id: the curve's "edited" mark
    std::vector<model::CCLaneLfo> laneLfosAtOpening;
};
} // namespace glimmerkey::pianoroll
