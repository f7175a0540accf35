// The CLAP output conversion of one dense MPE block (16 voices with bends, pressure and slide).
#include "processor/clap/ClapNoteOutput.h"

#include <benchmark/benchmark.h>

namespace
{
juce::MidiBuffer denseMpeBlock (int samples)
{
    juce::MidiBuffer midi;
    for (int ch = 2; ch <= 16; ++ch)
        midi.addEvent (juce::MidiMessage::noteOn (ch, 40 + ch, (juce::uint8) 100), 0);
    // Each step of 16 samples sends three events on each of the 15 channels, so 512 samples give
    // 32 * 15 * 3 = 1440, plus 30 note-ons and note-offs. The last step lands at 496, ahead of the
    // note-offs at 511.
    for (int pos = 0; pos < samples; pos += 16)
        for (int ch = 2; ch <= 16; ++ch)
        {
            midi.addEvent (juce::MidiMessage::pitchWheel (ch, 8192 + (pos % 2048)), pos);
            midi.addEvent (juce::MidiMessage::channelPressureChange (ch, (pos / 16) % 128), pos);
            midi.addEvent (juce::MidiMessage::controllerEvent (ch, 74, (pos / 8) % 128), pos);
        }
    for (int ch = 2; ch <= 16; ++ch)
        midi.addEvent (juce::MidiMessage::noteOff (ch, 40 + ch), samples - 1);
    return midi;
}

bool countEvent (const clapabi::OutputEvents* q, const clapabi::EventHeader*)
{
    // The context must point at a live int64_t, here the counter local to runConversion. Returning
    // true reports each event as accepted, so the converter never meets a full queue.
    ++*static_cast<int64_t*> (q->context);
    return true;
}

void runConversion (benchmark::State& state, bool expressions)
{
    const auto midi = denseMpeBlock (512);
    ClapNoteOutput output;
    output.setExpressionOutput (expressions);
    int64_t pushed = 0;
    const clapabi::OutputEvents queue { &pushed, countEvent };
    for (auto _ : state)
        output.addOutboundEvents (&queue, midi, 0, {});
    // The counter runs on over all iterations, so dividing by their number gives the mean for one
    // block.
    state.counters["events/block"] = benchmark::Counter ((double) pushed / (double) state.iterations());
}
} // namespace

static void ClapOutputMidiForm (benchmark::State& state) { runConversion (state, false); }
static void ClapOutputExpressionForm (benchmark::State& state) { runConversion (state, true); }
BENCHMARK (ClapOutputMidiForm);
BENCHMARK (ClapOutputExpressionForm);
