#pragma once

#include "pianoroll/gestures/EditingGesture.h"
#include "pianoroll/lfo/LfoAnchors.h"

#include <set>
#include <utility>
#include <vector>

namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
class PitchGrid;

/** Dragging a note's start or end edge. */
inline constexpr RollGestureKind noteResizeKind { "noteResize", true, true, true, true };

/** Drags the start or the end edge of a note, and the same edge of every other note in `resized`
    by the same amount. The start edge keeps each note's end and stops 1/64 beat before it; the
    end edge keeps each start. No note gets shorter than 1/64 beat or starts before beat 0. The
    end edge of a note with a pitch curve also sets the pitch at its end from the pointer's height
    (the other resized notes' ends follow by the same amount), held to the MIDI range and the bend
    range; a point the user placed at the very end keeps its pitch. The release gives a curve that
    no longer reaches the note's end a point there, and makes the grabbed note's length the length
    of the next new note. */
class NoteResizeGesture final : public EditingGesture
{
public:
    NoteResizeGesture (const RollContext& context, int grabbedId, bool fromStart, const std::set<int>& resized,
                       const RollPress& press);

    const RollGestureKind& kind() const noexcept override { return noteResizeKind; }

private:
    /** A resized note as the press found it. */
    struct Origin
    {
        int id = -1;
        double start = 0.0, length = 0.25;
        bool hasLfos = false;
        bool curved = false;      ///< it had a pitch curve
        double endAtPress = 0.0;  ///< its curve's value at its end at the press
        int endPoint = -1;        ///< the point that carries its end pitch, once one was chosen or added
    };
    /** The resized note's origin, or null. */
    const Origin* originOf (int id) const noexcept;

    bool step (const RollContext& context, const RollPress& press) override;
    bool finish (const RollContext& context, const RollPress& press) override;
    /** A release within a few pixels of a press that fell on the edge's grip but off the note. */
    bool placesNoteAt (const RollContext& context, const RollPress& release) const;
    /** Puts the note back as it was and makes a new note where the press was. */
    void placeNoteAt (const RollContext& context, const RollPress& release);
    /** The grabbed note's end pitch from the pointer: its offset from the note's pitch, snapped
        unless Ctrl while pitch snapping is on; NaN when it has no curve. */
    double pointerEndPitch (const RollContext& context, const RollPress& press) const;
    /** What a step bends each curved note's end to: the grabbed note's end pitch from the
        pointer, the others' by the same amount from where theirs were at the press. */
    struct EndBend
    {
        double target = 0.0, grabbedAtPress = 0.0;
        bool snap = false;
        int bendRange = 48;
    };
    /** Bends the end of `note` (the resized note `from`, read where the sequence keeps it). */
    void bendEnd (const PitchGrid& grid, const EndBend& bend, Origin& from, model::NoteData& note);
    /** Puts `value` on the point that carries the note's end pitch. */
    static void setEndPitch (Origin& from, model::NoteData& note, double value);

    /** How far a click may wander and still be a click. */
    static constexpr float clickSlopPx = 4.0f;

    int grabbedId;
    bool fromStart;
    juce::Point<float> pressPoint;
    /** The pointer has left the press by more than a click's slop: the edges follow it. */
    bool dragStarted = false;
    double grabOffset = 0.0;
    /** By ascending id: one flat list, as a press on a whole selection of a big sketch takes
        hundreds of thousands of notes along. */
    std::vector<Origin> origins;
    std::vector<int> originIds;     ///< the same notes' ids, for the rewrite of each step
    std::vector<int> curvedLfoIds;  ///< those with a curve and LFOs: their ends bend after the refit
    /** What each note's LFOs were last rendered from during this drag. */
    lfoAnchors::RefitMemory refitMemory;
    int bendRange = 48;
};
} // namespace glimmerkey::pianoroll
