#include "pianoroll/menus/RollMenuCallbacks.h"

#include "pianoroll/core/OutOfMemoryRefusal.h"

#include <algorithm>

namespace glimmerkey::pianoroll::menuCallbacks
{
std::function<void (int)> forMenu (later::RollRef roll, std::vector<int> itemIds,
                                   std::function<void (const RollContext&, int chosen)> act)
{
    return [roll, ids = std::move (itemIds), act = std::move (act)] (int chosen) {
        const auto* context = roll.get();
        if (context == nullptr || chosen == 0 || ! act)
            return;
        if (std::find (ids.begin(), ids.end(), chosen) == ids.end())
            return;
        // An answer that runs out of memory is refused as the roll's own input is.
        outOfMemory::refusing (*context, [&] {
            act (*context, chosen);
            return true;
        });
    };
}

std::function<void (bool)> forConfirmation (later::RollRef roll, std::function<void (const RollContext&)> act,
                                            std::function<void (const RollContext&)> dismiss)
{
    return [roll, act = std::move (act), dismiss = std::move (dismiss)] (bool confirmed) {
        if (const auto* context = roll.get(); context != nullptr && confirmed && act)
            outOfMemory::refusing (*context, [&] {
                act (*context);
                return true;
            });
        // The action may have ended the roll: looked up again before the dialog is removed.
        if (const auto* context = roll.get(); context != nullptr && dismiss)
            dismiss (*context);
    };
}
} // namespace glimmerkey::pianoroll::menuCallbacks
