#include "editor/viewstate/ViewStateSync.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "model/Arrangement.h"
#include "pianoroll/core/RollState.h"
#include "prefs/Preferences.h"
#include "processor/ProcessorSettings.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/ViewStateMirror.h"
#include "processor/TransportState.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"

#include <cmath>

namespace glimmerkey::editor
{
namespace keys = processor::state::viewkeys;

namespace
{
double finiteOr (double value, double fallback)
{
    return std::isfinite (value) ? value : fallback;
}

} // namespace

void ViewStateSync::copyLoopIn()
{
    auto& p = ctx.processor();
    auto& roll = ctx.views.roll;
    const auto loop = processor::sketchFacet (p).savedLoop();
    roll.loopEndBeat = finiteOr (loop.endBeat, -1.0);
    roll.loopEndManual = loop.endManual;
    roll.loopWrapStart = juce::jmax (0.0, finiteOr (loop.wrapStart, 0.0));
    roll.loopStartBeat = roll.loopWrapStart;
    roll.loopCount = juce::jmax (0.0, finiteOr (processor::settingsFacet (p).processorSettings().loopCount.load(), 0.0));
    roll.loopMarkerGhosted = processor::sketchFacet (p).viewValue (keys::loopMarkerGhosted);
    const auto cycle = processor::transportFacet (p).transportRange();
    roll.cycleOn = cycle.cycleOn;
    roll.cycleStart = cycle.cycleStart;
    roll.cycleEnd = cycle.cycleEnd;
}

void ViewStateSync::copyLoopOut()
{
    auto& p = ctx.processor();
    const auto& roll = ctx.views.roll;
    processor::sketchFacet (p).setSavedLoop ({ roll.loopEndBeat, roll.loopEndManual, roll.loopWrapStart, roll.loopEndEffective() });
    processor::sketchFacet (p).setViewValue (keys::loopMarkerGhosted, roll.loopMarkerGhosted);
}

void ViewStateSync::copyIn()
{
    auto& p = ctx.processor();
    const auto& sketch = processor::sketchFacet (p);
    const auto& prefs = ctx.services.preferences;
    ctx.state.playlist.timeSnapping = prefs.timeSnapping;
    ctx.state.playlist.pitchSnapping = prefs.pitchSnapping;
    // The two snap switches are the user's across sketches and windows: the preferences hold them.
    auto& grid = ctx.views.roll.state.grid;
    grid.timeSnap = prefs.timeSnapping;
    grid.pitchSnap = prefs.pitchSnapping;
    ctx.state.spaceToHost = sketch.viewValue (keys::spaceBarDAW);
    copyLoopIn();
    // A copy: the roll's folders refresh their parts while they take the values, with no lock held.
    ctx.views.roll.applyViewState (sketch.viewValues());
    ctx.state.tab = Tab::roll;
}

void ViewStateSync::applyRestoredState()
{
    auto& p = ctx.processor();
    if (! processor::sketchFacet (p).takeStateLoaded())
        return;

    auto& arrangement = processor::sketchFacet (p).arrangement();
    int shown = ctx.state.playlist.shownPatternId;
    if (arrangement.findPattern (shown) == nullptr)
    {
        if (auto* own = arrangement.findPatternWithoutSequence())
            shown = own->id;
        else
            shown = arrangement.patterns().empty() ? 1 : arrangement.patterns().front()->id;
    }
    ctx.parts.panels.openPatternInRoll (shown, ctx.parts.panels.patternOrigin (shown));
    arrangement.releaseRetiredPatterns();
    ctx.parts.video.reapplyVideoLink();
    mirrorSnapSwitches(); // a switch flipped since the last tick is not undone by the copy
    copyIn();
    ctx.views.roll.repaint();
}

void ViewStateSync::mirrorOut()
{
    auto& p = ctx.processor();
    auto& roll = ctx.views.roll;
    processor::sketchFacet (p).editViewValues ([&roll] (processor::state::ViewStateValues& values) { roll.storeViewState (values); });
    copyLoopOut();
    mirrorSnapSwitches();

    auto& transport = processor::transportFacet (p);
    transport.setPlaybackRange (roll.loopWrapStart, roll.playbackEndBeat());
    if (! roll.hostLoop)
    {
        const auto stored = transport.transportRange();
        // A cycle shorter than a 32nd is none; switching it off keeps the stored region.
        const bool on = roll.cycleOn && roll.cycleEnd - roll.cycleStart >= 1.0 / 32.0;
        const double start = on ? roll.cycleStart : stored.cycleStart;
        const double end = on ? roll.cycleEnd : stored.cycleEnd;
        if (on != stored.cycleOn || start != stored.cycleStart || end != stored.cycleEnd)
            transport.setCycleRegion (on, start, end);
    }
}

void ViewStateSync::mirrorSnapSwitches()
{
    // Only a switch flipped in this window since its last mirror goes into the preferences: one
    // the window left as it was keeps what another window or the settings put there since.
    const auto& grid = ctx.views.roll.state.grid;
    auto& mirrored = ctx.state.playlist;
    auto& prefs = ctx.services.preferences;
    if (grid.timeSnap == mirrored.timeSnapping && grid.pitchSnap == mirrored.pitchSnapping)
        return;
    if (grid.timeSnap != mirrored.timeSnapping)
        prefs.timeSnapping = mirrored.timeSnapping = grid.timeSnap;
    if (grid.pitchSnap != mirrored.pitchSnapping)
        prefs.pitchSnapping = mirrored.pitchSnapping = grid.pitchSnap;
    prefs.save();
}

void ViewStateSync::copyBack()
{
    auto& p = ctx.processor();
    auto& roll = ctx.views.roll;
    copyLoopOut();
    processor::transportFacet (p).setPlaybackRange (roll.loopWrapStart, processor::transportFacet (p).transportRange().end);
    processor::sketchFacet (p).editViewValues ([&roll] (processor::state::ViewStateValues& values) { roll.storeViewState (values); });
    mirrorSnapSwitches(); // flipped since the last tick: the user's choice for the next window
}
} // namespace glimmerkey::editor
