/*
 * Draws the performance box and supplies its text. On each paint with the overlay on, paintOverlay
 * updates the frame rate, takes one Figures snapshot, turns it into lines, sizes the box by their
 * number and draws them. The same snapshot feeds the text and the outline colour, so the two agree
 * within a frame. The frame counter, the rate and the box's bounds live in the editor's overlay
 * state between paints.
 */
#include "editor/overlays/PerfOverlay.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "model/NoteSequence.h"
#include "model/sequence/PublishTimings.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingInstruments.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"

namespace glimmerkey::editor
{
namespace
{
juce::String ms (float value)
{
    return juce::String (value, 2) + " ms";
}

// A timing line: its label, a blank, the time.
juce::String timed (const char* label, float value)
{
    return juce::String (label) + " " + ms (value);
}
} // namespace

PerfOverlay::Figures PerfOverlay::figures (EditorContext& ctx)
{
    auto& feeds = processor::feedsFacet (ctx.processor());
    auto& settings = processor::settingsFacet (ctx.processor());
    auto& sketch = processor::sketchFacet (ctx.processor());
    auto& transport = processor::transportFacet (ctx.processor());
    auto& instruments = processor::instrumentsFacet (ctx.processor());
    const auto d = feeds.diagnostics();
    const auto& session = ctx.parts.perfTrace;

    Figures f;
    f.blockMs = (float) feeds.probePeakMs();
    f.synthMs = d.synthPeakMs.load();
    f.fxMs = d.fxPeakMs.load();
    f.engineMs = d.enginePeakMs.load();
    // The main sequence and the playlist are timed separately; the slower of the two is shown.
    f.expandMs = juce::jmax (sketch.getMainSequence().publishTimings().expandPeakMs.load(), sketch.playlistExpandPeakMs());
    f.overruns = (int) feeds.probeCounts().overTimeBlocks;
    f.overrunMeter = (float) feeds.probeOverrunMeter();
    f.sampleRate = settings.hostSampleRate();
    const int seen = feeds.probeLastBlockSize();
    f.blockSize = seen > 0 ? seen : settings.hostBlockSize();
    const auto& paint = session.paintTimes();
    f.paintMs = paint.totalPeak;
    // The sections go in by position, so there may be no more of them than the 11 slots of
    // paintPhases, and their order must be that of phaseLabels in lines.
    std::copy (paint.sections.begin(), paint.sections.end(), f.paintPhases.begin());
    f.uiTickMs = session.uiTickPeak();
    f.fps = ctx.state.overlays.perfFps;
    f.voices = transport.activeVoiceCount();
    f.notes = sketch.getMainSequence().noteCount();
    f.latencySamples = settings.reportedLatencySamples();
    f.synthLatencySamples = instruments.hostedSynthLatencySamples();
    const auto& history = session.trace().history();
    f.traceLines = history.size();
    if (! history.isEmpty())
        f.newestTraceLine = history[history.size() - 1];
    return f;
}

float PerfOverlay::loadPercent (const Figures& f)
{
    // Without a rate or a block size there is no block duration to divide by, so the load reads 0.
    if (f.sampleRate <= 0.0 || f.blockSize <= 0)
        return 0.0f;
    // A block of 480 samples at 48000 Hz lasts 10 ms, so a peak of 4 ms gives 40 percent. The
    // input is a peak, so this is the load of the worst recent block and not an average.
    return (float) (f.blockMs / (f.blockSize / f.sampleRate * 1000.0) * 100.0);
}

juce::Colour PerfOverlay::outlineColour (float loadPercent, float overrunMeter)
{
    // Active overruns give red even at a low load. The limits are exclusive: exactly 90 percent is
    // still amber and exactly 50 is green.
    if (overrunMeter > 0.5f || loadPercent > 90.0f)
        return juce::Colour (0xffef4444);
    if (loadPercent > 50.0f)
        return juce::Colour (0xfff59e0b);
    return juce::Colour (0xff22c55e);
}

juce::StringArray PerfOverlay::lines (const Figures& f)
{
    // One label for each entry of paintPhases, in the same order. Each is padded to eight
    // characters so that the times line up in the monospaced font.
    static const char* const phaseLabels[] = { "  prep  ", "  grid  ", "  ghosts", "  spectr", "  image ", "  headnv",
                                               "  notes ", "  lfo   ", "  ctrl  ", "  expr  ", "  dialog" };
    const int latency = juce::jmax (0, f.latencySamples);

    juce::StringArray out;
    out.add ("AUDIO " + ms (f.blockMs) + "  (" + juce::String (loadPercent (f), 1) + "% of " + juce::String (f.blockSize)
             + "smp @ " + juce::String (f.sampleRate / 1000.0, 1) + "k)");
    out.add (timed ("  synth ", f.synthMs));
    out.add (timed ("  fx    ", f.fxMs));
    out.add (timed ("  engine", f.engineMs));
    out.add (timed ("  expand", f.expandMs));
    out.add ("  overruns " + juce::String (f.overruns) + (f.overrunMeter > 0.5f ? "  (ACTIVE)" : ""));
    out.add (timed ("PAINT  ", f.paintMs));
    for (size_t i = 0; i < f.paintPhases.size(); ++i)
        out.add (timed (phaseLabels[i], f.paintPhases[i]));
    out.add (timed ("UITICK ", f.uiTickMs));
    out.add ("FPS    " + juce::String (f.fps, 1));
    out.add ("voices " + juce::String (f.voices) + "  notes " + juce::String (f.notes));
    // The effects' share is what remains after the synth's: 960 samples at 48000 Hz with 480 from
    // the synth reads 20.0 ms, synth 480, fx 480. It stops at 0 if the synth reports more than the
    // total.
    out.add ("PDC    " + juce::String (latency) + "smp ("
             + (f.sampleRate > 0.0 ? juce::String (latency / f.sampleRate * 1000.0, 1) : juce::String ("?")) + "ms)  synth "
             + juce::String (f.synthLatencySamples) + "  fx " + juce::String (juce::jmax (0, latency - f.synthLatencySamples)));
    out.add ("trace: perf-trace.txt (" + juce::String (f.traceLines) + " s)");
    if (f.traceLines > 0)
    {
        // Drops everything up to the first bar and blank, then keeps 60 characters: "x | abc"
        // becomes "abc". Without a bar an empty line is still added.
        const int bar = f.newestTraceLine.indexOf ("| ");
        out.add (bar >= 0 ? f.newestTraceLine.substring (bar + 2).substring (0, 60) : juce::String());
    }
    out.add ("F10 close   C copy report");
    return out;
}

juce::Rectangle<int> PerfOverlay::boxFor (juce::Rectangle<int> roll, int numLines, float s)
{
    // The line height and the 16 units of padding must match the steps in paintOverlay, or the
    // text leaves the box. At scale 1, 25 lines give 25 * 13 + 16 = 341 high.
    const float lineHeight = 11.0f * s + 2.0f;
    const int w = (int) (260.0f * s);
    const int h = (int) ((float) numLines * lineHeight + 16.0f * s);
    const int x = roll.getRight() - (int) (10.0f * s) - w;
    // The top never rises above 44 scaled units: with the roll's bottom at 400 and a height of
    // 341, 400 - 52 - 341 = 7 becomes 44.
    const int y = juce::jmax ((int) (44.0f * s), roll.getBottom() - (int) (52.0f * s) - h);
    return { x, y, w, h };
}

juce::Rectangle<int> PerfOverlay::paintOverlay (juce::Graphics& g, PaintScene& scene)
{
    auto& ctx = scene.ctx;
    auto& o = ctx.state.overlays;
    if (! o.perfOverlayOn)
    {
        // Cleared so that no bounds of a hidden box stay behind in the state.
        o.perfOverlayBounds = {};
        return {};
    }

    const double now = juce::Time::getMillisecondCounterHiRes();
    ++o.perfFrameCount;
    // The first paint only opens the measuring span. After that the rate is renewed once at least
    // 500 ms have passed: 30 paints in 500 ms give 60. It counts actual paints, so a window that
    // seldom repaints shows a low figure.
    if (o.perfFrameStartMs <= 0.0)
        o.perfFrameStartMs = now;
    else if (now - o.perfFrameStartMs >= 500.0)
    {
        o.perfFps = (float) (o.perfFrameCount * 1000.0 / (now - o.perfFrameStartMs));
        o.perfFrameCount = 0;
        o.perfFrameStartMs = now;
    }

    const auto f = figures (ctx);
    const auto text = lines (f);
    const float s = scene.s;
    const auto box = boxFor (ctx.views.roll.getBounds(), text.size(), s);
    g.setColour (juce::Colour (0xe8060a12));
    g.fillRoundedRectangle (box.toFloat(), 4.0f);
    g.setColour (outlineColour (loadPercent (f), f.overrunMeter));
    g.drawRoundedRectangle (box.toFloat(), 4.0f, 1.0f);
    g.setColour (ctx.services.themes.accent());
    g.setFont (uikit::uiMonospacedFont (11.0f));
    const float lineHeight = 11.0f * s + 2.0f;
    float y = (float) box.getY() + 8.0f * s;
    for (const auto& line : text)
    {
        g.drawText (line, juce::Rectangle<float> ((float) box.getX() + 8.0f * s, y, (float) box.getWidth() - 12.0f * s, lineHeight),
                    juce::Justification::centredLeft, false);
        y += lineHeight;
    }
    o.perfOverlayBounds = box;
    return box;
}
} // namespace glimmerkey::editor
