#include "hosting/DefaultPresetQuirks.h"

namespace glimmerkey::hosting
{
bool DefaultPresetQuirks::appliesTo (const juce::String& instrumentName)
{
    // Anywhere in the name and in any case: builds and forks name themselves around it.
    return instrumentName.toLowerCase().contains ("vital");
}

void DefaultPresetQuirks::apply (juce::AudioProcessor& instrument, const juce::String& instrumentName)
{
    if (! appliesTo (instrumentName))
        return;
    for (auto* parameter : instrument.getParameters())
    {
        const auto name = parameter->getName (128).toLowerCase();
        if (! name.contains ("mpe") || ! name.contains ("enable"))
            continue;
        if (parameter->getValue() < 0.5f)
            parameter->setValue (1.0f);
        return;
    }
}
} // namespace glimmerkey::hosting
