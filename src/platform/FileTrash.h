#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::platform
{
/** Moves a file to the desktop's trash (the freedesktop.org layout under $XDG_DATA_HOME, else
    ~/.local/share), with the .trashinfo record that lets a file manager put it back. Creates the
    trash folders when missing. Returns the file's new place, or a non-existent file on failure
    (the original is then left where it was). */
juce::File moveFileToTrash (const juce::File& file);
} // namespace glimmerkey::platform
