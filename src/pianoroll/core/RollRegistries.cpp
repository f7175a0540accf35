#include "pianoroll/core/RollRegistries.h"

#include "pianoroll/core/RollLayout.h"

namespace glimmerkey::pianoroll
{
bool RollRegistries::addModal (const char* name, RollModalRecord record)
{
    const char* pass = record.paintPass;
    auto paint = record.paint;
    auto layout = record.layout;
    if (! modals.bind (name, std::move (record)))
        return false;
    const auto isOpen = [&records = modals, name] (const RollState& state) { return records.isOpen (name, state); };
    if (pass != nullptr && paint)
        paintPasses.bind (pass, std::move (paint), [isOpen] (const RollPaintContext& c) { return isOpen (c.state); });
    if (layout)
        layoutSteps.add (name, [isOpen, layout] (const RollLayoutContext& c, RollLayout& out) {
            if (isOpen (c.state))
                layout (c, out);
        });
    return true;
}
} // namespace glimmerkey::pianoroll
