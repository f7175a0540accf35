#pragma once

#include "engines/QuantizeEngine.h"
#include "pianoroll/sessions/RollSessions.h"

#include <cstdint>

namespace glimmerkey::dialogs
{
class QuantizeDialog;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's side of the quantize dialog: a live preview on the selected notes, Apply as one
    undo step that remembers the settings, Cancel putting every note back, and the repeat command
    that quantizes a new selection the same way without a dialog. */
namespace quantizeSession
{
/** The 32-bit hash of the ids in list order that seeds humanizing, so the same notes are
    humanized alike on every preview and at Apply. */
std::uint32_t seedOf (const RollSessions::NoteList& notes) noexcept;

/** The tempo the quantize runs at: the processor's, 120 without one. */
double tempoOf (const RollContext& context);

/** Opens the dialog over the selected notes (an open one is cancelled first); null, with no
    dialog, when nothing is selected. */
dialogs::QuantizeDialog* open (RollSessions& sessions, const RollContext& context);

/** The open quantize dialog, or null. */
dialogs::QuantizeDialog* openDialog (const RollSessions& sessions);

/** Quantizes `notes` with `settings` as one undo step, carrying the points of the shown CC lane
    along with the moved notes while the lane panel's lock is on. `notes` is taken over: a big
    selection is not copied again on its way to the quantizer. */
void commit (const RollContext& context, RollSessions::NoteList notes, const engines::QuantizeSettings& settings);

/** Q: with the dialog open it applies the dialog; before any Apply it opens the dialog; else it
    quantizes the selection with the settings of the last Apply. Nothing without a selection. */
void repeat (RollSessions& sessions, const RollContext& context);
} // namespace quantizeSession
} // namespace glimmerkey::pianoroll
