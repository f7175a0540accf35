/*
 * Routes wheel events to the panels, lists and modals of the roll, and to the chord choice of the
 * Stamp tool. Each step checks its own conditions, such as being open or lying under the pointer,
 * and returns false to leave the event to others or true to claim it. A claimed event need not
 * change anything. Scrolling steps finish through scrolled, which repaints and returns true.
 */
#include "pianoroll/gestures/PanelWheelSteps.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/panels/PlaybackSettingsModal.h"
#include "pianoroll/core/RollWheelRouter.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "pianoroll/stamps/StampAudition.h"
#include "pianoroll/stamps/StampChordChoice.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/transform/TransformStates.h"
#include "spectral/ScanLayerControls.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr float panelDeadZone = 0.001f;

// NaN fails this comparison too, so a broken delta counts as no movement.
bool moves (float d) noexcept { return std::abs (d) > panelDeadZone; }

float uiScale (const RollContext& context) { return context.surface.geometry().uiScale(); }

/** Every scrolling step ends the event with a repaint. */
bool scrolled (const RollContext& context)
{
    context.host.repaintRoll();
    return true;
}

bool quickDetuneStep (const RollContext& context, const RollWheel& wheel)
{
    auto& rail = quickDetuneOf (context);
    if (! rail.armed || ! (rail.wheelAnywhere || rail.rail.contains (wheel.x, wheel.y) || rail.panel.contains (wheel.x, wheel.y)))
        return false;
    // Over the armed rail even a wheel without vertical movement is claimed, so it cannot scroll
    // something else.
    if (! moves (wheel.dy))
        return true;
    // One event changes the count by one voice, whatever the size of its delta.
    rail.voices = juce::jlimit (QuickDetuneState::minVoices, QuickDetuneState::maxVoices, rail.voices + (wheel.dy > 0.0f ? 1 : -1));
    context.hooks.rebuildQuickDetune();
    context.state.hover.hoverHelp = "Detune  " + juce::String (rail.spread, 2) + " st  |  " + juce::String (rail.voices) + " voices";
    return true;
}

bool shortcutsStep (const RollContext& context, const RollWheel& wheel)
{
    auto& panel = context.state.panels.shortcutsPanel;
    // The pointer position is not tested: while this panel is shown, it takes vertical wheel
    // movement from anywhere.
    if (! panel.shown || ! moves (wheel.dy))
        return false;
    panel.scrollWithin (80.0f * wheel.dy);
    return scrolled (context);
}

bool scanLayerListStep (const RollContext& context, const RollWheel& wheel)
{
    auto& scan = scanPanel::stateOf (context).scroll;
    const auto* layers = context.services.scanLayers;
    const int count = layers != nullptr ? (int) layers->layers().size() : 0;
    // With four layers or fewer there is nothing to scroll, and leaving here also keeps the upper
    // limit count - 4 below from going negative.
    if (scan.layerList.isEmpty() || count <= 4 || ! moves (wheel.dy) || ! scan.layerList.contains (wheel.x, wheel.y))
        return false;
    // Wheel up moves towards the first layer, one row per event. With 7 layers the first visible
    // row stays within 0..3.
    scan.firstLayerRow = juce::jlimit (0, count - 4, scan.firstLayerRow + (wheel.dy > 0.0f ? -1 : 1));
    return scrolled (context);
}

bool scanBodyStep (const RollContext& context, const RollWheel& wheel)
{
    auto& scan = scanPanel::stateOf (context).scroll;
    // A scroll range of half a pixel or less counts as none. The negated comparison also turns
    // away a NaN maximum.
    if (scan.body.bounds.isEmpty() || ! (scan.body.maximum > 0.5f) || scan.locked || ! moves (wheel.dy)
        || ! scan.body.contains (wheel.x, wheel.y))
        return false;
    scan.body.scrollWithin (60.0f * uiScale (context) * wheel.dy);
    return scrolled (context);
}

bool colourPickerStep (const RollContext& context, const RollWheel& wheel)
{
    auto& picker = context.state.panels.colourPicker;
    if (! picker.shown || ! moves (wheel.dy) || ! picker.contains (wheel.x, wheel.y))
        return false;
    picker.scrollWithin (60.0f * uiScale (context) * wheel.dy);
    return scrolled (context);
}

bool preferencesModalStep (const RollContext& context, const RollWheel& wheel)
{
    auto& panels = context.state.panels;
    // Like the shortcuts panel, the open modal scrolls wherever the pointer is.
    if (! isModalOpen (context.state, "preferences") || ! moves (wheel.dy))
        return false;
    panels.preferencesModal.scrollWithin (60.0f * uiScale (context) * wheel.dy);
    return scrolled (context);
}

/** The playback settings modal scrolls its card; the Tuning Snap modal its list, or its card when
    the card scrolls apart from the list and the pointer is beside the list. */
bool playbackModalsStep (const RollContext& context, const RollWheel& wheel)
{
    auto& panels = context.state.panels;
    if (! moves (wheel.dy))
        return false;
    const float distance = 60.0f * wheel.dy;
    if (isModalOpen (context.state, "playbackSettings"))
    {
        // Wheel up reduces the offset: dy = 0.5 gives a distance of 30, so an offset of 100
        // becomes 70 before clamping. modalOffset is shared with the Tuning Snap card below.
        panels.modalOffset = playbacksettings::clampedScroll (context, panels.modalOffset - distance);
        return scrolled (context);
    }
    auto& tuning = panels.tuningSnap;
    if (! isModalOpen (context.state, "tuningSnap") || ! tuning.card.contains (wheel.x, wheel.y))
        return false;
    if (! tuning.innerShown || tuning.inner.contains (wheel.x, wheel.y))
        tuning.listOffset = juce::jmax (0.0f, tuning.listOffset - distance);
    else
        panels.modalOffset = juce::jmax (0.0f, panels.modalOffset - distance);
    return scrolled (context);
}

