#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace glimmerkey::processor
{
/** Receives the values of macro lanes (the processor's parameter mapping). */
class MacroParameterSink
{
public:
    virtual ~MacroParameterSink() = default;
    /** Audio thread: macro parameter `index` (0..127) takes `value` (0..1). */
    virtual void setMacroValue (int index, float value) noexcept = 0;
};

/** Where in a block the CC lanes are sampled: one point per 64 samples, at most 8. */
struct CCLaneSchedule
{
    static constexpr int maxPoints = 8;

    std::array<double, maxPoints> beats {};
    std::array<int, maxPoints> samples {};
    int count = 0;

    static CCLaneSchedule forBlock (double startBeat, double blockBeats, int numSamples) noexcept;
};

/** Sends one lane event: controller -1 a pitch bend, -2 channel pressure (both on channel 1 when
    the lane's channel is 0 or below), -1000 - k macro parameter k (value / 1000), 0..127 a control
    change on the lane's channel or, for channel 0 or below, on all 16. */
void sendCCLaneEvent (juce::MidiBuffer& midi, int controller, int channel, int value, int sample,
                      MacroParameterSink* macros) noexcept;

/** Samples the CC lanes of a block and sends what changed. `lanes` renders the played sequence's
    published lanes (a CCLaneRenderer); `Event` its event type. Audio thread. Returns the number
    of events. */
template <typename Event, typename LaneRenderer>
int emitCCLanes (LaneRenderer& lanes, double startBeat, double blockBeats, int numSamples,
                 juce::MidiBuffer& midi, MacroParameterSink* macros) noexcept
{
    constexpr int maxEvents = 128;
    const auto schedule = CCLaneSchedule::forBlock (startBeat, blockBeats, numSamples);
    std::array<Event, maxEvents> events {};
    std::array<int, maxEvents> offsets {};
    const int count = lanes.renderCCLanes (schedule.beats.data(), schedule.samples.data(), schedule.count,
                                           events.data(), offsets.data());
    for (int i = 0; i < count && i < maxEvents; ++i)
        sendCCLaneEvent (midi, events[(std::size_t) i].controller, events[(std::size_t) i].channel,
                         events[(std::size_t) i].value, offsets[(std::size_t) i], macros);
    return count;
}
} // namespace glimmerkey::processor
