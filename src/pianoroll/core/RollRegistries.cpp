/*
 * Enters a modal in the modal table, then ties its painting and layout to that entry, so both ask
 * the table at run time whether the modal is open.
 */
#include "pianoroll/core/RollRegistries.h"

#include "pianoroll/core/RollLayout.h"

#include <cstring>

namespace glimmerkey::pianoroll
{
bool RollRegistries::addModal (const char* name, RollModalRecord record)
{
    // Copied out first, because the bind below moves the record away.
    const char* pass = record.paintPass;
    auto paint = record.paint;
    auto layout = record.layout;
    if (! modals.bind (name, std::move (record)))
        return false;
    // Keeps the name pointer, not its text, so the characters must outlive these callbacks; a
    // string literal does.
    const auto isOpen = [&records = modals, name] (const RollState& state) { return records.isOpen (name, state); };
    if (pass != nullptr && paint)
    {
        const auto names = paintPasses.names();
        // The slot is the pass's zero-based place in the paint order: the third pass gives 2.
        for (size_t i = 0; i < names.size(); ++i)
            if (std::strcmp (names[i], pass) == 0)
                modals.setPaintSlot (name, (int) i);
        // Open modals are drawn together, the last opened on top (RollModalRecords::paintStacked).
        paintPasses.bind (pass, [&records = modals, name] (const RollPaintContext& c) { return records.paintStacked (name, c); },
                          [isOpen] (const RollPaintContext& c) { return isOpen (c.state); });
    }
    if (layout)
        layoutSteps.add (name, [isOpen, layout] (const RollLayoutContext& c, RollLayout& out) {
            if (isOpen (c.state))
                layout (c, out);
        });
    return true;
}
} // namespace glimmerkey::pianoroll
