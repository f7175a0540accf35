#include "pianoroll/engines/StackedDuplicates.h"

#include "model/CurveHash.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/engines/StackPitchSignature.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr std::uint64_t fnvPrime = 0x100000001b3ULL;
/** The partner test's 0.35 semitone, a hair wider for the rounding of the bounds it is held to. */
constexpr double partnerTolerance = 0.35 * (1.0 + 1e-9);

bool usable (const model::NoteData& n) noexcept
{
    return std::isfinite (n.startBeat) && std::isfinite (n.lengthBeats) && n.lengthBeats >= 0.0;
}

auto pointFields (const model::PitchPoint& p) noexcept
{
    return std::tie (p.time, p.pitch, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY, p.broken, p.original);
}

bool lessPoints (const std::vector<model::PitchPoint>& a, const std::vector<model::PitchPoint>& b) noexcept
{
    return std::lexicographical_compare (a.begin(), a.end(), b.begin(), b.end(),
                                         [] (const auto& x, const auto& y) { return pointFields (x) < pointFields (y); });
}

/** An order in which notes that sound alike in every way the partner test and the choice of the
    extra copy look at (place, length, key, micro pitch, pitch curve and generated LFOs) are
    neighbours. */
bool lessSounding (const model::NoteData& a, const model::NoteData& b) noexcept
{
    if (std::tie (a.startBeat, a.lengthBeats, a.noteNumber, a.microPitch) != std::tie (b.startBeat, b.lengthBeats, b.noteNumber, b.microPitch))
        return std::tie (a.startBeat, a.lengthBeats, a.noteNumber, a.microPitch) < std::tie (b.startBeat, b.lengthBeats, b.noteNumber, b.microPitch);
    if (a.pitchPoints.size() != b.pitchPoints.size())
        return a.pitchPoints.size() < b.pitchPoints.size();
    if (lessPoints (a.pitchPoints, b.pitchPoints))
        return true;
    if (lessPoints (b.pitchPoints, a.pitchPoints))
        return false;
    if (a.pitchLfos.size() != b.pitchLfos.size())
        return a.pitchLfos.size() < b.pitchLfos.size();
    for (size_t i = 0; i < a.pitchLfos.size(); ++i)
    {
        const auto& x = a.pitchLfos[i];
        const auto& y = b.pitchLfos[i];
        if (std::tie (x.startTime, x.endTime) != std::tie (y.startTime, y.endTime))
            return std::tie (x.startTime, x.endTime) < std::tie (y.startTime, y.endTime);
        if (lessPoints (x.generatedPoints, y.generatedPoints) || lessPoints (y.generatedPoints, x.generatedPoints))
            return lessPoints (x.generatedPoints, y.generatedPoints);
    }
    return false;
}

/** A hash of what makes two notes identical beyond their place, length, key and micro pitch (as
    lessSounding sees them): equal for identical notes, a zero of either sign hashed alike. */
std::uint64_t curveHash (const model::NoteData& n) noexcept
{
    model::CurveHash h (true);
    h.mix (n.pitchPoints);
    h.mix ((double) n.pitchLfos.size());
    for (const auto& lfo : n.pitchLfos)
    {
        h.mix (lfo.startTime);
        h.mix (lfo.endTime);
        h.mix (lfo.generatedPoints);
    }
    return h.value();
}

/** What hashing a note's curves costs, in the search's steps: each point mixes eight numbers,
    some of the cost of a pitch reading. */
std::size_t curveHashSteps (const model::NoteData& n) noexcept
{
    std::size_t points = n.pitchPoints.size();
    for (const auto& lfo : n.pitchLfos)
        points += lfo.generatedPoints.size() + 1;
    return points * (pitchReadingSteps / 4);
}

/** Bounds of what a curve can give between its ends, 0 included (what a note without a curve, or
    too short for one, sounds): its points, handles and the values between them all lie in the
    hull of those, provided the times rise. Unbounded for a curve whose times do not, or with a
    value that is not finite. */
