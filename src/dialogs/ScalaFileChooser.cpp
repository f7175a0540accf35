/*
 * Builds the chooser with both suffixes in one filter, and passes true to ask for the native
 * dialog.
 */
#include "dialogs/ScalaFileChooser.h"

namespace glimmerkey::dialogs
{
std::unique_ptr<juce::FileChooser> makeScalaFileChooser (const juce::File& startLocation)
{
    return std::make_unique<juce::FileChooser> ("Import a Scala scale (.scl) or keyboard map (.kbm)",
                                                startLocation, "*.scl;*.kbm", true);
}
} // namespace glimmerkey::dialogs
