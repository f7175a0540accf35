#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** A press on a note that adds a pitch point if it stays a click: armed by the press, dropped
    once the pointer has gone more than 4 px from it in x or in y, and carried out by the release
    of the gesture that holds it. The press position, not the release position, places the point. */
class PendingPointInsert
{
public:
    PendingPointInsert() = default;
    PendingPointInsert (int noteId, const RollPress& press);

    bool isArmed() const noexcept { return noteId >= 0; }
    /** A drag event: the point is dropped for good once the pointer leaves the click zone. */
    void follow (const RollPress& press) noexcept;
    void drop() noexcept { noteId = -1; }

    /** The release: when still armed and the release lies within the click zone, adds the point
        to `sequence` inside the caller's transaction (snapped to the beat grid unless Shift, to the
        pitch grid and the scale unless Ctrl, to the snap tuning when it is on) and sets the point
        selection (emptied; with Shift the new point joins it). True when a point went in. */
    bool release (const RollContext& context, model::NoteSequence& sequence, const RollPress& press);

private:
    int noteId = -1;
    float pressX = 0.0f, pressY = 0.0f;
    /** Shift and Ctrl count when held at the press or at the release. */
    bool pressShift = false, pressCtrl = false;
};
} // namespace glimmerkey::pianoroll
