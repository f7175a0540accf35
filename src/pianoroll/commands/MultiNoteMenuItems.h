#pragma once

namespace glimmerkey::pianoroll
{
struct RollRegistries;

/** The multi-note menu's generator, pitch, look, unison and transform items (the flips among
    them): each runs the command row it names (a dialog, a quick action) on the selection as it is
    when chosen; an item whose row is not there shows greyed. */
namespace multinotemenu
{
void registerItems (RollRegistries& registries);
} // namespace multinotemenu
} // namespace glimmerkey::pianoroll
