#pragma once

#include "processor/triggers/TriggerModRoute.h"

#include <mutex>
#include <vector>

namespace glimmerkey::processor
{
/** The trigger modulation routes as the trigger dialog's matrix edits them: in place, over the
    dialog's whole life, holding the lists' lock while it changes them (a host may save the routes
    from another thread); its own reads need none. Message thread. */
class TriggerRouteList
{
public:
    virtual ~TriggerRouteList() = default;

    virtual std::vector<TriggerModRoute>& routes() noexcept = 0;
    [[nodiscard]] virtual std::unique_lock<std::mutex> lockLists() const = 0;
};
} // namespace glimmerkey::processor
