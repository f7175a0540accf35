/*
 * Both answers are asked of the services at each call; the context itself keeps no copy that could
 * go stale.
 */
#include "editor/core/EditorContext.h"

#include "prefs/Preferences.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"

namespace glimmerkey::editor
{
float EditorContext::scale() const
{
    return services.preferences.uiScaleFactor();
}

bool EditorContext::isStandalone() const
{
    return processor::settingsFacet (services.processor).isStandalone();
}
} // namespace glimmerkey::editor
