#pragma once

namespace juce
{
class Component;
}

namespace glimmerkey::uikit
{
/** Puts the top-level window that holds `lower` directly beneath the one that holds `upper`,
    without activating, moving or resizing either. Both must be on the desktop (or inside a
    window that is); otherwise nothing happens. Under X11 this is a restack request, which a
    window manager may decline. Message thread. */
void stackDirectlyBelow (juce::Component& lower, juce::Component& upper);
} // namespace glimmerkey::uikit
