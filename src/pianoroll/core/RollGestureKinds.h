#pragma once

#include "pianoroll/core/RollGestureKind.h"

#include <vector>

namespace glimmerkey::pianoroll
{
/** The gesture kinds the roll's folders registered: what the paint probe and the tests list, and
    where a name is looked up. A kind is added once (by address); a second kind of the same name
    is refused. */
class RollGestureKinds
{
public:
    /** False (and nothing added) when another kind already has the name. */
    bool add (const RollGestureKind& kind);
    /** The kind of that name, or null. */
    const RollGestureKind* find (const char* name) const noexcept;
    bool contains (const RollGestureKind& kind) const noexcept;
    const std::vector<const RollGestureKind*>& all() const noexcept { return kinds; }

private:
    std::vector<const RollGestureKind*> kinds;
};
} // namespace glimmerkey::pianoroll
