// The MIDI a block writes when a pasted-over sketch starts thousands of notes at one place: the
// engine's render, the multi-channel rewrite and the hand-over to the host's buffer.
#include "processor/HostMidiOutput.h"
#include "processor/engine/EngineTraceLog.h"
#include "processor/engine/MpeChannelAllocator.h"
#include "processor/engine/PlaybackEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::processor;

namespace
{
constexpr double copiesBeat = 1.0;
constexpr int samplesPerBlock = 512;
constexpr double beatsPerBlock = samplesPerBlock / 48000.0 * 2.0; // 120 BPM

/** `count` bent notes pasted over one another: every copy starts on one of four places inside a
    block at `copiesBeat`, so all of them start (and, stolen by the next, end) in that block. */
std::vector<model::NoteData> pastedOver (int count)
{
    std::vector<model::NoteData> notes;
    notes.reserve ((std::size_t) count);
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.id = i + 1;
        n.noteNumber = 40 + i % 48;
        n.startBeat = copiesBeat + (i % 4) * beatsPerBlock / 5.0;
        n.lengthBeats = 0.5;
        for (int k = 0; k < 12; ++k)
            n.pitchPoints.push_back ({ k / 11.0, std::sin (i * 0.3 + k) * 1.5, -0.02, 0.0, 0.02, 0.0, false, false });
        n.pressureEdited = true;
        notes.push_back (std::move (n));
    }
    return notes;
}

struct BlockRig
{
    explicit BlockRig (int count, int mode) : notes (pastedOver (count)), published (model::PublishedNoteList::referencing (notes)),
                                              set (published), engine (&quietLog), outputMode (mode)
    {
        for (auto* buffer : { &blockMidi, &hostMidi, &stopMidi })
            buffer->ensureSize (65536); // as the block path reserves its buffers
        engine.setOutputMode (mode);
        allocator.setRange (1, 15);
    }

    /** One block from `from`: rendered, rewritten onto the output channels (MPE), handed to the host. */
    void block (double from)
    {
        blockMidi.clear();
        engine.render (blockMidi, set, from, from + beatsPerBlock, samplesPerBlock, true);
        if (outputMode == 0)
            allocator.remap (blockMidi, set, engine.mpeBendRange(), engine);
        host.deliver (blockMidi, hostMidi, samplesPerBlock);
        events += blockMidi.getNumEvents();
        largestBlock = std::max (largestBlock, blockMidi.data.size());
    }

    void stop()
    {
        stopMidi.clear();
        engine.stop (stopMidi);
    }

    std::vector<model::NoteData> notes;
    model::PublishedNoteList published;
    SnapshotNoteSet set;
    EngineTraceLog quietLog;
    PlaybackEngine engine;
    MpeChannelAllocator allocator;
    HostMidiOutput host;
    juce::MidiBuffer blockMidi, hostMidi, stopMidi;
    int outputMode;
    long events = 0;
    int largestBlock = 0; ///< past the room reserved, JUCE's buffer grows with realloc, which counters of operator new miss
};

void report (benchmark::State& state, const BlockRig& rig)
{
    state.counters["events"] = benchmark::Counter ((double) rig.events / (double) state.iterations());
    state.counters["largest_block_bytes"] = rig.largestBlock;
}

/** Playback runs into the place where the copies start: the block before it, then the block of
    the starts. */
void BM_BlockOfStackedStarts (benchmark::State& state)
{
    BlockRig rig ((int) state.range (0), (int) state.range (1));
    rig.block (copiesBeat - 3 * beatsPerBlock); // warm
    rig.stop();
    for (auto _ : state)
    {
        rig.block (copiesBeat - 1.5 * beatsPerBlock);
        rig.block (copiesBeat - 0.5 * beatsPerBlock);
        state.PauseTiming();
        rig.stop();
        state.ResumeTiming();
    }
    report (state, rig);
}

/** Playback starts inside the copies: every one sounds at the play head and is chased. */
void BM_BlockChasingStackedNotes (benchmark::State& state)
{
    BlockRig rig ((int) state.range (0), (int) state.range (1));
    for (auto _ : state)
    {
        rig.block (copiesBeat + 0.1);
        state.PauseTiming();
        rig.stop();
        state.ResumeTiming();
    }
    report (state, rig);
}
} // namespace

BENCHMARK (BM_BlockOfStackedStarts)
    ->ArgNames ({ "notes", "mode" })
    ->ArgsProduct ({ { 2000, 20000 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_BlockChasingStackedNotes)
    ->ArgNames ({ "notes", "mode" })
    ->ArgsProduct ({ { 2000, 20000 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);
