#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The menus folder: the shared form of the roll's menu and confirmation callbacks, and the menus
    whose actions live here (the Note Design panel's CC lane list). */
void registerMenus (RollRegistries& r);
} // namespace glimmerkey::pianoroll
