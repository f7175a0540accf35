#pragma once

#include "pianoroll/core/RollTimeState.h"
#include "pianoroll/core/RollViewState.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::spectral
{
class ScanLayerControls;
}

namespace glimmerkey::pianoroll
{
class RollNotes;
struct RollContext;

/** Bars, the end of the sketch and the length of the scrollable timeline. */
namespace timeline
{
/** The largest note end (start + length) of the notes, at least 0; non-finite ends are skipped. */
double contentEnd (const RollNotes& notes) noexcept;
/** The latest end of a note that is not ghosted, + 4 beats (4 with none). */
double lastAudibleEndPlusFour (const RollNotes& notes) noexcept;

/** The timeline length rule: the content plus eight bars, or four beats past the view's right
    edge, or 1024 bars, rounded to bars, never below 64 and, unless `autoExpand`, never below the
    remembered length (which it raises). `end` is the latest beat anything reaches (notes, scan
    layers, the playhead; -1 none). Computed in doubles and held to 2^20 beats. */
int songEndBeat (RollViewState& view, double end, double beatsPerBar, bool autoExpand) noexcept;

/** The latest beat any analysed scan layer reaches (-1 with none). */
double scanLayersEnd (const spectral::ScanLayerControls* layers);

/** songEndBeat for the roll: its notes, scan layers and, in AUTO playback, the playhead or the
    host's position. */
int songEndBeat (const RollContext& context);

/** The last beat the view may scroll to: the larger of songEndBeat and the last audible note end
    + 4. */
float scrollEndBeat (const RollContext& context);

/** Before each paint: the timeline grows to the rule's length (keeping the visible beats by
    scaling the zoom) and, outside note drags, follows it; the zoom is held to 1..max(128, beats). */
void updateForPaint (const RollContext& context);

/** The end of the last bar that holds a note (`origin` added; four bars with no notes). */
double lastBarEndBeat (const RollTimeState& time, const RollNotes& notes, double origin);

/** The strip of the docked navigation bar that holds the mark of `beat` (5 px around its place on
    the bar's minimap, the bar's full height); empty while the bar is hidden or floating, and for a
    beat outside the timeline. */
juce::Rectangle<int> navBarMarkerBounds (const RollContext& context, double beat);

/** The longest timeline the roll shows, in beats. */
constexpr double maxTimelineBeats = 1048576.0;
} // namespace timeline
} // namespace glimmerkey::pianoroll