bool stampPatternsStep (const RollContext& context, const RollWheel& wheel)
{
    auto& stamp = stampStateOf (context);
    if (context.state.tool.tool != toolStamp || stamp.panelTab != 1 || stamp.listBounds.isEmpty()
        || ! stamp.listBounds.contains (wheel.x, wheel.y) || ! moves (wheel.dy))
        return false;
    // Wheel down has a negative dy and so raises the offset: at scale 1, dy = -0.5 adds 30. The
    // jmax stops the list at its top.
    stamp.listOffset = juce::jmax (0.0f, stamp.listOffset - 60.0f * uiScale (context) * wheel.dy);
    return scrolled (context);
}

bool expressionPanelStep (const RollContext& context, const RollWheel& wheel)
{
    auto& panel = context.state.panels.expression;
    auto& lanes = panel.lanesScroll;
    // There is no check for tiny deltas here, so any wheel event over scrollable lanes is claimed.
    if (! panel.open || ! (lanes.maximum > 0.5f) || ! lanes.contains (wheel.x, wheel.y))
        return false;
    // A sideways trackpad swipe scrolls the lanes too: the dominant axis counts.
    const float d = std::abs (wheel.dx) > std::abs (wheel.dy) ? wheel.dx : wheel.dy;
    lanes.scrollWithin (90.0f * uiScale (context) * d);
    return scrolled (context);
}

/** With the Stamp tool the wheel picks the chord: plain steps through the family's chords, Shift
    through the inversions, Ctrl through the families. Alt, or a wheel that moves nothing, leaves
    the event to the view. */
bool stampChordStep (const RollContext& context, const RollWheel& wheel)
{
    if (context.state.tool.tool != toolStamp || wheel.mods.isAltDown())
        return false;
    // Some platforms report a Shift-wheel as sideways movement, so with Shift held the larger
    // horizontal delta is used in place of the vertical one.
    const float m = wheel.mods.isShiftDown() && std::abs (wheel.dy) < std::abs (wheel.dx) ? wheel.dx : wheel.dy;
    if (! moves (m))
        return false;
    // Momentum events that follow a trackpad swipe are claimed but pick no chord; otherwise the
    // choice would run on after the fingers lift.
    if (wheel.inertial)
        return scrolled (context);

    auto& stamp = stampStateOf (context);
    int direction = m > 0.0f ? 1 : -1;
    if (wheel.smooth)
    {
        // Trackpad deltas are small: they add up to one step at 0.15.
        if ((stamp.wheelAccumulator > 0.0f) != (m > 0.0f))
            stamp.wheelAccumulator = 0.0f;
        // Three deltas of 0.06 add up to 0.06, 0.12 and 0.18: the first two only claim the event,
        // the third makes one step. A change of direction starts the sum again from zero.
        stamp.wheelAccumulator += m;
        if (std::abs (stamp.wheelAccumulator) < 0.15f)
            return true;
        direction = stamp.wheelAccumulator > 0.0f ? 1 : -1;
    }
    // The remainder is dropped after a step, 0.03 in that example, and a notched wheel also clears
    // any sum a trackpad left behind.
    stamp.wheelAccumulator = 0.0f;

    // The step works on a copy, so a refused one leaves the stored chord and inversion as they
    // were. Ctrl or Command is tested before Shift and wins when both are held.
    StampChordChoice choice { stamp.chordFamily, stamp.chordIndex, stamp.inversion };
    const bool changed = wheel.mods.isCtrlDown() || wheel.mods.isCommandDown()
                             ? choice.stepFamily (direction, stamp.customChords)
                         : wheel.mods.isShiftDown() ? choice.stepInversion (direction, stamp.customChords)
                                                    : choice.stepChord (direction, stamp.customChords);
    stamp.chordFamily = choice.family;
    // The event stays claimed when the choice did not change, so the view does not start scrolling
    // instead.
    if (! changed)
        return true;
    stamp.chordIndex = choice.chord;
    stamp.inversion = choice.inversion;
    stamp.chordName = choice.name (stamp.customChords);
    // A timer that is already running keeps its current interval; only a stopped one is started at
    // the idle rate.
    if (! context.host.isRollTimerRunning())
        context.host.startRollTimer (idleTickMs);
    // A chord that sounds (held key, Space, a preview) follows the wheel.
    reauditionStampChord (context);
    return scrolled (context);
}
} // namespace

// stampChord tests no pointer position, so over the pattern list both it and stampPatterns can
// claim the wheel, and whichever the router asks first gets it.
void registerPanelWheelSteps (RollWheelRouter& router)
{
    router.bind ("quickDetune", quickDetuneStep);
    router.bind ("shortcutsPanel", shortcutsStep);
    router.bind ("scanLayerList", scanLayerListStep);
    router.bind ("scanPanelBody", scanBodyStep);
    router.bind ("colourPicker", colourPickerStep);
    router.bind ("preferencesModal", preferencesModalStep);
    router.bind ("playbackModals", playbackModalsStep);
    router.bind ("stampPatterns", stampPatternsStep);
    router.bind ("expressionPanel", expressionPanelStep);
    router.bind ("stampChord", stampChordStep);
}
} // namespace glimmerkey::pianoroll
