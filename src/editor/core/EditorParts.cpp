#include "editor/core/EditorParts.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "editor/news/WhatsNewDialog.h"
#include "views/routing/ModeOnboardingDialog.h"
#include "views/routing/MpeCheckDialog.h"
#include "views/routing/RoutingDialog.h"

namespace glimmerkey::editor
{
std::vector<juce::Component*> EditorParts::openOverlays() const
{
    std::vector<juce::Component*> open;
    if (auto* d = startup.onboardingDialog())
        open.push_back (d);
    if (auto* d = startup.whatsNewDialog())
        open.push_back (d);
    if (auto* d = mpeCheck.dialog())
        open.push_back (d);
    if (auto* d = midiSettings.dialog())
        open.push_back (d);
    if (auto* c = quickStart.catcher())
        open.push_back (c);
    for (const auto& added : context.views.added)
        if (added.spec.placement == ViewPlacement::overlay && added.component->isVisible())
            open.push_back (added.component.get());
    return open;
}

bool EditorParts::isAnyOverlayOpen() const
{
    return quickStart.isShowing() || ! openOverlays().empty();
}
} // namespace glimmerkey::editor