void widenByCurve (const std::vector<model::PitchPoint>& points, double& lo, double& hi) noexcept
{
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto& p = points[i];
        if ((i > 0 && ! (points[i - 1].time <= p.time)) || ! std::isfinite (p.time) || ! std::isfinite (p.pitch)
            || ! std::isfinite (p.handleInY) || ! std::isfinite (p.handleOutY) || ! std::isfinite (p.handleInX)
            || ! std::isfinite (p.handleOutX))
        {
            lo = -unbounded;
            hi = unbounded;
            return;
        }
        for (const double v : { p.pitch, p.pitch + p.handleInY, p.pitch + p.handleOutY })
        {
            lo = std::min (lo, v);
            hi = std::max (hi, v);
        }
    }
}

/** Bounds of every pitch the note sounds (its key, micro pitch and curve or LFO), widened a
    little for rounding: a note whose pitch at one time lies outside another's bounds by more
    than the partner test's tolerance is no partner of it. */
std::pair<double, double> soundingBounds (const model::NoteData& n) noexcept
{
    double lo = 0.0, hi = 0.0;
    widenByCurve (n.pitchPoints, lo, hi);
    for (const auto& lfo : n.pitchLfos)
        widenByCurve (lfo.generatedPoints, lo, hi);
    const double base = n.noteNumber + n.microPitch;
    if (! std::isfinite (base) || ! std::isfinite (lo) || ! std::isfinite (hi))
        return { -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity() };
    const double margin = 1e-6 * (1.0 + std::abs (base) + std::max (std::abs (lo), std::abs (hi)));
    return { base + lo - margin, base + hi + margin };
}

/** Whether the two notes are alike in everything the partner search reads (so partners found
    for one hold for the other). */
bool sameForPartners (const model::NoteData& a, const model::NoteData& b) noexcept
{
    if (! (a.startBeat == b.startBeat && a.lengthBeats == b.lengthBeats && a.noteNumber == b.noteNumber
           && a.microPitch == b.microPitch && a.curveOriginBeat == b.curveOriginBeat && a.pitchPoints == b.pitchPoints
           && a.pitchLfos.size() == b.pitchLfos.size()))
        return false;
    for (size_t i = 0; i < a.pitchLfos.size(); ++i)
    {
        const auto& x = a.pitchLfos[i];
        const auto& y = b.pitchLfos[i];
        if (! (x.startTime == y.startTime && x.endTime == y.endTime && x.generatedPoints == y.generatedPoints))
            return false;
    }
    return true;
}

/** A reading's band, the partner test's tolerance wide. */
std::int64_t bandOf (double heard) noexcept
{
    if (! std::isfinite (heard))
        return std::numeric_limits<std::int64_t>::max();
    return (std::int64_t) std::floor (std::clamp (heard / 0.35, -1.0e15, 1.0e15));
}

/** Ranks the read sets of each place (a run of neighbours that `samePlace` joins) by the bands of
    their readings, the first reading first. */
template <typename SamePlace>
void rankByReadings (const std::vector<StackPitchSignature>& signatures, SamePlace&& samePlace, std::vector<int>& ranks)
{
    using Bands = std::array<std::int64_t, stackPitchReadings>;
    std::vector<std::pair<Bands, int>> run;
    const int sets = (int) signatures.size();
    for (int from = 0; from < sets;)
    {
        int to = from + 1;
        while (to < sets && samePlace (to - 1, to))
            ++to;
        if (to - from > 1)
        {
            run.clear();
            for (int t = from; t < to; ++t)
            {
                Bands bands;
                for (size_t k = 0; k < bands.size(); ++k)
                    bands[k] = bandOf (signatures[(size_t) t].heard[k]);
                run.emplace_back (bands, t);
            }
            std::sort (run.begin(), run.end());
            for (size_t r = 0; r < run.size(); ++r)
                ranks[(size_t) run[r].second] = (int) r;
        }
        from = to;
    }
}
} // namespace

