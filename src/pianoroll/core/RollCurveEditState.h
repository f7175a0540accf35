#pragma once

#include "model/CurvePoints.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The edits of notes' curves in progress that painting shows: point and segment drags, a note's
    end drag, the hold on a curve segment, the LFO generator's range and the notes a pointer drag is
    editing. The press and drag handling set these; painters only read them. */
struct RollCurveEditState
{
    struct PointDrag
    {
        bool active = false;
        int index = -1; ///< the dragged point on the primary note
    };
    struct SegmentDrag
    {
        bool active = false;
        int noteId = -1;
        int first = -1, second = -1; ///< the segment's two end points
    };
    struct NoteEndDrag
    {
        bool active = false;
        int noteId = -1;
        bool endFollowsPointer = false; ///< else the end keeps its pitch
    };
    /** A press held on a note (the whole-note grab) or on a curve segment. */
    struct NoteHold
    {
        bool armed = false;
        bool segmentHold = false;
        int noteId = -1;
        std::uint32_t startMs = 0;
        float anchorX = 0.0f, anchorY = 0.0f;
        int first = -1, second = -1; ///< the held segment's end points
    };
    /** The LFO generator open on a range of a note's pitch points. */
    struct LfoGeneratorRange
    {
        bool open = false;
        int noteId = -1;
        int first = -1, last = -1;
        double startTime = 0.0, endTime = 0.0;
        std::vector<model::PitchPoint> originalPoints; ///< the note's points when it opened

        /** The times (0..1 of the note) of the range's first and last points while the generator
            is open on `note`; false otherwise, or when the end does not lie after the start. */
        bool rangeTimes (int note, double& start, double& end) const noexcept
        {
            if (! open || note != noteId || first < 0 || first >= last || last >= (int) originalPoints.size())
                return false;
            start = originalPoints[(size_t) first].time;
            end = originalPoints[(size_t) last].time;
            return end > start;
        }
    };

    PointDrag pointDrag;
    SegmentDrag segmentDrag;
    NoteEndDrag noteEndDrag;
    NoteHold noteHold;
    LfoGeneratorRange lfoRange;
    /** The LFO dialog's note and LFO (-1 none): its LFO gets no base line and no handles. */
    int lfoDialogNoteId = -1;
    int lfoDialogIndex = -1;
    /** Notes a pointer drag is editing right now (their handles are hidden). */
    std::vector<int> dragEditedIds;
    /** The primary note's current pitch point (-1 none), shown as selected. */
    int currentPoint = -1;
    /** Shift+P: pitch points and their labels hidden. */
    bool pitchPointsHidden = false;

    bool isDragEditing (int noteId) const noexcept
    {
        for (auto id : dragEditedIds)
            if (id == noteId)
                return true;
        return false;
    }
};
} // namespace glimmerkey::pianoroll
