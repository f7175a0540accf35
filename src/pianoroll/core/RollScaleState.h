#pragma once

namespace glimmerkey::pianoroll
{
/** The highlighted key and what it does to the grid. */
struct RollScaleState
{
    bool highlight = false;
    int root = 0; ///< pitch class 0..11
    int mode = 0; ///< index into the scale table, 0..11
    bool flats = false;
    bool lock = false; ///< pitches snap to the scale
    bool keyChosen = false;
    bool predictor = false; ///< rows tinted by their interval to the primary note
    bool fold = false; ///< the user's choice to fold rows to the scale
    bool degreeLabels = false; ///< rows named by their scale degree
};
} // namespace glimmerkey::pianoroll