void StackedDuplicates::fileSets (const RollNotes& notes, double fromBeat, double toBeat)
{
    twins.clear();
    const int n = (int) notes.size();
    // The notes asked about overlap [fromBeat, toBeat]; their partners lie over them, so they
    // overlap the span widened by the partner test's slack: no other note is looked at.
    const auto overlaps = [] (const model::NoteData& note, double from, double to) {
        return note.startBeat <= to && note.startBeat + note.lengthBeats >= from;
    };

    // Identical notes: sorted by place, length, key, micro pitch and a hash of their curves, so
    // that sorting compares no curve; within a run of equal keys, the notes are told apart by
    // lessSounding (a run holds one set but where two curves share a hash).
    // A micro pitch that is not a number sorts as one value of its own (lessSounding sees all
    // such alike), so the order stays a strict one.
    struct Keyed
    {
        double start, length;
        int key;
        bool microIsNumber;
        double micro;
        std::uint64_t hash;
        int index;
    };
    // What filing the span costs (each curve hashed, the notes sorted) is counted before any of
    // it is done: a span too big for the work given stops after one walk of the notes' places,
    // not after hashing as many curves as the work would have allowed and throwing them away.
    const auto inSpan = [&] (const model::NoteData& note) { return usable (note) && overlaps (note, fromBeat - stackSlack, toBeat + stackSlack); };
    work->spend ((size_t) n / 16);
    std::size_t spanNotes = 0, filingSteps = 0;
    for (int i = 0; i < n; ++i)
        if (const auto& note = notes[(size_t) i]; inSpan (note))
        {
            ++spanNotes;
            filingSteps += curveHashSteps (note) + noteFilingSteps;
        }
    work->spend (filingSteps);
    std::vector<Keyed> keyed;
    keyed.reserve (spanNotes);
    for (int i = 0; i < n; ++i)
        if (const auto& note = notes[(size_t) i]; inSpan (note))
        {
            const bool number = ! std::isnan (note.microPitch);
            ++hashed;
            keyed.push_back ({ note.startBeat, note.lengthBeats, note.noteNumber, number, number ? note.microPitch : 0.0, curveHash (note), i });
        }
    const auto fieldsOf = [] (const Keyed& k) { return std::tie (k.start, k.length, k.key, k.microIsNumber, k.micro, k.hash); };
    std::sort (keyed.begin(), keyed.end(), [&] (const Keyed& x, const Keyed& y) {
        if (fieldsOf (x) != fieldsOf (y))
            return fieldsOf (x) < fieldsOf (y);
        return x.index < y.index;
    });
    for (size_t runStart = 0; runStart < keyed.size();)
    {
        size_t runEnd = runStart + 1;
        while (runEnd < keyed.size() && fieldsOf (keyed[runEnd]) == fieldsOf (keyed[runStart]))
            ++runEnd;
        const size_t firstSet = twins.size();
        for (size_t k = runStart; k < runEnd; ++k) // ascending indices: members stay ascending
        {
            const auto& note = notes[(size_t) keyed[k].index];
            size_t t = firstSet;
            for (; t < twins.size(); ++t)
            {
                work->spend();
                const auto& rep = notes[(size_t) twins[t].members.front()];
                if (! lessSounding (rep, note) && ! lessSounding (note, rep))
                    break;
            }
            if (t == twins.size())
            {
                twins.emplace_back();
                twins.back().asked = overlaps (note, fromBeat, toBeat);
            }
            twins[t].members.push_back (keyed[k].index);
        }
        runStart = runEnd;
    }

    // One note of each set, in order of start, key and length, in trees that hold for each span
    // of them the latest end and the bounds of what they sound: a note's partners start by its
    // start, last to its end and sound its pitch at its start, so a search walks down only into
    // spans that can hold one. Sets are filed by the semitones their bounds reach (with the
    // tolerance), one tree per semitone, and a note looks only in the tree of the semitone it
    // starts on: long notes lying over many short ones in time are looked at only by the short
    // notes near their pitch. A set whose bounds reach very far (or are not finite) goes in a
    // tree every note looks in.
    const int sets = (int) twins.size();
    reps.resize ((size_t) sets);
    for (int t = 0; t < sets; ++t)
        reps[(size_t) t] = &notes[(size_t) twins[(size_t) t].members.front()];

    constexpr double farthestBin = 1.0e6;
    constexpr int widestFiling = 24;
    std::vector<StackStartTree::Span> spans ((size_t) sets);
    // Sets are made in order of start and length: those sharing both are neighbours. Within a
    // place the trees order them by the bands of their readings (placeRanks), so that a crowd's
    // notes sounding alike lie together. A sketch whose notes each have a place of their own
    // keeps neither.
    signatures.clear();
    std::vector<int> placeRanks;
    const auto samePlace = [&] (int x, int y) {
        return reps[(size_t) x]->startBeat == reps[(size_t) y]->startBeat && reps[(size_t) x]->lengthBeats == reps[(size_t) y]->lengthBeats;
    };
    for (int t = 0; t < sets; ++t)
        if ((t > 0 && samePlace (t - 1, t)) || (t + 1 < sets && samePlace (t, t + 1)))
        {
            if (signatures.empty())
            {
                signatures.assign ((size_t) sets, {});
                placeRanks.assign ((size_t) sets, 0);
            }
            twins[(size_t) t].sharesPlace = true;
            work->spend (stackPitchReadings * pitchReadingSteps);
            signatures[(size_t) t] = StackPitchSignature::ofPartner (*reps[(size_t) t]);
        }
    if (! signatures.empty())
        rankByReadings (signatures, samePlace, placeRanks);
    std::vector<int> lowBin ((size_t) sets, 0), highBin ((size_t) sets, -1);
    int firstBin = std::numeric_limits<int>::max(), lastBin = std::numeric_limits<int>::min();
    work->spend ((size_t) sets * noteFilingSteps);
    for (int t = 0; t < sets; ++t)
    {
        const auto& b = *reps[(size_t) t];
        const auto [low, high] = soundingBounds (b);
        spans[(size_t) t] = { b.startBeat + b.lengthBeats, low, high };
        const double from = low - partnerTolerance, to = high + partnerTolerance;
        if (! (from >= -farthestBin && to <= farthestBin) || to - from > widestFiling)
            continue; // filed in the tree every note looks in
        lowBin[(size_t) t] = (int) std::floor (from);
        highBin[(size_t) t] = (int) std::floor (to);
        firstBin = std::min (firstBin, lowBin[(size_t) t]);
        lastBin = std::max (lastBin, highBin[(size_t) t]);
    }
    const int binCount = firstBin <= lastBin ? lastBin - firstBin + 1 : 0;
    std::vector<std::vector<int>> filed ((size_t) binCount + 1);
    for (int t = 0; t < sets; ++t)
    {
        if (highBin[(size_t) t] < lowBin[(size_t) t])
            filed[0].push_back (t);
        else
            for (int b = lowBin[(size_t) t]; b <= highBin[(size_t) t]; ++b)
                filed[(size_t) (1 + b - firstBin)].push_back (t);
    }
    trees.resize (filed.size());
    for (size_t b = 0; b < filed.size(); ++b)
    {
        work->spend (filed[b].size() * noteFilingSteps);
        trees[b].build (std::move (filed[b]), reps, spans, signatures, placeRanks);
    }

    for (int t = 0; t < sets; ++t)
    {
        auto& set = twins[(size_t) t];
        set.bin = -1;
        set.partnered = false;
        if ((t & 4095) == 0)
            work->reached (0.5 * t / sets);
        if (! set.asked)
            continue;
        work->spend (pitchReadingSteps);
        const auto& a = *reps[(size_t) t];
        const double heard = a.noteNumber + a.microPitch + a.pitchAt (a.startBeat);
        // A pitch that is not finite matches none (the partner test compares it first).
        if (! std::isfinite (heard))
            continue;
        if (const double bin = std::floor (heard); binCount > 0 && bin >= firstBin && bin <= lastBin)
            set.bin = 1 + (int) bin - firstBin;
        const auto signature = set.sharesPlace ? signatures[(size_t) t].asProbe (a) : StackPitchSignature {};
        const StackStartTree::Probe probe { &a, t, heard, partnerTolerance, &signature, &signatures, work };
        for (const int b : { 0, set.bin })
            if (b >= 0 && ! set.partnered)
            {
                const auto& tree = trees[(size_t) b];
                set.partnered = tree.anyPartner (probe, 0, tree.partnerRange (a, reps).all, StackStartTree::Mark::none, -1, reps, walk);
            }
    }
}

