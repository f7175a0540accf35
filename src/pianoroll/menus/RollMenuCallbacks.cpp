#include "pianoroll/menus/RollMenuCallbacks.h"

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
        act (*context, chosen);
    };
}

std::function<void (bool)> forConfirmation (later::RollRef roll, std::function<void (const RollContext&)> act,
                                            std::function<void (const RollContext&)> dismiss)
{
    return [roll, act = std::move (act), dismiss = std::move (dismiss)] (bool confirmed) {
        if (const auto* context = roll.get(); context != nullptr && confirmed && act)
            act (*context);
        // The action may have ended the roll: looked up again before the dialog is removed.
        if (const auto* context = roll.get(); context != nullptr && dismiss)
            dismiss (*context);
    };
}
} // namespace glimmerkey::pianoroll::menuCallbacks
