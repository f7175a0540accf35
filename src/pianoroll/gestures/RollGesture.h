#pragma once

#include "pianoroll/press/RollPress.h"

namespace glimmerkey::pianoroll
{
struct RollContext;

/** One drag the roll runs from the press that began it to its release: a press handler makes it
    and hands it to the roll's gesture slot, which sends it the drags and the release, or a cancel
    when something else ends it (a pattern switch, the window closing). A gesture that edits the
    model owns its edit transaction: committed at the end, rolled back on cancel. */
class RollGesture
{
public:
    virtual ~RollGesture() = default;
    virtual void drag (const RollContext& context, const RollPress& press) = 0;
    virtual void end (const RollContext& context, const RollPress& press) = 0;
    virtual void cancel (const RollContext& context) = 0;
};
} // namespace glimmerkey::pianoroll
