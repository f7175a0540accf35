#pragma once

#include "model/NoteData.h"
#include "model/NoteSequence.h"
#include "model/sequence/NoteCellList.h"

#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The selected pitch points of several notes moved together by one pointer travel. Every step
    starts from the notes as they were when the group first moved, so the result depends only on
    the total travel, never on the path. A note whose first (or last) point moves without its
    other end has its start (or end) follow, never past a point that stays; a note whose first and
    last points both move travels whole. */
class PointGroupMove
{
public:
    /** Notes that take part without selected points (moved by their timing only) join `alsoNotes`. */
    explicit PointGroupMove (std::set<int> alsoNotes = {}) : extraNotes (std::move (alsoNotes)) {}

    /** Takes the notes and the selected points as they are now, once: the first step of the drag
        calls it, after whatever the press fixed on the points. The notes are the sequence's own
        immutable cells, held, not copied. */
    void capture (const RollContext& context, model::NoteSequence& sequence);
    bool captured() const noexcept { return isCaptured; }

    /** Puts every note taking part back as it was at the capture. */
    void restore (model::NoteSequence& sequence) const;
    /** Puts the notes that take part by their timing only back as they were at the capture. */
    void restoreTimingOnly (model::NoteSequence& sequence) const;

    /** Moves each selected point by `dt` beats and `dv` semitones from its captured place; the
        value is held to the bend range and the note's MIDI range, then to the highlighted scale
        unless `ctrl`. Each note with selected points is written once, from its captured state,
        in one pass over the sequence: what came after the last step on it goes. */
    void move (const RollContext& context, model::NoteSequence& sequence, double dt, double dv, bool ctrl) const;

    /** The notes taking part as they were captured, by ascending id. */
    const std::vector<const model::NoteData*>& notes() const noexcept { return taken; }
    /** One note taking part as it was captured, or null. */
    const model::NoteData* noteAtCapture (int noteId) const noexcept;
    /** (time, value) of a selected point at the capture. */
    std::optional<std::pair<double, double>> pointAtPress (int noteId, int index) const;
    /** Notes without selected points that take part by their timing. */
    bool movesByTimingOnly (int noteId) const { return extraNotes.count (noteId) != 0; }

    /** A dragged value held to the bend range and the note's MIDI range, then the scale. */
    static double limitValue (const RollContext& context, int noteNumber, double value, bool ctrl);

private:
    /** Writes `note` (the captured `copy` as the sequence holds it) moved by the travel; `moves`
        is room the notes of one step share. */
    void moveNote (const RollContext& context, model::NoteData& note, const model::NoteData& copy, double dt, double dv,
                   bool ctrl, std::vector<model::NoteSequence::PitchPointMove>& moves) const;

    /** A selected point's place at the capture. */
    struct PointAtPress
    {
        int noteId = -1, index = -1;
        double time = 0.0, value = 0.0;
    };

    std::set<int> extraNotes;
    bool isCaptured = false;
    // The sequence's cells as the group first moved: they never change, so the notes taking part
    // are read in place from them (at hundreds of thousands of grabbed notes a copy of each, with
    // its curves, held the window for seconds, and again when the drag ended).
    std::shared_ptr<const model::NoteCellList> cells;
    std::vector<const model::NoteData*> taken; ///< into `cells`, by ascending id
    std::vector<int> takenIds;                 ///< the same notes' ids, for the restore
    std::vector<const model::NoteData*> moved, timingOnly; ///< `taken` parted: with selected points, or not
    std::vector<int> movedIds, timingOnlyIds;
    std::vector<PointAtPress> values;          ///< by (note id, index)
    std::vector<std::pair<int, int>> pointIds; ///< the same points' (note id, index)
};
} // namespace glimmerkey::pianoroll
