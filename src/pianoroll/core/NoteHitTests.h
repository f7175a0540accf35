#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
class RollGeometry;
class RollNotes;
class NoteTimeIndex;
struct RollSelection;
struct RollContext;

/** What lies under the pointer: notes, their grips and badges, pitch points, Bezier handles and
    curve segments, and the pitch and beat probes. Pure functions of the geometry, the roll's note
    copy and the selection: they change nothing, and they pick the same object the painters
    highlight. Containment in a rectangle is half-open unless a function says "within"; distances
    are in roll pixels. Ids are note ids, -1 for none. */
namespace hits
{
/** The notes whose time span overlaps the pixels [fromX, toX], in list order, from the index of
    notes by time the roll keeps for its hit tests (refreshed first); false when the index cannot
    answer (no width per beat, a bound off the number line) and the caller must walk every note.
    A hit test bounded to a note's span (its curve points lie at times 0..1 of it) asks this for
    the notes within its reach. */
bool notesAround (const RollContext& context, float fromX, float toX, std::vector<const model::NoteData*>& out);

/** A note and one of its points or segments; both -1 for none. */
struct NotePart
{
    int noteId = -1;
    int index = -1;
    bool isValid() const noexcept { return noteId >= 0 && index >= 0; }
    bool operator== (const NotePart& o) const noexcept { return noteId == o.noteId && index == o.index; }
};

/** The state beyond the selection some tests read: the hovered curve segment, a pitch-point drag
    on the primary note, and the note and point range an open LFO dialog edits. */
struct CurveFocus
{
    NotePart hoveredSegment;
    int draggedPointIndex = -1; ///< -1: no point drag
    int lfoDialogNoteId = -1;
    int lfoDialogFirst = -1, lfoDialogLast = -1;
};

/** A note's place on screen: start x, length in pixels, its row's top, the row height and the
    centre line (top + row / 2). */
struct NoteScreen
{
    float x = 0.0f, width = 0.0f, top = 0.0f, row = 0.0f, centre = 0.0f;
};
NoteScreen noteScreen (const RollGeometry& geometry, const model::NoteData& note) noexcept;

/** Whether the pointer lies on the note's body or on its pitch curve (a band of max(8, row / 2)
    around it, and, unless `segmentTestOff`, the straight lines between its pitch points). */
bool noteContainsPoint (const RollGeometry& geometry, const model::NoteData& note, float x, float y, bool segmentTestOff);

/** The note under the pointer: the primary note when it is hit; else a selected note beats an
    unselected one, then the later start, the higher note number, the shorter length, the later
    in list order. Ghosted notes only when `includeGhosted`. */
int noteIdAt (const RollGeometry& geometry, const RollNotes& notes, const RollSelection& selection, float x, float y,
              bool segmentTestOff = false, bool includeGhosted = false);
/** The same, visiting only the notes `index` finds spanning the beat under x (the index is
    refreshed for `version` first): what runs on every pointer move. */
int noteIdAt (const RollGeometry& geometry, const RollNotes& notes, std::uint64_t version, NoteTimeIndex& index,
              const RollSelection& selection, float x, float y, bool segmentTestOff = false, bool includeGhosted = false);

/** The same for the roll as it stands (its geometry, note copy and selection), through an index
    of the notes by time the roll keeps for its hit tests. */
int noteIdAt (const RollContext& context, float x, float y, bool segmentTestOff = false, bool includeGhosted = false);

/** The note whose start grip lies under the pointer: selected and primary notes first. */
int noteStartGripAt (const RollGeometry& geometry, const RollNotes& notes, const RollSelection& selection, float x, float y);
/** The same for the roll as it stands, visiting only the notes near the pointer (through the
    roll's index of notes by time): the answer of the walk over every note, at the cost of the
    notes in reach. The other tests below that take a context do the same. */
int noteStartGripAt (const RollContext& context, float x, float y);

/** The end grip of a selected or primary note with a pitch curve: its square and its hit area. */
struct EndGrip
{
    bool exists = false;
    juce::Rectangle<float> square, hitArea;
};
EndGrip noteEndGripBounds (const RollGeometry& geometry, const model::NoteData& note, const RollSelection& selection);
int noteEndGripAt (const RollGeometry& geometry, const RollNotes& notes, const RollSelection& selection, float x, float y);
int noteEndGripAt (const RollContext& context, float x, float y);

/** The smart-copy group badge under the pointer (at least 8 pixels per beat). */
int groupBadgeAt (const RollGeometry& geometry, const RollNotes& notes, float x, float y);
int groupBadgeAt (const RollContext& context, float x, float y);

/** The pitch point under the pointer: selected and primary notes first; the radius shrinks with
    the distance to the nearest neighbour (12 px alone, else min(12, max(0.4 gap, 5 x UI scale))). */
NotePart pitchPointAt (const RollGeometry& geometry, const RollNotes& notes, const RollSelection& selection,
                       const CurveFocus& focus, float x, float y);
NotePart pitchPointAt (const RollContext& context, const CurveFocus& focus, float x, float y);

/** A Bezier handle of one note's points within 11 px: the point's index and which handle. Only
    points that are selected, end the hovered segment or are being dragged offer handles. */
struct HandleHit
{
    int index = -1;
    bool inHandle = false;
};
HandleHit curveHandleHitTest (const RollGeometry& geometry, const RollNotes& notes, const RollSelection& selection,
                              const CurveFocus& focus, int noteId, float x, float y);

/** The pitch-curve segment nearest the pointer within 12 px (sampled along the curve). */
NotePart curveSegmentAt (const RollGeometry& geometry, const RollNotes& notes, const RollSelection& selection,
                        const CurveFocus& focus, float x, float y);
NotePart curveSegmentAt (const RollContext& context, const CurveFocus& focus, float x, float y);

/** The highest point of a pitch LFO's generated points, 18 px above it (kept right of the keys
    while the LFO reaches past them), with its time; false without generated points. */
struct LfoPeak
{
    bool exists = false;
    float x = 0.0f, y = 0.0f;
    double time = 0.0;
};
LfoPeak lfoPeakPoint (const RollGeometry& geometry, const model::NoteData& note, int lfoIndex);

/** The pitch LFO whose band (the curve's middle over the LFO, plus and minus its depth, grown
    4 px) lies under the pointer; ghosted notes count. */
NotePart lfoBandAt (const RollGeometry& geometry, const RollNotes& notes, float x, float y);
NotePart lfoBandAt (const RollContext& context, float x, float y);

/** The plain curve segment (without the LFO) under a pitch LFO nearest the pointer within 12 px. */
NotePart lfoSegmentAt (const RollGeometry& geometry, const RollNotes& notes, float x, float y);
NotePart lfoSegmentAt (const RollContext& context, float x, float y);

/** Whether the pointer lies in the box around the active LFO (its curve plus and minus its depth,
    grown 10 px sideways and 22 px up and down). */
bool lfoBoxContains (const RollGeometry& geometry, const RollNotes& notes, NotePart activeLfo, float x, float y);

/** Whether a sounding note covers `beat` at `pitch` (within half a grid step of `divisions` per
    octave; below 2 or 12: semitones), with its curve within a semitone of its base there. */
bool hasNoteAtPitchAndBeat (const RollNotes& notes, double pitch, double beat, int divisions);
/** The same for a MIDI note number. */
bool hasNoteAtKeyAndBeat (const RollNotes& notes, int key, double beat);

/** The note and every note stacked exactly on it (base pitch, start and length), in list order;
    empty for an unknown id. */
std::vector<int> stackedNoteIds (const RollNotes& notes, int noteId);
/** The first note of `stacked` (ids of stacked duplicates) under the pointer. */
int stackedNoteAt (const RollGeometry& geometry, const RollNotes& notes, const std::vector<int>& stacked, float x, float y);
} // namespace hits
} // namespace glimmerkey::pianoroll
