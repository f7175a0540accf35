#pragma once

#include "model/NoteData.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollHooks;

/** Keeping pitch LFOs on the curve they decorate: after the curve under an LFO changed (points
    dragged, the note stretched, split or joined) the LFO's range goes back to its anchor points
    and its points are rendered again against the curve as it is now. */
namespace lfoAnchors
{
/** Where an LFO's range lies on `points`: its anchor points when both are valid, else the points
    nearest its ends (within 0.05), else its stored ends; unchanged when the result is empty. For a
    pitch LFO on its curve and an expression LFO on its lane alike. */
template <typename Lfo, typename Point>
std::pair<double, double> anchoredRangeOf (const Lfo& lfo, const std::vector<Point>& points) noexcept
{
    const auto nearestTime = [&points] (double t) {
        double best = t, bestDistance = 0.0;
        bool found = false;
        for (const auto& p : points)
            if (const double d = std::abs (p.time - t); ! found || d < bestDistance)
            {
                best = p.time;
                bestDistance = d;
                found = true;
            }
        return found && bestDistance <= 0.05 ? best : t;
    };
    const int n = (int) points.size();
    double e = lfo.startTime, f = lfo.endTime;
    if (lfo.startAnchor >= 0 && lfo.startAnchor < n && lfo.endAnchor >= 0 && lfo.endAnchor < n)
    {
        e = points[(size_t) lfo.startAnchor].time;
        f = points[(size_t) lfo.endAnchor].time;
    }
    else if (n > 0)
    {
        e = nearestTime (lfo.startTime);
        f = nearestTime (lfo.endTime);
    }
    if (! (f > e))
        return { lfo.startTime, lfo.endTime };
    return { e, f };
}
inline std::pair<double, double> anchoredRange (const model::PitchLfo& lfo, const std::vector<model::PitchPoint>& points) noexcept
{
    return anchoredRangeOf (lfo, points);
}

/** The note with every pitch LFO but `skip` re-anchored and rendered again; false when it has
    none to refit. */
bool refit (model::NoteData& note, int skip = -1);

/** What the last refit of each note rendered from (a fingerprint of its curve and LFOs), so a
    note whose curve and LFOs are as they were - moved or stretched, which LFO times, being
    fractions of the note, do not see - is not rendered again. */
struct RefitMemory
{
    std::unordered_map<int, std::uint64_t> fingerprints;
};

/** The fingerprint of everything an LFO refit reads and writes of a note. */
std::uint64_t fingerprintOf (const model::NoteData& note) noexcept;

/** The one LFO a refit leaves alone: the one the LFO generator has open (note -1: none). */
struct RefitSkip
{
    int noteId = -1, lfoIndex = -1;
};

/** Refits the LFOs of the notes `ids` in the sequence, in one replacement of the notes whose LFOs
    came out different (none is published when all are as they were); with `memory`, notes
    unchanged since their last refit are skipped. A drag over many notes refits them this way in
    one publish per step. */
void refitNotes (model::NoteSequence& sequence, const std::vector<int>& ids, RefitMemory* memory = nullptr, RefitSkip skip = {});

/** The roll's operation: refits one note, leaving alone the LFO the LFO dialog has open. */
void reanchorNoteLfos (const RollContext& context, int noteId);

/** The same over many notes at once: one look at the sketch and one replacement of the notes
    whose LFOs changed, however many notes a step moved. */
void reanchorNotesLfos (const RollContext& context, const std::vector<int>& noteIds);

/** Gives the roll's hooks the refit, so every edit of the roll's other folders keeps LFOs on their curve. */
void bindHooks (const RollContext& context, RollHooks& hooks);
} // namespace lfoAnchors
} // namespace glimmerkey::pianoroll
