#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::test
{
/** A fresh folder under the temporary folder, removed with everything in it at the end. */
class TempFolder
{
public:
    TempFolder()
        // A random name: CTest runs test programs in parallel, and a numbered "next free" name
        // can be picked by two of them at once (one then deletes the other's folder).
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("gk-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TempFolder() { folder.deleteRecursively(); }

    const juce::File& get() const noexcept { return folder; }
    juce::File operator/ (const juce::String& name) const { return folder.getChildFile (name); }

private:
    juce::File folder;
};
} // namespace glimmerkey::test
