#include "pianoroll/paint/RollPaintLayout.h"

#include "pianoroll/core/RollLayout.h"
#include "pianoroll/paint/Ruler.h"

namespace glimmerkey::pianoroll
{
void registerRollPaintLayout (RollLayoutSteps& steps)
{
    steps.add ("timeSelectionClose", [] (const RollLayoutContext& c, RollLayout& layout) {
        const auto button = timeSelectionCloseButton (c.state, c.geometry);
        if (! button.isEmpty())
            layout.addTarget ("timeSelectionClose", button);
    });
}
} // namespace glimmerkey::pianoroll
