// What the window reads and asks of the hosted instrument: message thread.

#include "processor/GlimmerkeyAudioProcessor.h"

#include "hosting/SynthHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Answers the window's questions about the hosted instrument and hands it the editor and the fault
// and removal callbacks. Each call asks the synth host anew and nothing is cached here, so a
// missing instance shows up as a null pointer or an empty optional.
GlimmerkeyAudioProcessor::HostedSynthPresence GlimmerkeyAudioProcessor::hostedSynthPresence() const noexcept
{
    const auto& host = instruments.synthHost();
    HostedSynthPresence presence;
    presence.loaded = host.isLoaded();
    presence.instance = host.getHostedInstance();
    return presence;
}

std::optional<juce::String> GlimmerkeyAudioProcessor::hostedSynthInstanceName() const
{
    if (const auto* instance = instruments.synthHost().getHostedInstance())
        return instance->getName();
    return std::nullopt;
}

std::unique_ptr<juce::Component> GlimmerkeyAudioProcessor::createHostedSynthEditor()
{
    // The unique_ptr makes the caller the owner of the editor.
    return std::unique_ptr<juce::Component> (instruments.synthHost().createHostedEditor());
}

void GlimmerkeyAudioProcessor::setHostedSynthNotices (std::function<void (const juce::String&)> onFault, std::function<void()> onRemoving)
{
    auto& host = instruments.synthHost();
    // Replaces both earlier callbacks; empty functions clear them.
    host.onAudioFault = std::move (onFault);
    host.onPluginRemoving = std::move (onRemoving);
}
