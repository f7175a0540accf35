#include "pianoroll/tuning/TuningSnapping.h"

#include "model/NoteSequence.h"
#include "model/sequence/BlockRun.h"
#include "pianoroll/tuning/SnapBassIndex.h"
#include "pianoroll/tuning/SnapNeighbourhood.h"
#include "theory/BassLookup.h"
#include "theory/GridDegrees.h"
#include "theory/NoteRetuning.h"
#include "theory/TuningApplication.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll::tuningsnap
{
namespace
{
int positiveMod (long long x, int n) noexcept
{
    const long long r = x % n;
    return (int) (r < 0 ? r + n : r);
}

theory::EdoGrid gridOf (const SnapSettings& settings) noexcept
{
    return { settings.divisions, 60.0 };
}

/** The EDO form of the rule: the note (or each point) moves to the tuned pitch of its grid step. */
/** Writes what the root searches read of a note (its place, pitch and pitch curve) into `into`,
    reusing its storage: a full copy would carry every expression curve along. */
void copyForRootSearch (const model::NoteData& n, model::NoteData& into)
{
    into.id = n.id;
    into.noteNumber = n.noteNumber;
    into.microPitch = n.microPitch;
    into.startBeat = n.startBeat;
    into.lengthBeats = n.lengthBeats;
    into.pitchPoints = n.pitchPoints;
    into.pitchLfos = n.pitchLfos;
}

bool snapOnEdoGrid (model::NoteData& note, const SnapSettings& settings, const std::vector<model::NoteData>& notes,
                    const std::optional<std::set<int>>& points, const std::vector<double>& degreeCents,
                    theory::SnapRootContext& rootContext)
{
    if (points.has_value() && points->empty())
        return false;
    const auto& tuning = *settings.tuning;
    const int n = settings.divisions;
    if ((int) degreeCents.size() != n)
        return false;

    const auto grid = gridOf (settings);
    const double refOffset = tuning.referenceOffsetSemitones (settings.referenceHz);
    const double base = note.noteNumber + note.microPitch;
    auto& pp = note.pitchPoints;

    if (! points.has_value() && isUnbent (note))
    {
        const int step = theory::noteGridDegree (note, degreeCents, grid, tuning, refOffset);
        rootContext.tuning = &tuning;
        rootContext.rootKeyOverride = settings.rootOverride;
        rootContext.grid = grid;
        rootContext.notes = &notes;
        copyForRootSearch (note, rootContext.note);
        rootContext.shift = refOffset;
        int rootStep = theory::snapRootDegreeAt (rootContext, note.startBeat);
        if (rootStep < 0)
            rootStep = positiveMod (step, n);
        const int r = tuning.rootDegree (grid, rootStep);
        const double target = theory::degreePitch (degreeCents, grid, step, r, refOffset) - base;

        if (pp.empty())
        {
            if (std::abs (target) <= 1e-4)
                return false;
            model::PitchPoint first, last;
            first.time = 0.0;
            first.pitch = target;
            last.time = 1.0;
            last.pitch = target;
            pp.push_back (first);
            pp.push_back (last);
            return true;
        }
        bool moved = false;
        for (auto& point : pp)
            if (std::abs (point.pitch - target) > 1e-4)
            {
                point.pitch = target;
                moved = true;
            }
        return moved;
    }

    const double stepSemitones = 12.0 / n;
    // Roots are read from the curve as it was: the copy is not refreshed between points.
    const auto original = pp;
    bool moved = false;
    for (size_t i = 0; i < original.size(); ++i)
    {
        if (points.has_value() && points->count ((int) i) == 0)
            continue;
        const double p = base + original[i].pitch;
        int degree = 0;
        if (tuning.rootDependent)
        {
            if (settings.rootOverride >= 0)
                degree = grid.degreeOfPitchClass (settings.rootOverride);
            else
            {
                const double b = note.startBeat + note.lengthBeats * original[i].time;
                const bool atEnd = note.lengthBeats > 0.0 && b >= note.startBeat + note.lengthBeats - 1e-9;
                degree = theory::otherNoteCoversBeat (notes, b, note)
                             ? theory::lowestNoteDegreeAt (notes, b, grid, note.id, refOffset, &tuning, atEnd)
                             : -1;
            }
            if (degree < 0)
                degree = positiveMod (std::llround ((p - refOffset - 60.0) / stepSemitones), n);
        }
        const int r = tuning.rootDegree (grid, degree);
        const double rootPitch = stepSemitones * r + 60.0;
        const double c = (p - refOffset - rootPitch) * 100.0;
        const double best = theory::nearestPeriodicCents (degreeCents, c);
        const double value = best / 100.0 + rootPitch + refOffset - base;
        if (std::abs (value - pp[i].pitch) > 1e-4)
        {
            pp[i].pitch = value;
            moved = true;
        }
    }
    return moved;
}

std::atomic<std::uint64_t> curveCopies { 0 };

/** What snapping reads and writes of a note: its place and pitch curve, over the note as the
    work began (held by the work's caller). The curve is the source's until a snap moves it: a
    copy of every note's curve (and its LFOs) for a whole selection's snap cost more than most of
    the snap, for notes that mostly stay as they are. */
struct NotePlace
{
    int id = 0, noteNumber = 60;
    double microPitch = 0.0, startBeat = 0.0, lengthBeats = 1.0;
    const model::NoteData* source = nullptr;
    std::vector<model::PitchPoint> snappedPoints; ///< the curve as snapped, once a snap moved it
    bool snapped = false;

    static NotePlace of (const model::NoteData& n)
    {
        return { n.id, n.noteNumber, n.microPitch, n.startBeat, n.lengthBeats, &n, {}, false };
    }
    /** Becomes the place of `n`, keeping the room of the curve snapped before. */
    void refill (const model::NoteData& n) noexcept
    {
        id = n.id;
        noteNumber = n.noteNumber;
        microPitch = n.microPitch;
        startBeat = n.startBeat;
        lengthBeats = n.lengthBeats;
        source = &n;
        snapped = false;
    }
    /** The curve as it is in the work: snapped, or the source's. */
    const std::vector<model::PitchPoint>& pitchPoints() const noexcept { return snapped ? snappedPoints : source->pitchPoints; }
    /** Writes the place into a note, reusing its storage: its curve as it is in the work, or as it
        was when the work began. */
    void into (model::NoteData& n, bool asItWas = false) const
    {
        n.id = id;
        n.noteNumber = noteNumber;
        n.microPitch = microPitch;
        n.startBeat = startBeat;
        n.lengthBeats = lengthBeats;
        n.pitchPoints = asItWas ? source->pitchPoints : pitchPoints();
        n.pitchLfos = source->pitchLfos;
    }
    /** Takes a snapped curve, reusing the storage of an earlier one. */
    void take (const std::vector<model::PitchPoint>& points)
    {
        snappedPoints = points;
        snapped = true;
    }
    bool unbent() const noexcept
    {
        const auto& points = pitchPoints();
        for (const auto& point : points)
            if (std::abs (point.pitch - points.front().pitch) > 1e-6)
                return false;
        return true;
    }
    double firstValue() const noexcept
    {
        const auto& points = pitchPoints();
        return points.empty() ? 0.0 : points.front().pitch;
    }
};

std::vector<NotePlace> placesOf (const std::vector<const model::NoteData*>& notes)
{
    std::vector<NotePlace> places;
    places.reserve (notes.size());
    for (const auto* n : notes)
        places.push_back (NotePlace::of (*n));
    return places;
}

/** The places of every note of the sequence, read from its shared cells, which `cells` keeps
    alive for the places' sources. */
std::vector<NotePlace> placesOf (model::NoteSequence& sequence, model::NoteSequence::SharedNoteCells& cells)
{
    cells = sequence.shareNoteCells();
    std::vector<NotePlace> places;
    if (cells == nullptr)
        return places;
    places.reserve (cells->size());
    for (std::size_t i = 0; i < cells->size(); ++i)
        places.push_back (NotePlace::of (*(*cells)[i]));
    return places;
}

/** A margin wider than the root searches' own (1e-9 at a beat, 1e-6 around a note): the notes
    gathered here only need to hold every note those searches may take, and they pick theirs
    again. */
constexpr double nearMargin = 1e-5;

/** Whether an id is one of a set, asked of every note a range re-snap passes: the set's ids laid
    out in one sorted run, where a whole selection's set of nodes cost a walk of scattered nodes
    per note. */
class IdsOf
{
public:
    explicit IdsOf (const std::set<int>& ids) : sorted (ids.begin(), ids.end()) {}
    bool has (int id) const noexcept { return std::binary_search (sorted.begin(), sorted.end(), id); }

private:
    std::vector<int> sorted;
};

/** A stretch of beats whose notes a snap may read. */
struct BeatWindow
{
    double from, to;
};

/** The stretch a whole note's snap reads: the notes that overlap it. */
BeatWindow spanOf (const model::NoteData& note) noexcept
{
    return { note.startBeat - nearMargin, note.startBeat + note.lengthBeats + nearMargin };
}

/** Whether a snap of the `named` notes reads most of the sketch: it then reads all of it. */
bool takesMostOf (const SnapNeighbourhood& near, const std::vector<std::size_t>& named) noexcept
{
    return named.size() * 8 > near.size();
}

/** The places of the `named` notes (their places in the list) and of every note overlapping one
    of the `windows` (where the named notes' roots are looked for), each once and in list order
    (the order a range re-snap takes them in). */
std::vector<NotePlace> placesNear (const SnapNeighbourhood& near, std::vector<std::size_t> named,
                                   const std::vector<BeatWindow>& windows)
{
    std::vector<NotePlace> places;
    if (takesMostOf (near, named))
    {
        // A snap of a good part of the sketch reads most of it: every note, without the searches.
        // Each note's cell is read once here, wherever it lies: shared over the helpers.
        places.resize (near.size());
        constexpr std::size_t notesPerBlock = 4096, worthSharing = 16384;
        model::runInBlocks (near.size(), notesPerBlock, worthSharing, [&] (std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                places[i] = NotePlace::of (near.at (i));
        });
        return places;
    }
    for (const auto& window : windows)
        near.overlapping (window.from, window.to, named);
    std::sort (named.begin(), named.end());
    named.erase (std::unique (named.begin(), named.end()), named.end());
    places.reserve (named.size());
    for (const auto place : named)
        places.push_back (NotePlace::of (near.at (place)));
    return places;
}

/** Where a snap of some points of a note reads the other notes: at each point's beat (the root
    there is the lowest note sounding then) and at the note's start. However long the note is and
    however many notes lie under it, a dragged point's snap reads the few sounding with it. */
void addPointWindows (const model::NoteData& note, const std::set<int>& indices, std::vector<BeatWindow>& into)
{
    into.push_back ({ note.startBeat - nearMargin, note.startBeat + nearMargin });
    for (const int i : indices)
        if (i >= 0 && i < (int) note.pitchPoints.size())
        {
            const double beat = note.startBeat + note.pitchPoints[(size_t) i].time * note.lengthBeats;
            into.push_back ({ beat - nearMargin, beat + nearMargin });
        }
}

/** The notes a range re-snap takes: the unbent notes overlapping [startBeat, endBeat) other than
    `except`, their places appended to `into`. */
void rangeNotes (const SnapNeighbourhood& near, double startBeat, double endBeat, const std::set<int>& except,
                 std::vector<std::size_t>& into)
{
    std::vector<std::size_t> found;
    near.overlapping (startBeat - nearMargin, endBeat + nearMargin, found);
    const IdsOf excepted (except);
    for (const auto place : found)
    {
        const auto& note = near.at (place);
        if (note.startBeat + note.lengthBeats > startBeat && note.startBeat < endBeat && ! excepted.has (note.id)
            && isUnbent (note))
            into.push_back (place);
    }
}

/** The windows of whole notes: what each of their snaps reads. */
std::vector<BeatWindow> spansOf (const SnapNeighbourhood& near, const std::vector<std::size_t>& places)
{
    std::vector<BeatWindow> windows;
    if (takesMostOf (near, places))
        return windows; // every note is read: no window is looked in
    windows.reserve (places.size());
    for (const auto place : places)
        windows.push_back (spanOf (near.at (place)));
    return windows;
}

/** The places a snap of the notes `ids` reads, found through `near` (brought up to the sequence
    first): the notes, those a range re-snap takes over them when roots follow the bass, and every
    note overlapping one of those. */
std::vector<NotePlace> placesAroundNotes (SnapNeighbourhood& near, model::NoteSequence& sequence, const SnapSettings& settings,
                                          const std::set<int>& ids)
{
    near.refresh (sequence);
    std::vector<std::size_t> named;
    double lo = 1e18, hi = -1e18;
    for (const int id : ids)
        if (const long place = near.placeOf (id); place >= 0)
        {
            const auto& note = near.at ((std::size_t) place);
            named.push_back ((std::size_t) place);
            lo = std::min (lo, note.startBeat);
            hi = std::max (hi, note.startBeat + note.lengthBeats);
        }
    // A snap of a good part of the sketch reads all of it: the notes a range re-snap would add
    // and the windows around them are not looked for, a pass over every note for nothing.
    if (! takesMostOf (near, named) && lo < hi && settings.rootsFollowBass())
        rangeNotes (near, lo, hi, ids, named);
    return placesNear (near, named, spansOf (near, named));
}

/** The places a range re-snap reads, found through `near` (brought up to the sequence first). */
std::vector<NotePlace> placesAroundRange (SnapNeighbourhood& near, model::NoteSequence& sequence, double startBeat,
                                          double endBeat, const std::set<int>& except)
{
    near.refresh (sequence);
    std::vector<std::size_t> named;
    rangeNotes (near, startBeat, endBeat, except, named);
    return placesNear (near, named, spansOf (near, named));
}

/** The places a snap of the named points reads, found through `near` (brought up to the
    sequence first): their notes, and the notes sounding with each point. */
std::vector<NotePlace> placesAroundPoints (SnapNeighbourhood& near, model::NoteSequence& sequence, const PointList& points)
{
    near.refresh (sequence);
    std::vector<std::size_t> named;
    std::vector<BeatWindow> windows;
    for (const auto& [id, indices] : points)
        if (const long place = near.placeOf (id); place >= 0)
        {
            named.push_back ((std::size_t) place);
            addPointWindows (near.at ((std::size_t) place), *indices, windows);
        }
    return placesNear (near, named, windows);
}

/** A note held elsewhere, with a bound no pitch the bass search takes for it falls below. */
struct FlooredNote
{
    float floor;
    const model::NoteData* note;
};

/** The bass questions as walks over a few notes held elsewhere (those around one note), by
    rising floor: a search stops at the first that cannot sound below the lowest it found. */
class BassWalk final : public theory::BassLookup
{
public:
    BassWalk (const std::vector<FlooredNote>& byFloor, double offset) : notes (byFloor), referenceOffset (offset) {}

    bool otherSoundsAtStart (const model::NoteData& note) const override
    {
        for (const auto& [floor, other] : notes)
            if (other->id != note.id && other->startBeat <= note.startBeat && note.startBeat < other->startBeat + other->lengthBeats)
                return true;
        return false;
    }

    bool otherCovers (double beat, int ownNoteId, bool atEnd) const override
    {
        for (const auto& [floor, other] : notes)
            if (other->id != ownNoteId && theory::noteCoversBeat (*other, beat, ownNoteId, atEnd))
                return true;
        return false;
    }

    int pitchClassAt (double beat, int ownNoteId, bool atEnd) const override
    {
        // A tie of pitches is a tie of keys: the order the notes are weighed in never changes the answer.
        theory::BassSearch bass;
        for (const auto& [floor, other] : notes)
        {
            if ((double) floor >= bass.lowest)
                break;
            bass.consider (*other, beat, ownNoteId, referenceOffset, atEnd);
        }
        return bass.pitchClass;
    }

private:
    const std::vector<FlooredNote>& notes;
    double referenceOffset;
};

/** A working copy of the notes' places: notes are snapped in it and written back in one go. The
    root searches see only the notes around the one being snapped (found through an index by
    start), or ask an index of the bass when those are crowds, so a bulk snap costs about n log n
    in the number of notes however many sound together. */
class SnapWork
{
public:
    /** Over copies whose sources live as long as the work (the caller's list, the
        neighbourhood's cells or `cells`). */
    SnapWork (std::vector<NotePlace> copy, const SnapSettings& settings, model::NoteSequence::SharedNoteCells cells = {})
        : notes (std::move (copy)), heldCells (std::move (cells))
    {
        prepare (settings);
    }
    /** A work with no notes yet, for reload. */
    SnapWork() = default;

    /** Starts again over `list` (read in place, and alive and unchanged until the commit), keeping
        the room of every list and of each note's snapped curve: a drag that snaps the same points
        at every step allocates for them once. */
    void reload (const std::vector<model::NoteData>& list, const SnapSettings& settings)
    {
        heldCells.reset();
        notes.resize (list.size());
        for (size_t i = 0; i < list.size(); ++i)
            notes[i].refill (list[i]);
        prepare (settings);
    }

    const NotePlace* find (int id) const
    {
        const auto i = slotOf (id);
        return i < 0 ? nullptr : &notes[(size_t) i];
    }

    /** Snaps note `id` with its roots looked up among `fresh` notes (true) or the notes as they
        were when the work began (false). */
    bool snap (int id, const SnapSettings& settings, bool fresh, const std::optional<std::set<int>>& points = std::nullopt)
    {
        const auto found = slotOf (id);
        return found >= 0 && snapAt ((size_t) found, settings, fresh, points, scratch);
    }

    /** Snaps the notes `ids`, each with its roots looked up among the notes as they were when the
        work began. No snap then reads another's result, so a whole selection's snaps share the
        store's helpers; each writes only its own note, and every note gets the same answer
        however they are shared. The stretch the notes found cover, from the earliest start to
        the latest end (empty when none is found). */
    std::pair<double, double> snapAsTheyWere (const std::set<int>& ids, const SnapSettings& settings)
    {
        std::vector<size_t> slots;
        slots.reserve (ids.size());
        double lo = 1e18, hi = -1e18;
        for (const int id : ids)
            if (const auto found = slotOf (id); found >= 0)
            {
                slots.push_back ((size_t) found);
                const auto& note = notes[(size_t) found];
                lo = std::min (lo, note.startBeat);
                hi = std::max (hi, note.startBeat + note.lengthBeats);
            }
        // What the snaps read is made before they share out: nothing is built lazily under them.
        if (settings.twelveTone() && settings.rootsFollowBass())
            prepareAsItWas (referenceOffsetOf (settings));
        // A note's snap costs a few microseconds: blocks of a few hundred microseconds, shared
        // once there are a few of them.
        constexpr size_t notesPerBlock = 64, worthSharing = 256;
        model::runInBlocks (slots.size(), notesPerBlock, worthSharing, [&] (size_t from, size_t to) {
            Scratch own;
            for (size_t k = from; k < to; ++k)
                snapAt (slots[k], settings, false, std::nullopt, own);
        });
        return { lo, hi };
    }

    /** Re-snaps the unbent notes overlapping a beat range, each seeing those re-snapped before it. */
    void snapRange (const SnapSettings& settings, double startBeat, double endBeat, const std::set<int>& except)
    {
        if (startBeat >= endBeat || ! settings.rootsFollowBass())
            return;
        auto resnap = settings;
        resnap.rootOverride = -1;
        const IdsOf excepted (except);
        for (const auto& note : notes)
        {
            if (note.startBeat + note.lengthBeats <= startBeat || note.startBeat >= endBeat || excepted.has (note.id))
                continue;
            if (! note.unbent())
                continue;
            snap (note.id, resnap, true);
        }
    }

    /** Writes the changed notes back, publishing once; the number written. Only those notes are
        visited: the sketch around them is neither compared nor copied. With the neighbourhood the
        notes were read from, a few changed notes are written one by one, each found through the
        sequence's own index (a drag step changes one); many are written in one pass that looks
        them all up at once. */
    int commit (model::NoteSequence& sequence, SnapNeighbourhood* near)
    {
        auto& ids = committedIds;
        auto& slots = committedSlots;
        ids.clear();
        slots.clear();
        for (size_t i = 0; i < notes.size(); ++i)
            if (changed[i] != 0)
            {
                ids.push_back (notes[i].id);
                slots.push_back (i);
            }
        if (ids.empty())
            return 0;
        int count = 0;
        std::vector<size_t> freshCurves; // notes that had no curve and carry anchors to shift
        const auto write = [&] (size_t k, model::NoteData& target) {
            const size_t i = slots[k];
            ++count;
            if (target.pitchPoints.empty() && (! target.pitchLfos.empty() || target.chopOn))
            {
                freshCurves.push_back (i);
                return false;
            }
            const auto& snapped = notes[i].pitchPoints();
            const bool added = target.pitchPoints.size() != snapped.size();
            target.pitchPoints = snapped;
            if (! added)
            {
                target.alignAutoEndPoints();
                target.followLfoAnchors();
            }
            return true;
        };
        model::NoteSequence::BatchScope batch (sequence);
        constexpr size_t fewToWriteOneByOne = 64;
        if (near != nullptr && ids.size() <= fewToWriteOneByOne)
        {
            for (size_t k = 0; k < ids.size(); ++k)
                if (const auto* now = near->find (ids[k]))
                {
                    auto copy = *now;
                    if (write (k, copy))
                        sequence.replaceNote (ids[k], copy);
                }
        }
        else
            sequence.rewriteNotes (ids, [&] (size_t k, model::NoteData& target) { write (k, target); });
        // A new curve on a note with LFOs or chops goes through the sequence's own inserts, which
        // move their anchors along.
        for (auto i : freshCurves)
            for (const auto& point : notes[i].pitchPoints())
                sequence.insertPitchPoint (notes[i].id, point.time, point.pitch);
        return count;
    }

private:
    /** Sorts the notes by start and id and clears what the snaps made of the notes before. */
    void prepare (const SnapSettings& settings)
    {
        degreeCents.clear();
        if (settings.tuning != nullptr && ! settings.twelveTone())
            degreeCents = settings.tuning->scaleDegreeCents (settings.divisions);
        order.resize (notes.size());
        index.clear();
        index.reserve (notes.size());
        for (size_t i = 0; i < notes.size(); ++i)
        {
            order[i] = i;
            index.emplace_back (notes[i].id, i);
        }
        std::sort (index.begin(), index.end());
        std::sort (order.begin(), order.end(), [this] (size_t a, size_t b) { return notes[a].startBeat < notes[b].startBeat; });
        starts.clear();
        starts.reserve (order.size());
        for (auto i : order)
            starts.push_back (notes[i].startBeat);
        buildLatestEnds();
        changed.assign (notes.size(), 0);
        bassIndexMade.store (nullptr, std::memory_order_relaxed);
        bassIndex.reset();
        readableNotes.clear();
        floors.clear();
        fromStart.clear();
        crowdWalked.store (0, std::memory_order_relaxed);
    }

    /** What one run of snaps writes as it goes: the note being tuned and the notes around it. */
    struct Scratch
    {
        Scratch() = default;
        Scratch (const Scratch&) = delete;
        Scratch& operator= (const Scratch&) = delete;
        /** The run's copies are counted once, not by every note on a word the runs share. */
        ~Scratch() { curveCopies.fetch_add (copies, std::memory_order_relaxed); }

        model::NoteData working;
        std::vector<model::NoteData> around;
        std::vector<FlooredNote> aroundAsItWas; ///< the notes near the one snapped, by rising floor
        theory::SnapRootContext rootContext;
        std::uint64_t copies = 0; ///< curves this run's notes took
    };

    /** Above this many notes around one, the walks over them count towards making the index. */
    static constexpr size_t crowdAround = 48;

    bool snapAt (size_t at, const SnapSettings& settings, bool fresh, const std::optional<std::set<int>>& points,
                 Scratch& scratch)
    {
        auto& place = notes[at];
        // Roots read from the notes as they were come from those notes where they lie, not from
        // copies made for every note. They are walked while the notes around each are few (a
        // walk of a few is quicker than any index); once crowds around the notes snapped so far
        // have cost the walks about what the index costs to make, one index answers the rest: a
        // walk over a crowd at every point of every note froze a whole selection's edit. Walks
        // and index give the same answers, so which one a note gets never changes its snap.
        const bool asItWas = ! fresh && settings.twelveTone() && settings.rootsFollowBass();
        bool moved = false;
        if (asItWas)
        {
            const SnapBassIndex* bass = bassIndexMade.load (std::memory_order_acquire);
            if (bass == nullptr)
            {
                const auto count = pointAround (place, referenceOffsetOf (settings), scratch.aroundAsItWas);
                if (count > crowdAround)
                    crowdWalked.fetch_add (count * (place.pitchPoints().size() + 1), std::memory_order_relaxed);
                if (crowdWalked.load (std::memory_order_relaxed) > 4 * notes.size())
                    bass = &bassAsItWas (settings);
            }
            place.into (scratch.working);
            if (bass != nullptr)
                moved = theory::tuneNoteDataToTuning (scratch.working, *settings.tuning, *bass, settings.referenceHz,
                                                      settings.rootOverride, points);
            else
                moved = theory::tuneNoteDataToTuning (scratch.working, *settings.tuning,
                                                      BassWalk (scratch.aroundAsItWas, referenceOffsetOf (settings)),
                                                      settings.referenceHz, settings.rootOverride, points);
        }
        else
        {
            gatherAround (place, fresh, scratch.around);
            place.into (scratch.working);
            moved = settings.twelveTone()
                        ? theory::tuneNoteDataToTuning (scratch.working, *settings.tuning, scratch.around,
                                                        settings.referenceHz, settings.rootOverride, points)
                        : snapOnEdoGrid (scratch.working, settings, scratch.around, points, degreeCents, scratch.rootContext);
        }
        if (moved)
        {
            place.take (scratch.working.pitchPoints);
            ++scratch.copies;
            changed[at] = 1;
        }
        return moved;
    }

    /** The bass of the notes as they were when the work began, indexed at the first question:
        a walk over the notes sounding at every point of every note froze a whole selection's
        edit for seconds. Made once, whichever snap asks first. */
    const SnapBassIndex& bassAsItWas (const SnapSettings& settings)
    {
        const std::lock_guard<std::mutex> hold (bassIndexLock);
        if (bassIndex == nullptr)
        {
            bassIndex = std::make_unique<SnapBassIndex> (readable(), referenceOffsetOf (settings));
            bassIndexMade.store (bassIndex.get(), std::memory_order_release);
        }
        return *bassIndex;
    }

    static double referenceOffsetOf (const SnapSettings& settings)
    {
        return settings.tuning->referenceOffsetSemitones (settings.referenceHz);
    }

    /** Each note as it was, as the root searches read it: its source, or, when its curve counts
        from a beat other than its start, a copy whose curve counts from its start (as the searches
        have always read such notes). */
    const std::vector<const model::NoteData*>& readable()
    {
        if (readableNotes.size() == notes.size())
            return readableNotes;
        readableNotes.clear();
        readableNotes.reserve (notes.size());
        for (const auto& note : notes)
        {
            const auto& source = *note.source;
            if (source.curveOriginBeat >= 0.0 && source.curveOriginBeat != source.startBeat)
            {
                auto& copy = fromStart.emplace_back();
                copyForRootSearch (source, copy);
                readableNotes.push_back (&copy);
            }
            else
                readableNotes.push_back (&source);
        }
        return readableNotes;
    }

    /** The notes as they were and their floors, as the walks read them. */
    void prepareAsItWas (double referenceOffset)
    {
        const auto& as = readable();
        if (floors.size() == as.size())
            return;
        floors.resize (as.size());
        constexpr size_t notesPerBlock = 4096, worthSharing = 16384;
        model::runInBlocks (as.size(), notesPerBlock, worthSharing, [&] (size_t from, size_t to) {
            for (size_t i = from; i < to; ++i)
                floors[i] = SnapBassIndex::pitchFloor (*as[i], referenceOffset);
        });
    }

    /** Points `into` at the notes near `note` as they were, by rising floor; how many. */
    size_t pointAround (const NotePlace& note, double referenceOffset, std::vector<FlooredNote>& into)
    {
        prepareAsItWas (referenceOffset);
        const auto& as = readableNotes;
        into.clear();
        const double to = note.startBeat + note.lengthBeats + 1e-6, endsFrom = note.startBeat - 1e-6;
        const auto startsUpTo = (size_t) (std::upper_bound (starts.begin(), starts.end(), to) - starts.begin());
        forEachEndingFrom (1, 0, leaves, startsUpTo, endsFrom,
                           [&] (size_t k) { into.push_back ({ floors[order[k]], as[order[k]] }); });
        std::sort (into.begin(), into.end(), [] (const FlooredNote& a, const FlooredNote& b) { return a.floor < b.floor; });
        return into.size();
    }

    /** Where the note with that id lies in `notes`; -1 when none has it. */
    long slotOf (int id) const
    {
        const auto it = std::lower_bound (index.begin(), index.end(), std::pair<int, size_t> { id, 0 });
        return it != index.end() && it->first == id ? (long) it->second : -1;
    }

    /** Fills `around` with the notes near `note`, as they are now (fresh) or as they were when
        the work began; how many. Its entries are reused from call to call: only the fields the
        root searches read are written, and the entries left over become notes that sound nowhere. */
    size_t gatherAround (const NotePlace& note, bool fresh, std::vector<model::NoteData>& around) const
    {
        size_t count = 0;
        const double to = note.startBeat + note.lengthBeats + 1e-6, endsFrom = note.startBeat - 1e-6;
        const auto startsUpTo = (size_t) (std::upper_bound (starts.begin(), starts.end(), to) - starts.begin());
        forEachEndingFrom (1, 0, leaves, startsUpTo, endsFrom, [&] (size_t k) {
            if (count == around.size())
                around.emplace_back();
            notes[order[k]].into (around[count++], ! fresh);
        });
        // Entries left from a crowded place are given back once they would outnumber the notes
        // around by far: the root searches walk every entry.
        if (around.size() > 2 * count + 64)
            around.resize (count + 64);
        for (size_t j = count; j < around.size(); ++j)
        {
            auto& slot = around[j];
            slot.id = std::numeric_limits<int>::min();
            slot.startBeat = -1.0e300;
            slot.lengthBeats = 0.0;
            slot.pitchPoints.clear();
            slot.pitchLfos.clear();
        }
        return count;
    }

    /** The latest end among the notes under each node of a tree over the notes by start: the
        notes around one are found in time that grows with how many there are, however long the
        longest note is (one note across the whole sketch made every snap walk all notes before). */
    void buildLatestEnds()
    {
        leaves = 1;
        while (leaves < order.size())
            leaves *= 2;
        latestEnd.assign (2 * leaves, -std::numeric_limits<double>::infinity());
        for (size_t k = 0; k < order.size(); ++k)
            latestEnd[leaves + k] = notes[order[k]].startBeat + notes[order[k]].lengthBeats;
        for (size_t node = leaves - 1; node >= 1; --node)
            latestEnd[node] = std::max (latestEnd[2 * node], latestEnd[2 * node + 1]);
    }

    /** Calls `take` with each position by start below `below` whose note ends at `endsFrom` or
        later, in the order of their starts. */
    template <typename Take>
    void forEachEndingFrom (size_t node, size_t low, size_t high, size_t below, double endsFrom, const Take& take) const
    {
        if (low >= below || latestEnd[node] < endsFrom)
            return;
        if (high - low == 1)
        {
            take (low);
            return;
        }
        const size_t middle = low + (high - low) / 2;
        forEachEndingFrom (2 * node, low, middle, below, endsFrom, take);
        forEachEndingFrom (2 * node + 1, middle, high, below, endsFrom, take);
    }

    std::vector<NotePlace> notes;
    model::NoteSequence::SharedNoteCells heldCells;
    std::mutex bassIndexLock;
    std::unique_ptr<SnapBassIndex> bassIndex;
    std::atomic<const SnapBassIndex*> bassIndexMade { nullptr }; ///< bassIndex once made, for the snaps sharing out
    std::vector<const model::NoteData*> readableNotes;
    std::vector<float> floors; ///< per note of readableNotes, SnapBassIndex::pitchFloor
    std::deque<model::NoteData> fromStart;
    std::atomic<size_t> crowdWalked { 0 }; ///< notes around crowded notes times their questions, walked so far
    Scratch scratch;                       ///< the snaps' one by one
    std::vector<std::pair<int, size_t>> index; ///< (id, slot), sorted by id
    std::vector<size_t> order;
    std::vector<double> starts;
    std::vector<char> changed;
    std::vector<int> committedIds;       ///< commit's, kept for their room
    std::vector<size_t> committedSlots;
    std::vector<double> degreeCents;
    std::vector<double> latestEnd; ///< the tree of buildLatestEnds, its leaves from `leaves` on
    size_t leaves = 1;
};
} // namespace

std::uint64_t snapCurveCopiesForTesting() noexcept
{
    return curveCopies.load (std::memory_order_relaxed);
}

bool SnapSettings::gridFits() const
{
    if (twelveTone())
        return true;
    return tuning != nullptr && tuning->fitsDegreeCount (divisions);
}

bool isUnbent (const model::NoteData& note) noexcept
{
    for (const auto& point : note.pitchPoints)
        if (std::abs (point.pitch - note.pitchPoints.front().pitch) > 1e-6)
            return false;
    return true;
}

double firstPointValue (const model::NoteData& note) noexcept
{
    return note.pitchPoints.empty() ? 0.0 : note.pitchPoints.front().pitch;
}

bool snapNote (model::NoteData& note, const SnapSettings& settings, const std::vector<model::NoteData>& notes,
               const std::optional<std::set<int>>& points)
{
    if (settings.tuning == nullptr)
        return false;
    if (settings.twelveTone())
        return theory::tuneNoteDataToTuning (note, *settings.tuning, notes, settings.referenceHz, settings.rootOverride,
                                             points);
    theory::SnapRootContext rootContext;
    return snapOnEdoGrid (note, settings, notes, points, settings.tuning->scaleDegreeCents (settings.divisions), rootContext);
}

double gridResetOffset (const model::NoteData& note, const SnapSettings& settings)
{
    const double a = firstPointValue (note);
    if (settings.twelveTone())
        return std::round (a);
    double shift = 0.0;
    if (settings.tuning != nullptr)
        shift = settings.tuning->referenceOffsetSemitones (settings.referenceHz);
    else if (std::abs (settings.referenceHz - 440.0) > 0.01)
        shift = 12.0 * std::log2 (settings.referenceHz / 440.0);
    return theory::noteOffsetToGridDegree (note, gridOf (settings), shift, settings.tuning);
}

int countNotesOnEarlierTuning (const std::vector<const model::NoteData*>& notes, const SnapSettings& settings, bool snapOn)
{
    int count = 0;
    if (snapOn && settings.gridFits())
    {
        if (settings.tuning == nullptr)
            return 0;
        // A dry run in the work's own places: the live notes are not touched and nothing is published.
        SnapWork work (placesOf (notes), settings);
        for (const auto* n : notes)
        {
            const auto& note = *n;
            if (! isUnbent (note))
                continue;
            const double was = firstPointValue (note);
            work.snap (note.id, settings, false);
            if (const auto* after = work.find (note.id); after != nullptr && std::abs (after->firstValue() - was) > 1e-4)
                ++count;
        }
        return count;
    }
    for (const auto* note : notes)
        if (! note->pitchPoints.empty() && isUnbent (*note)
            && std::abs (firstPointValue (*note) - gridResetOffset (*note, settings)) > 1e-4)
            ++count;
    return count;
}

int snapNotes (model::NoteSequence& sequence, const SnapSettings& settings, const std::set<int>& ids, SnapNeighbourhood* near)
{
    if (settings.tuning == nullptr || ids.empty() || ! settings.gridFits())
        return 0;
    model::NoteSequence::SharedNoteCells cells;
    auto places = near != nullptr ? placesAroundNotes (*near, sequence, settings, ids) : placesOf (sequence, cells);
    SnapWork work (std::move (places), settings, std::move (cells));
    const auto [lo, hi] = work.snapAsTheyWere (ids, settings);
    work.snapRange (settings, lo, hi, ids);
    return work.commit (sequence, near);
}

int snapNotesInRange (model::NoteSequence& sequence, const SnapSettings& settings, double startBeat, double endBeat,
                      const std::set<int>& except, SnapNeighbourhood* near)
{
    if (settings.tuning == nullptr || startBeat >= endBeat || ! settings.gridFits() || ! settings.rootsFollowBass())
        return 0;
    model::NoteSequence::SharedNoteCells cells;
    auto places = near != nullptr ? placesAroundRange (*near, sequence, startBeat, endBeat, except) : placesOf (sequence, cells);
    SnapWork work (std::move (places), settings, std::move (cells));
    work.snapRange (settings, startBeat, endBeat, except);
    return work.commit (sequence, near);
}

PointList pointListOf (const std::map<int, std::set<int>>& points)
{
    PointList list;
    for (const auto& [id, indices] : points)
        if (id >= 0)
        {
            std::set<int> valid (indices.lower_bound (0), indices.end());
            if (! valid.empty())
                list.emplace_back (id, std::move (valid));
        }
    return list;
}

PointList pointListOf (std::vector<std::pair<int, int>> points)
{
    std::sort (points.begin(), points.end());
    points.erase (std::unique (points.begin(), points.end()), points.end());
    PointList list;
    for (const auto& [id, index] : points)
    {
        if (id < 0 || index < 0)
            continue;
        if (list.empty() || list.back().first != id)
            list.emplace_back (id, std::set<int>());
        list.back().second->insert (list.back().second->end(), index);
    }
    return list;
}

/** The work a repeated snap keeps from one snap to the next. */
struct RepeatedPointSnap::Room
{
    SnapWork work;
};

RepeatedPointSnap::RepeatedPointSnap (PointList points) : list (std::move (points)) {}

RepeatedPointSnap::~RepeatedPointSnap() = default;

int RepeatedPointSnap::snap (model::NoteSequence& sequence, const SnapSettings& settings, SnapNeighbourhood* near)
{
    if (settings.tuning == nullptr || list.empty() || ! settings.gridFits())
        return 0;
    {
        // Points on most of the sketch's notes (a drag of a whole selection's) read every note:
        // read where the sequence keeps them, under its lock, instead of through cells made of
        // every moved note for the snap and made again for the publish after it.
        std::unique_lock<std::mutex> lock (sequence.mutex());
        const auto& notes = sequence.notesLocked();
        if (near == nullptr || list.size() * 8 > notes.size())
        {
            if (room == nullptr)
                room = std::make_unique<Room>();
            auto& work = room->work;
            work.reload (notes, settings);
            for (const auto& [id, indices] : list)
                work.snap (id, settings, false, indices);
            lock.unlock();
            return work.commit (sequence, nullptr);
        }
    }
    // A few points read the few notes sounding with them.
    SnapWork work (placesAroundPoints (*near, sequence, list), settings);
    for (const auto& [id, indices] : list)
        work.snap (id, settings, false, indices);
    return work.commit (sequence, near);
}

int snapPoints (model::NoteSequence& sequence, const SnapSettings& settings, const std::map<int, std::set<int>>& points,
                SnapNeighbourhood* near)
{
    if (settings.tuning == nullptr || points.empty() || ! settings.gridFits())
        return 0;
    RepeatedPointSnap once (pointListOf (points));
    return once.snap (sequence, settings, near);
}

int resetNotesToGrid (model::NoteSequence& sequence, const SnapSettings& settings)
{
    const auto offGrid = [&settings] (const model::NoteData& note, double& target) {
        if (note.pitchPoints.empty() || ! isUnbent (note))
            return false;
        target = gridResetOffset (note, settings);
        return std::abs (firstPointValue (note) - target) > 1e-4;
    };
    double target = 0.0;
    const auto copy = sequence.copyNotes();
    if (std::none_of (copy.begin(), copy.end(), [&] (const model::NoteData& n) { return offGrid (n, target); }))
        return 0;
    int count = 0;
    sequence.rewriteAllNotes ([&] (model::NoteSequence::NoteList& list) {
        for (auto& note : list)
        {
            if (! offGrid (note, target))
                continue;
            for (auto& point : note.pitchPoints)
                point.pitch = target;
            note.alignAutoEndPoints();
            note.followLfoAnchors();
            ++count;
        }
    });
    return count;
}
} // namespace glimmerkey::pianoroll::tuningsnap
