#pragma once

#include "engines/GrooveEngine.h"
#include "pianoroll/sessions/RollSessions.h"

namespace glimmerkey::dialogs
{
class GrooveDialog;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's side of the groove dialog: a live preview of a groove on every note (and on the
    grid) or on the selection only; Keep live (the groove keeps running on the grid), Bake (the
    notes carry it and the grid is straight again) or Apply in selection scope, each one undo
    step; Cancel putting the notes and the roll's groove back. */
namespace grooveSession
{
/** Opens the dialog over every note of the sketch (an open one is cancelled first); it opens on
    an empty sketch too, so a groove can be set up before drawing. */
dialogs::GrooveDialog* open (RollSessions& sessions, const RollContext& context);

/** The open groove dialog, or null. */
dialogs::GrooveDialog* openDialog (const RollSessions& sessions);

/** The most pattern steps a groove keeps. */
inline constexpr std::size_t maxGrooveSteps = 256;

/** A groove within its documented ranges: non-finite values become their fresh ones, the rest
    is clamped, and a pattern is cut to maxGrooveSteps. */
engines::GrooveSettings sanitized (engines::GrooveSettings groove);

/** "Selection - N note(s)". */
juce::String selectionLabel (int count);
} // namespace grooveSession
} // namespace glimmerkey::pianoroll
