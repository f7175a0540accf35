#pragma once

#include "model/NoteData.h"

#include <cstddef>
#include <cstdint>

namespace glimmerkey::model
{
/** What the records of one chopped note's parts hold beside their place, velocity, id and pitch,
    as the last writes over them left it: a write from a note that gives its parts the same again
    leaves those bytes alone (the records a chop refills are rarely in the cache, and a part's
    expression curves and inherited fields are most of what it would write). */
struct ChoppedPartsMemo
{
    /** What every remembered record holds in one expression curve. */
    enum class Curve : uint8_t
    {
        unknown, ///< nothing known: written each time
        empty,
        flat ///< two points, 0 and 1, both at `flatValues`, no handles
    };

    /** The fields the records inherited (only those are meaningful). */
    NoteData inherited;
    Curve curves[3] = { Curve::unknown, Curve::unknown, Curve::unknown };
    double flatValues[3] = { 0.0, 0.0, 0.0 };
    /** The leading records that hold all of the above. */
    std::size_t records = 0;
    /** The note the records were last written for (a spare is matched to its note by it). */
    int sourceId = 0;

    /** Records from `count` on were let go: new ones there hold nothing remembered. */
    void forgetFrom (std::size_t count) noexcept { records = count < records ? count : records; }
};
} // namespace glimmerkey::model
