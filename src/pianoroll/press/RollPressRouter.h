#pragma once

#include "pianoroll/core/NamedSteps.h"
#include "pianoroll/press/RollPress.h"

#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's one press entry: a prologue every press runs, then the candidates in their fixed
    order, the first that takes the press ending it. Each folder binds the candidates it serves
    from its registration; an unbound candidate takes nothing. While an in-roll modal is open the
    candidates from free transform to the help overlay are skipped: the modals come first. */
class RollPressRouter
{
public:
    /** True when the handler took the press. */
    using Handler = std::function<bool (const RollContext&, const RollPress&)>;

    RollPressRouter();

    /** Binds a handler to the candidate of that name; false when the order has no such name. */
    bool bind (const char* name, Handler handler);
    bool isBound (const char* name) const noexcept;

    /** Runs the prologue and the candidates; the name of the candidate that took the press, or
        nullptr when none did. */
    const char* dispatch (const RollContext& context, const RollPress& press) const;

    std::vector<const char*> names() const;

private:
    NamedSteps<Handler> entries;
};
} // namespace glimmerkey::pianoroll
