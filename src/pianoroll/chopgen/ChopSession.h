#pragma once

#include "model/NoteData.h"
#include "pianoroll/sessions/RollSessions.h"

#include <string>
#include <vector>

namespace glimmerkey::dialogs
{
class ChopDialog;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's side of the chop generator: an edit session over the selected notes (or one
    pitch-point range of a single note) and the other notes of their groups, whose preview writes
    the dialog's settings into each selected note's chop and hands it on to its group; Save keeps
    the chop, Bake turns the chopped notes into plain notes - each one undo step over all of
    them - and Cancel puts every chop back exactly. Save and Bake remember the slice count, gap
    and curves for the quick chop. */
namespace chopSession
{
inline const std::string kind = "chop";

/** The chopped range of a session: fractions of the note and the pitch points at its ends (-1
    for a whole note). */
struct ChopRange
{
    double start = 0.0, end = 1.0;
    int firstAnchor = -1, lastAnchor = -1;
};

/** The chop block the dialog's settings give over a range. */
model::NoteData::ChopSettings blockFrom (const dialogs::ChopDialog& dialog, const ChopRange& range);

/** Opens the generator on the selection. A point pair (first >= 0, below last) is an explicit
    range of the single selected note; otherwise the selection decides (selected segments, then
    selected points, of a single note). Null when nothing is selected. */
dialogs::ChopDialog* open (RollSessions& sessions, const RollContext& context, int firstPoint = -1, int lastPoint = -1);

/** The open chop dialog, or null. */
dialogs::ChopDialog* openDialog (RollSessions& sessions);

/** Which points of a curve a bake keeps: the ends, and every point farther (vertically) than the
    tolerance from the line between its kept neighbours. */
std::vector<bool> thinCurvePoints (const std::vector<std::pair<double, double>>& points, double tolerance);
} // namespace chopSession
} // namespace glimmerkey::pianoroll
