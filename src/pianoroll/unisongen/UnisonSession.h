#pragma once

#include "model/CurvePoints.h"
#include "pianoroll/sessions/RollSessions.h"

#include <string>
#include <vector>

namespace glimmerkey::dialogs
{
class UnisonDialog;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The unison of the last Apply, which quick unison repeats. */
struct UnisonGeneratorState
{
    int voices = 3;
    double detuneSemitones = 2.0;
    std::vector<model::PitchPoint> depth;
    bool hasLastUnison = false;
};

/** The roll's side of detuned unison: an edit session that takes one note out of the sketch and
    shows its voices in its place, selected, while the dialog is open (no undo step); Apply keeps
    them as one step and Cancel brings the note back exactly. Quick unison replaces every selected
    note by its voices with the last settings, as one step. */
namespace unisonSession
{
inline const std::string kind = "unison";

/** Opens the dialog on the note under the pointer (else the lowest selected id, else the
    primary note); an open one is only brought to the front. */
dialogs::UnisonDialog* open (RollSessions& sessions, const RollContext& context);
dialogs::UnisonDialog* openDialog (RollSessions& sessions);
/** Whether a unison dialog is open in the roll (for parts that reach no sessions). */
bool isDialogOpen (const RollContext& context);

/** Replaces each selected note by its voices with the last settings; false while none were
    applied. */
bool repeatUnison (const RollContext& context);

/** Registers the "unison" command (the dialog; quick unison once one was applied) and
    "unisonDialog". */
void registerUnison (RollSessions& sessions);
} // namespace unisonSession
} // namespace glimmerkey::pianoroll
