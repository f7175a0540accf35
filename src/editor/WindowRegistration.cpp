#include "editor/WindowRegistration.h"

#include "editor/files/EditorFileCommands.h"
#include "editor/news/OnlineTickStep.h"
#include "pianoroll/RollFolders.h"

namespace glimmerkey::editor
{
void registerWindowParts()
{
    // One line per folder of the window, e.g. pianoroll::registerRollParts().
    EditorFileCommands::registerTickStep();
    OnlineTickStep::registerTickStep();
    pianoroll::registerRollParts();
}
} // namespace glimmerkey::editor
