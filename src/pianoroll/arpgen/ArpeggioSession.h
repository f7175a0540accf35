#pragma once

#include "pianoroll/sessions/RollSessions.h"

#include <string>

namespace glimmerkey::dialogs
{
class ArpDialog;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's side of the arpeggiator: an edit session that takes the selected notes out of the
    sketch while it is open and shows the generated notes in their place, selected (no undo step);
    Apply keeps them as one undo step and Cancel brings the selected notes back exactly, with the
    selection as it was. */
namespace arpeggioSession
{
inline const std::string kind = "arpeggio";

/** Opens the arpeggiator on the selected notes; null when none is selected. */
dialogs::ArpDialog* open (RollSessions& sessions, const RollContext& context);

/** The open arpeggiator, or null. */
dialogs::ArpDialog* openDialog (RollSessions& sessions);

/** Registers the "arpeggioDialog" command. */
void registerArpeggio (RollSessions& sessions);
} // namespace arpeggioSession
} // namespace glimmerkey::pianoroll
