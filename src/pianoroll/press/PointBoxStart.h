#pragma once

#include "model/CurvePoints.h"

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What a drag of a point-selection box handle starts from: the box around the selected pitch
    points and, for each note with a selected point, its place and every one of its points with
    whether it is selected. The drag scales the points from these, never from its own last step. */
struct PointBoxStart
{
    struct Note
    {
        int noteId = -1;
        double startBeat = 0.0, lengthBeats = 0.0;
        int pitch = 60;
        std::vector<model::PitchPoint> points;
        std::vector<bool> selected;
    };
    double earliestBeat = 0.0, latestBeat = 0.0;
    double lowestPitch = 0.0, highestPitch = 0.0;
    std::vector<Note> notes;

    bool isEmpty() const noexcept { return notes.empty(); }
};

/** The press on a point-box handle: every selected point that still has the value it was made
    with gets the value the curve shows there written as its own (so scaling starts from what is
    drawn; the caller's edit transaction holds the change), then the box and the starting points
    are taken. Empty when no selected point belongs to a note of the sketch. */
PointBoxStart takePointBoxStart (const RollContext& context);
} // namespace glimmerkey::pianoroll
