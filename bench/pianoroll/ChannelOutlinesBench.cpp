// The channel outlines' pass alone over a 1920 x 1080 roll: `state.range (0)` bent notes a
// sixteenth apart, each on an output channel of its own (1..15), `state.range (1)` copies of each
// stacked on it (as pastes at the same spot leave them), the view `state.range (2)` pixels per
// beat wide (6: each note 3 px, thousands of outlines in view; 8: 4 px; 160: each one badged).
#include "model/NoteSequence.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/ChannelOutlines.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "pianoroll/support/RollPaintBench.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace
{
using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;
namespace pianoroll = glimmerkey::pianoroll;

void channelOutlinesOverManyNotes (benchmark::State& state)
{
    RollPaintBench bench (1920, 1080);
    model::NoteSequence::NoteList notes;
    const int count = (int) state.range (0), copies = (int) state.range (1);
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.noteNumber = 48 + i % 36;
        n.startBeat = i * 0.0625;
        n.lengthBeats = 0.5;
        n.outputChannel = 1 + i % 15;
        for (int k = 0; k < 12; ++k)
            n.pitchPoints.push_back ({ k / 11.0, std::sin (i * 0.3 + k) * 1.5, -0.02, 0.0, 0.02, 0.0, false, false });
        for (int c = 0; c < copies; ++c)
            notes.push_back (n);
    }
    bench.sequence.setNotesWithNewIds (notes);
    bench.scrollTo (0.0, 86.0);
    bench.zoomToPixelsPerBeat ((float) state.range (2));
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        bench.render();
    }
    juce::Rectangle<int> drawn;
    for (auto _ : state)
    {
        juce::Graphics g (image);
        drawn = pianoroll::channelOutlines::draw (bench.context (g), bench.memory);
    }
    state.counters["drawnWidth"] = drawn.getWidth();
}
BENCHMARK (channelOutlinesOverManyNotes)
    ->Args ({ 20000, 1, 6 })
    ->Args ({ 20000, 8, 6 })
    ->Args ({ 20000, 1, 8 })
    ->Args ({ 20000, 8, 8 })
    ->Args ({ 20000, 1, 40 })
    ->Args ({ 20000, 8, 40 })
    ->Args ({ 20000, 1, 160 })
    ->Args ({ 20000, 8, 160 })
    ->Unit (benchmark::kMillisecond);
} // namespace
