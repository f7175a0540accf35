#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <functional>

/** A host-automatable macro (0..1) that the user maps onto a target inside the plug-in:
    a hosted-instrument parameter, an effect-slot parameter or mix, or a built-in synth target.
    The processor registers 128 of them ("mappedParam0".."mappedParam127", "Param 1".."Param 128")
    and forwards every value the host sets to the mapped target. */
class MappableParameter : public juce::AudioParameterFloat
{
public:
    using ChangeCallback = std::function<void (int index, float value)>;

    explicit MappableParameter (int index);

    /** Maps the macro. Target: a parameter index of the instrument (kind -1) or of the effect in
        slot `kind` (0..3); -2 with an effect slot is that slot's mix; -1 unmaps. The display name
        becomes `name`, or the numbered name when it is empty. */
    void assign (int newTarget, const juce::String& name, int newKind);
    /** Unmaps the macro and gives it back its default name. */
    void clear();

    juce::String getName (int maximumStringLength) const override;

    /** Target and kind read together: a value forwarded while the message thread re-maps the macro
        reaches either the old target or the new one, never a mix of the two. */
    struct Mapping
    {
        int target = -1;
        int kind = -1;
    };
    Mapping getMapping() const noexcept;

    int getIndex() const noexcept { return index; }
    int getTarget() const noexcept { return getMapping().target; }
    int getKind() const noexcept { return getMapping().kind; }
    /** Mapped onto a parameter; a mapping onto an effect slot's mix does not count. */
    bool isMapped() const noexcept { return getTarget() >= 0; }
    /** Mapped onto an effect slot's mix. */
    bool isMixMapping() const noexcept { return getTarget() == mixTarget && getKind() >= 0; }

    static constexpr int mixTarget = -2;
    juce::String getMappedName() const;

    /** Set on the message thread only, while the host cannot call (construction, teardown, restore). */
    ChangeCallback onChange;

protected:
    void valueChanged (float newValue) override;

private:
    static juce::String defaultName (int index);

    static std::uint64_t pack (int target, int kind) noexcept;

    const int index;
    std::atomic<std::uint64_t> mapping { pack (-1, -1) };
    juce::SpinLock nameLock;
    juce::String mappedName;
    juce::String displayName;
};
