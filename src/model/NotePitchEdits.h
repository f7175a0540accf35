#pragma once

#include "model/NoteData.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace glimmerkey::model::pitchedits
{
/** The note's pitch curve becomes `points`, sorted by time; its LFOs and chop range are
    re-attached when the point count changed and then follow their points. The sequence's edit
    and the commands that work on copies off the message thread share it, so both give the same
    note. */
void setPitchCurve (NoteData& note, const std::vector<PitchPoint>& points);

/** As setPitchCurve, taking the points over, for a note whose curve had `previousCount` points
    before it was worked on. */
void takePitchCurve (NoteData& note, std::vector<PitchPoint>&& points, std::size_t previousCount);

/** Moves pitch point `index` to `time` (held to 0..1) and `value`, re-sorting the curve (and
    what hangs on its points) when the point passed a neighbour; returns the point's new index.
    The caller checks the index. NoteSequence::movePitchPoint and the commands that rewrite many
    notes in one pass share it. */
int movePitchPoint (NoteData& note, int index, double time, double value);

/** Moves pitch point `index` (valid) to `time`, held between its neighbours' times (0.001
    beat-fractions clear of each), and `value`, keeping its index. */
void movePitchPointBetweenNeighbours (NoteData& note, int index, double time, double value);

/** Adds a point at (time, value) before the first point at or after that time, moving the anchors
    at and after it on; returns its index. */
int insertPitchPoint (NoteData& note, double time, double value);

/** Reorders the points by time (stable); returns the old-to-new index map. */
std::vector<int> sortPitchPointsStable (std::vector<PitchPoint>& points);

/** Puts the note at `startBeat` (not below 0) and on `noteNumber`, held to the keys on which its
    whole pitch curve stays inside MIDI notes 0..127 (what NoteSequence::moveNote does). */
void moveNote (NoteData& note, int noteNumber, double startBeat);

/** The note's micro pitch, held to -0.5..0.5 (NaN: 0). */
void setMicroPitch (NoteData& note, double microPitch) noexcept;

/** Adds a pitch LFO to the note, replacing every one whose time range overlaps it. */
void addPitchLfo (NoteData& note, const PitchLfo& lfo);
void addPitchLfo (NoteData& note, PitchLfo&& lfo);

/** Moves several points at once, each `move` giving a point's index before the move and its new
    `time` and `pitch`, bounded by the nearest points that do not move; then re-sorts the curve
    and what hangs on its points. NoteSequence::movePitchPoints and a group drag that rewrites
    many notes in one pass share it. */
template <typename Moves>
void movePitchPoints (NoteData& n, const Moves& moves)
{
    auto& points = n.pitchPoints;
    const int count = (int) points.size();
    const auto valid = [count] (int index) { return index >= 0 && index < count; };
    // A curve of a few dozen points keeps its marks on the stack: a group drag calls this for
    // every note it moves, at every step.
    constexpr int onStack = 48;
    std::array<char, onStack> movingHere {};
    std::vector<char> movingElsewhere;
    if (count > onStack)
        movingElsewhere.assign ((size_t) count, 0);
    char* const moving = count > onStack ? movingElsewhere.data() : movingHere.data();
    for (const auto& m : moves)
        if (valid (m.index))
            moving[(size_t) m.index] = 1;

    // Bounds come from the points that stay, whose times no move writes, so the order of the
    // moves does not matter.

    for (const auto& m : moves)
    {
        if (! valid (m.index))
            continue;
        double lower = 0.0, upper = 1.0;
        for (int i = m.index - 1; i >= 0; --i)
        {
            if (! moving[(size_t) i])
            {
                lower = points[(size_t) i].time + 0.001;
                break;
            }
        }
        for (int i = m.index + 1; i < count; ++i)
        {
            if (! moving[(size_t) i] && ! points[(size_t) i].original)
            {
                upper = points[(size_t) i].time - 0.001;
                break;
            }
        }
        auto& p = points[(size_t) m.index];
        p.time = m.time < lower ? lower : std::min (m.time, upper);
        p.pitch = m.pitch;
    }

    // Points bounded by the ones that stay seldom pass one: a curve still in order needs no sort,
    // and its anchors keep their indexes.
    if (! std::is_sorted (points.begin(), points.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.time < b.time; }))
    {
        const auto oldToNew = sortPitchPointsStable (points);
        n.remapPitchAnchors (oldToNew);
    }
    n.alignAutoEndPoints();
    n.followLfoAnchors();
}
} // namespace glimmerkey::model::pitchedits
