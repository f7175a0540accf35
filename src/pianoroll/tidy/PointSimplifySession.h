#pragma once

#include "pianoroll/sessions/RollSessions.h"

#include <string>

namespace glimmerkey::dialogs
{
class SimplifyDialog;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The point-count simplify dialog over the lane shown (the selected notes' pressure, slide or pan
    curve, or the CC lane) or over one note's pitch curve. Each change reduces the curves kept at
    opening to the target count and previews them; Apply keeps them as one undo step, Cancel (and
    the roll closing) writes them back. The roll remembers the target and the options for the
    next dialog, whichever curves it works on. */
namespace pointSimplifySession
{
inline const std::string kind = "pointSimplify";

/** Opens the dialog (an open one is cancelled first); null when no curve has 3 or more points. */
dialogs::SimplifyDialog* openOnLanes (RollSessions& sessions, const RollContext& context);

/** Opens the dialog over the pitch curve of one note (an open one is cancelled first); null when
    the note is gone or has fewer than 3 pitch points. */
dialogs::SimplifyDialog* openOnPitch (RollSessions& sessions, const RollContext& context, int noteId);

/** The open dialog, or null. */
dialogs::SimplifyDialog* openDialog (const RollSessions& sessions);

/** Where the dialog goes in a roll of this size: centred, its middle at 72 % of the height, inside. */
juce::Rectangle<int> placeIn (juce::Rectangle<int> roll, juce::Point<int> size);
} // namespace pointSimplifySession
} // namespace glimmerkey::pianoroll
