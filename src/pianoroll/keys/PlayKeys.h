#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::pianoroll
{
struct RollContext;
class RollCommandTable;
class RollTicker;

/** Space plays and stops from the roll; the roll's own short sounds (the selection audition after
    a transposition) and the clean-up that ends every sound the roll started. */
namespace playkeys
{
/** Space: play or stop in the plug-in (with a count-in for the Perform tool). False when the key
    belongs to the host's transport: the window forwards it (it owns the native window). */
bool space (const RollContext& context, const juce::KeyPress& key);
/** Space while it drives the host's transport: a count-in that runs is cancelled; when a take
    wants one (the Perform tool, or recording armed with the count-in on) and the host is not
    playing, the clicks run and then the key goes to the host. False when Space goes to the host
    at once. */
bool countInForHost (const RollContext& context);
/** The window's play button: stops what plays in the plug-in, ends a count-in, or plays from the
    start position (the loop's start while the loop is on), after a count-in when one is wanted.
    `playCallback` plays from a beat or stops (0); without one the processor's own playback runs. */
void togglePlayback (const RollContext& context, const std::function<void (double)>& playCallback);
/** Escape with nothing else to close: the processor silences the roll's sounds. */
bool stopAllNotes (const RollContext& context, const juce::KeyPress& key);

/** Sounds the selected notes that start with the earliest of them, each on its own channel from 2
    (at most 8), each ended after its own length (40..250 ms); an older audition ends first. */
void auditionSelection (const RollContext& context);
/** The same for the selected notes that sound at `beat` (a grab of the selection sounds what
    lies under the pointer). */
void auditionSelectionAt (const RollContext& context, double beat);
void releaseSelectionAudition (const RollContext& context);
/** Ends every sound the roll started (auditions, scrubs, keyboard notes). */
void stopAllAuditions (const RollContext& context);
/** Focus lost or the roll hidden: every held sound ends; when nothing plays, all notes off on the
    roll's channels. */
void focusLost (const RollContext& context);

void registerPlayKeys (RollCommandTable& table);
/** The timer step that ends the selection audition's notes. */
void registerPlayTimerSteps (RollTicker& ticker);
} // namespace playkeys
} // namespace glimmerkey::pianoroll
