#pragma once

namespace glimmerkey::editor
{
/** Declares, once per process and before any processor reads a saved state, what the window's
    folders add to the process-wide registries: their saved view keys (ViewStateSchema) and their
    commands' identifiers and default keys (ShortcutRegistry). A host may save a sketch without
    ever opening the window, and settings.json is read when the first processor starts: both must
    already know every key. The plug-in entry calls it; a test bench calls it before building a
    window. Each folder adds one call to its own registration function here. Safe to call again. */
void registerWindowParts();
} // namespace glimmerkey::editor
