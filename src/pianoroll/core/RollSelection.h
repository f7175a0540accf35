#pragma once

#include "pianoroll/core/NoteIdSet.h"
#include "pianoroll/core/PointSelection.h"

#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
/** What the user has selected: the primary note (the last one clicked or edited, selected even
    when the set does not hold it), the selected notes, pitch points and curve segments. */
struct RollSelection
{
    int primaryId = -1;
    NoteIdSet notes;
    PointSelection points;   ///< (note id, pitch-point index)
    PointSelection segments; ///< (note id, segment index): segment k runs from point k to k + 1
    int activeSegmentNote = -1;
    int activeSegmentIndex = -1;
    bool groupPointSelection = false; ///< the points were selected as a whole group
    /** The selection is shown as a box of whole notes with its handles (a box selection with the
        Pencil, select-all): the Pencil then scales the notes by those handles. */
    bool wholeNoteSelection = false;
    /** The notes were selected as a group (select-all, a Pencil band, an undo): a Pencil press on
        one of them moves them all as a block, until a Pencil press misses them. */
    bool groupSelection = false;

    /** An empty primary is -1, so "no note" (-1) is never selected. */
    bool isSelected (int id) const { return id >= 0 && (id == primaryId || notes.contains (id)); }

    /** A selected point, or an end point of the active segment. */
    bool isPointSelected (int noteId, int index) const;

    bool isSegmentSelected (int noteId, int segment) const { return segments.contains (noteId, segment); }

    /** Whether the box around the selected points is drawn and handled for this tool. */
    bool showsPointSelectionBox (int tool) const;

    /** Whether key commands act on the selected points instead of notes. */
    bool pointSelectionActive (int tool) const;

    /** Runs of consecutive selected segments of a note, each as (first, last + 1): the range of
        pitch points the joined segments span. */
    std::vector<std::pair<int, int>> selectedSegmentRuns (int noteId) const;

    /** Whether a selected pitch point moves with the others as a group. */
    bool movesWithPointGroup (int noteId, int index, int tool) const;

    void clearPoints() noexcept
    {
        points.clear();
        groupPointSelection = false;
    }

    /** The one note `id`, as primary, and no points or segments (a note just made). */
    void selectOnly (int id) noexcept
    {
        primaryId = id;
        notes.clear();
        notes.insert (id);
        clearPoints();
        segments.clear();
    }

    /** Everything cleared (a pattern switch). */
    void clear() noexcept
    {
        primaryId = -1;
        notes.clear();
        clearPoints();
        segments.clear();
        activeSegmentNote = activeSegmentIndex = -1;
        wholeNoteSelection = false;
        groupSelection = false;
    }
};
class RollNotes;

/** The beats the selected notes span, from the earliest start to the latest end; false (and
    `start`, `end` untouched) when no selected note is in `notes`. */
bool selectionTimeRange (const RollSelection& selection, const RollNotes& notes, double& start, double& end);
} // namespace glimmerkey::pianoroll
