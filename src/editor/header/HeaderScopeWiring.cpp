/*
 * Gives the header scope its input object and its callbacks. These reach the roll through a
 * captured pointer and the layout through the captured context, so both must stay alive as long as
 * the scope can call them.
 */
#include "editor/header/HeaderScopeWiring.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "windows/oscilloscope/ScopeInputs.h"

namespace glimmerkey::editor
{
void wireHeaderScope (EditorContext& ctx)
{
    auto& scope = ctx.views.headerScope;
    auto* roll = &ctx.views.roll;
    scope.setInputs (std::make_unique<windows::ProcessorScopeInputs> (ctx.processor()));
    scope.soundingPitches = [roll] { return roll->visualizers().playheadPitches(); };
    scope.onOpenVisualizer = [roll] {
        roll->visualizers().addVisualizer();
        roll->repaint();
    };
    scope.isVisualizerOpen = [roll] { return roll->visualizers().count() > 0; };
    scope.onHide = [&ctx] { ctx.relayout(); };
    // Attaches the roll under its own context, the same one the callback below passes to
    // openModal.
    pianoroll::tuningactions::attachRoll (roll->context(), *roll);
    scope.onTuningSnap = [roll] { pianoroll::tuningactions::openModal (roll->context()); };
}
} // namespace glimmerkey::editor
