/*
 * Drives the online services from the editor's tick: the first tick attaches the banner and posts
 * the update check, and whichever tick first finds an update shows the banner.
 */
#include "editor/news/OnlineTickStep.h"

#include "editor/ServiceClient.h"
#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "editor/services/NewsFeed.h"
#include "editor/services/OnlineServices.h"
#include "editor/timer/TickStepRegistry.h"

namespace glimmerkey::editor
{
void OnlineTickStep::registerTickStep()
{
    // Before the what's-new step (27), which asks the news store what is unseen.
    TickStepRegistry::instance().add ({ 26.5, "onlineServices", &OnlineTickStep::tick, true });
}

void OnlineTickStep::tick (TickContext& t)
{
    auto& online = t.ctx.services.online;
    auto& banner = t.ctx.views.updateBanner;
    if (t.firstTick)
    {
        banner.attach (online);
        online.client.postUpdateCheckOnce();
    }
    online.news.start();
    // The visibility test keeps this from laying out again on every tick. The relayout is needed
    // because the body layout takes the banner's visibility as input.
    if (! banner.isVisible() && online.client.updateAvailable())
    {
        banner.setVisible (true);
        t.ctx.relayout();
    }
}
} // namespace glimmerkey::editor
