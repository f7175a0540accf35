#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

/** A host-automatable macro (0..1) that the user maps onto a target inside the plug-in:
    a hosted-instrument parameter, an effect-slot parameter or mix, or a built-in synth target. */
class MappableParameter : public juce::AudioParameterFloat
{
public:
    using ChangeCallback = std::function<void (int index, float value)>;

    explicit MappableParameter (int index);

    /** Maps the macro: kind -1 the instrument, 0..3 an effect slot (target -2 = the slot's mix). */
    void assign (int newTarget, const juce::String& name, int newKind);
    /** Unmaps the macro and gives it back its default name. */
    void clear();

    juce::String getName (int maximumStringLength) const override;

    int getIndex() const noexcept { return index; }
    int getTarget() const noexcept { return target.load (std::memory_order_relaxed); }
    int getKind() const noexcept { return kind.load (std::memory_order_relaxed); }
    bool isMapped() const noexcept { return getTarget() >= 0 || getTarget() == -2; }
    juce::String getMappedName() const;

    /** Set on the message thread only, while the host cannot call (construction, teardown, restore). */
    ChangeCallback onChange;

protected:
    void valueChanged (float newValue) override;

private:
    static juce::String defaultName (int index);

    const int index;
    std::atomic<int> target { -1 };
    std::atomic<int> kind { -1 };
    juce::SpinLock nameLock;
    juce::String mappedName;
    juce::String displayName;
};
