/*
 * Works out the loop's flags, playback end and button behaviour from a few fields of
 * RollTimeState. Markers set by hand and looping switched off are two independent flags, so a loop
 * that is switched off keeps its beats and can come back unchanged. The context overloads pass the
 * roll's time state and notes to the state-level functions. Each operation that changes the loop
 * writes those fields, shows a toast and asks for a repaint.
 */
#include "pianoroll/core/LoopFlags.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTimeline.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingTransport.h"

#include <cmath>

namespace glimmerkey::pianoroll::loopflags
{
namespace
{
constexpr int buttonToastMs = 1500, setToastMs = 4000;

bool markersSet (const RollTimeState& time) noexcept
{
    return time.loopEndManual;
}

bool off (const RollTimeState& time) noexcept
{
    return time.loopMarkersGhosted;
}

void loopOnOrOffToast (const RollContext& context)
{
    const auto& time = context.state.time;
    if (off (time))
        context.showToast ("Loop off", buttonToastMs);
    else
        context.showToast ("Loop on  " + juce::String (time.loopStart, 1) + " - " + juce::String (playbackEnd (context), 1) + " b",
                           buttonToastMs);
}
} // namespace

double lastBarEnd (const RollTimeState& time, const RollNotes& notes, double origin)
{
    return timeline::lastBarEndBeat (time, notes, origin);
}

double markerEnd (const RollTimeState& time, const RollNotes& notes)
{
    // The test above 0 matters because clear() leaves loopEnd at -1, which must not be taken for a
    // beat.
    return markersSet (time) && time.loopEnd > 0.0 ? time.loopEnd : lastBarEnd (time, notes);
}

double playbackEnd (const RollTimeState& time, const RollNotes& notes)
{
    // Tested before the markers, since they stay set while looping is off and would otherwise
    // still end playback.
    if (off (time))
        return noLoopEnd;
    if (markersSet (time) && time.loopEnd > 0.0)
        return time.loopEnd;
    // An end stored above 0 takes precedence over the content, so the playback end stays put while
    // notes are added.
    return time.storedPlaybackEnd > 0.0 ? time.storedPlaybackEnd : lastBarEnd (time, notes);
}

bool rulerRangeCanLoop (const RollState& state) noexcept
{
    const auto& marks = state.marks;
    const auto& time = state.time;
    if (! marks.selectionActive || ! (marks.selectionStart + 1.0e-6 < marks.selectionEnd))
        return false;
    // With a loop of 4 to 8 switched on, a range of 4 to 8 gives false and 4 to 9 gives true.
    // Switched off, 4 to 8 gives true as well, because looping it would turn the loop on again.
    return off (time) || std::abs (time.loopStart - marks.selectionStart) >= 1.0e-6 || std::abs (time.loopEnd - marks.selectionEnd) >= 1.0e-6;
}

bool visible (const RollContext& context) noexcept
{
    const auto& time = context.state.time;
    return markersSet (time) || ! off (time);
}

double lastBarEnd (const RollContext& context)
{
    return lastBarEnd (context.state.time, context.model.notes());
}

double loopOrSongEnd (const RollContext& context)
{
    return markerEnd (context.state.time, context.model.notes());
}

double playbackEnd (const RollContext& context)
{
    return playbackEnd (context.state.time, context.model.notes());
}

double endFlagBeat (const RollContext& context)
{
    // Markers set: the end flag shows at the loop's end even while looping is off (dimmed), and
    // dragging it switches the loop on.
    const auto& time = context.state.time;
    if (markersSet (time) && time.loopEnd > 0.0)
        return time.loopEnd;
    // Under the host's loop the stored playback end and the off switch are both passed over, and
    // the flag follows the content.
    return time.hostLoop ? lastBarEnd (context) : playbackEnd (context);
}

float endFlagX (const RollContext& context)
{
    // Without markers and with looping off, playbackEnd is noLoopEnd, which would put the flag far
    // outside the roll; it hangs beside the start instead.
    if (! visible (context))
        return startFlagX (context) + makeLoopFlagOffset;
    return context.surface.geometry().beatToX (endFlagBeat (context));
}

float startFlagX (const RollContext& context)
{
    return context.surface.geometry().beatToX (context.state.time.loopStart);
}

bool hostIsPlaying (const RollContext& context)
{
    const auto* plugin = processor::settingsFacet (context.services.processor);
    const auto* transport = processor::transportFacet (context.services.processor);
    return plugin != nullptr && transport != nullptr && ! plugin->isStandalone() && transport->hostPlaying();
}

void set (const RollContext& context, double start, double end)
{
    auto& time = context.state.time;
    // Finiteness is checked before clamping, as comparisons with NaN are false and would give no
    // dependable limit. The end is clamped against the corrected start: -2 to 0.5 becomes 0 to 1.
    start = std::isfinite (start) ? juce::jmax (0.0, start) : 0.0;
    end = std::isfinite (end) ? juce::jmax (end, start + 1.0) : start + 1.0;
    time.loopStart = start;
    time.loopEnd = end;
    time.loopEndManual = true;
    time.loopMarkersGhosted = false;
    context.showToast ("Loop " + juce::String (start, 2) + " - " + juce::String (end, 2) + " b", setToastMs);
    context.host.repaintRoll();
}

void clear (const RollContext& context)
{
    auto& time = context.state.time;
    time.loopStart = 0.0;
    time.loopEnd = -1.0;
    time.loopEndManual = false;
    time.loopMarkersGhosted = true;
    context.showToast ("Loop markers cleared", setToastMs);
    context.host.repaintRoll();
}

void buttonClicked (const RollContext& context)
{
    const auto& marks = context.state.marks;
    auto& time = context.state.time;
    // A ruler range that can loop wins over the on/off switch, so a click with such a range
    // replaces existing markers.
    if (rulerRangeCanLoop (context.state))
        set (context, marks.selectionStart, marks.selectionEnd);
    else if (visible (context))
    {
        // With no markers set, switching off also hides the flags, so the next click makes a new
        // loop rather than switching on again.
        time.loopMarkersGhosted = ! time.loopMarkersGhosted;
        loopOnOrOffToast (context);
        context.host.repaintRoll();
    }
    else
        set (context, time.loopStart, lastBarEnd (context));
}

juce::String buttonTip (const RollContext& context)
{
    const auto& time = context.state.time;
    const auto& marks = context.state.marks;
    // The host's case comes first; the others follow the order of the tests in buttonClicked, and
    // must keep to it for the tip to match the click.
    if (hostIsPlaying (context))
        return "Loop: your DAW's loop is in charge while it plays";
    if (rulerRangeCanLoop (context.state))
        return "Loop the selection (" + juce::String (marks.selectionStart, 1) + " - " + juce::String (marks.selectionEnd, 1) + " b)";
    if (! markersSet (time) && off (time))
        return "Make a loop (to the last bar - then drag the ruler flags)";
    if (off (time))
        return "Loop on";
    return "Loop off  (" + juce::String (time.loopStart, 1) + " - " + juce::String (playbackEnd (context), 1) + " b)";
}

void flagClicked (const RollContext& context, bool makeLoop, bool offAtPress)
{
    auto& time = context.state.time;
    if (makeLoop)
    {
        set (context, time.loopStart, lastBarEnd (context));
        return;
    }
    // Uses the state at the press, not the present flag, so a change made between press and click
    // cannot reverse the result.
    time.loopMarkersGhosted = ! offAtPress;
    context.showToast (time.loopMarkersGhosted ? "Loop off" : "Loop on", buttonToastMs);
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::loopflags
