// A saved theme file, read from disk as the theme list reads it.
#include "support/FuzzJuce.h"

#include "prefs/SavedThemeList.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("gk-fuzz-theme-" + juce::String (juce::Time::currentTimeMillis()) + ".json");
    file.replaceWithData (data, size);
    glimmerkey::prefs::readThemeFile (file);
    return 0;
}
