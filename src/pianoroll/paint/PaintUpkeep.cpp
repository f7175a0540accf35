#include "pianoroll/paint/PaintUpkeep.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/paint/QuickActionBar.h"

namespace glimmerkey::pianoroll
{
void paintUpkeep (const RollContext& context)
{
    // A slide still moving (or waiting to close) asks for the next frame itself.
    if (advanceQuickBarSlides (context.state, (double) context.nowMs()))
        context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll
