#pragma once

#include "model/CCLaneTypes.h"

#include <map>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The points of the shown CC lane that travel in time with notes being dragged, while the lane
    is locked to the notes (LOCK): the points under the moved notes, found on the first step that
    moves them in time, and moved by the drag's offset, never so far that a note would start
    before beat 0. */
class LanePointCarry
{
public:
    /** Takes the lane the roll shows, if it is locked to the notes. */
    explicit LanePointCarry (const RollContext& context);

    /** One drag step: `starts` holds each moved note (by id) and its start at the press. */
    void follow (model::NoteSequence& sequence, const std::map<int, double>& starts, double offset);
    bool isActive() const noexcept { return laneId >= 0; }
    /** The points stay where they are for the rest of the drag (the notes were copied instead). */
    void stop() noexcept { laneId = -1; }
    /** Copied notes take copies of the points under them (their spans merged where they overlap);
        those copies travel from now on, and the points under the sources stay. */
    void copyUnder (model::NoteSequence& sequence, const std::map<int, double>& starts);

private:
    int laneId = -1;
    bool collected = false;
    std::vector<model::CCLanePointRef> points;
    double applied = 0.0;
};
} // namespace glimmerkey::pianoroll
