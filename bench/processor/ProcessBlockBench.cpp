// The whole block path: processBlock with a sketch playing in MPE under a moving host transport.
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace
{
struct MovingHost : juce::AudioPlayHead
{
    double ppq = 0.0;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setPpqPosition (ppq);
        info.setIsPlaying (true);
        return info;
    }
};

/** A sketch of `count` notes with pitch and expression curves, about 16 sounding at any time. */
std::vector<glimmerkey::model::NoteData> busySketch (int count)
{
    std::vector<glimmerkey::model::NoteData> notes;
    notes.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        glimmerkey::model::NoteData n;
        n.noteNumber = 40 + i % 48;
        n.startBeat = i * 0.125;
        n.lengthBeats = 2.0;
        for (int p = 0; p < 32; ++p)
        {
            glimmerkey::model::PitchPoint point;
            point.time = p / 31.0;
            point.pitch = std::sin (p * 0.4) * 2.0;
            n.pitchPoints.push_back (point);
        }
        glimmerkey::model::AutomationPoint a, b;
        a.value = 0.2;
        b.time = 1.0;
        b.value = 0.9;
        n.pressurePoints = { a, b };
        n.slidePoints = { b, a };
        n.pressureEdited = n.slideEdited = true;
        notes.push_back (std::move (n));
    }
    return notes;
}

/** Four CC lanes that keep moving (a controller on every channel, bend, pressure, a macro). */
std::vector<glimmerkey::model::CCAutomationLane> movingLanes (double lengthBeats)
{
    std::vector<glimmerkey::model::CCAutomationLane> lanes;
    const int controllers[] = { 74, -1, -2, -1003 };
    for (int i = 0; i < 4; ++i)
    {
        glimmerkey::model::CCAutomationLane lane;
        lane.laneId = i + 1;
        lane.controller = controllers[i];
        lane.channel = i == 0 ? 0 : 2;
        for (double beat = 0.0; beat < lengthBeats; beat += 0.5)
        {
            glimmerkey::model::AutomationPoint p;
            p.time = beat;
            p.value = 0.5 + 0.5 * std::sin (beat * (1.0 + i));
            lane.points.push_back (p);
        }
        lanes.push_back (std::move (lane));
    }
    return lanes;
}

/** Times processBlock under a host that plays the sketch through and starts again. With
    `feedsOn`, the sketch also has moving CC lanes and the oscilloscope window is open. */
void timePlayback (benchmark::State& state, double rate, int samples, int noteCount, bool feedsOn)
{
    auto processor = std::make_unique<GlimmerkeyAudioProcessor>();
    MovingHost host;
    processor->setPlayHead (&host);
    processor->prepareToPlay (rate, samples);
    processor->getMainSequence().setNotesWithNewIds (busySketch (noteCount));
    const double sketchEnd = noteCount * 0.125;
    if (feedsOn)
    {
        processor->getMainSequence().setCCLanes (movingLanes (sketchEnd));
        processor->parameters().refreshParameterMappings();
        processor->processorSettings().oscilloscopeOpen.store (true);
    }

    juce::AudioBuffer<float> audio (2, samples);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);
    const double beatsPerBlock = samples / rate * 2.0;
    auto advance = [&] {
        host.ppq += beatsPerBlock;
        if (host.ppq > sketchEnd)
            host.ppq = 0.0;
    };
    for (int i = 0; i < 64; ++i) // warm-up
    {
        processor->processBlock (audio, midi);
        midi.clear();
        advance();
    }

    const double budget = samples / rate;
    int64_t allocations = 0, overBudget = 0;
    double seconds = 0.0, worst = 0.0;
    int64_t blocks = 0;
    for (auto _ : state)
    {
        const glimmerkey::testsupport::AllocationCounter counter;
        const auto start = std::chrono::steady_clock::now();
        processor->processBlock (audio, midi);
        const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        seconds += elapsed;
        worst = std::max (worst, elapsed);
        overBudget += elapsed > budget ? 1 : 0;
        allocations += counter.count();
        benchmark::DoNotOptimize (midi.getNumEvents());
        midi.clear();
        advance();
        ++blocks;
    }
    state.counters["allocations"] = (double) allocations;
    state.counters["budget_pct"] = 100.0 * (seconds / (double) blocks) / budget;
    state.counters["worst_pct"] = 100.0 * worst / budget;
    state.counters["over_budget"] = (double) overBudget;
    processor->releaseResources();
}

