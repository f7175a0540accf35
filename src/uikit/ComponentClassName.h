#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::uikit
{
/** A component's class as the compiler names it, demangled ("glimmerkey::PianoRollEditor"), for
    the diagnostic reports that describe a window's components. */
juce::String componentClassName (const juce::Component& component);
} // namespace glimmerkey::uikit
