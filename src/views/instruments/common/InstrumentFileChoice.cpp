/*
 * Picks the first usable file from a drop, and runs the asynchronous dialog that leads to the same
 * kind of load.
 */
#include "views/instruments/common/InstrumentFileChoice.h"

namespace glimmerkey::views
{
juce::String firstAcceptedFile (const juce::StringArray& files, bool (*accepts) (const juce::String&))
{
    for (const auto& f : files)
        if (accepts (f))
            return f;
    return {};
}

void chooseInstrumentFile (std::unique_ptr<juce::FileChooser>& chooser, const juce::String& title, const juce::String& patterns,
                           juce::Component& owner, std::function<void (const juce::File&)> load)
{
    // The caller keeps the chooser because it must outlive this call: the dialog is still open
    // when the function returns, and destroying the chooser ends it.
    chooser = std::make_unique<juce::FileChooser> (title, juce::File(), patterns, true);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [safe = juce::Component::SafePointer<juce::Component> (&owner), load = std::move (load)] (const juce::FileChooser& fc) {
                              const auto file = fc.getResult();
                              // A cancelled dialog gives an empty file, which fails existsAsFile,
                              // so load is not called.
                              if (safe != nullptr && file.existsAsFile())
                                  load (file);
                          });
}
} // namespace glimmerkey::views
