#pragma once

#include "theory/TuningDefinition.h"

#include <memory>

namespace glimmerkey::pianoroll
{
/** The time and pitch grids and the snapping switches. */
struct RollGridState
{
    /** Largest fixed division the grid menus offer: 2 << 6 = 128 divisions per beat. */
    static constexpr int maxGridSetting = 8;

    int gridSetting = -1; ///< -1 automatic, 0 bar, 1 beat, n >= 2: 2 << (n - 2) per beat
    bool triplet = false;
    bool dotted = false;
    bool gridVisible = true;
    float gridOpacity = 0.65f;
    int edo = 12;         ///< pitch divisions per octave; < 2 or 12 is 12-TET
    bool timeSnap = true;
    bool pitchSnap = true; ///< hard (on) or soft (off) scale snapping of pitch offsets
    bool tuningSnap = false;
    /** The tuning pitches snap to while tuning snap is on (none loaded: null). */
    std::shared_ptr<const theory::TuningDefinition> snapTuning;
    /** Frequency of key 69 the snap tuning is laid from. */
    double tuningReferenceHz = 440.0;
    /** MIDI key that fixes degree 0 of an N-step grid under the tuning; -1 none. */
    int tuningRootNote = -1;
    /** 1: the snap tuning's root is the key root; 0: it follows the notes played; -1: as the
        "jiRootSource" preference says (the sketch has no choice of its own). */
    int tuningRootMode = -1;
};
} // namespace glimmerkey::pianoroll
