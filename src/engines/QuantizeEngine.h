#pragma once

#include "model/NoteData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <cstdint>
#include <vector>

namespace glimmerkey::engines
{
/** How notes are pulled towards a time grid. */
struct QuantizeSettings
{
    bool enabled = true;           ///< the grid pass runs
    int startGrid = 4;             ///< divisions per beat: 1, 2, 4 or 8
    bool startGridAuto = true;
    int endGrid = 4;
    bool endGridAuto = true;
    int tupletMode = 0;            ///< 0 straight, 1 triplet, 2 each note picks (straight favoured)
    float startStrength = 0.8f;
    float endStrength = 0.0f;
    bool anchorEnd = false;        ///< note ends stay while starts move
    bool anchorMid = false;        ///< ends stay and each note's midpoint keeps its absolute time
    float captureRange = 1.0f;     ///< moves only within this factor of the capture window
    bool groupChords = true;
    bool anchorOnArrival = true;   ///< a scooped note is placed by its arrival
    float swing = 0.0f;            ///< swing of the straight grid's odd lines
    bool humanize = false;         ///< carried; has no effect
    float humanizeDrift = 12.0f;
    float humanizeJitter = 5.0f;
    float humanizeVelocity = 0.0f;
};

/** The quantized notes, sorted by start, with each one's start shift and the grids used. */
struct QuantizeResult
{
    std::vector<model::NoteData> notes;
    std::vector<double> startShifts;
    int startGridUsed = 4;
    int endGridUsed = 4;
};

/** Where a quantize puts each note, worked out without touching the notes: the result's order
    (places in the list handed in, sorted by start) and each note's new start and length there. */
struct QuantizePlacement
{
    std::vector<std::size_t> order;  ///< order[j]: the note of the list that comes j-th
    std::vector<double> starts, lengths;
    /** Where the j-th note's old midpoint falls in it once placed, for the middle anchor (0: its
        times are not warped). */
    std::vector<double> midpoints;
    int startGridUsed = 4;
    int endGridUsed = 4;

    /** Whether the j-th note comes out as it went in (not moved, stretched nor warped). */
    bool leaves (const std::vector<model::NoteData>& notes, std::size_t j) const noexcept;
    /** Gives `note` (a copy of the j-th note) its place. */
    void place (model::NoteData& note, std::size_t j) const;
};

/** The placement quantizeNotes() makes, read from the notes as they are: a caller that keeps the
    notes (a dialog's snapshot) copies only those that move. `tempoBpm` as for quantizeNotes(). */
QuantizePlacement placeQuantizedNotes (const std::vector<model::NoteData>& notes, const QuantizeSettings& settings,
                                       double tempoBpm);

/** Quantizes a copy of the notes; the caller writes them back by id. `tempoBpm` of 1 or less means no
    tempo. */
QuantizeResult quantizeNotes (std::vector<model::NoteData> notes, const QuantizeSettings& settings, double tempoBpm,
                              std::uint32_t seed);

/** The coarsest of 1/4, 1/8, 1/16, 1/32 that explains 85 % of the starts (or ends); 4 otherwise. */
int inferQuantizeGrid (const std::vector<model::NoteData>& notes, const QuantizeSettings& settings, bool ends);

/** Where a note that scoops into its pitch arrives, as a fraction of the note; 0 when it does not scoop.
    `searchLimit` bounds the search (a fraction of the note). */
double findScoopArrival (const model::NoteData& note, double searchLimit);

/** findScoopArrival()'s search over the pitch a note plays `f` of the way through it
    (`pitchAt (f)`, f in 0..1): each of the times it looks at is read once, however many steps
    of the search look at it, so a note costs at most 35 reads of its curve. */
template <typename PitchAt>
double searchScoopArrival (PitchAt&& pitchAt, double searchLimit)
{
    double body[8];
    for (int k = 0; k < 8; ++k)
        body[k] = pitchAt (0.50 + 0.04 * k);
    std::sort (std::begin (body), std::end (body));
    if (body[7] - body[0] > 0.3)
        return 0.0;
    const double c = 0.5 * (body[3] + body[4]);

    const double start = pitchAt (0.0);
    if (std::abs (start - c) < 0.5)
        return 0.0;

    const double limit = std::clamp (searchLimit, 0.025, 0.6);
    // The search walks a grid of fortieths, and each step looks one and two lines ahead too: a
    // line is read when a step first needs it and kept for the steps after.
    constexpr int lines = 27;
    double grid[lines];
    bool read[lines] = {};
    const auto at = [&] (int line) {
        if (! read[line])
        {
            grid[line] = pitchAt (0.025 * line);
            read[line] = true;
        }
        return grid[line];
    };
    const double dir = c > start ? 1.0 : -1.0;
    double previous = start;
    int toward = 0;
    for (int steps = 0; steps + 3 < lines; ++steps)
    {
        const double f = 0.025 * (steps + 1);
        if (f > limit + 1e-12)
            return 0.0;
        const double v = at (steps + 1);
        if ((v - previous) * dir >= -0.02)
            ++toward;
        const double next = at (steps + 2);
        if (std::abs (v - c) <= 0.12 && std::abs (next - v) <= 0.08 && std::abs (at (steps + 3) - next) <= 0.08)
            return 4 * toward >= 3 * (steps + 1) ? f : 0.0;
        previous = v;
    }
    return 0.0;
}
} // namespace glimmerkey::engines
