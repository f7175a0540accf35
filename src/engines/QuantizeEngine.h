#pragma once

#include "model/NoteData.h"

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

/** Quantizes a copy of the notes; the caller writes them back by id. `tempoBpm` of 1 or less means no
    tempo. */
QuantizeResult quantizeNotes (std::vector<model::NoteData> notes, const QuantizeSettings& settings, double tempoBpm,
                              std::uint32_t seed);

/** The coarsest of 1/4, 1/8, 1/16, 1/32 that explains 85 % of the starts (or ends); 4 otherwise. */
int inferQuantizeGrid (const std::vector<model::NoteData>& notes, const QuantizeSettings& settings, bool ends);

/** Where a note that scoops into its pitch arrives, as a fraction of the note; 0 when it does not scoop.
    `searchLimit` bounds the search (a fraction of the note). */
double findScoopArrival (const model::NoteData& note, double searchLimit);
} // namespace glimmerkey::engines
