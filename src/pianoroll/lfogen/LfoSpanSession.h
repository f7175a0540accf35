#pragma once

#include "model/NoteData.h"
#include "pianoroll/sessions/RollSessions.h"

#include <string>
#include <utility>
#include <vector>

namespace glimmerkey::dialogs
{
class LFODialog;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's side of the LFO generator on a span of one note's pitch points: an edit session
    whose preview writes the rendered LFO into the note's points (an edited LFO's own points are
    left out meanwhile), and whose Apply keeps it as the note's LFO (and the other selected notes'
    for a new one), Bake merges it into the points, Delete removes the edited LFO - each one undo
    step - while Cancel puts everything back exactly. */
namespace lfoSpanSession
{
inline const std::string kind = "lfoPitch";

/** The pitch points a preview shows: the original points with `rendered` in the span
    first..last. Tied, the span's end points stay (the first takes the render's out handle, the
    last its in handle; an automatic end point takes the render's end value, written to
    `endValue`); untied, the render replaces them. */
std::vector<model::PitchPoint> splice (const std::vector<model::PitchPoint>& original, int first, int last,
                                       const std::vector<model::PitchPoint>& rendered, bool tied, double& endValue);

/** Opens the generator on the note's points first..last (an LFO whose range matches the span
    within 0.005 is edited); `extraSpans` (point pairs of the same note after the first) get their
    own LFO on Apply. With `editIndex`, that pitch LFO of the note is the one edited, whatever
    its range (the LFO's own menu). Null when the note or the span is not there. */
dialogs::LFODialog* open (RollSessions& sessions, const RollContext& context, int noteId, int first, int last,
                          std::vector<std::pair<int, int>> extraSpans = {}, int editIndex = -1);

/** Opens the generator the way the LFO commands do: on the primary (or first selected) note,
    over its selected segments, its selected points or its whole curve. */
dialogs::LFODialog* openForSelection (RollSessions& sessions, const RollContext& context);

/** The open pitch-span dialog, or null. */
dialogs::LFODialog* openDialog (RollSessions& sessions);
} // namespace lfoSpanSession
} // namespace glimmerkey::pianoroll
