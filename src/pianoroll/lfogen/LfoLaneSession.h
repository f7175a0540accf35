#pragma once

#include "model/CurvePoints.h"
#include "pianoroll/sessions/RollSessions.h"

#include <string>
#include <utility>
#include <vector>

namespace glimmerkey::dialogs
{
class LFODialog;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The LFO generator on a span of a note's pressure, slide or pan curve, or of a CC lane. The
    dialog works in semitones around 0: a value v (0..1) goes in as 12v - 6 and comes back as
    (p + 6) / 12, held to 0..1. Each preview splices the render into the curve; Apply keeps the
    curve's own points and adds the LFO record (one undo step); Cancel puts the curve back. */
namespace lfoLaneSession
{
inline const std::string expressionKind = "lfoExpression";
inline const std::string ccLaneKind = "lfoCcLane";

/** A rendered point as a lane point: value mapped back to 0..1; on a CC lane (span a..a+d in
    beats) the time and the handles' x scaled from 0..1 to the span. */
model::AutomationPoint toLanePoint (const model::PitchPoint& rendered, double a = 0.0, double d = 1.0);

/** The curve a preview shows: `original` with the converted render in place of first..last (the
    two end points alone when fewer than two points were rendered). */
std::vector<model::AutomationPoint> splice (const std::vector<model::AutomationPoint>& original, int first, int last,
                                            const std::vector<model::PitchPoint>& rendered, double a, double d);

/** Opens the generator on points first..last of the note's curve (`laneType` 1 pressure, 2 slide,
    else pan); null when the note, the curve or the span is not there. With `editIndex`, that
    expression LFO of the note is being edited: it is left out of the previews and replaced at
    Apply, inside the same undo step, so undo brings it back. */
dialogs::LFODialog* openOnExpression (RollSessions& sessions, const RollContext& context, int noteId, int laneType, int first,
                                      int last, int editIndex = -1);

/** Opens the generator on points first..last of the CC lane; null when the lane or the span is
    not there or the span is shorter than 0.01 beat. `editIndex` as above, for the lane's LFOs. */
dialogs::LFODialog* openOnCcLane (RollSessions& sessions, const RollContext& context, int laneId, int first, int last,
                                  int editIndex = -1);

/** The span first..last that a user chose on `shown` (the curve as the roll showed it), on `now`,
    the curve without an open generator's preview: the same indexes while the two curves agree;
    else the points at the chosen times, widened to the curve's own points around a chosen point
    that the preview had spliced in. {-1, -1} when the chosen span is not on `shown`. */
std::pair<int, int> chosenSpanOn (const std::vector<model::AutomationPoint>& now, const std::vector<model::AutomationPoint>& shown,
                                  int first, int last);
/** The same on a note's pitch points. */
std::pair<int, int> chosenSpanOn (const std::vector<model::PitchPoint>& now, const std::vector<model::PitchPoint>& shown, int first,
                                  int last);

/** The generator on the points first..last chosen on `shown`, a note's curve (`laneType` as
    above) or a CC lane as the roll showed it: any open generator is cancelled first and the span
    found again on the curve without its preview (chosenSpanOn). `shown` is a copy: the roll's
    own curve changes as the preview goes. */
dialogs::LFODialog* openOnChosenExpression (RollSessions& sessions, const RollContext& context, int noteId, int laneType,
                                            std::vector<model::AutomationPoint> shown, int first, int last);
dialogs::LFODialog* openOnChosenCcLane (RollSessions& sessions, const RollContext& context, int laneId,
                                        std::vector<model::AutomationPoint> shown, int first, int last);

/** Cancels an open LFO generator of any kind, as its Cancel would: one generator at a time. */
void cancelOpenGenerators (RollSessions& sessions);

/** The open lane dialog of either kind, or null. */
dialogs::LFODialog* openDialog (RollSessions& sessions);
} // namespace lfoLaneSession
} // namespace glimmerkey::pianoroll
