#include "editor/DefaultEditorServices.h"

#include "editor/services/OnlineServices.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::editor
{
DefaultEditorServices::DefaultEditorServices (processor::WindowFacingProcessor& processor)
    : all { processor,
            prefs::Preferences::instance(),
            prefs::ThemeStore::instance(),
            prefs::ShortcutRegistry::instance(),
            clock,
            toastSink,
            fileChoosers,
            jobs,
            OnlineServices::processWide() }
{
}
} // namespace glimmerkey::editor
