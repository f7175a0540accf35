#pragma once

#include "processor/engine/ModulationBlock.h"
#include "processor/triggers/TriggerModRoute.h"

#include <array>
#include <vector>

namespace glimmerkey::processor
{
/** The live values that trigger modulation routes read, kept by the block path as MIDI arrives. */
struct RouteSourceValues
{
    int pitchBend = 8192;        ///< last pitch bend of any channel
    int channelPressure = 0;     ///< last channel pressure of any channel
    int slide = 0;               ///< last CC74 of any channel
    int channelOneBend = 8192;   ///< last pitch bend of channel 1
    std::array<int, 128> controllers {};
    int velocity = 0;            ///< last note-on velocity
};

/** The same values kept for one triggering note (its channel and its own velocity). */
struct RouteNoteState
{
    int pitchBend = 8192;
    int channelPressure = 0;
    int slide = 0;
    int velocity = 0;
};

/** The global value of a route's source; 0 for an unknown kind. */
int readRouteSource (const TriggerModRoute& route, const RouteSourceValues& values) noexcept;

/** A route's source for one triggering note: bend, pressure, slide and velocity from the note's
    own state, channel-1 bend and controllers from the global values. */
int readRouteSourceForNote (const TriggerModRoute& route, const RouteNoteState& note,
                            const RouteSourceValues& values) noexcept;

/** The route's output for a raw source value: mapped through its curve onto OutMin..OutMax. */
double routeOutput (const TriggerModRoute& route, int raw) noexcept;

/** Maps the raw source value through the route's curve onto its output range and applies it to
    the block: an override replaces, otherwise the offset from the anchor's output is added. */
void applyTriggerModRoute (const TriggerModRoute& route, int raw, ModulationBlock& block) noexcept;

/** True when an enabled route reads this source kind (and, for controllers, this number), so the
    block path only keeps live values that some route needs. */
bool hasRouteOfKind (const std::vector<TriggerModRoute>& routes, int kind, int controller) noexcept;
} // namespace glimmerkey::processor
