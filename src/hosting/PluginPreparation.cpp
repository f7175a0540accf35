/*
 * Sets hosted plug-ins up for playing, from bus layout, rate and block size to the prepare itself,
 * with a guarded variant that takes a crashed instance out of the caller's hands.
 */
#include "hosting/PluginPreparation.h"

#include "hosting/LoadBreadcrumbs.h"
#include "hosting/ParkedPlugins.h"
#include "hosting/PluginTrust.h"
#include "platform/FaultGuard.h"

namespace glimmerkey::hosting
{
void setStereoPlayConfig (juce::AudioProcessor& plugin, double sampleRate, int blockSize)
{
    // Only bus 0 of each direction is asked, and the answer is not checked: after a refusal the
    // plug-in goes on with the layout it has.
    for (const bool isInput : { true, false })
        if (plugin.getBusCount (isInput) > 0 && plugin.getChannelCountOfBus (isInput, 0) != 2)
            plugin.setChannelLayoutOfBus (isInput, 0, juce::AudioChannelSet::stereo());
    plugin.disableNonMainBuses();
    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
}

void preparePlugin (juce::AudioProcessor& plugin, double sampleRate, int blockSize)
{
    plugin.releaseResources();
    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
}

bool prepareNewInstance (std::unique_ptr<juce::AudioPluginInstance>& instance, double sampleRate, int blockSize,
                         const juce::String& file)
{
    auto* plugin = instance.get();
    if (! platform::FaultGuard::run ([&] { preparePlugin (*plugin, sampleRate, blockSize); }).faulted)
        return true;
    // The move leaves the caller's `instance` null, so the caller cannot destroy or use a plug-in
    // that stopped halfway through its prepare.
    ParkedPlugins::park (std::move (instance));
    PluginTrust::markFaulted (file);
    return false;
}

juce::String initialisationCrashMessage()
{
    return "Plugin crashed during initialization. Check " + LoadBreadcrumbs::logFile().getFullPathName()
           + " for details.";
}
} // namespace glimmerkey::hosting
