#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's loop as its ruler flags show it: the start flag, the end flag, whether the markers
    are set and whether looping is switched off (RollTimeState). Shared by the ruler's presses, the
    flag drags and the ruler's loop menu. */
namespace loopflags
{
/** The markers are set, or looping is on: the ruler shows its flags. */
bool visible (const RollContext& context) noexcept;
/** The content rounded up to whole bars (at least a bar; four bars of an empty roll). */
double lastBarEnd (const RollContext& context);
/** The loop end while the markers are set, else the last bar's end. */
double loopOrSongEnd (const RollContext& context);
/** Where playback ends: nowhere while looping is off, else loopOrSongEnd. */
double playbackEnd (const RollContext& context);
/** The end flag's beat: the loop end while the markers are set (looping on or off); else the
    last bar's end under the host's loop and playbackEnd under the roll's. */
double endFlagBeat (const RollContext& context);
float endFlagX (const RollContext& context);
float startFlagX (const RollContext& context);

/** Sets the loop from `start` (at least 0) to `end` (at least start + 1), switches it on and
    says so in a toast ("Loop 1.00 - 5.00 b"). */
void set (const RollContext& context, double start, double end);
/** No markers, looping off, the toast "Loop markers cleared". */
void clear (const RollContext& context);
} // namespace loopflags
} // namespace glimmerkey::pianoroll
