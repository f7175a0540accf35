#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

namespace glimmerkey::hosting
{
/** What the effect mixer and the parameter-mapping strip use of the effect chain, which they hold
    for the window's life: the slots' plug-ins, names and settings, the generator and master gains,
    the change count they poll, loading, reordering and removing effects, the notices of a slot
    closing or missing its file, and the effect side of parameter learn. They get this instead of
    the chain, whose audio-thread, state and lock calls stay with the processor. Message thread. */
class FxChainControls
{
public:
    static constexpr int numSlots = 4;
    using Done = std::function<void (bool success, const juce::String& error)>;

    virtual ~FxChainControls() = default;

    /** Raised after every change of a slot's plug-in, name, file or settings. */
    virtual int changeCounter() const noexcept = 0;
    virtual float generatorGainValue() const noexcept = 0;
    virtual void setGeneratorGain (float gain) noexcept = 0;
    virtual float masterGainValue() const noexcept = 0;
    virtual void setMasterGain (float gain) noexcept = 0;

    /** The slot's effect, null when empty; it changes only on the message thread. */
    virtual juce::AudioPluginInstance* slotPlugin (int slot) const noexcept = 0;
    virtual const juce::String& slotName (int slot) const noexcept = 0;
    /** A restored slot whose plug-in is missing or not yet agreed to. */
    virtual bool slotIsPlaceholder (int slot) const noexcept = 0;
    virtual bool slotBypassed (int slot) const noexcept = 0;
    virtual void setSlotBypassed (int slot, bool bypassed) noexcept = 0;
    /** The effect receives a copy of the block's MIDI. */
    virtual bool slotMidiInput (int slot) const noexcept = 0;
    virtual void setSlotMidiInput (int slot, bool on) noexcept = 0;
    virtual float slotMix (int slot) const noexcept = 0;
    virtual void setSlotMix (int slot, float mix) noexcept = 0;
    virtual float slotGain (int slot) const noexcept = 0;
    virtual void setSlotGain (int slot, float gain) noexcept = 0;

    virtual void loadSlot (int slot, const juce::String& file, juce::AudioPluginFormatManager& formats, Done done) = 0;
    virtual void unloadSlot (int slot) = 0;
    /** Reorders two slots: plug-ins, names, files and settings change places. */
    virtual void exchangeSlots (int first, int second) = 0;

    /** What the holder is told just before a slot's plug-in is removed or replaced, and when a
        restored state names a plug-in file that does not exist; {} for none. */
    virtual void setSlotNotices (std::function<void (int slot)> onClosing,
                                 std::function<void (int slot, const juce::String& displayName)> onMissing) = 0;

    virtual void startLearn() = 0;
    /** Removes every gesture listener and resets the learn cell. */
    virtual void endLearn() = 0;
    virtual bool isLearning() const noexcept = 0;
    /** The first gesture's cell (slot x 100000 + parameter), -1 when none; reading resets it. */
    virtual int takeLearnCell() noexcept = 0;
    /** The values a learn compares against; the strip moves them along while it settles. */
    virtual std::vector<float>& learnBaselines (int slot) = 0;
    virtual std::vector<bool>& learnMovedFlags (int slot) = 0;
};
} // namespace glimmerkey::hosting
