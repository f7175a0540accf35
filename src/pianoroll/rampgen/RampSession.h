#pragma once

#include "model/CurvePoints.h"
#include "pianoroll/sessions/RollSessions.h"

#include <string>
#include <vector>

namespace glimmerkey::dialogs
{
class RampDialog;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What quick ramp keeps beside the saved ramp values (depth, time, extend, end: RollQuickSettings). */
struct RampGeneratorState
{
    bool randomDepth = false;
    std::vector<model::PitchPoint> shape;
};

/** The roll's side of the ramp generator: an edit session over the selected notes whose preview
    puts the ramp on each of them (no undo step), Apply keeping it as one step and remembering the
    settings, Cancel putting the notes back exactly; and quick ramp applying the remembered ramp. */
namespace rampSession
{
inline const std::string kind = "ramp";

dialogs::RampDialog* open (RollSessions& sessions, const RollContext& context);
dialogs::RampDialog* openDialog (RollSessions& sessions);

/** Puts the remembered ramp on the selected notes as one undo step. */
void quickApplyRamp (const RollContext& context);

/** Registers "rampDialog", "quickRamp" and the Escape row that cancels an open ramp. */
void registerRamp (RollSessions& sessions);
} // namespace rampSession
} // namespace glimmerkey::pianoroll
