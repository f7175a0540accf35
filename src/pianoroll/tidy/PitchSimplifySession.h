#pragma once

#include "pianoroll/sessions/RollSessions.h"

#include <functional>
#include <string>

namespace glimmerkey::dialogs
{
class PitchSimplifyDialog;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
class PointSelection;

/** The roll's side of the pitch simplify dialog, on the selected notes' whole curves or on a span
    of one note's selected points. The session keeps only the pitch points of its notes, so other
    edits of those notes while it is open survive; the preview rewrites the points live without an
    undo step, Apply keeps them as one, Cancel writes the kept points back. While one is open a
    launcher opens no other. */
/** Where the Ctrl+Q launcher goes when the selection's pitch is already simple but an expression
    lane has 3 or more points: the expression simplify, when a folder has linked one. */
struct PitchSimplifyLinks
{
    std::function<void (const RollContext&)> openExpressionSimplify;
};

namespace pitchSimplifySession
{
inline const std::string kind = "pitchSimplify";

/** Ctrl+Q on notes: the dialog over the selected notes' curves when one has 3 or more points;
    else a toast says why nothing opened. Null when nothing opened. */
dialogs::PitchSimplifyDialog* openOnSelection (RollSessions& sessions, const RollContext& context);

/** The dialog over one note's points from the first to the last of `points` of that note (3 or
    more); null when they are too few or a dialog is open. */
dialogs::PitchSimplifyDialog* openOnSpan (RollSessions& sessions, const RollContext& context, int noteId, const PointSelection& points);

/** The open dialog, or null. */
dialogs::PitchSimplifyDialog* openDialog (const RollSessions& sessions);
} // namespace pitchSimplifySession
} // namespace glimmerkey::pianoroll
