#include "editor/core/EditorContext.h"

#include "prefs/Preferences.h"
#include "processor/WindowFacingProcessor.h"

namespace glimmerkey::editor
{
float EditorContext::scale() const
{
    return services.preferences.uiScaleFactor();
}

bool EditorContext::isStandalone() const
{
    return services.processor.isStandalone();
}
} // namespace glimmerkey::editor
