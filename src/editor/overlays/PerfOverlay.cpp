#include "editor/overlays/PerfOverlay.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "model/NoteSequence.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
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

float audioLoadPercent (EditorContext& ctx, float blockMs)
{
    const auto& settings = processor::settingsFacet (ctx.processor());
    const double rate = settings.hostSampleRate();
    const int block = settings.hostBlockSize();
    if (rate <= 0.0 || block <= 0)
        return 0.0f;
    return (float) (blockMs / (block / rate * 1000.0) * 100.0);
}
} // namespace

juce::Colour PerfOverlay::outlineColour (float loadPercent, float overrunMeter)
{
    if (overrunMeter > 0.5f || loadPercent > 90.0f)
        return juce::Colour (0xffef4444);
    if (loadPercent > 50.0f)
        return juce::Colour (0xfff59e0b);
    return juce::Colour (0xff22c55e);
}

juce::StringArray PerfOverlay::lines (EditorContext& ctx)
{
    auto& feeds = processor::feedsFacet (ctx.processor());
    auto& settings = processor::settingsFacet (ctx.processor());
    auto& sketch = processor::sketchFacet (ctx.processor());
    auto& transport = processor::transportFacet (ctx.processor());
    const auto d = feeds.diagnostics();
    const float engine = d.enginePeakMs.load(), fx = d.fxPeakMs.load();
    const float block = engine + fx;
    const double rate = settings.hostSampleRate();
    const int size = settings.hostBlockSize();
    const int latency = juce::jmax (0, settings.reportedLatencySamples());

    juce::StringArray out;
    out.add ("AUDIO " + ms (block) + "  (" + juce::String (audioLoadPercent (ctx, block), 1) + "% of " + juce::String (size)
             + "smp @ " + juce::String (rate / 1000.0, 1) + "k)");
    out.add ("  synth " + ms (0.0f));
    out.add ("  fx    " + ms (fx));
    out.add ("  engine " + ms (engine));
    out.add ("  expand " + ms (0.0f));
    out.add ("  overruns 0");
    out.add ("PAINT  " + ms (0.0f));
    out.add ("UITICK " + ms (0.0f));
    out.add ("FPS    " + juce::String (ctx.state.overlays.perfFps, 1));
    out.add ("voices " + juce::String (transport.activeVoiceCount()) + "  notes "
             + juce::String (sketch.getMainSequence().noteCount()));
    out.add ("PDC    " + juce::String (latency) + "smp ("
             + (rate > 0.0 ? juce::String (latency / rate * 1000.0, 1) : juce::String ("?")) + "ms)  synth 0  fx "
             + juce::String (latency));
    out.add ("trace: perf-trace.txt (0 s)");
    out.add ("F10 close   C copy report");
    return out;
}

juce::Rectangle<int> PerfOverlay::boxFor (juce::Rectangle<int> roll, int numLines, float s)
{
    const float lineHeight = 11.0f * s + 2.0f;
    const int w = (int) (260.0f * s);
    const int h = (int) ((float) numLines * lineHeight + 16.0f * s);
    const int x = roll.getRight() - (int) (10.0f * s) - w;
    const int y = juce::jmax ((int) (44.0f * s), roll.getBottom() - (int) (52.0f * s) - h);
    return { x, y, w, h };
}

juce::Rectangle<int> PerfOverlay::paintOverlay (juce::Graphics& g, PaintScene& scene)
{
    auto& ctx = scene.ctx;
    auto& o = ctx.state.overlays;
    if (! o.perfOverlayOn)
    {
        o.perfOverlayBounds = {};
        return {};
    }

    const double now = juce::Time::getMillisecondCounterHiRes();
    ++o.perfFrameCount;
    if (o.perfFrameStartMs <= 0.0)
        o.perfFrameStartMs = now;
    else if (now - o.perfFrameStartMs >= 500.0)
    {
        o.perfFps = (float) (o.perfFrameCount * 1000.0 / (now - o.perfFrameStartMs));
        o.perfFrameCount = 0;
        o.perfFrameStartMs = now;
    }

    const auto text = lines (ctx);
    const float s = scene.s;
    const auto box = boxFor (ctx.views.roll.getBounds(), text.size(), s);
    const float block = processor::feedsFacet (ctx.processor()).diagnostics().enginePeakMs.load() + processor::feedsFacet (ctx.processor()).diagnostics().fxPeakMs.load();
    g.setColour (juce::Colour (0xe8060a12));
    g.fillRoundedRectangle (box.toFloat(), 4.0f);
    g.setColour (outlineColour (audioLoadPercent (ctx, block), 0.0f));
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
