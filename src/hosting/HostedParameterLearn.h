#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

namespace glimmerkey::hosting
{
/** Finds which parameter of a hosted instrument the user is moving, for the macro mapping: the
    first change gesture the instrument reports wins at once; otherwise the values are watched,
    first for 8 calibration ticks (parameters that move by themselves get masked and then need a
    jump of more than 0.2 between two ticks to count), then for a change of more than 0.02 from
    the baseline. Message thread, except the gesture callback. */
class HostedParameterLearn
{
public:
    /** Registered on the instrument during learn; records the first gesture's parameter. */
    class GestureListener : public juce::AudioProcessorListener
    {
    public:
        explicit GestureListener (std::atomic<int>& cell) noexcept : gestureCell (&cell) {}
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override;

    private:
        std::atomic<int>* gestureCell;
    };

    HostedParameterLearn() = default;
    ~HostedParameterLearn();

    /** Arms learn; `instrument` may be null (learn then settles on nothing). */
    void start (juce::AudioProcessor* instrument);
    /** One tick of the strip's timer: the parameter index learned, or -1. */
    int poll (juce::AudioProcessor* instrument, juce::String& nameOut);
    /** The user ends learn: the gesture, else the largest change above 0.001, else -1. */
    int finish (juce::AudioProcessor* instrument, juce::String& nameOut);
    /** Ends learn on parameter `index` and names it. */
    int finishWith (juce::AudioProcessor* instrument, int index, juce::String& nameOut);
    /** The instrument is going: unregisters from it and disarms. */
    void detach();

    bool isActive() const noexcept { return learnActive; }
    int gestureIndex() const noexcept { return gestureCell.load(); }

    static constexpr float movedThreshold = 0.0005f;
    static constexpr float changeThreshold = 0.02f;
    static constexpr float jitterJump = 0.2f;
    static constexpr float finishThreshold = 0.001f;
    static constexpr int calibrationTicks = 8;

private:
    void stopListening();
    void forget();

    bool learnActive = false;
    std::vector<float> learnBaselines;
    std::vector<bool> learnMask;
    std::vector<char> learnMoved;
    int learnTicks = 0;
    std::atomic<int> gestureCell { -1 };
    GestureListener gestureListener { gestureCell };
    juce::AudioProcessor* listenedInstance = nullptr;
};
} // namespace glimmerkey::hosting
