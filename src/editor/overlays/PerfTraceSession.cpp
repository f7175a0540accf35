/*
 * Collects performance figures while a trace runs and writes about one line per second. start
 * takes baselines and switches the measuring on; tick, called repeatedly, gathers gaps and
 * publishes and, once a second has passed, drains the probe and the timings into a line; stop
 * switches the measuring off. recordTimerCallback feeds both the per-second maximum and a slowly
 * decaying peak. report reads the decaying peaks and the collected lines without draining the
 * current second.
 */
#include "editor/overlays/PerfTraceSession.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "model/NoteSequence.h"
#include "model/sequence/PublishTimings.h"
#include "processor/engine/BlockProbe.h"
#include "processor/LocalPlayback.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingInstruments.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>

namespace glimmerkey::editor
{
namespace
{
double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

// Sorts a raw MIDI message by the upper half of its status byte, so the channel is ignored: 1 note
// on, 2 note off, 3 pitch bend, 4 channel pressure, 5 controller, 6 other. A first byte below 0x10
// is no status byte and gives 0.
int kindOf (const std::array<std::uint8_t, 3>& message)
{
    switch (message[0] & 0xf0)
    {
        // MIDI treats a note on with velocity 0 as a note off, so { 0x93, 60, 0 } gives 2.
        case 0x90: return message[2] > 0 ? 1 : 2;
        case 0x80: return 2;
        case 0xe0: return 3;
        case 0xd0: return 4;
        case 0xb0: return 5;
        case 0x00: return 0;
        default: return 6;
    }
}
} // namespace

PerfTraceSession::~PerfTraceSession()
{
    // The roll holds a pointer to this object's paintTimings and must let go of it before the
    // member is destroyed.
    ctx.views.roll.setPaintTimings (nullptr);
    timeRebuilds (false);
}

void PerfTraceSession::timeRebuilds (bool on)
{
    auto& p = processor::sketchFacet (ctx.processor());
    auto& timings = p.getMainSequence().publishTimings();
    // Reset before the switch changes, so a new trace does not begin with figures from an earlier
    // one.
    timings.reset();
    timings.enabled.store (on);
    p.timePlaylistRebuilds (on);
}

void PerfTraceSession::recordTimerCallback (double ms) noexcept
{
    // The peak decays per call, not per unit of time: 10 ms followed by a 2 ms callback leaves
    // 9.95, and about 138 short callbacks halve it. The maximum below does not decay; tick takes
    // it and sets it to 0.
    uiTickPeakMs = juce::jmax (uiTickPeakMs * 0.995f, (float) ms);
    longestTimerMs = juce::jmax (longestTimerMs, (float) ms);
}

// Read afresh on each call, so a report carries the present sample rate and block size even if
// they changed since start.
hosting::PerfTrace::Setting PerfTraceSession::setting() const
{
    const auto& settings = processor::settingsFacet (ctx.processor());
    hosting::PerfTrace::Setting s;
    s.wrapper = juce::AudioProcessor::getWrapperTypeDescription (settings.pluginWrapperType());
    s.host = juce::PluginHostType().getHostDescription();
    s.os = juce::SystemStats::getOperatingSystemName();
    s.sampleRate = settings.hostSampleRate();
    s.blockSize = settings.hostBlockSize();
    return s;
}

void PerfTraceSession::start()
{
    auto& feeds = processor::feedsFacet (ctx.processor());
    feeds.restartProbe();
    feeds.resetAudioPeaks();
    // Baselines for the running totals, read after the probe's restart, so the first line counts
    // only what happens from here on.
    const auto counts = feeds.probeCounts();
    blocksBefore = counts.timedBlocks;
    missesBefore = counts.overTimeBlocks;
    clicksBefore = counts.clicks;
    // Zero means "none yet" for these times and for previousPublish: the first tick then records a
    // starting point and no gap or publish.
    previousTickMs = gapMs = lastLineMs = 0.0;
    previousPublish = 0;
    publishes = 0;
    paintTimings = {};
    uiTickPeakMs = longestTimerMs = 0.0f;
    ctx.views.roll.setPaintTimings (&paintTimings);
    timeRebuilds (true);
    lines.start (setting());
    // Switched on last, when the baselines, the timings and the trace are ready.
    processor::settingsFacet (ctx.processor()).processorSettings().probeEnabled.store (true);
}

void PerfTraceSession::stop()
{
    // Ends the measuring only; the collected lines are not touched here.
    processor::settingsFacet (ctx.processor()).processorSettings().probeEnabled.store (false);
    ctx.views.roll.setPaintTimings (nullptr);
    timeRebuilds (false);
}

void PerfTraceSession::tick()
{
    const double now = nowMs();
    // The longest pause between two ticks since the last line. The present tick is included, so a
    // stall shows in the line that follows it.
    if (previousTickMs > 0.0)
        gapMs = juce::jmax (gapMs, now - previousTickMs);
    previousTickMs = now;

    const auto version = processor::sketchFacet (ctx.processor()).getMainSequence().version();
    // The version's advance is the number of publishes, including those between two ticks: from 10
    // to 13 adds 3. A lower version adds nothing.
    if (previousPublish != 0 && version > previousPublish)
        publishes += (int) (version - previousPublish);
    previousPublish = version;

    if (lastLineMs <= 0.0)
    {
        lastLineMs = now;
        return;
    }
    if (now - lastLineMs < 1000.0)
        return;
    // The next second counts from this tick, not from the ideal time, so a late line is not
    // followed by a short second to catch up.
    lastLineMs = now;

    auto& feeds = processor::feedsFacet (ctx.processor());
    auto& settings = processor::settingsFacet (ctx.processor());
    auto& sketch = processor::sketchFacet (ctx.processor());
    auto& transport = processor::transportFacet (ctx.processor());
    const auto taken = feeds.takeProbeSecond();
    hosting::PerfSecond second;
    second.worstBlockMs = (float) taken.largestMs;
    // No measured block becomes INT_MAX, so that 0 is not taken for the smallest size.
    second.smallestBlock = taken.smallestBlock > 0 ? taken.smallestBlock : INT_MAX;
    second.outputPeak = taken.outputPeak;
    const auto counts = feeds.probeCounts();
    // The probe's counts keep growing, so each line gets the difference and leaves the new total
    // as the next baseline: 1000 then 1094 gives 94 blocks.
    second.blocks = (int) (counts.timedBlocks - std::exchange (blocksBefore, counts.timedBlocks));
    second.blocksOverBudget = (int) (counts.overTimeBlocks - std::exchange (missesBefore, counts.overTimeBlocks));
    second.outputSteps = (int) (counts.clicks - std::exchange (clicksBefore, counts.clicks));
    // Main sequence and playlist rebuilds share one figure: their numbers add up, and the longer
    // time wins.
    for (const auto& rebuilt : { sketch.getMainSequence().publishTimings().takeSecond(), sketch.takePlaylistRebuildSecond() })
    {
        second.rebuilds += rebuilt.rebuilds;
        second.longestRebuildMs = juce::jmax (second.longestRebuildMs, rebuilt.longestRebuildMs);
    }
    // Only the maximum is taken; totalPeak and the sections stay for the overlay and the report.
    second.longestPaintMs = std::exchange (paintTimings.totalMax, 0.0f);
    second.longestTimerMs = std::exchange (longestTimerMs, 0.0f);

    juce::StringArray stepLines;
    processor::WindowFacingFeeds::ProbeClicks clicks;
    const int records = feeds.takeProbeClicks (clicks);
    for (int i = 0; i < records; ++i)
    {
        const auto& record = clicks[(size_t) i];
        hosting::PerfStep step;
        step.blockSize = record.blockSize;
        step.position = record.clickIndex;
        step.samples = record.samples;
        step.playing = record.playing;
        // A record may count more messages than a step has room for; the rest are left out of the
        // line.
        step.numMessages = juce::jmin (record.midiCount, (int) step.messages.size());
        for (int m = 0; m < step.numMessages; ++m)
            step.messages[(size_t) m] = { kindOf (record.midi[(size_t) m]), record.midi[(size_t) m][1], record.midi[(size_t) m][2] };
        stepLines.add (hosting::PerfTrace::stepLine (step));
    }

    const bool playing = transport.localPlaying() || transport.hostPlaying();
    const auto line = hosting::PerfTrace::secondLine (juce::Time::getCurrentTime().formatted ("%H:%M:%S"), playing, second,
                                                      settings.hostSampleRate(), gapMs, publishes);
    lines.append (line, stepLines);
    // Cleared only after the line has used them, so each gap and publish belongs to one line.
    gapMs = 0.0;
    publishes = 0;
}

juce::String PerfTraceSession::report() const
{
    auto& feeds = processor::feedsFacet (ctx.processor());
    auto& instruments = processor::instrumentsFacet (ctx.processor());
    auto& sketch = processor::sketchFacet (ctx.processor());
    auto& transport = processor::transportFacet (ctx.processor());
    const auto d = feeds.diagnostics();
    hosting::PerfTrace::ReportFigures f;
    f.setting = setting();
    f.lastBlockSize = feeds.probeLastBlockSize();
    const float expandPeak = juce::jmax (sketch.getMainSequence().publishTimings().expandPeakMs.load(),
                                         sketch.playlistExpandPeakMs());
    f.audioPeaks = { (float) feeds.probePeakMs(), d.synthPeakMs.load(), d.fxPeakMs.load(), d.enginePeakMs.load(), expandPeak };
    f.paintTotal = paintTimings.totalPeak;
    std::copy (paintTimings.sections.begin(), paintTimings.sections.end(), f.paintPasses.begin());
    f.uiTick = uiTickPeakMs;
    // The probe's own count, not the difference since the last line that tick writes.
    f.overruns = (int) feeds.probeCounts().overTimeBlocks;
    f.notes = sketch.getMainSequence().noteCount();
    f.voices = transport.activeVoiceCount();
    f.editorWidth = ctx.window.getWidth();
    f.editorHeight = ctx.window.getHeight();
    f.synthName = instruments.hostedSynthName();
    return lines.report (f);
}
} // namespace glimmerkey::editor
