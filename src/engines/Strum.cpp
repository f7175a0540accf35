/*
 * Spreads the notes of each chord over time. Picked notes are sorted by start, split into chords
 * where the gap exceeds a threshold, and each chord's notes get later starts by rank or at random.
 * The result is a list of moves by id; strumEveryNote() also turns them into retimed copies.
 */
#include "engines/Strum.h"

#include "model/CurveEvaluation.h"
#include "model/NoteRetiming.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace glimmerkey::engines
{
namespace
{
struct StrumRecord
{
    int id;
    int noteNumber;
    double start, length;
};

// Needs at least two records, since the median is read from the gaps. A median gap of 0.02 gives a
// threshold of 0.07; a median of 0, as in plain chords, or a wide one gives 0.18.
double chordThreshold (const std::vector<StrumRecord>& sorted)
{
    std::vector<double> gaps;
    gaps.reserve (sorted.size());
    for (size_t k = 1; k < sorted.size(); ++k)
        gaps.push_back (sorted[k].start - sorted[k - 1].start);
    std::sort (gaps.begin(), gaps.end());
    const double m = gaps[gaps.size() / 2];
    const double t = m > 1e-6 && 3.5 * m < 0.18 ? 3.5 * m : 0.18;
    return std::max (t, 0.02);
}
} // namespace

namespace
{
/** strumMoves() of the notes `strummed (id)` picks. */
template <typename Strummed>
std::vector<StrumMove> movesOf (const std::vector<model::NoteData>& notes, Strummed&& strummed, const StrumSettings& s)
{
    std::vector<StrumMove> moves;
    // Written as a negation so that a NaN amount also yields no moves.
    if (! (s.amountBeats >= 0.001))
        return moves;
    std::vector<StrumRecord> records;
    for (const auto& n : notes)
        if (strummed (n.id))
            records.push_back ({ n.id, n.noteNumber, n.startBeat, n.lengthBeats });
    if (records.size() < 2)
        return moves;
    std::stable_sort (records.begin(), records.end(), [] (const auto& a, const auto& b) { return a.start < b.start; });
    const double t = chordThreshold (records);

    std::vector<StrumRecord> chord;
    const auto spread = [&] {
        const size_t n = chord.size();
        if (n < 2)
            return;
        if (s.direction == 0)
            std::stable_sort (chord.begin(), chord.end(), [] (const auto& a, const auto& b) { return a.noteNumber < b.noteNumber; });
        else if (s.direction == 1)
            std::stable_sort (chord.begin(), chord.end(), [] (const auto& a, const auto& b) { return a.noteNumber > b.noteNumber; });
        const bool random = s.direction != 0 && s.direction != 1;
        // Mixing in the chord's start gives chords at different times their own sequence, while
        // the same seed and notes repeat the same strum.
        std::mt19937 generator ((std::uint32_t) s.seed + (std::uint32_t) (std::int64_t) std::trunc (chord.front().start * 1000.0));
        for (size_t i = 0; i < n; ++i)
        {
            double offset = 0.0;
            if (random)
            {
                const std::uint64_t a = generator(), b = generator();
                // Two 32-bit draws form one 53-bit integer, scaled to a fraction below 1.
                offset = (double) ((b << 21) | (a >> 11)) * (1.0 / 9007199254740992.0) * s.amountBeats;
            }
            else
            {
                // Three notes at an amount of 0.125 are delayed by 0, 0.0625 and 0.125. Each delay
                // adds to the note's own start, not the chord's.
                double f = (double) i / (double) (n - 1);
                if (! s.curve.empty())
                    f = juce::jlimit (0.0, 1.0, model::evaluatePitchCurve (s.curve, f) + 1.0);
                offset = f * s.amountBeats;
            }
            const auto& r = chord[i];
            double length = r.length;
            // Keeping the end shortens the note by its delay; at the 0.03125 floor the end gives
            // way and may move later.
            if (s.maintainEnds)
                length = r.length - offset <= 0.03125 ? 0.03125 : r.length - offset;
            moves.push_back ({ r.id, r.start + offset, length });
        }
    };
    for (size_t k = 0; k < records.size(); ++k)
    {
        // The gap is measured from the previous note, so a chord can grow longer than the
        // threshold.
        if (k > 0 && records[k].start - records[k - 1].start > t)
        {
            spread();
            chord.clear();
        }
        chord.push_back (records[k]);
    }
    // The last chord has no following gap to close it.
    spread();
    return moves;
}

/** The notes the moves name (the first note of each id), retimed, written over `out` in the
    moves' order: a note assigned over one of an earlier strum keeps that one's storage. The notes
    are found through one sorted list of ids, not a node of a map per note. */
void writeMoved (const std::vector<model::NoteData>& notes, const std::vector<StrumMove>& moves, std::vector<model::NoteData>& out)
{
    std::vector<std::pair<int, std::size_t>> byId;
    byId.reserve (notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
        byId.emplace_back (notes[i].id, i);
    // Pairs sort by id, then index, so searching for (id, 0) finds the first note of a repeated
    // id.
    std::sort (byId.begin(), byId.end());
    std::size_t written = 0;
    for (const auto& m : moves)
    {
        const auto at = std::lower_bound (byId.begin(), byId.end(), std::pair<int, std::size_t> (m.id, 0));
        if (at == byId.end() || at->first != m.id)
            continue;
        // `out` must be a different list from `notes`, whose entries are still being read while
        // these are overwritten.
        if (written < out.size())
            out[written] = notes[at->second];
        else
            out.push_back (notes[at->second]);
        model::retimeNote (out[written++], m.start, m.length);
    }
    // Drops entries left from a longer earlier strum; without moves, `out` ends up empty.
    out.resize (written);
}
} // namespace

std::vector<StrumMove> strumMoves (const std::vector<model::NoteData>& notes, const std::set<int>& ids, const StrumSettings& s)
{
    if (ids.empty())
        return {};
    return movesOf (notes, [&ids] (int id) { return ids.count (id) != 0; }, s);
}

void strumEveryNote (const std::vector<model::NoteData>& notes, const StrumSettings& s, std::vector<model::NoteData>& out)
{
    const auto moves = movesOf (notes, [] (int) { return true; }, s);
    writeMoved (notes, moves, out);
}
} // namespace glimmerkey::engines