void StackedDuplicates::settle (const RollNotes& notes, const NoteIdSet& selection, int primaryId)
{
    extra.clear();
    keep.clear();
    // Per set: the last note (by list order) that is chosen, and the last that is not.
    const size_t sets = twins.size();
    lastChosen.assign (sets, -1);
    lastOther.assign (sets, -1);
    for (size_t t = 0; t < sets; ++t)
    {
        work->spend (twins[t].members.size());
        reps[t] = &notes[(size_t) twins[t].members.front()];
        for (const int i : twins[t].members)
        {
            const auto& note = notes[(size_t) i];
            const bool isChosen = note.id == primaryId || selection.contains (note.id);
            (isChosen ? lastChosen : lastOther)[t] = i;
        }
    }
    for (auto& tree : trees)
    {
        work->spend (1 + tree.size());
        tree.mark (lastChosen, lastOther);
    }

    using Mark = StackStartTree::Mark;
    for (size_t t = 0; t < sets; ++t)
    {
        const auto& set = twins[t];
        if ((t & 4095) == 0)
            work->reached (0.5 + 0.5 * (double) t / (double) sets);
        if (! set.asked)
            continue;
        const auto& a = *reps[t];
        if (! set.partnered && set.members.size() < 2)
            continue;
        work->spend (pitchReadingSteps);
        const auto signature = set.sharesPlace ? signatures[t].asProbe (a) : StackPitchSignature {};
        const StackStartTree::Probe probe { &a, (int) t, set.partnered ? a.noteNumber + a.microPitch + a.pitchAt (a.startBeat) : 0.0,
                                            partnerTolerance, &signature, &signatures, work };
        // The trees the set looks in, each with where the partners of each kind lie (none when
        // it has only identical notes for partners).
        struct Look
        {
            const StackStartTree* tree;
            StackStartTree::Ranges ranges;
        };
        Look looks[2];
        int lookCount = 0;
        if (set.partnered)
            for (const int b : { 0, set.bin })
                if (b >= 0 && ! trees[(size_t) b].empty())
                    looks[lookCount++] = { &trees[(size_t) b], trees[(size_t) b].rangesFor (a, reps) };
        const auto anyIn = [&] (auto rangesOf, Mark mark) {
            for (int l = 0; l < lookCount; ++l)
                for (const auto& [from, to] : rangesOf (looks[l].ranges))
                    if (looks[l].tree->anyPartner (probe, from, to, mark, -1, reps, walk))
                        return true;
            return false;
        };
        const auto everyPartner = [] (const StackStartTree::Ranges& r) { return std::array { std::pair { 0, r.all } }; };

        // Partners chosen alike make the note the extra copy when they start later, or on the
        // same start with a higher key, or with the same key and a shorter length.
        const auto winners = [] (const StackStartTree::Ranges& r) {
            return std::array { std::pair { r.keyFrom, r.fieldsFrom }, std::pair { r.keyTo, r.all } };
        };
        // Partners with the same start, key and length: the later in the list stays. The search
        // looks only for one later than the set's own last note chosen alike.
        const auto highestAlike = [&] (Mark mark, int own) {
            int best = own;
            for (int l = 0; l < lookCount; ++l)
                best = looks[l].tree->highestPartnerMark (probe, looks[l].ranges.fieldsFrom, looks[l].ranges.fieldsTo, mark, best, reps, walk);
            return best;
        };

        // A chosen partner makes an unchosen note the extra copy; among notes chosen alike the
        // later in the list stays (identical notes), or the one the fields say.
        bool otherExtra = false, chosenExtra = false;
        int otherAbove = -1, chosenAbove = -1;
        if (lastOther[t] >= 0)
        {
            otherExtra = lastChosen[t] >= 0 || anyIn (everyPartner, Mark::chosen) || anyIn (winners, Mark::other);
            if (! otherExtra)
                otherAbove = highestAlike (Mark::other, lastOther[t]);
        }
        if (lastChosen[t] >= 0)
        {
            chosenExtra = anyIn (winners, Mark::chosen);
            if (! chosenExtra)
                chosenAbove = highestAlike (Mark::chosen, lastChosen[t]);
        }
        const auto chosenNote = [&] (int i) {
            const auto id = notes[(size_t) i].id;
            return id == primaryId || selection.contains (id);
        };
        const auto extraCopy = [&] (int i) { return chosenNote (i) ? (chosenExtra || chosenAbove > i) : (otherExtra || otherAbove > i); };
        for (const int i : set.members)
            (extraCopy (i) ? extra : keep).insert (notes[(size_t) i].id);
    }
}

