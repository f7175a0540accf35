/*
 * Refreshes the window's copies once per tick, each at its own rate: recording views on a change,
 * lock pitches every time, the oscilloscope only while its view is showing and running.
 */
#include "editor/feeds/LiveFeedCopies.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/timer/TickStep.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingMidi.h"

namespace glimmerkey::editor
{
void LiveFeedCopies::take (TickContext& tick)
{
    auto& ctx = tick.ctx;
    auto& copies = ctx.state.feeds;
    auto& feeds = processor::feedsFacet (ctx.processor());
    auto& midi = processor::midiFacet (ctx.processor());

    // The flag forces a first copy even if the count still equals its initial 0.
    if (! copies.recordViewsTaken || midi.liveRecordChangeCount() != copies.recordChangeCount)
    {
        // A copy that kept meeting the writer is tried again on the next tick.
        std::uint32_t count = 0;
        if (midi.copyLiveRecordViews (*copies.recordViews, count))
        {
            // Keeps the count delivered with the copy, not the one tested above, so a change in
            // between is noticed next tick.
            copies.recordChangeCount = count;
            copies.recordViewsTaken = true;
        }
    }

    copies.lockPitch = feeds.lockNoteFrequencies();

    if (ctx.views.headerScope.isShowing() && ctx.views.headerScope.isRunning())
    {
        const auto scope = feeds.oscilloscope().copyLatest (copies.scopeA.data(), copies.scopeB.data(), scopeSamples);
        if (scope.complete)
            copies.scope = scope;
    }
}
} // namespace glimmerkey::editor
