/*
 * Paints one frame of the roll: fills the background, brings the roll up to date, then runs the
 * paint passes over a freshly built context. The upkeep calls come before the context is made,
 * because the context takes the geometry, layout and notes as they stand at that moment. The
 * context is a local of withRollPaintContext, so it may be used only inside the callback.
 */
#include "pianoroll/paint/RollFramePaint.h"

#include "pianoroll/camera/FollowCamera.h"
#include "pianoroll/core/HoverTipTiming.h"
#include "pianoroll/core/KeySpellingCache.h"
#include "pianoroll/core/PaintProbe.h"
#include "pianoroll/core/PaintTimer.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTimeline.h"
#include "pianoroll/paint/PaintUpkeep.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPaintPasses.h"
#include "pianoroll/core/RollPaintTimings.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::pianoroll
{
void withRollPaintContext (juce::Graphics& g, const RollContext& context,
                           const std::function<void (const RollPaintContext&)>& use)
{
    auto& services = context.services;
    const auto geometry = context.surface.geometry();
    RollPaintContext c { g, context.state, geometry, context.surface.layout(), context.model.notes(), *services.preferences,
                         *services.themes, *services.shortcuts, services.processor };
    c.notesVersion = context.model.copiedVersion();
    // Refreshed for the current scale before the address is taken, so the passes get spellings
    // that match it.
    c.spelling = &context.spelling.refresh (context.state.scale);
    c.lanes = &context.model.lanes();
    c.scanLayers = services.scanLayers;
    // The clocks are read once here, so passes that use these fields work with one time for the
    // whole frame.
    c.nowMs = context.nowMs();
    c.nowHiResMs = juce::Time::getMillisecondCounterHiRes();
    c.clockMs = hovertips::nowMs (context);
    use (c);
}

void paintRollFrame (juce::Graphics& g, const RollContext& context, const RollPaintPasses& passes, prefs::PaintReport* report,
                     RollPaintTimings* timings, PaintProbe* probe)
{
    // Lives until the function returns and so spans upkeep and passes, while prep is ended by hand
    // before the passes start.
    const PaintTotalTimer total (timings != nullptr ? &timings->totalPeak : nullptr,
                                 timings != nullptr ? &timings->totalMax : nullptr, timings != nullptr);
    PaintTimer prep (timings != nullptr ? &timings->slot (PaintSection::prep) : nullptr, timings != nullptr);
    // The probe's first lines show the pixel as handed in and whether the background changed it.
    const auto label = [probe] (const char* text) {
        // Without a probe each label does nothing.
        if (probe != nullptr)
            probe->record (text);
    };
    label ("start");
    g.fillAll (context.services.themes->background());
    label ("prep: fillAll(background)");
    paintUpkeep (context);
    timeline::updateForPaint (context);
    followcamera::beforePaint (context);
    prep.end();
    label ("prep (background, scroll clamp)");
    withRollPaintContext (g, context, [&] (const RollPaintContext& c) { passes.run (c, probe, report, timings); });
}
} // namespace glimmerkey::pianoroll
