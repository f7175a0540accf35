#pragma once

#include "pianoroll/sessions/RollSessions.h"

#include <string>

namespace glimmerkey::dialogs
{
class JoinSettingsDialog;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's side of the Join settings panel: while it is open the selected notes are shown
    joined with the panel's settings (no undo step; every change takes the join back and joins
    again from the notes as they were at opening), Apply keeps the join as one undo step and Cancel
    gives the notes back, selected. The settings stay as the panel left them either way. The
    preview replaces notes by new ones, so the session keeps its notes aside itself and takes the
    preview back whenever the roll's sessions step aside (an undo from outside, the roll closing). */
namespace joinSettingsSession
{
inline const std::string kind = "join";

dialogs::JoinSettingsDialog* open (RollSessions& sessions, const RollContext& context);
dialogs::JoinSettingsDialog* openDialog (RollSessions& sessions);

/** Registers the "joinSettings" command (Ctrl + the join key). */
void registerJoinSettings (RollSessions& sessions);
} // namespace joinSettingsSession
} // namespace glimmerkey::pianoroll
