#pragma once

#include <initializer_list>

namespace juce
{
class Component;
}

namespace glimmerkey::editor::x11keys
{
/** The space bar is held down now, whichever window has the keyboard (false without a display). */
bool isSpaceDown();

/** The keyboard focus is in a native window inside one of these components' native windows,
    and not that window itself (false without a display; null entries are skipped). */
bool isFocusInsideChildOf (std::initializer_list<juce::Component*> windows);
} // namespace glimmerkey::editor::x11keys
