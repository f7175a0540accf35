#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's one eraser, shared by everything that deletes the notes a pointer touches: the
    right-button erase drag (from a note, from empty grid or with the Stamp tool) and
    hold-to-erase. It finds the note a probe touches, flashes it, has the caller delete it in the
    caller's undo step, and takes it out of the selection. */
namespace noteeraser
{
/** Where a stroke's last probe was; a stroke that has none starts at its first point. */
struct EraseStroke
{
    juce::Point<float> last;
    bool started = false;
};

/** Deletes a note the eraser took from the caller's sequence, in the caller's undo step (the
    first call opens it), and shows the sketch without it; false when nothing was deleted. */
using Remove = std::function<bool (int noteId)>;

/** The Stamp tool's panel floats over the grid: a point on it is at the panel, not at the notes
    it hides. */
bool onStampPanel (const RollContext& context, juce::Point<float> p);

/** The note a probe at `p` takes: the note under it (ghosts are left alone), else the first note
    too short to aim at (under 8 px wide) that lies within 4 px beside it on its own row (from its
    base pitch). -1 when none, and on the Stamp panel. */
int noteAt (const RollContext& context, juce::Point<float> p);

/** Erases one note: it flashes, `remove` deletes it, it leaves the selection (and stops being the
    primary note), the point and segment selections are emptied and the roll repaints. */
bool erase (const RollContext& context, int noteId, const Remove& remove);

/** Erases what lies on the stroke's path to `to`: probes every 3 px from the last point (at most
    400), or `to` alone when the stroke has not started; later probes see the notes as they are
    after the earlier ones. True when anything went. */
bool eraseAlong (const RollContext& context, EraseStroke& stroke, juce::Point<float> to, const Remove& remove);

/** The eraser cursor, shown at once. */
void showCursor (const RollContext& context);
} // namespace noteeraser
} // namespace glimmerkey::pianoroll
