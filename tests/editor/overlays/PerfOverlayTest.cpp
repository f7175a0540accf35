// The F10 overlay shows what is measured: the processor's block probe and decaying peaks, the
// roll's paint phases, the window's timer, the latency and the trace's newest second, each line
// moving with the figure it names.
#include "../bench/EditorBench.h"

#include "TimedSketch.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/overlays/PerfOverlay.h"
#include "model/NoteSequence.h"
#include "model/sequence/PublishTimings.h"

#include <gtest/gtest.h>

#include <thread>

using namespace glimmerkey;
using editor::PerfOverlay;

namespace
{
juce::String ms (float value)
{
    return juce::String (value, 2) + " ms";
}

/** The overlay's line that starts with `label` (empty when none does). */
juce::String lineOf (const juce::StringArray& lines, const juce::String& label)
{
    for (const auto& line : lines)
        if (line.startsWith (label))
            return line;
    return {};
}
} // namespace

TEST (PerfOverlay, EachLineShowsTheFigureItNamesAsItMoves)
{
    test::EditorBench bench;
    auto& p = bench.processor();
    // 16 samples at 768 kHz: a budget of 0.02 ms, which every block of this build overruns.
    p.setRateAndBufferSizeDetails (768000.0, 16);
    p.prepareToPlay (768000.0, 16);
    ASSERT_TRUE (bench.input().pressKey (juce::KeyPress (juce::KeyPress::F10Key)));
    auto& ctx = bench.editor().getContext();
    auto& session = bench.parts().perfTrace;
    session.tick();

    auto before = PerfOverlay::figures (ctx);
    auto text = PerfOverlay::lines (before);
    EXPECT_EQ (text[0], "AUDIO 0.00 ms  (0.0% of 16smp @ 768.0k)");
    EXPECT_EQ (lineOf (text, "  overruns"), "  overruns 0");
    EXPECT_EQ (lineOf (text, "PAINT"), "PAINT   0.00 ms");
    EXPECT_EQ (lineOf (text, "trace:"), "trace: perf-trace.txt (0 s)");
    EXPECT_EQ (text[text.size() - 1], "F10 close   C copy report");
    EXPECT_EQ (PerfOverlay::outlineColour (PerfOverlay::loadPercent (before), before.overrunMeter), juce::Colour (0xff22c55e));

    // A sketch that plays through the built-in synth, with a chopped note to expand.
    test::addChoppedAndPlainNote (p.getMainSequence());
    p.setInstrumentMode (1);
    p.requestPanic();
    juce::AudioBuffer<float> audio (2, 16);
    juce::MidiBuffer midi;
    for (int i = 0; i < 8; ++i)
        p.processBlock (audio, midi);
    bench.tick();   // a timed timer callback
    bench.render(); // a timed roll paint
    std::this_thread::sleep_for (std::chrono::milliseconds (1050));
    session.tick(); // the trace's first second

    const auto after = PerfOverlay::figures (ctx);
    text = PerfOverlay::lines (after);
    SCOPED_TRACE (text.joinIntoString ("\n"));
    const auto d = p.diagnostics();
    EXPECT_GT (after.blockMs, 0.0f);
    EXPECT_FLOAT_EQ (after.blockMs, (float) p.probePeakMs());
    EXPECT_EQ (text[0], "AUDIO " + ms (after.blockMs) + "  (" + juce::String (PerfOverlay::loadPercent (after), 1)
                            + "% of 16smp @ 768.0k)");
    EXPECT_GT (PerfOverlay::loadPercent (after), 100.0f);
    EXPECT_GT (after.synthMs, 0.0f);
    EXPECT_EQ (lineOf (text, "  synth"), "  synth  " + ms (d.synthPeakMs.load()));
    EXPECT_EQ (lineOf (text, "  fx"), "  fx     " + ms (d.fxPeakMs.load()));
    EXPECT_GT (after.engineMs, 0.0f);
    EXPECT_EQ (lineOf (text, "  engine"), "  engine " + ms (d.enginePeakMs.load()));
    EXPECT_GT (after.expandMs, 0.0f);
    EXPECT_EQ (lineOf (text, "  expand"),
               "  expand " + ms (juce::jmax (p.getMainSequence().publishTimings().expandPeakMs.load(), p.playlistExpandPeakMs())));
    EXPECT_EQ (lineOf (text, "  overruns"), "  overruns 8  (ACTIVE)");

    const auto& paint = session.paintTimes();
    EXPECT_GT (paint.totalPeak, 0.0f);
    EXPECT_EQ (lineOf (text, "PAINT"), "PAINT   " + ms (paint.totalPeak));
    const char* const phases[] = { "  prep  ", "  grid  ", "  ghosts", "  spectr", "  image ", "  headnv",
                                   "  notes ", "  lfo   ", "  ctrl  ", "  expr  ", "  dialog" };
    const int paintAt = text.indexOf (lineOf (text, "PAINT"));
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (text[paintAt + 1 + i], juce::String (phases[i]) + " " + ms (paint.sections[(size_t) i])) << phases[i];
    EXPECT_GT (paint.sections[1], 0.0f) << "the grid";
    EXPECT_GT (after.uiTickMs, 0.0f);
    EXPECT_EQ (lineOf (text, "UITICK"), "UITICK  " + ms (session.uiTickPeak()));
    EXPECT_EQ (lineOf (text, "voices"), "voices " + juce::String (after.voices) + "  notes 2");
    EXPECT_EQ (lineOf (text, "PDC"), "PDC    0smp (0.0ms)  synth 0  fx 0");

    // The trace's newest second, from its first "| " on, cut to 60 characters.
    ASSERT_EQ (session.trace().history().size(), 1);
    const auto newest = session.trace().history()[0];
    EXPECT_EQ (lineOf (text, "trace:"), "trace: perf-trace.txt (1 s)");
    const int traceAt = text.indexOf ("trace: perf-trace.txt (1 s)");
    EXPECT_EQ (text[traceAt + 1], newest.fromFirstOccurrenceOf ("| ", false, false).substring (0, 60));
    EXPECT_TRUE (text[traceAt + 1].startsWith ("blk ")) << text[traceAt + 1];

    // The outline follows the real overrun meter: red while the overruns are active.
    EXPECT_GT (after.overrunMeter, 0.5f);
    EXPECT_EQ (PerfOverlay::outlineColour (PerfOverlay::loadPercent (after), after.overrunMeter), juce::Colour (0xffef4444));
    const auto image = bench.render();
    const auto box = bench.state().overlays.perfOverlayBounds;
    ASSERT_FALSE (box.isEmpty());
    EXPECT_EQ (box.getHeight(), (int) (text.size() * 13.0f + 16.0f));
    const auto edge = test::ComponentBench::pixel (image, { box.getCentreX(), box.getY() });
    EXPECT_GT (edge.getRed(), edge.getGreen() + 60) << edge.toDisplayString (true);
}

TEST (PerfOverlay, TheOutlineGoesAmberAboveHalfLoadAndRedAboveNinetyOrWithActiveOverruns)
{
    struct Case
    {
        float load, meter;
        juce::uint32 colour;
    };
    const Case cases[] = { { 10.0f, 0.0f, 0xff22c55e }, { 60.0f, 0.0f, 0xfff59e0b }, { 95.0f, 0.0f, 0xffef4444 },
                           { 10.0f, 0.6f, 0xffef4444 }, { 50.0f, 0.5f, 0xff22c55e } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.load) + " " + juce::String (c.meter));
        EXPECT_EQ (PerfOverlay::outlineColour (c.load, c.meter), juce::Colour (c.colour));
    }
}
