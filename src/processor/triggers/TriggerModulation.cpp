/*
 * Carries a modulation route from its raw source value to a change in the modulation block. The
 * raw integer is normalised by the range of its source, shaped by the route's curve and scaled to
 * the output range. The result then either overrides the target or adds its distance from the
 * output at the route's anchor. Routes applied to the same block accumulate, so their order
 * matters where overrides are involved.
 */
#include "processor/triggers/TriggerModulation.h"

#include "processor/triggers/CurveEvaluation.h"

#include <algorithm>

namespace glimmerkey::processor
{
namespace
{
int controllerIndex (int number) noexcept
{
    // Keeps a controller number from outside the MIDI range from indexing past the controller
    // values.
    return std::clamp (number, 0, 127);
}

double throughCurve (const TriggerModRoute& route, double x) noexcept
{
    // Fewer than two points make no curve, so the value passes through unchanged and, unlike a
    // curve's result, unclamped.
    if (route.curve.size() < 2)
        return x;
    return std::clamp (evaluateCurve (route.curve, x), 0.0, 1.0);
}

bool isBendKind (int kind) noexcept
{
    return kind == static_cast<int> (RouteSource::pitchBend) || kind == static_cast<int> (RouteSource::channelOneBend);
}
} // namespace

int readRouteSource (const TriggerModRoute& route, const RouteSourceValues& values) noexcept
{
    switch (static_cast<RouteSource> (route.source))
    {
        case RouteSource::pitchBend:       return values.pitchBend;
        case RouteSource::channelPressure: return values.channelPressure;
        case RouteSource::slide:           return values.slide;
        case RouteSource::channelOneBend:  return values.channelOneBend;
        case RouteSource::controller:      return values.controllers[(std::size_t) controllerIndex (route.controller)];
        case RouteSource::velocity:        return values.velocity;
    }
    // A source number outside the enum matches no case and reads as 0.
    return 0;
}

int readRouteSourceForNote (const TriggerModRoute& route, const RouteNoteState& note,
                            const RouteSourceValues& values) noexcept
{
    switch (static_cast<RouteSource> (route.source))
    {
        case RouteSource::pitchBend:       return note.pitchBend;
        case RouteSource::channelPressure: return note.channelPressure;
        case RouteSource::slide:           return note.slide;
        case RouteSource::velocity:        return note.velocity;
        // These two belong to no single note, so they come from the shared values even when a note
        // is given.
        case RouteSource::channelOneBend:
        case RouteSource::controller:      return readRouteSource (route, values);
    }
    return 0;
}

double routeOutput (const TriggerModRoute& route, int raw) noexcept
{
    // Bends have 14 bits and the other sources 7, so both 16383 and 127 become 1.0.
    const double x = isBendKind (route.source) ? raw / 16383.0 : raw / 127.0;
    return route.outMin + (route.outMax - route.outMin) * throughCurve (route, x);
}

void applyTriggerModRoute (const TriggerModRoute& route, int raw, ModulationBlock& block) noexcept
{
    const double span = route.outMax - route.outMin;
    const auto out = static_cast<float> (routeOutput (route, raw));
    // The anchor passes through the same curve as the source, so a source resting at the anchor
    // gives an offset of 0. With outputs -12 to 12, no curve and anchor 0.5, a full bend gives 12
    // - 0 = 12.
    const auto anchorOut = static_cast<float> (route.outMin + span * throughCurve (route, route.anchor));
    const float offset = out - anchorOut;

    switch (static_cast<RouteTarget> (route.target))
    {
        case RouteTarget::pitch:
            // Pitch has no override flag: an override replaces what earlier routes added, and
            // later offsets still add to it.
            if (route.override)
                block.pitchOffset = out;
            else
                block.pitchOffset += offset;
            break;
        case RouteTarget::pressure:
            // Here an override is stored beside the offset and leaves it intact; among several
            // overrides the last one applied wins.
            if (route.override)
            {
                block.pressureOverride = true;
                block.pressureOverrideValue = out;
            }
            else
                block.pressureOffset += offset;
            break;
        case RouteTarget::slide:
            if (route.override)
            {
                block.slideOverride = true;
                block.slideOverrideValue = out;
            }
            else
                block.slideOffset += offset;
            break;
        case RouteTarget::velocity:
            if (route.override)
            {
                block.velocityOverride = true;
                block.velocityOverrideValue = out;
            }
            else
                block.velocityOffset += offset;
            break;
        // Nothing is written to the block for this target.
        case RouteTarget::controller:
            break;
    }
}

bool hasRouteOfKind (const std::vector<TriggerModRoute>& routes, int kind, int controller) noexcept
{
    // The controller number counts only for the controller source; for other kinds the argument is
    // ignored. Disabled routes do not count.
    for (const auto& route : routes)
        if (route.enabled && route.source == kind
            && (kind != static_cast<int> (RouteSource::controller) || route.controller == controller))
            return true;
    return false;
}
} // namespace glimmerkey::processor
