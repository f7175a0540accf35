#pragma once

#include "model/NoteData.h"
#include "pianoroll/curves/PointGroupMove.h"
#include "pianoroll/gestures/EditingGesture.h"
#include "pianoroll/tuning/TuningSnapping.h"

#include <memory>
#include <set>

namespace glimmerkey::pianoroll
{
namespace tuningactions
{
struct EditedPoints;
}

/** Dragging pitch points: one point, or the selected points together. */
inline constexpr RollGestureKind pitchPointDragKind { "pitchPointDrag", false, true, true, true };

/** A press on a pitch point drags it in time and pitch. Every step places the point from where it
    was at the press plus the pointer's travel. The first or last point dragged past the note's
    edge stretches the note, so a curve can be drawn longer or shorter than its note; the value
    stays inside the MIDI range and the bend range, and the hint says which limit held it. With
    more than two points selected (or two when the press asked for it) the selection moves as a
    group, and so do the grabbed ends of several notes (pointEnds). Alt frees the time from the
    grid, Ctrl the pitch. */
class PointDragGesture final : public EditingGesture
{
public:
    struct Press
    {
        int noteId = -1;
        int index = -1;
        double startTime = 0.0, startValue = 0.0;
        bool selectedPointsDrag = false; ///< the press was on a selected segment: move the selection
        bool timeOnly = false;
        /** The ends of several notes grabbed together (pointEnds::Kind; 0 a plain point drag). */
        int endKind = 0;
        /** Selected notes without a curve that follow the grabbed ends by their timing. */
        std::set<int> timingOnlyNotes {};
    };

    PointDragGesture (const RollContext& context, const Press& pressed, const RollPress& press);

    const RollGestureKind& kind() const noexcept override { return pitchPointDragKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    void rolledBack (const RollContext& context) override;

    bool movesAsGroup (const RollContext& context) const;
    bool endsOpenLfoSpan (const RollContext& context) const;
    bool groupStep (const RollContext& context, const RollPress& press, double value);
    double groupPitchTravel (const RollContext& context, const RollPress& press, double value) const;
    void moveLastPoint (const model::NoteData& note, double t, double value);
    void moveFirstPoint (const model::NoteData& note, double t, double value);
    void tail (const RollContext& context, const model::NoteData& note, double value, bool rebase, bool ctrl);
    void followEdgeScroll (const RollContext& context, const RollPress& press);
    /** Snaps what the drag moved to the snap tuning (when it is on); the pressed point's value
        after it. */
    double snapToTuning (const RollContext& context, double value) const;
    tuningactions::EditedPoints editedPoints() const;

    Press pressed;
    juce::Point<float> pressPoint;
    float downX, anchorY;
    bool moved = false; ///< a step placed the point: a press without travel is no drag to snap
    /** The selected points moved together, from the notes as they were when the group first moved. */
    PointGroupMove group;
    /** The selected points the tuning snap takes at every step of a group drag, listed at its
        first step with the snap on (the selection stays as it is while the group moves). */
    std::unique_ptr<tuningsnap::RepeatedPointSnap> groupSnap;
};
} // namespace glimmerkey::pianoroll
