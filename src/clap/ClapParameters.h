#pragma once

#include "clap/ClapPluginTypes.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

/** The processor's parameters as CLAP parameters. A parameter's CLAP id is its index; continuous
    parameters run 0..1 (JUCE's normalised value), stepped ones 0..steps-1. Changes made inside the
    plug-in (the window, the processor) are queued and sent to the host as parameter events with
    their gestures from the next block or flush. */
class ClapParameters : private juce::AudioProcessorListener
{
public:
    /** requestFlush is called (off the audio thread) when changes wait for the host. */
    ClapParameters (juce::AudioProcessor& processor, std::function<void()> requestFlush);
    ~ClapParameters() override;

    uint32_t count() const noexcept { return (uint32_t) parameters.size(); }
    bool getInfo (uint32_t index, clapabi::ParamInfo* info) const;
    bool getValue (uint32_t id, double* value) const;
    bool valueToText (uint32_t id, double value, char* buffer, uint32_t capacity) const;
    bool textToValue (uint32_t id, const char* text, double* value) const;

    /** Applies a value the host sent (audio thread, or main thread while not processing). */
    void applyHostValue (uint32_t id, double value) noexcept;

    /** Sends the queued changes as parameter events. */
    void writeChanges (const clapabi::OutputEvents* out) noexcept;

    /** Calls that happen on this thread are audio-thread calls (no flush requests from there). */
    void setAudioThread (std::thread::id id) noexcept { audioThread.store (id); }

private:
    enum PendingBits : uint32_t { pendingBegin = 1, pendingValue = 2, pendingEnd = 4 };

    juce::AudioProcessorParameter* find (uint32_t id) const noexcept;
    int stepsOf (const juce::AudioProcessorParameter&) const noexcept;
    double toClap (const juce::AudioProcessorParameter&, float normalised) const noexcept;
    float fromClap (const juce::AudioProcessorParameter&, double value) const noexcept;
    void markPending (int index, uint32_t bits, float value);

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::function<void()> requestFlush;
    std::unique_ptr<std::atomic<uint32_t>[]> pendingBits;
    std::unique_ptr<std::atomic<float>[]> pendingValues;
    std::atomic<int> indexBeingSetByHost { -1 };
    std::atomic<std::thread::id> audioThread {};
};
