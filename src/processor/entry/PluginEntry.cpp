// The plug-in's entry: the format wrappers call createPluginFilter for every new instance.
#include "editor/DesktopDisplays.h"
#include "editor/GlimmerkeyAudioProcessorEditor.h"
#include "editor/ServiceClient.h"
#include "editor/WindowRegistration.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/ProcessorSelfTest.h"

namespace
{
/** In the stand-alone app, "--selftest" checks the new processor once the message loop runs and
    ends the process with the result. */
void postSelfTestWhenAsked (GlimmerkeyAudioProcessor& processor)
{
    if (! juce::JUCEApplicationBase::isStandaloneApp() || juce::JUCEApplicationBase::getInstance() == nullptr)
        return;

    const auto arguments = juce::JUCEApplicationBase::getInstance()->getCommandLineParameterArray();
    if (! glimmerkey::processor::ProcessorSelfTest::isRequested (arguments))
        return;

    // The processor lives as long as the app's window; the test ends the process before that.
    juce::MessageManager::callAsync ([&processor, arguments] {
        glimmerkey::processor::ProcessorSelfTest::runAndExit (processor, arguments);
    });
}
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    static const bool editorInstalled = [] {
        glimmerkey::editor::registerWindowParts();
        // The processor reads no desktop itself: a new instance's default UI scale comes from here.
        glimmerkey::processor::DefaultUiScale::setDisplaySource (&glimmerkey::editor::readDesktopDisplays);
        GlimmerkeyAudioProcessor::setEditorFactory ([] (GlimmerkeyAudioProcessor& p) -> juce::AudioProcessorEditor* {
            return new GlimmerkeyAudioProcessorEditor (p);
        });
        return true;
    }();
    juce::ignoreUnused (editorInstalled);
    auto* processor = new GlimmerkeyAudioProcessor();
    ServiceClient::instance().postUsagePingOnce();
    postSelfTestWhenAsked (*processor);
    return processor;
}
