#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The 14-bit pitch-bend (8192 = none, 0..16383) that makes an auditioned MIDI key sound at the
    pitch the snap tuning gives it: on the 12-step grid the tuning's deviation for the key (with
    its root fixed, chosen, or taken from the lowest note sounding at the root beat), on an
    N-step grid the pitch of the key's grid step under the tuning. 8192 while tuning snap is off,
    without a tuning, or with a tuning that does not fit the grid. */
int auditionBendFor (const RollContext& context, int key);

/** The grid degree of the snap tuning's root at a beat: 0 for a tuning without a root, the chosen
    key's degree, else the degree of the lowest note (other than `excludeId`) sounding there; -1
    when none sounds. */
int tuningRootDegreeAt (const RollContext& context, double beat, int excludeId, bool atEnd);
} // namespace glimmerkey::pianoroll
