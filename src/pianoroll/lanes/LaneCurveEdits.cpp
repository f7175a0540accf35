/*
 * Writes edited curves back to the sequence: a note's curve goes to the setter its kind selects, a
 * CC lane's points go in together with the LFO ends anchored to them.
 */
#include "pianoroll/lanes/LaneCurveEdits.h"

#include "model/CCAutomationLane.h"
#include "model/NoteSequence.h"

namespace glimmerkey::pianoroll::lanecurves
{
void setPoints (model::NoteSequence& sequence, int noteId, int kind, const std::vector<model::AutomationPoint>& points)
{
    if (kind == 0)
        sequence.setPressurePoints (noteId, points);
    else if (kind == 1)
        sequence.setSlidePoints (noteId, points);
    else
        sequence.setPanPoints (noteId, points);
}

void removePoint (model::NoteSequence& sequence, int noteId, int kind, int index)
{
    if (kind == 0)
        sequence.removePressurePoint (noteId, index);
    else if (kind == 1)
        sequence.removeSlidePoint (noteId, index);
    else
        sequence.removePanPoint (noteId, index);
}

void moveCcPoints (model::NoteSequence& sequence, int laneId, const std::vector<model::AutomationPoint>& points)
{
    const int n = (int) points.size();
    bool resized = false;
    const bool found = sequence.changeCCLane (laneId, [&points, n, &resized] (model::CCAutomationLane& changed) {
        // Anchors are point indexes, so they can be carried over only while the count is the same.
        // Otherwise the callback leaves the lane untouched and the replacement runs after it has
        // returned.
        if ((int) changed.points.size() != n)
        {
            resized = true;
            return;
        }
        for (auto& lfo : changed.lfos)
        {
            // An anchor outside 0..n-1 leaves that end of the LFO where it is. With startAnchor 2
            // and points[2] at time 4.0 and value 0.7, the LFO starts at 4.0 and 0.7.
            if (lfo.startAnchor >= 0 && lfo.startAnchor < n)
            {
                lfo.startTime = points[(size_t) lfo.startAnchor].time;
                lfo.startValue = points[(size_t) lfo.startAnchor].value;
            }
            if (lfo.endAnchor >= 0 && lfo.endAnchor < n)
            {
                lfo.endTime = points[(size_t) lfo.endAnchor].time;
                lfo.endValue = points[(size_t) lfo.endAnchor].value;
            }
        }
        changed.points = points;
    });
    if (resized)
        sequence.setCCLanePoints (laneId, points);
    else if (found)
        // The engine plays the lane as it is now, not after the timer's next publication.
        sequence.publishDirtyCCLanes();
}
} // namespace glimmerkey::pianoroll::lanecurves