namespace
{
std::uint64_t chosenKeyOf (const NoteIdSet& selection, int primaryId) noexcept
{
    std::uint64_t chosenKey = 0;
    for (int id : selection)
        chosenKey = (chosenKey ^ (std::uint64_t) (std::int64_t) (id + 7)) * fnvPrime;
    return chosenKey ^ (std::uint64_t) (std::int64_t) (primaryId + 3) << 40;
}

std::uint64_t keyOf (std::uint64_t version, std::uint64_t chosenKey, double fromBeat, double toBeat) noexcept
{
    std::uint64_t k = (version * fnvPrime) ^ chosenKey;
    for (const double beat : { fromBeat, toBeat })
    {
        std::uint64_t bits = 0;
        std::memcpy (&bits, &beat, sizeof bits);
        k = (k ^ bits) * fnvPrime;
    }
    return k;
}
} // namespace

std::uint64_t StackedDuplicates::choiceKey (const NoteIdSet& selection, int primaryId) noexcept
{
    return chosenKeyOf (selection, primaryId);
}

std::uint64_t StackedDuplicates::askKeyOf (std::uint64_t version, std::uint64_t choice, double fromBeat, double toBeat) noexcept
{
    return keyOf (version, choice, fromBeat, toBeat);
}

void StackedDuplicates::refresh (const RollNotes& notes, std::uint64_t version, const NoteIdSet& selection, int primaryId,
                                 double fromBeat, double toBeat)
{
    StackSearchWork whole;
    refresh (notes, version, selection, primaryId, fromBeat, toBeat, whole);
}

