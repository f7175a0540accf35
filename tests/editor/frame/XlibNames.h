#pragma once

// Xlib for the window tests' harness. Xlib defines some names as macros that JUCE and the
// project use for their own: two event types (KeyPress, KeyRelease: every later juce::KeyPress
// would turn into a number) and the null resource (None, a member of several enums). The macros
// go, and the few tests that need those values name them from here. The window tests' files are
// compiled in batches of their own, so nothing defined here reaches a file that does not ask
// for it.
#include <X11/Xlib.h>

namespace glimmerkey::test::xnames
{
constexpr int keyPress = KeyPress;
constexpr int keyRelease = KeyRelease;
constexpr long none = None;
} // namespace glimmerkey::test::xnames

#undef KeyPress
#undef KeyRelease
#undef None
