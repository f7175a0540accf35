/*
 * Turns presses, drags, releases, double clicks and hover into calls on the synth's setters and
 * changes to the shared SynthPanelState, by testing the pointer against the rectangles and centres
 * kept there. A press picks what is being dragged and stores the starting values, drag reads those
 * fields to decide what to move, and release clears them, so the three belong together in that
 * order. Opening menus and changing tabs is handed to SynthPanelActions. Hit areas are tested in a
 * fixed order and the first match takes the event.
 */
#include "views/instruments/synth/SynthPanelInput.h"

#include "instruments/BuiltInSynthControls.h"
#include "views/instruments/synth/SynthModNames.h"

#include <cmath>

namespace glimmerkey::views
{
namespace
{
using Rect = juce::Rectangle<float>;

/** A rectangle that was never drawn (or has no area) is never hit. */
bool hits (Rect r, juce::Point<float> p, float margin = 0.0f)
{
    // The size is tested before the margin is added: an empty rectangle at the origin expanded by
    // 3 would otherwise become a 6 by 6 target.
    return r.getWidth() > 0.0f && r.getHeight() > 0.0f && r.expanded (margin).contains (p);
}

// Gives the first handle in the list closer than 8 units, or -1. The route number dates from when
// the handle was recorded, so press compares it with the current route count before using it as an
// index.
int routeHandleAt (const SynthPanelState& state, juce::Point<float> p)
{
    for (const auto& h : state.routeHandles)
        if (p.getDistanceFrom ({ h.x, h.y }) < 8.0f)
            return h.route;
    return -1;
}

// Stores the pointer and the route's depth at the press, because drag works out the new depth from
// the total travel. The route must be a valid index here: it is used on modRoutes without a check.
void startRouteDrag (const instruments::BuiltInSynthControls& synth, SynthPanelState& state, int route, juce::Point<float> p)
{
    state.activeRouteHandle = route;
    state.routeDragStart = p;
    state.routeDragStartDepth = synth.modRoutes()[(size_t) route].depth;
    // The help box is not drawn without a hover item, so it stays out of the way during the drag.
    state.hoverItem = -1;
}

/** A press on the rings around a target knob: the route of the ring under the pointer. */
int ringRouteAt (const instruments::BuiltInSynthControls& synth, const SynthPanelState& state, juce::Point<float> p)
{
    // A negative knob has to come back from modTargetForKnob as a negative target, since the knob
    // number indexes knobCentres after that single test.
    const int knob = state.knobNear (p, 38.0f);
    const int target = modTargetForKnob (knob);
    if (target < 0)
        return -1;
    // Rings occupy the band between 26 and 38 units from the centre. Closer presses give -1 and
    // are left to the knob itself.
    const float d = p.getDistanceFrom (state.knobCentres[(size_t) knob]);
    if (d <= 26.0f || d >= 38.0f)
        return -1;
    // Rings lie 3.4 apart from radius 28: at 32 units, 4 / 3.4 is 1.18 and rounds to ring 1, the
    // second one. The limit folds the rounded 3 at the outer edge back to ring 2.
    const int ring = juce::jlimit (0, 2, juce::roundToInt ((d - 28.0f) / 3.4f));
    // Walks the routes to this target in list order. If there are fewer routes than the ring
    // number asks for, the last one is taken, so a knob with a single route can be grabbed
    // anywhere in the band.
    int seen = 0, last = -1;
    const auto& routes = synth.modRoutes();
    for (int r = 0; r < (int) routes.size(); ++r)
        if (routes[(size_t) r].target == target)
        {
            if (seen++ == ring)
                return r;
            last = r;
        }
    return last;
}
} // namespace

// Earlier tests win where hit areas overlap. Fields left by a previous drag are not cleared here,
// so a release has to come between two presses.
bool SynthPanelInput::press (instruments::BuiltInSynthControls* synth, SynthPanelState& state, juce::Point<float> p, bool right, SynthPanelActions& actions)
{
    if (hits (state.tabRects[0], p))
        return false;
    for (int tab = 1; tab <= 2; ++tab)
        if (hits (state.tabRects[(size_t) tab], p))
        {
            actions.instrumentTab (tab);
            return false;
        }
    // The tabs are handled above this test, so they still answer when there is no synth.
    if (synth == nullptr)
        return false;
    if (hits (state.gearRect, p))
    {
        actions.showPatchMenu();
        return false;
    }
    // An x of 0 or less counts as having no release handle. Right presses skip this and fall
    // through to the later tests.
    if (! right && state.releaseHandlePos.x > 0.0f && p.getDistanceFrom (state.releaseHandlePos) < 9.0f)
    {
        state.releaseHandleDragging = true;
        return true;
    }
    if (hits (state.filterToggleRect, p))
    {
        synth->setFilterEnabled (! synth->settings().filterOn.load());
        return true;
    }
    if (hits (state.filterTypeRect, p))
    {
        // The left half steps back and the right half forward, wrapping around the ten types: 0
        // stepped back gives -1 and becomes 9, 9 stepped forward gives 10 and becomes 0.
        int type = synth->settings().filterType.load() + (p.x < state.filterTypeRect.getX() + state.filterTypeRect.getWidth() * 0.5f ? -1 : 1);
        type = type < 0 ? 9 : type >= 10 ? 0 : type;
        synth->setFilterType (type);
        return true;
    }
    if (const int route = routeHandleAt (state, p); route >= 0)
    {
        // The list may have changed since the paint that drew the handle.
        if (route >= (int) synth->modRoutes().size())
            return false;
        if (right)
            actions.showRouteMenu (route);
        else
            startRouteDrag (*synth, state, route, p);
        return true;
    }
    if (! right)
    {
        // Grips 0 to 2 stand for sources 4 to 6, as macros take 0 to 3. They are tested before the
        // pads, so a press where both overlap starts a new route instead of moving the pad's
        // handle.
        for (int i = 0; i < 3; ++i)
            if (hits (state.gripRects[(size_t) i], p, 3.0f))
            {
                state.dragSource = 4 + i;
                state.dragPoint = p;
                state.hoverItem = -1;
                return true;
            }
        // padRects holds velocity, pressure, slide, pan; pads are tested pressure first.
        static constexpr int padOrder[] { 1, 2, 3, 0 };
        for (int pad = 0; pad < 4; ++pad)
            if (const auto r = state.padRects[(size_t) padOrder[pad]]; hits (r, p))
            {
                // This is the position in padOrder, not in padRects: pressure is 0 here but
                // rectangle 1. The rectOfPad table in applyPadDrag has to keep the same order.
                state.draggedPad = pad;
                const float rx = (p.x - r.getX()) / juce::jmax (r.getWidth(), 1.0f);
                // The outer 30% of a pad grabs the end handle: the left side for velocity, the
                // right side for pressure and slide. It is decided once at the press, so crossing
                // that boundary later does not switch from amount to curve.
                state.padDragEndHandle = pad == 3 ? rx < 0.3f : rx > 0.7f;
                state.hoverItem = -1;
                // Applied at once, so a click without movement already sets the value.
                applyPadDrag (*synth, state, p);
                return true;
            }
        for (int k = 0; k < 4; ++k)
            if (hits (state.macroGripRects[(size_t) k], p, 2.0f))
            {
                state.dragSource = k;
                state.dragPoint = p;
                state.hoverItem = -1;
                return true;
            }
    }
    else
    {
        for (int k = 0; k < 4; ++k)
            if (hits (state.macroGripRects[(size_t) k], p, 3.0f))
            {
                actions.showSourceMenu (k);
                return false;
            }
        for (int i = 0; i < 3; ++i)
            if (hits (state.gripRects[(size_t) i], p, 3.0f))
            {
                actions.showSourceMenu (4 + i);
                return false;
            }
        // Rectangles 0 to 2 line up with sources 4 to 6. Pan, rectangle 3, has no source menu, and
        // a right press on it goes on to the knob tests.
        for (int i = 0; i < 3; ++i)
            if (hits (state.padRects[(size_t) i], p))
            {
                actions.showSourceMenu (4 + i);
                return false;
            }
    }

    const int knob = state.knobAt (p);
    const int target = modTargetForKnob (knob);
    if (right)
    {
        if (knob < 0)
            return false;
        // A knob that can be modulated opens its target's menu. Knobs 19 to 22 are sources
        // themselves, so knob 20 opens the menu of source 1, and the remaining knobs get the
        // one-line note.
        if (target >= 0)
            actions.showKnobMenu (target);
        else if (knob >= 19 && knob <= 22)
            actions.showSourceMenu (knob - 19);
        else
            actions.showKnobMenu (-1);
        return false;
    }
    // Rings are tested before the knob drag, so a press in their band changes a route's depth and
    // not the knob's value.
    if (const int route = ringRouteAt (*synth, state, p); route >= 0)
    {
        startRouteDrag (*synth, state, route, p);
        return true;
    }
    // The knob may be -1 here. Drag ignores that value, so a press on empty space moves nothing.
    state.draggedKnob = knob;
    state.hoverItem = -1;
    state.dragStartY = state.lastDragY = p.y;
    state.dragStart = SynthKnobs::captureDragStart (*synth);
    return true;
}

bool SynthPanelInput::drag (instruments::BuiltInSynthControls* synth, SynthPanelState& state, juce::Point<float> p)
{
    if (synth == nullptr)
        return false;
    if (state.draggedPad >= 0)
    {
        applyPadDrag (*synth, state, p);
        return true;
    }
    if (state.dragSource >= 0)
    {
        state.dragPoint = p;
        return true;
    }
    if (state.activeRouteHandle >= 0)
    {
        // Moving right or up raises the depth by 0.006 per unit: from 0.2, 50 units up gives 0.5.
        // Counting from the start of the drag means that travel beyond the limits is not lost when
        // the pointer comes back.
        const double depth = state.routeDragStartDepth + ((p.x - state.routeDragStart.x) - (p.y - state.routeDragStart.y)) * 0.006;
        synth->setModRouteDepth (state.activeRouteHandle, juce::jlimit (-1.0, 1.0, depth));
        return true;
    }
    if (state.releaseHandleDragging)
    {
        const auto area = state.releaseArea;
        // The pointer's height in the area is taken relative to the sustain level, then solved for
        // the exponent that turns 0.5 into it. At height 0.35 with sustain 0.7 the ratio is 0.5
        // and the curve 1; a ratio of 0.25 gives 2. The limits keep the divisor above zero and the
        // logarithm finite.
        double v = (area.getY() + area.getHeight() - p.y) / juce::jmax (area.getHeight() - 4.0f, 8.0f);
        v = juce::jlimit (0.001, 0.999, v) / juce::jmax (synth->settings().sustain.load(), 0.02);
        v = juce::jlimit (0.02, 0.98, v);
        synth->setReleaseCurve (std::log (v) / std::log (0.5));
        return true;
    }
    if (state.draggedKnob >= 0 && state.draggedKnob < SynthKnobs::count)
    {
        // Upward movement is positive. The knob code gets both the step since the last event and
        // the whole travel since the press, so lastDragY must advance on each call.
        const float dy = state.lastDragY - p.y;
        state.lastDragY = p.y;
        SynthKnobs::drag (*synth, state.draggedKnob, dy, state.dragStartY - p.y, state.dragStart);
        return true;
    }
    return false;
}

bool SynthPanelInput::release (instruments::BuiltInSynthControls* synth, SynthPanelState& state, juce::Point<float> p)
{
    bool repaint = false;
    if (state.dragSource >= 0 && synth != nullptr)
    {
        // A source dropped on a knob with a target becomes a route, with the same 0.5 and false
        // that the menus pass. Dropped elsewhere it adds nothing, but a repaint is still
        // requested.
        if (const int target = modTargetForKnob (state.knobAt (p)); target >= 0)
            synth->setModRoute (state.dragSource, target, 0.5, false);
        state.dragSource = -1;
        repaint = true;
    }
    state.draggedKnob = -1;
    state.activeRouteHandle = -1;
    state.draggedPad = -1;
    state.releaseHandleDragging = false;
    return repaint;
}

// Puts the control under the pointer back to its default: the pads return to a straight one-to-one
// response and pan to the centre. A route handle is the exception, as it flips between bipolar and
// not.
bool SynthPanelInput::doubleClick (instruments::BuiltInSynthControls* synth, SynthPanelState& state, juce::Point<float> p)
{
    if (synth == nullptr)
        return false;
    if (hits (state.padRects[1], p))
    {
        synth->setPressureToCutoff (1.0);
        synth->setPressureCurve (1.0);
        return true;
    }
    if (hits (state.padRects[2], p))
    {
        synth->setSlideToCutoff (1.0);
        synth->setSlideCurve (1.0);
        return true;
    }
    if (hits (state.padRects[3], p))
    {
        synth->setPan (0.0);
        return true;
    }
    if (hits (state.padRects[0], p))
    {
        synth->setVelocityAmount (1.0);
        synth->setVelocityCurve (1.0);
        return true;
    }
    for (const auto& h : state.routeHandles)
        if (p.getDistanceFrom ({ h.x, h.y }) < 8.0f)
        {
            // A handle whose route is gone changes nothing but still uses up the click, so a knob
            // underneath is not reset by accident.
            if (h.route >= 0 && h.route < (int) synth->modRoutes().size())
                synth->setModRouteBipolar (h.route, ! synth->modRoutes()[(size_t) h.route].bipolar);
            return true;
        }
    if (state.releaseHandlePos.x > 0.0f && p.getDistanceFrom (state.releaseHandlePos) < 9.0f)
    {
        synth->setReleaseCurve (5.0);
        return true;
    }
    SynthKnobs::reset (*synth, state.knobAt (p));
    return true;
}

void SynthPanelInput::move (SynthPanelState& state, juce::Point<float> p, juce::uint32 nowMs)
{
    state.mousePos = p;
    const int knob = state.knobAt (p);
    int item = knob;
    if (item < 0)
    {
        if (hits (state.filterToggleRect, p))
            item = 101;
        else if (hits (state.filterTypeRect, p))
            item = 102;
        else
            for (int i = 0; i < 4; ++i)
                if (hits (state.padRects[(size_t) i], p))
                {
                    // Pads are numbered in padRects order, so velocity is 106 and pressure 107.
                    // Knobs use their own index, and SynthKnobs::help looks texts up by these
                    // numbers.
                    item = 106 + i;
                    break;
                }
    }
    // The time restarts when the item changes, not on each movement, so the help delay keeps
    // running while the pointer moves within one control.
    if (item != state.hoverItem)
    {
        state.hoverItem = item;
        state.hoverSince = nowMs;
    }
    // The later tests override this one, so a grip under the pointer wins over a macro knob.
    state.hoverSource = knob >= 19 && knob <= 22 ? knob - 19 : -1;
    for (int k = 0; k < 4; ++k)
        if (hits (state.macroGripRects[(size_t) k], p, 3.0f))
            state.hoverSource = k;
    for (int i = 0; i < 3; ++i)
        if (hits (state.gripRects[(size_t) i], p, 3.0f))
            state.hoverSource = 4 + i;
}

void SynthPanelInput::applyPadDrag (instruments::BuiltInSynthControls& synth, const SynthPanelState& state, juce::Point<float> p)
{
    static constexpr int rectOfPad[] { 1, 2, 3, 0 };
    if (state.draggedPad < 0 || state.draggedPad > 3)
        return;
    const auto r = state.padRects[(size_t) rectOfPad[state.draggedPad]];
    // The curve is inset by 6 units on each side. The height v is limited to 0 to 1 with 1 at the
    // top, while u is limited later, where its logarithm is taken.
    const double u = (p.x - r.getX() - 6.0f) / (r.getWidth() - 12.0f);
    const double v = juce::jlimit (0.0, 1.0, 1.0 - (p.y - r.getY() - 6.0f) / (r.getHeight() - 12.0f));
    const auto& s = synth.settings();
    switch (state.draggedPad)
    {
        case 0:
        case 1:
        {
            const bool isPressure = state.draggedPad == 0;
            if (state.padDragEndHandle)
            {
                isPressure ? synth.setPressureToCutoff (v) : synth.setSlideToCutoff (v);
                return;
            }
            const double depth = isPressure ? s.pressureToCutoff.load() : s.slideToCutoff.load();
            // With almost no depth the curve is flat and the pointer's height says nothing about
            // its shape, so the curve is left as it was.
            if (depth <= 0.02)
                return;
            // Solves v = depth * u ^ curve for the curve: at depth 1, u = 0.5 and v = 0.25 give 2.
            // The limits keep both logarithms finite and away from zero.
            const double g = juce::jlimit (0.01, 0.999, v / juce::jmax (depth, 0.02));
            const double curve = juce::jlimit (0.3, 3.5, std::log (g) / std::log (juce::jlimit (0.02, 0.98, u)));
            isPressure ? synth.setPressureCurve (curve) : synth.setSlideCurve (curve);
            return;
        }
        case 2: synth.setPan (2.0 * v - 1.0); return;
        default:
        {
            if (state.padDragEndHandle)
            {
                synth.setVelocityAmount (1.0 - v);
                return;
            }
            const double amount = s.velocityAmount.load();
            if (amount <= 0.02)
                return;
            // Solves v = 1 - amount * (1 - u ^ curve): amount 0.5 and v = 0.75 give e = 0.5, which
            // at u = 0.5 is curve 1. Below the pad's lowest level e turns negative and has no
            // logarithm, so the curve stays unchanged there.
            const double e = 1.0 - (1.0 - v) / amount;
            if (e > 0.001 && e < 0.999)
                synth.setVelocityCurve (juce::jlimit (0.3, 3.5, std::log (e) / std::log (juce::jlimit (0.02, 0.98, u))));
            return;
        }
    }
}
} // namespace glimmerkey::views
