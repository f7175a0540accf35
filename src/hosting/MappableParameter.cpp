#include "hosting/MappableParameter.h"

MappableParameter::MappableParameter (int i)
    : juce::AudioParameterFloat (juce::ParameterID ("mappedParam" + juce::String (i), 1),
                                 defaultName (i),
                                 juce::NormalisableRange<float> (0.0f, 1.0f, 0.0001f),
                                 0.0f),
      index (i),
      displayName (defaultName (i))
{
}

juce::String MappableParameter::defaultName (int i)
{
    return "Param " + juce::String (i + 1);
}

void MappableParameter::assign (int newTarget, const juce::String& name, int newKind)
{
    target.store (newTarget);
    kind.store (newKind);
    const juce::SpinLock::ScopedLockType lock (nameLock);
    mappedName = name;
    displayName = name.isEmpty() ? defaultName (index) : name;
}

void MappableParameter::clear()
{
    target.store (-1);
    kind.store (-1);
    const juce::SpinLock::ScopedLockType lock (nameLock);
    mappedName = {};
    displayName = defaultName (index);
}

juce::String MappableParameter::getMappedName() const
{
    const juce::SpinLock::ScopedLockType lock (nameLock);
    return mappedName;
}

juce::String MappableParameter::getName (int maximumStringLength) const
{
    const juce::SpinLock::ScopedLockType lock (nameLock);
    return displayName.substring (0, maximumStringLength);
}

void MappableParameter::valueChanged (float newValue)
{
    if (onChange)
        onChange (index, newValue);
}