void StackedDuplicates::refresh (const RollNotes& notes, std::uint64_t version, const NoteIdSet& selection, int primaryId,
                                 double fromBeat, double toBeat, StackSearchWork& given)
{
    const std::uint64_t chosenKey = chosenKeyOf (selection, primaryId);
    const std::uint64_t k = keyOf (version, chosenKey, fromBeat, toBeat);
    if (k == key)
        return;
    // The steps below count against the caller's work until the refresh ends, whole or not.
    struct Working
    {
        StackSearchWork*& at;
        ~Working() { at = nullptr; }
    } working { work = &given };
    // Until the refresh has finished, the cache answers for no key, no span and no notes: a
    // refresh cut short (memory or its work ran out half-way) is done again by the next call instead of
    // leaving half-found partners standing for the notes.
    key = ~std::uint64_t { 0 };
    if (notes.size() < 2)
    {
        extra.clear();
        keep.clear();
        twins.clear();
        trees.clear();
        reps.clear();
        signatures.clear();
        lookedAt.reset();
        notesVersion = version;
        searchedFrom = 1.0;
        searchedTo = 0.0;
        settledChosen.reset();
        key = k;
        return;
    }
    // A span that is not a pair of numbers in order asks about every note.
    if (! (fromBeat <= toBeat))
    {
        fromBeat = -std::numeric_limits<double>::infinity();
        toBeat = std::numeric_limits<double>::infinity();
    }
    const bool searched = searchedFrom <= fromBeat && toBeat <= searchedTo;
    if (version != notesVersion || ! searched)
    {
        if (! (searched && partnersHoldFor (notes)))
        {
            const double width = toBeat - fromBeat;
            const double from = std::isfinite (width) ? fromBeat - 2.0 * width : -std::numeric_limits<double>::infinity();
            const double to = std::isfinite (width) ? toBeat + 2.0 * width : std::numeric_limits<double>::infinity();
            searchedFrom = 1.0;
            searchedTo = 0.0;
            lookedAt.reset();
            notesVersion = ~std::uint64_t { 0 };
            settledChosen.reset();
            fileSets (notes, from, to);
            searchedFrom = from;
            searchedTo = to;
        }
        lookedAt = notes.sharedCells();
        notesVersion = version;
        settledChosen.reset();
    }
    // A scroll within the span looked at, over the same notes and choice, changes nothing: every
    // note of that span was told already.
    if (settledChosen == chosenKey)
    {
        key = k;
        return;
    }
    settledChosen.reset();
    settle (notes, selection, primaryId);
    settledChosen = chosenKey;
    key = k;
}

