#pragma once

#include "pianoroll/tuning/TuningSnapping.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <set>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct TuningSnapState;

/** The roll's Tuning Snap: resolving the chosen tuning, snapping notes after the roll's edits,
    and the actions of the Tuning Snap modal. Message thread. */
namespace tuningactions
{
TuningSnapState& stateOf (const RollContext& context);

/** The settings snapping reads now (the tuning pointer stays valid until the next resolution). */
tuningsnap::SnapSettings settingsOf (const RollContext& context);
/** The pitch class a fixed root takes (the chosen key when the root source is the key), or -1. */
int snapRootOverride (const RollContext& context);

/** Resolves the chosen list entry (or the MTS-ESP master) into the grid's snap tuning; with a
    choice that points at nothing the snap tuning becomes empty. */
void refreshSnapTuning (const RollContext& context);

/** Snaps notes of `sequence` (the caller's transaction records the step) when tuning snap is on,
    a tuning is resolved and it fits the grid; the number of notes changed. */
int tuneSnapNotes (const RollContext& context, model::NoteSequence& sequence, const std::set<int>& ids);

/** Re-snaps the unbent notes overlapping [startBeat, endBeat) other than `except` when the
    tuning's roots follow the bass (a change of notes there may have moved their roots). */
int tuneSnapNotesInRange (const RollContext& context, model::NoteSequence& sequence, double startBeat, double endBeat,
                          const std::set<int>& except);

/** Snaps the points `points` names (note id to point indices), when tuning snap is on. */
int tuneSnapPoints (const RollContext& context, model::NoteSequence& sequence, const std::map<int, std::set<int>>& points);
/** Snaps the selected pitch points and both ends of each selected curve segment. */
int tuneSnapSelectedPoints (const RollContext& context, model::NoteSequence& sequence);
/** The selected pitch points and both ends of each selected curve segment, as a snap takes them. */
tuningsnap::PointList selectedPointList (const RollContext& context);
/** Snaps a list of points taken once (the selected points of a drag, at every step of it). */
int tuneSnapRepeatedPoints (const RollContext& context, model::NoteSequence& sequence, tuningsnap::RepeatedPointSnap& points);
/** What a finished pitch-point drag moved: the pressed point (its index after the drag), whether
    the press moved the selected points together, and whether it was a handle that moved. */
struct EditedPoints
{
    int noteId = -1;
    int index = -1;
    bool groupDrag = false;
    bool handleDrag = false;
    /** The selected points as the drag took them at its press, when it took them: a group drag
        snaps the same points at every step, so they are not listed again at each. */
    tuningsnap::RepeatedPointSnap* selectedPoints = nullptr;
};
/** After a pitch-point drag: the selected points when they moved together (more than two, or two
    the press moved as a group, with the Pencil or the Point tool), else the pressed point. A
    handle drag changes no point's value, so it snaps nothing. */
int tuneSnapEditedPoints (const RollContext& context, model::NoteSequence& sequence, const EditedPoints& edited);
/** Snaps the point of a note lying at a curve time (0..1), if one lies there. */
int tuneSnapPointAtTime (const RollContext& context, model::NoteSequence& sequence, int noteId, double time);

/** Notes whose pitch no longer matches what the current setting would give them. */
int countNotesOnEarlierTuning (const RollContext& context);
/** Recounts those notes; with the modal closed and some left over, says so in a toast. */
void showTuningFollowNotice (const RollContext& context);

/** The RETUNE / RESET button: one undo step. */
void retuneNotesToSnap (const RollContext& context);

/** Opens the import chooser; its answer goes to importTuningFile. */
void importScalaOrKeyboardMap (const RollContext& context);
/** Reads a Scala scale or (by its .kbm extension) a keyboard map and makes it the snap tuning;
    an unreadable file is named in a toast and changes nothing. */
void importTuningFile (const RollContext& context, const juce::File& file);

/** Stores a reference A, clamped to 380..480 Hz. */
void setReferencePitch (const RollContext& context, double hz);
/** The reference menu's presets: Hz and menu text, in menu order (ids 1..8). */
const std::vector<std::pair<double, juce::String>>& referencePitchPresets();
/** The reference menu, placed on `target` (screen coordinates). */
void showReferencePitchMenu (const RollContext& context, juce::Rectangle<int> target);
/** Opens the typed entry of the reference A on `field` of `roll`. */
void openReferenceEditor (const RollContext& context, juce::Component& roll, juce::Rectangle<int> field);

/** A division chosen in the modal: 2..128, else ignored; a change on a sketch with notes offers
    to conform them. */
void choosePitchDivision (const RollContext& context, int divisions);
/** Moves every note's key and micro pitch to the nearest grid step: one undo step. */
void conformNotesToGrid (const RollContext& context);

/** The timer's check: a master that changed its tuning is resolved again and the user told. */
void checkMtsTuningChange (const RollContext& context);

/** The custom division dialog over the whole roll; its answer goes to choosePitchDivision. */
void openPitchDivisionDialog (const RollContext& context);

/** Opens the modal (taking the count of notes on an earlier tuning) and closes it. */
void openModal (const RollContext& context);
void closeModal (const RollContext& context);
/** Tells the tuning folder which component is the roll (for the reference field and prompts). */
void attachRoll (const RollContext& context, juce::Component& roll);
} // namespace tuningactions
} // namespace glimmerkey::pianoroll
