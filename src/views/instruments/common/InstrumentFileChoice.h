#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace glimmerkey::views
{
/** The first of dropped files that `accepts` takes (empty when none). */
juce::String firstAcceptedFile (const juce::StringArray& files, bool (*accepts) (const juce::String&));

/** Opens an asynchronous chooser for one existing file (replacing `chooser`'s previous one) and
    hands the chosen file to `load`, only while `owner` still exists. */
void chooseInstrumentFile (std::unique_ptr<juce::FileChooser>& chooser, const juce::String& title, const juce::String& patterns,
                           juce::Component& owner, std::function<void (const juce::File&)> load);
} // namespace glimmerkey::views