std::size_t StackedDuplicates::partnerTestsMade() const noexcept
{
    std::size_t made = 0;
    for (const auto& tree : trees)
        made += tree.partnerTests();
    return made;
}

bool StackedDuplicates::partnersHoldFor (const RollNotes& notes) const
{
    // An edit that left every note's place, length, pitch and curve as they were (velocity,
    // colour, expression) keeps the partners: the sets and their partners are by list index.
    const auto& now = notes.sharedCells();
    if (lookedAt == nullptr || now == nullptr || lookedAt->size() != now->size())
        return false;
    for (size_t c = 0; c < now->chunkCount(); ++c)
    {
        if (lookedAt->sharedChunkAt (c) == now->sharedChunkAt (c))
            continue;
        const size_t from = c * model::NoteCellList::chunkSize, to = std::min (now->size(), from + model::NoteCellList::chunkSize);
        for (size_t i = from; i < to; ++i)
        {
            const auto& before = (*lookedAt)[i];
            const auto& after = (*now)[i];
            if (before == after)
                continue;
            if (before == nullptr || after == nullptr || ! sameForPartners (*before, *after))
                return false;
        }
    }
    return true;
}
bool soundsAlikeThroughout (const model::NoteData& a, const model::NoteData& b) noexcept
{
    int readings = 0;
    return soundsAlikeThroughout (a, b, readings);
}

bool soundsAlikeThroughout (const model::NoteData& a, const model::NoteData& b, int& readings) noexcept
{
    const double aBase = a.noteNumber + a.microPitch;
    const double bBase = b.noteNumber + b.microPitch;
    for (int k = 0; k < stackPitchReadings; ++k)
    {
        const double t = stackReadingBeat (a, k);
        const double tb = juce::jlimit (b.startBeat, b.startBeat + b.lengthBeats, t);
        readings += 2;
        // Written so that a pitch that is not a number never matches.
        if (! (std::abs ((aBase + a.pitchAt (t)) - (bBase + b.pitchAt (tb))) <= 0.35))
            return false;
    }
    return true;
}
} // namespace glimmerkey::pianoroll
