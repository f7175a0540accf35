/*
 * Copies the roll's state to and from the view-state mirror, one key per value. On the way in a
 * number outside its range is replaced by a default or clamped, while flags and the playhead
 * colour are taken as they come. On the way out nothing is checked, so the next restore does the
 * guarding. Zoom and scroll pass through restoreView, because a zoom has a meaning only with the
 * timeline length saved beside it. A value added here needs a line in both directions.
 */
#include "pianoroll/core/RollViewKeys.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollViewport.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/ViewStateSchema.h"
#include "processor/state/ViewStateValues.h"

#include <cmath>

namespace glimmerkey::pianoroll::viewkeys
{
namespace
{
namespace keys = processor::state::viewkeys;

// Replaces an out-of-range value rather than clamping it: with the range 0 to 7, a saved tool 7 is
// kept and 9 becomes the fallback. All four arguments must deduce the same T, so the bounds are
// written 0.0f for float keys and 0.0 for double keys.
template <typename T>
T within (T value, T lo, T hi, T fallback)
{
    if constexpr (std::is_floating_point_v<T>)
        if (! std::isfinite (value))
            return fallback;
    return value >= lo && value <= hi ? value : fallback;
}

/** The timeline's length the saved zoom belongs to (0 in states saved before it was kept). */
processor::state::ViewKey<int> timelineBeatsKey()
{
    // The static makes the first call declare the key and later calls reuse it. The default 0 is
    // what restoreView takes as an unknown length.
    static const auto key = processor::state::ViewStateSchema::instance().declare<int> ("viewTimelineBeats", 0);
    return key;
}
} // namespace

void declare()
{
    // The returned key is dropped; the call is made to run the declaration now instead of at the
    // first apply or store.
    timelineBeatsKey();
}

void apply (const RollContext& context, const processor::state::ViewStateValues& m)
{
    auto& s = context.state;
    // A fresh state supplies most of the fallbacks, so a default changed in the state structs is
    // followed here.
    const RollState defaults;

    // These five go in unchecked because restoreView does its own checks and needs the zoom and
    // its timeline length together.
    viewport::restoreView (context, m.get (keys::viewScrollX), m.get (keys::viewScrollY), m.get (keys::viewZoomX),
                           m.get (keys::viewZoomY), m.get (timelineBeatsKey()));

    auto& tool = s.tool;
    tool.tool = within (m.get (keys::uiTool), 0, numRollTools - 1, defaults.tool.tool);
    tool.followMode = within (m.get (keys::uiFollow), 0, 3, 0);
    tool.reveal = m.get (keys::uiReveal);
    tool.cleanView = m.get (keys::uiClean);
    // The link panel opens as it was left, except in the stand-alone app, which has no links.
    s.panels.linkPanelOpen = m.get (keys::uiLinkPanel)
                             && ! (context.services.processor != nullptr && processor::settingsFacet (context.services.processor)->isStandalone());
    tool.markerBeat = within (m.get (keys::uiMarker), 0.0, 1.0e7, 0.0);
    tool.spaceBarDrivesHost = m.get (keys::spaceBarDAW);

    auto& scale = s.scale;
    scale.lock = m.get (keys::scaleLock);
    scale.fold = m.get (keys::scaleFold);
    scale.predictor = m.get (keys::scalePredictor);

    auto& grid = s.grid;
    // Here -1 is both the lowest accepted setting and the fallback.
    grid.gridSetting = within (m.get (keys::uiGridFixed), -1, RollGridState::maxGridSetting, -1);
    grid.triplet = m.get (keys::uiTriplet);
    grid.dotted = m.get (keys::uiGridDotted);
    grid.gridVisible = m.get (keys::uiGridVis);
    grid.gridOpacity = within (m.get (keys::uiGridOp), 0.0f, 1.0f, defaults.grid.gridOpacity);
    // Clamped, unlike its neighbours: a saved 0 becomes 1 and 200 becomes 128.
    grid.edo = juce::jlimit (1, 128, m.get (keys::uiEDO));

    auto& q = s.quick;
    const auto& dq = defaults.quick;
    q.joinLength = within (m.get (keys::joinLen), 0.0, 1.0e4, dq.joinLength);
    q.joinRandom = m.get (keys::joinRand);
    q.joinSmart = m.get (keys::joinSmart);
    q.joinRandomMin = within (m.get (keys::joinRMin), 0.0, 1.0e4, dq.joinRandomMin);
    q.joinRandomMax = within (m.get (keys::joinRMax), 0.0, 1.0e4, dq.joinRandomMax);
    // The depth may be negative, while the lengths, times and amounts around it start at 0 or just
    // above.
    q.rampDepth = within (m.get (keys::uiRampD), -1.0e4, 1.0e4, dq.rampDepth);
    q.rampTime = within (m.get (keys::uiRampT), 0.0, 1.0e4, dq.rampTime);
    q.rampExtend = m.get (keys::uiRampExt);
    q.rampEnd = m.get (keys::uiRampEnd);
    q.strumAmount = within (m.get (keys::uiStrumAmt), 0.0, 1.0e4, dq.strumAmount);
    q.strumDirection = within (m.get (keys::uiStrumDir), 0, 3, dq.strumDirection);
    q.strumKeep = m.get (keys::uiStrumKeep);
    // The lower bound is above zero, so a saved length of 0 takes the default instead of giving
    // notes without length.
    q.noteLength = within (m.get (keys::uiNoteLen), 1.0e-4, 1.0e4, dq.noteLength);
    q.keyboardOctave = within (m.get (keys::uiKbOctave), -2, 8, dq.keyboardOctave);

    auto& look = s.look;
    const auto& dl = defaults.look;
    look.noteWidthFactor = within (m.get (keys::noteWidthFactor), 0.0f, 1.0f, dl.noteWidthFactor);
    look.pitchPointSize = within (m.get (keys::pitchPointSize), 1.0f, 100.0f, dl.pitchPointSize);
    look.playheadColour = m.get (keys::playheadColor);
    look.playheadOpacity = within (m.get (keys::playheadOpacity), 0.0f, 1.0f, dl.playheadOpacity);
    look.playheadThickness = within (m.get (keys::playheadThickness), 0.1f, 64.0f, dl.playheadThickness);

    auto& panel = s.panels.expression;
    panel.open = m.get (keys::exprPanelOpen);
    // The panel starts at its target instead of moving there; the open flag is set first so that
    // the target is asked for in the restored state.
    panel.progress = panel.target();
    // A lane dragged low in one session opens at its starting height in the next, never as a sliver.
    constexpr int rollViewKeysLeastRestoredLaneHeight = 150;
    panel.height = juce::jlimit (rollViewKeysLeastRestoredLaneHeight, maxExpressionLaneHeight, m.get (keys::uiExprH));

    s.layoutStale = true;
}

// Writes the fields that apply reads. The tool left for the Pencil, the followed note and the held
// erase key are not among them, and apply leaves those as they are.
void store (const RollState& s, processor::state::ViewStateValues& m)
{
    m.set (keys::viewScrollX, s.view.scrollX);
    m.set (keys::viewScrollY, s.view.scrollY);
    m.set (keys::viewZoomX, s.view.zoomX);
    m.set (keys::viewZoomY, s.view.zoomY);
    // Saved with the zoom so that a restore can rescale it: zoom 8 on 256 beats means 32 beats
    // across, which the zoom alone would not tell.
    m.set (timelineBeatsKey(), s.view.contentBeats);

    m.set (keys::uiTool, s.tool.tool);
    m.set (keys::uiFollow, s.tool.followMode);
    m.set (keys::uiReveal, s.tool.reveal);
    m.set (keys::uiClean, s.tool.cleanView);
    m.set (keys::uiLinkPanel, s.panels.linkPanelOpen);
    m.set (keys::uiMarker, s.tool.markerBeat);
    m.set (keys::spaceBarDAW, s.tool.spaceBarDrivesHost);

    m.set (keys::scaleLock, s.scale.lock);
    m.set (keys::scaleFold, s.scale.fold);
    m.set (keys::scalePredictor, s.scale.predictor);

    m.set (keys::uiGridFixed, s.grid.gridSetting);
    m.set (keys::uiTriplet, s.grid.triplet);
    m.set (keys::uiGridDotted, s.grid.dotted);
    m.set (keys::uiGridVis, s.grid.gridVisible);
    m.set (keys::uiGridOp, s.grid.gridOpacity);
    m.set (keys::uiEDO, s.grid.edo);

    const auto& q = s.quick;
    m.set (keys::joinLen, q.joinLength);
    m.set (keys::joinRand, q.joinRandom);
    m.set (keys::joinSmart, q.joinSmart);
    m.set (keys::joinRMin, q.joinRandomMin);
    m.set (keys::joinRMax, q.joinRandomMax);
    m.set (keys::uiRampD, q.rampDepth);
    m.set (keys::uiRampT, q.rampTime);
    m.set (keys::uiRampExt, q.rampExtend);
    m.set (keys::uiRampEnd, q.rampEnd);
    m.set (keys::uiStrumAmt, q.strumAmount);
    m.set (keys::uiStrumDir, q.strumDirection);
    m.set (keys::uiStrumKeep, q.strumKeep);
    m.set (keys::uiNoteLen, q.noteLength);
    m.set (keys::uiKbOctave, q.keyboardOctave);

    m.set (keys::noteWidthFactor, s.look.noteWidthFactor);
    m.set (keys::pitchPointSize, s.look.pitchPointSize);
    m.set (keys::playheadColor, (juce::uint32) s.look.playheadColour);
    m.set (keys::playheadOpacity, s.look.playheadOpacity);
    m.set (keys::playheadThickness, s.look.playheadThickness);

    // The panel's progress is not saved, since apply derives it from the panel's target.
    m.set (keys::exprPanelOpen, s.panels.expression.open);
    m.set (keys::uiExprH, s.panels.expression.height);
}
} // namespace glimmerkey::pianoroll::viewkeys
