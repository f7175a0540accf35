#pragma once

#include "engines/Strum.h"
#include "pianoroll/sessions/RollSessions.h"

#include <string>

namespace glimmerkey::dialogs
{
class StrumDialog;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What the roll keeps of the strum generator: the strum of the last Apply, which the strum key
    repeats. */
struct StrumGeneratorState
{
    engines::StrumSettings last;
    bool hasLastStrum = false;
};

/** The roll's side of the strum generator: an edit session over the selected notes whose preview
    spreads their chords (no undo step), Apply keeping it as one step and Cancel putting the notes
    back exactly; and the quick strum repeating the last Apply. */
namespace strumSession
{
inline const std::string kind = "strum";

/** The settings the dialog shows. */
engines::StrumSettings settingsOf (const dialogs::StrumDialog& dialog);

dialogs::StrumDialog* open (RollSessions& sessions, const RollContext& context);
dialogs::StrumDialog* openDialog (RollSessions& sessions);

/** Strums the selection again with the last settings as one undo step (a new seed each time for
    Random); false (nothing done) while no strum was applied. */
bool reapplyStrum (const RollContext& context);

/** Registers the "strum" and "strumDialog" commands. */
void registerStrum (RollSessions& sessions);
} // namespace strumSession
} // namespace glimmerkey::pianoroll
