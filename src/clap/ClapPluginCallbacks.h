#pragma once

#include "clap/ClapPluginTypes.h"

/** The C functions a host calls on a plug-in and its extensions. Each one checks its pointers
    and forwards to the ClapPlugin behind clapabi::Plugin::pluginData. */
namespace ClapPluginCallbacks
{
/** Fills the plug-in's function table. */
void fill (clapabi::Plugin& plugin);

/** The extension table for an id, or nullptr for an unknown one. */
const void* extension (const char* id);
} // namespace ClapPluginCallbacks
