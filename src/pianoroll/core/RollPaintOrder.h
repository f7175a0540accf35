#pragma once

#include <vector>

namespace glimmerkey::pianoroll
{
/** The timed sections of a paint, in the order of their slots. */
enum class PaintSection : int
{
    none = -1,
    prep = 0,
    grid,
    ghosts,
    spectro,
    image,
    headnav,
    notes,
    lfo,
    control,
    expr,
    dialogs,
    count
};

/** The printed names of the sections ("paint.prep" ...). */
const char* paintSectionName (PaintSection section) noexcept;

/** One step of the roll's fixed paint order. */
struct PaintSlot
{
    const char* name;        ///< what binds to it
    const char* probeLabel;  ///< handed to the paint probe after the step; null: none
    bool alwaysRuns;         ///< runs every paint (and decides itself whether to draw)
    bool labelWhenSkipped;   ///< the probe label is given even when the step does not run
    PaintSection section;    ///< timed section the step belongs to
};

/** The roll's paint steps from the grid at the bottom to the modals on top. */
const std::vector<PaintSlot>& rollPaintOrder();
} // namespace glimmerkey::pianoroll
