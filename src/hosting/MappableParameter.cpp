/*
 * Keeps a macro's target and kind in one 64-bit atomic, so they are read together without a lock,
 * and its names under a spin lock. The two are updated one after the other, so a reader can
 * briefly see a new target with the old name.
 */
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

std::uint64_t MappableParameter::pack (int target, int kind) noexcept
{
    // Casting through 32 bits stops a negative target from filling the upper half: target -2 with
    // kind 1 packs to 0x00000001fffffffe, and getMapping turns the halves back into -2 and 1.
    return ((std::uint64_t) (std::uint32_t) kind << 32) | (std::uint32_t) target;
}

MappableParameter::Mapping MappableParameter::getMapping() const noexcept
{
    const auto packed = mapping.load (std::memory_order_acquire);
    return { (int) (std::uint32_t) (packed & 0xffffffffu), (int) (std::uint32_t) (packed >> 32) };
}

void MappableParameter::assign (int newTarget, const juce::String& name, int newKind)
{
    mapping.store (pack (newTarget, newKind), std::memory_order_release);
    const juce::SpinLock::ScopedLockType lock (nameLock);
    // An empty name stays empty here, while the display name falls back to the numbered one.
    mappedName = name;
    displayName = name.isEmpty() ? defaultName (index) : name;
}

void MappableParameter::clear()
{
    mapping.store (pack (-1, -1), std::memory_order_release);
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
    // Passes the macro's index, not its target, so the receiver has to read the mapping itself.
    if (onChange)
        onChange (index, newValue);
}
