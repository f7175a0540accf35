#pragma once

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
class PointGroupMove;

/** The ends of a chord bent together: with several notes selected, the Pencil's press on the
    first (or last) pitch point of one of them grabs the first (or last) point of every selected
    note; a middle point grabs the same point of every note with as many points. Selected notes
    without a curve follow by their start (or end); with Shift every note stretches in time. */
namespace pointEnds
{
/** What the press grabbed: 1 the first points, 2 the last points, 3 the same middle point. */
enum Kind
{
    none = 0,
    firstPoints = 1,
    lastPoints = 2,
    samePoint = 3,
};

/** The Pencil's press before its other checks; true when it started the drag. */
bool press (const RollContext& context, const RollPress& press);

/** One drag step for the notes that follow by their timing, and with `stretch` for every note:
    from its captured copy, the start (first points) or the end (last points) moves by `dt` beats,
    the grabbed point by `dv` semitones. `noSnap` keeps the value off the highlighted scale. */
void step (const RollContext& context, model::NoteSequence& sequence, const PointGroupMove& group, int kind,
           bool stretch, double dt, double dv, bool noSnap);
} // namespace pointEnds
} // namespace glimmerkey::pianoroll
