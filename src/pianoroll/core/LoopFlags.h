#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollState;
struct RollTimeState;
class RollNotes;

/** The roll's loop, in one place: the start and end flags of the ruler, whether the markers are
    set and whether looping is switched off (RollTimeState), where playback ends, and every
    operation that changes the loop (the ruler's flags and menu, the header's Loop button). The
    painters and exporters ask the state-level functions; the presses, the button and the menu
    the ones that take the roll. */
namespace loopflags
{
/** Where playback runs to while looping is off. */
constexpr double noLoopEnd = 999999.0;
/** Ends at or past this are no loop for the exporters. */
constexpr double loopingLimit = 100000.0;
/** The make-a-loop flag of a roll without a loop hangs this far right of the loop start (px). */
constexpr float makeLoopFlagOffset = 16.0f;

/** The content rounded up to whole bars (at least a bar; four bars of an empty roll), `origin`
    added to the content's end first. */
double lastBarEnd (const RollTimeState& time, const RollNotes& notes, double origin = 0.0);
/** The loop end while the markers are set, else the last bar's end: where the end flag stands. */
double markerEnd (const RollTimeState& time, const RollNotes& notes);
/** Where playback ends or wraps: nowhere (noLoopEnd) while looping is off; else the loop's end
    while the markers are set, the end held for a recording take, or the last bar's end. */
double playbackEnd (const RollTimeState& time, const RollNotes& notes);
/** A ruler range longer than 1e-6 beat that differs (by 1e-6 or more) from the loop, or any such
    range while looping is off: the Loop button offers to loop it and the ruler draws it amber. */
bool rulerRangeCanLoop (const RollState& state) noexcept;

/** The markers are set, or looping is on: the ruler shows its flags. */
bool visible (const RollContext& context) noexcept;
double lastBarEnd (const RollContext& context);
/** The loop end while the markers are set, else the last bar's end. */
double loopOrSongEnd (const RollContext& context);
double playbackEnd (const RollContext& context);
/** The end flag's beat: the loop end while the markers are set (looping on or off); else the
    last bar's end under the host's loop and playbackEnd under the roll's. */
double endFlagBeat (const RollContext& context);
/** Where the end flag is drawn and taken: at endFlagBeat, or, while the flags are hidden, the
    make-a-loop flag makeLoopFlagOffset px right of the start. */
float endFlagX (const RollContext& context);
float startFlagX (const RollContext& context);
/** Inside a host (not the stand-alone app) whose transport plays: the host's loop is in charge. */
bool hostIsPlaying (const RollContext& context);

/** Sets the loop from `start` (at least 0) to `end` (at least start + 1), switches it on and
    says so in a toast for 4 s ("Loop 1.00 - 5.00 b"). */
void set (const RollContext& context, double start, double end);
/** No markers, looping off, the toast "Loop markers cleared". */
void clear (const RollContext& context);
/** The Loop button: loops the ruler range when it can; else, with the flags shown, switches
    looping on ("Loop on  1.0 - 8.0 b") or off ("Loop off"); else makes a loop to the last bar. */
void buttonClicked (const RollContext& context);
/** The Loop button's tooltip, naming what a click does now (or that the host's loop rules). */
juce::String buttonTip (const RollContext& context);
/** A click (no drag) on the end flag. On the make-a-loop flag (no markers, looping off) it sets a
    loop to the last bar; otherwise looping becomes the opposite of `offAtPress` with the toast
    "Loop off" or "Loop on". */
void flagClicked (const RollContext& context, bool makeLoop, bool offAtPress);
} // namespace loopflags
} // namespace glimmerkey::pianoroll
