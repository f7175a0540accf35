#pragma once

namespace glimmerkey::pianoroll
{
class RollCommandTable;

/** The rows of the roll's core: the tool keys, reveal and the runner's Ctrl+Shift+R. */
void registerCoreCommands (RollCommandTable& table);
} // namespace glimmerkey::pianoroll
