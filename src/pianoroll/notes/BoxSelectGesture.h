#pragma once

#include "pianoroll/core/NoteIdSet.h"
#include "pianoroll/core/PointSelection.h"
#include "pianoroll/core/RollGesture.h"

namespace glimmerkey::pianoroll
{
/** Dragging a rubber band over the grid. */
inline constexpr RollGestureKind boxSelectKind { "boxSelect", false, false, false, true };

/** Stretches the roll's rubber band from its anchor (a beat and a row, so it stays put while the
    view scrolls) to the pointer; false, and the band untouched, for a pointer that is not finite. */
bool stretchBand (const RollContext& context, double startBeat, double startRow, const RollPress& pointer);

/** The end of a band that selected pitch points: with `announce` (a band asked for by its
    modifier) a toast counts them ("3 points selected"); when it caught exactly two neighbouring
    points of one note, the segment between them is selected too. */
void finishPointBand (const RollContext& context, bool announce);

/** A rubber band from the press point to the pointer: the notes it catches become the selection
    (Shift adds them to it). The press corner stays on its beat and row while the view scrolls
    at the edges; the release puts the view back where the band began. Selects only: no undo
    step. With the Pencil a band that caught notes shows them as a box of whole notes.

    A band that selects points (the Point tool's, or one asked for) catches the pitch points
    inside it instead, and leaves the note selection alone. */
class BoxSelectGesture final : public RollGesture
{
public:
    BoxSelectGesture (const RollContext& context, const RollPress& press, bool selectsPoints = false);

    const RollGestureKind& kind() const noexcept override { return boxSelectKind; }
    void drag (const RollContext& context, const RollPress& press) override;
    void end (const RollContext& context, const RollPress& press) override;
    void cancel (const RollContext& context) override;

private:
    void select (const RollContext& context, const RollPress& press);

    double startBeat = 0.0;
    double startRow = 0.0;
    float savedScrollX = 0.0f, savedScrollY = 0.0f;
    NoteIdSet pressNotes;
    int pressPrimary = -1;
    PointSelection pressPoints, pressSegments;
    bool pressGroupPoints = false;
    bool pointsMode = false;
    /** Shift: the band's notes join the selection instead of replacing it. */
    bool additive = false;
};
} // namespace glimmerkey::pianoroll
