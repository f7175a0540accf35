// The plug-in's entry: the format wrappers call createPluginFilter for every new instance.
#include "editor/DesktopDisplays.h"
#include "editor/GlimmerkeyAudioProcessorEditor.h"
#include "editor/ServiceClient.h"
#include "editor/WindowRegistration.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/standalone/KeptStateStartup.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    static const bool editorInstalled = [] {
        glimmerkey::editor::registerWindowParts();
        // The processor reads no desktop itself: a new instance's default UI scale comes from here.
        glimmerkey::processor::DefaultUiScale::setDisplaySource (&glimmerkey::editor::readDesktopDisplays);
        GlimmerkeyAudioProcessor::setEditorFactory ([] (GlimmerkeyAudioProcessor& p) -> juce::AudioProcessorEditor* {
            return new GlimmerkeyAudioProcessorEditor (p, p);
        });
        return true;
    }();
    juce::ignoreUnused (editorInstalled);
    auto* processor = new GlimmerkeyAudioProcessor();
    // The stand-alone app's kept sketch, before the wrapper opens a window on the processor.
    glimmerkey::processor::standalone::restoreOfferedKeptState (*processor);
    glimmerkey::editor::ServiceClient::instance().postUsagePingOnce();
    return processor;
}
