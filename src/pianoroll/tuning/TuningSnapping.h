#pragma once

#include "model/NoteData.h"
#include "theory/TuningDefinition.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll::tuningsnap
{
class SnapNeighbourhood;

/** What snapping a note to the snap tuning reads: the resolved tuning (null while none is
    resolved), the roll's pitch division, the reference A and the fixed root (a pitch class, or -1
    when the root follows the lowest sounding note). */
struct SnapSettings
{
    const theory::TuningDefinition* tuning = nullptr;
    int divisions = 12;
    double referenceHz = 440.0;
    int rootOverride = -1;

    bool twelveTone() const noexcept { return divisions < 2 || divisions == 12; }
    /** The plain grid, or a resolved tuning that can be laid over its steps. */
    bool gridFits() const;
    /** A change of one note can move another's root: a tuning with a root that follows the bass. */
    bool rootsFollowBass() const noexcept { return tuning != nullptr && tuning->rootDependent && rootOverride < 0; }
};

/** No pitch point differs from the first by more than 1e-6 (a note without points included). */
bool isUnbent (const model::NoteData& note) noexcept;
/** The first pitch point's value, 0 without points. */
double firstPointValue (const model::NoteData& note) noexcept;

/** Moves a copy of a note onto the snap tuning in place: the whole note to one tuned pitch when
    it is unbent and no points are named, else each (named) point to the nearest tuned pitch.
    `notes` is where the lowest sounding note is looked for. Key, micro pitch, start and length
    never change. True when a value moved or a flat curve was added. */
bool snapNote (model::NoteData& note, const SnapSettings& settings, const std::vector<model::NoteData>& notes,
               const std::optional<std::set<int>>& points = std::nullopt);

/** The pitch-point value that puts an unbent note on its plain grid step (whole semitones on the
    12-tone grid). */
double gridResetOffset (const model::NoteData& note, const SnapSettings& settings);

/** How many notes the current setting would move: with snap on and a fitting grid, unbent notes
    that a dry run of the snap moves; otherwise bent-flat notes off their plain grid step. The
    notes are read in place (the roll's own, a whole sketch's worth, are not copied to be counted). */
int countNotesOnEarlierTuning (const std::vector<const model::NoteData*>& notes, const SnapSettings& settings, bool snapOn);

/** Snaps notes of a sequence by id, all in one write. Each note's root is found among the notes
    as they were before the call; then, when the roots follow the bass, the unbent notes
    overlapping them are re-snapped one after another, each seeing those before it. Returns the
    number of notes that changed. Records no undo step (the caller's transaction does).

    The snaps below read only the notes that overlap the ones they change, found through `near`
    when given: a neighbourhood kept from call to call (the roll's), which catches up with the
    notes that changed since, so a snap costs what those notes need, not the sketch. Without one,
    the call makes its own. */
int snapNotes (model::NoteSequence& sequence, const SnapSettings& settings, const std::set<int>& ids,
               SnapNeighbourhood* near = nullptr);

/** Re-snaps the unbent notes overlapping [startBeat, endBeat) other than `except`, when the roots
    follow the bass; the number of notes that changed. */
int snapNotesInRange (model::NoteSequence& sequence, const SnapSettings& settings, double startBeat, double endBeat,
                      const std::set<int>& except, SnapNeighbourhood* near = nullptr);

/** Snaps the named pitch points, note id to point indices; overlapping notes are left alone. */
int snapPoints (model::NoteSequence& sequence, const SnapSettings& settings, const std::map<int, std::set<int>>& points,
                SnapNeighbourhood* near = nullptr);

/** Points to snap, note by note: ids ascending, each with its point indices (none negative, never
    none). The indices are held as the snaps take them, so a list made once is snapped again and
    again without a list made for any note. */
using PointList = std::vector<std::pair<int, std::optional<std::set<int>>>>;
/** The list of `points` (note id to point indices), without negative ids or indices. */
PointList pointListOf (const std::map<int, std::set<int>>& points);
/** The list of (note id, point index) pairs in any order, repeats and negatives left out. */
PointList pointListOf (std::vector<std::pair<int, int>> points);

/** The same points snapped again and again (at every step of a drag that moves them), as
    snapPoints snaps them. What every snap of the list needs is made once: the list itself, and
    the room of the work, kept from one snap to the next, so that a snap of points on most of the
    sketch's notes reads them where the sequence keeps them and allocates nothing for each. */
class RepeatedPointSnap
{
public:
    explicit RepeatedPointSnap (PointList points);
    ~RepeatedPointSnap();
    RepeatedPointSnap (const RepeatedPointSnap&) = delete;
    RepeatedPointSnap& operator= (const RepeatedPointSnap&) = delete;

    /** Snaps the points as the notes are now; the number of notes that changed. */
    int snap (model::NoteSequence& sequence, const SnapSettings& settings, SnapNeighbourhood* near = nullptr);
    const PointList& points() const noexcept { return list; }

private:
    struct Room;
    PointList list;
    std::unique_ptr<Room> room;
};

/** How many pitch curves the snaps have copied for themselves, in every thread since the program
    began: a snap copies the curve of each note it moves, and none of the notes it leaves as they
    are (a test holds a snap that moves nothing to copying none). */
std::uint64_t snapCurveCopiesForTesting() noexcept;

/** Puts every unbent note with points whose value is off its plain grid step onto it (the RESET
    button); the number of notes moved. */
int resetNotesToGrid (model::NoteSequence& sequence, const SnapSettings& settings);
} // namespace glimmerkey::pianoroll::tuningsnap
