/*
 * Resizes the box around the selected notes and maps the notes from the old box to the new one in
 * proportion. The constructor keeps the box edges and full copies of the notes as they were at the
 * press, and step computes every result from those, so repeated steps never compound the scaling.
 * Time and pitch are mapped separately, and an edge the handle does not move keeps its press
 * value.
 */
#include "pianoroll/notes/SelectionStretchGesture.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/notes/SelectionBoxes.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// A corner handle answers to two of these tests: 2, the top right, moves both the end and the top.
bool movesStart (int h) noexcept { return h == 0 || h == 6 || h == 7; }
bool movesEnd (int h) noexcept { return h == 2 || h == 3 || h == 4; }
bool movesTop (int h) noexcept { return h == 0 || h == 1 || h == 2; }
bool movesBottom (int h) noexcept { return h == 4 || h == 5 || h == 6; }
} // namespace

SelectionStretchGesture::SelectionStretchGesture (const RollContext& context, int h, const RollPress& press)
    : EditingGesture (context), handle (h)
{
    const auto& notes = context.model.notes();
    const auto bounds = selectionBoxes::selectionBounds (notes, context.state.selection);
    start = bounds.minBeat;
    end = bounds.maxBeat;
    low = bounds.minPitch;
    high = bounds.maxPitch;
    for (const auto& note : notes)
        if (context.state.selection.isSelected (note.id))
            origins[note.id] = note;
    const auto g = context.surface.geometry();
    const double beat = g.xToBeat (press.x), pitch = g.yToPitch (press.y);
    // The gap between pointer and edge is kept so the edge does not jump on the first step.
    // Pressing 0.1 beat to the right of the start gives -0.1, which step adds back before
    // snapping, so it is the edge that snaps and not the pointer.
    grabBeat = movesStart (h) ? start - beat : movesEnd (h) ? end - beat : 0.0;
    grabPitch = movesTop (h) ? high - pitch : movesBottom (h) ? low - pitch : 0.0;
}

bool SelectionStretchGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    if (seq == nullptr || origins.empty() || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    const auto g = context.surface.geometry();
    const bool ctrl = bypassesPitchSnap (press.mods);
    const double beat = snapBeat (context, g.xToBeat (press.x) + grabBeat, ctrl);
    const double pitch = g.yToPitch (press.y) + grabPitch;
    const bool freePitch = ctrl || ! context.state.grid.pitchSnap;
    const PitchGrid grid (context.state.grid, context.state.scale);

    // Each moving edge is held against the opposite one, so dragging past it cannot turn the box
    // inside out.
    const double newStart = movesStart (handle) ? juce::jmin (beat, end - shortestDraggedLength) : start;
    const double newEnd = movesEnd (handle) ? juce::jmax (beat, start + shortestDraggedLength) : end;
    const double pressSpan = high - low;
    // A box of a semitone or less leaves pitch alone, which also keeps a zero span out of the
    // divisions by pressSpan.
    const bool scalesPitch = pressSpan > 1.001;
    const double top = scalesPitch && movesTop (handle) ? juce::jmax (pitch, low + 1.0) : high;
    const double bottom = scalesPitch && movesBottom (handle) ? juce::jmin (pitch, high - 1.0) : low;
    const double newPitchSpan = juce::jmax (1.0, top - bottom);
    const double factor = scalesPitch ? newPitchSpan / pressSpan : 1.0;

    const double pressTimeSpan = end - start;
    const double span = juce::jmax (0.25, newEnd - newStart);
    for (const auto& [id, from] : origins)
    {
        // For a box of beats 4 to 8 with its end dragged to 12, a note at 6 has r = 0.5 and starts
        // at 8, and a length of 1 becomes 2.
        const double r = pressTimeSpan > 0.001 ? (from.startBeat - start) / pressTimeSpan : 0.0;
        const double noteStart = juce::jmax (0.0, r * span + newStart);
        const double length = juce::jmax (shortestDraggedLength, span / juce::jmax (0.001, pressTimeSpan) * from.lengthBeats);
        int number = from.noteNumber;
        double micro = from.microPitch;
        if (scalesPitch)
        {
            // With a box from 60 to 72 and its top dragged to 84, a note at 66 goes to 0.5 * 24 +
            // 60 = 72.
            double p = (from.effectivePitch() - low) / pressSpan * newPitchSpan + bottom;
            if (freePitch || grid.usesEdoGrid())
            {
                if (! freePitch)
                    p = grid.snapToDivision (p);
                number = juce::jlimit (0, 127, (int) std::lround (p));
                // The remainder goes into the micro pitch, so 62.3 is stored as 62 and 0.3. The
                // branch below instead keeps the note's own micro pitch and moves it by whole
                // semitones.
                micro = p - number;
            }
            else
            {
                number = juce::jlimit (0, 127, (int) std::lround (p - from.microPitch));
            }
        }
        seq->moveNote (id, number, noteStart);
        seq->setMicroPitch (id, micro);
        seq->setNoteLengthStretched (id, length);
        if (scalesPitch && ! from.pitchPoints.empty())
        {
            auto points = from.pitchPoints;
            for (auto& p : points)
            {
                p.pitch *= factor;
                p.handleInY *= factor;
                p.handleOutY *= factor;
            }
            seq->setPitchPoints (id, points);
        }
    }
    return true;
}
} // namespace glimmerkey::pianoroll