void processBlockInMpe (benchmark::State& state)
{
    timePlayback (state, 48000.0, (int) state.range (0), (int) state.range (1), false);
}

/** A busy sketch (2000 notes with curves, 14 voices sounding, four moving CC lanes, the
    oscilloscope open) at a sample rate and block size. */
void processBlockBusySketch (benchmark::State& state)
{
    timePlayback (state, (double) state.range (0), (int) state.range (1), 2000, true);
}
} // namespace

/** Poly trigger playback: eight held keys, each slot looping a four-beat cue of a dense sketch
    (about 32 notes per window, each with curves) with routes bound per slot. */
void processBlockTriggerPoly (benchmark::State& state)
{
    const int samples = (int) state.range (0);
    const int noteCount = (int) state.range (1);
    constexpr double rate = 48000.0;

    auto processor = std::make_unique<GlimmerkeyAudioProcessor>();
    processor->prepareToPlay (rate, samples);
    processor->getMainSequence().setNotesWithNewIds (busySketch (noteCount));
    processor->processorSettings().playbackMode.store (1);
    processor->processorSettings().triggerPolyMode.store (1);
    auto& triggers = processor->triggers();
    for (int i = 0; i < 8; ++i)
    {
        glimmerkey::processor::TriggerCue cue;
        cue.note = 60 + i;
        cue.beat = i * 4.0;
        cue.endBeat = cue.beat + 4.0;
        triggers.cues().push_back (cue);
        glimmerkey::processor::TriggerModRoute route;
        route.source = 1;
        route.target = 1;
        route.bind = 2;
        triggers.routes().push_back (route);
    }
    triggers.publishTriggerState();

    juce::AudioBuffer<float> audio (2, samples);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);
    for (int i = 0; i < 8; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (2 + i, 60 + i, (juce::uint8) 100), 0);
    for (int i = 0; i < 64; ++i) // warm-up
    {
        processor->processBlock (audio, midi);
        midi.clear();
    }

    int64_t allocations = 0;
    double seconds = 0.0;
    int64_t blocks = 0;
    for (auto _ : state)
    {
        midi.addEvent (juce::MidiMessage::pitchWheel (2 + (int) (blocks % 8), (int) (blocks * 97 % 16384)), 0);
        const glimmerkey::testsupport::AllocationCounter counter;
        const auto start = std::chrono::steady_clock::now();
        processor->processBlock (audio, midi);
        seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        allocations += counter.count();
        benchmark::DoNotOptimize (midi.getNumEvents());
        midi.clear();
        ++blocks;
    }
    state.counters["allocations"] = (double) allocations;
    state.counters["budget_pct"] = 100.0 * (seconds / (double) blocks) / (samples / rate);
    processor->releaseResources();
}

/** What the stand-alone app's silent clock asks of the processor while nothing happens: blocks of
    silence with no MIDI, the transport stopped, over a sketch of a few hundred notes. */
void processBlockStoppedAndSilent (benchmark::State& state)
{
    const int samples = (int) state.range (0);
    auto processor = std::make_unique<GlimmerkeyAudioProcessor>();
    processor->prepareToPlay (48000.0, samples);
    processor->getMainSequence().setNotesWithNewIds (busySketch (300));
    juce::AudioBuffer<float> audio (2, samples);
    juce::MidiBuffer midi;
    for (int i = 0; i < 64; ++i) // warm-up
        processor->processBlock (audio, midi);
    for (auto _ : state)
    {
        audio.clear();
        processor->processBlock (audio, midi);
        benchmark::DoNotOptimize (midi.getNumEvents());
    }
    processor->releaseResources();
}

BENCHMARK (processBlockStoppedAndSilent)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (processBlockInMpe)->ArgsProduct ({ { 64, 512 }, { 2000, 20000 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (processBlockBusySketch)
    ->ArgsProduct ({ { 48000, 96000 }, { 32, 64, 128, 256, 512, 1024, 2048 } })
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (processBlockTriggerPoly)->ArgsProduct ({ { 64, 512 }, { 2000, 20000 } })->Unit (benchmark::kMicrosecond);
