/*
 * Compares the strip's area with the last one reported on each timer step and calls the hook only
 * when it differs.
 */
#include "pianoroll/tips/HintStripFollow.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/tips/HintStripCover.h"

namespace glimmerkey::pianoroll
{
namespace
{
/** The strip's place the window was last told of (roll coordinates). */
struct ToldHintStrip
{
    juce::Rectangle<int> area;
};
} // namespace

void registerHintStripFollow (RollRegistries& r)
{
    // Starts as an empty rectangle, so the first non-empty area is reported. The step keeps this
    // pointer, so the stored state must outlive it.
    auto* told = &r.folderStates.get<ToldHintStrip>();
    r.timerSteps.bind ("hintStripFollow", [told] (const RollContext& c) {
        const auto now = hintstrip::area (c.surface);
        if (now != told->area)
        {
            told->area = now;
            c.hooks.hintStripMoved (now);
        }
        return TickResult {};
    });
}
} // namespace glimmerkey::pianoroll
