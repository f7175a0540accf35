#include "editor/WindowRegistration.h"

namespace glimmerkey::editor
{
void registerWindowParts()
{
    // One line per folder of the window, e.g. pianoroll::registerRollParts(); none declares
    // anything of its own yet.
}
} // namespace glimmerkey::editor
