/*
 * Keeps a flat list of pointers to kinds, searched linearly, where identity is the address and the
 * name must be unique.
 */
#include "pianoroll/core/RollGestureKinds.h"

#include "pianoroll/core/NamedSteps.h"

#include <cstring>

namespace glimmerkey::pianoroll
{
bool RollGestureKinds::add (const RollGestureKind& kind)
{
    // Registering the same object again succeeds without a second entry.
    if (contains (kind))
        return true;
    if (find (kind.name) != nullptr)
    {
        namedStepsBoundTwice().push_back (kind.name);
        return false;
    }
    // Only the address is stored, so the kind must outlive this list.
    kinds.push_back (&kind);
    return true;
}

const RollGestureKind* RollGestureKinds::find (const char* name) const noexcept
{
    for (const auto* kind : kinds)
        if (std::strcmp (kind->name, name) == 0)
            return kind;
    return nullptr;
}

bool RollGestureKinds::contains (const RollGestureKind& kind) const noexcept
{
    for (const auto* k : kinds)
        if (k == &kind)
            return true;
    return false;
}
} // namespace glimmerkey::pianoroll
