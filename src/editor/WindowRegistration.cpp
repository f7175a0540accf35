#include "editor/WindowRegistration.h"

#include "editor/files/EditorFileCommands.h"

namespace glimmerkey::editor
{
void registerWindowParts()
{
    // One line per folder of the window, e.g. pianoroll::registerRollParts().
    EditorFileCommands::registerTickStep();
}
} // namespace glimmerkey::editor
