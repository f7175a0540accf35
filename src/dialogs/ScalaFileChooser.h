#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::dialogs
{
/** The chooser through which the user picks a Scala scale (.scl) or keyboard map (.kbm) to import.
    It starts at startLocation (a file or a folder; an empty file lets the system choose) and uses
    the system's own dialog where one exists. The caller launches it asynchronously to open one
    file and keeps it alive until the result arrives. */
std::unique_ptr<juce::FileChooser> makeScalaFileChooser (const juce::File& startLocation);
} // namespace glimmerkey::dialogs
