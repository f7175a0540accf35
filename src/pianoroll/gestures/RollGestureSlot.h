#pragma once

#include "pianoroll/gestures/RollGesture.h"

#include <memory>

namespace glimmerkey::pianoroll
{
/** Holds the roll's gesture in progress (at most one). A new gesture cancels the one before. */
class RollGestureSlot
{
public:
    void begin (const RollContext& context, std::unique_ptr<RollGesture> gesture);
    bool isActive() const noexcept { return active != nullptr; }
    void drag (const RollContext& context, const RollPress& press);
    void end (const RollContext& context, const RollPress& press);
    void cancel (const RollContext& context);

private:
    std::unique_ptr<RollGesture> active;
};
} // namespace glimmerkey::pianoroll
