/*
 * Turns the performance figures into text: a running file with a line per second, and a report
 * that joins current figures with the newest lines. start comes first, since it empties the
 * history and writes the header; append then adds each finished line to both history and file. The
 * line builders secondLine and stepLine only format what they are given, so the caller takes the
 * figures and passes the results to append.
 */
#include "hosting/trace/PerfTrace.h"

#include "hosting/scanner/ScanFiles.h"
#include "platform/AppFolders.h"
#include "platform/CheckedFileOutput.h"

#include <cmath>

namespace glimmerkey::hosting
{
namespace
{
/** A number with a fixed count of decimals (the library writes its shortest form for none). */
juce::String fixed (double value, int decimals)
{
    // llround rounds halves away from zero, so 99.5 prints as 100.
    if (decimals <= 0)
        return juce::String ((juce::int64) std::llround (value));
    return juce::String (value, decimals);
}

const char* kindName (int kind)
{
    static const char* const names[] = { "?", "noteOn", "noteOff", "bend", "press", "cc", "other" };
    // Kinds outside 0 to 6 read as "other", which keeps the index inside the table.
    return kind >= 0 && kind <= 6 ? names[kind] : "other";
}
} // namespace

juce::File PerfTrace::file()
{
    return platform::AppFolders::userData().getChildFile ("perf-trace.txt");
}

juce::String PerfTrace::header (const Setting& s)
{
    return "Glimmerkey perf trace - v" + s.version + " " + s.wrapper + " in " + s.host + ", " + s.os + ", "
           + fixed (s.sampleRate, 0) + " Hz, declared block " + juce::String (s.blockSize) + "\n"
           + "Each line = one second. blk = worst audio block / its budget; miss = blocks over budget;\n"
           + "rebuild = engine note-list rebuilds; clicks = steps in Glimmerkey's own output; gap = longest\n"
           + "time between UI frames; publishes = note-list changes. <<< marks a second worth a look.\n";
}

juce::String PerfTrace::secondLine (const juce::String& clock, bool playing, const PerfSecond& s, double rate,
                                    double gapMs, int publishes)
{
    // Without a block smallestBlock is still INT_MAX; the line then shows a smallest block and
    // budget of 0.
    const bool anyBlock = s.blocks > 0 && s.smallestBlock != INT_MAX;
    const int smallest = anyBlock ? s.smallestBlock : 0;
    // The budget is that of the smallest block: 256 samples at 48000 Hz give 5.33 ms, the tightest
    // limit of the second.
    const double budget = anyBlock && rate > 0.0 ? smallest / rate * 1000.0 : 0.0;
    juce::String line;
    line << clock << (playing ? " PLAY" : " stop") << " | blk " << fixed (s.worstBlockMs, 2) << "/" << fixed (budget, 2)
         << " ms (" << s.blocks << " blocks, min " << smallest << ") miss " << s.blocksOverBudget << " | rebuild "
         << s.rebuilds << " max " << fixed (s.longestRebuildMs, 2) << " ms | clicks " << s.outputSteps << " peak "
         << fixed (s.outputPeak, 2) << " || gap " << fixed (gapMs, 0) << " ms, timer " << fixed (s.longestTimerMs, 1)
         << " ms, paint " << fixed (s.longestPaintMs, 1) << " ms | publishes " << publishes;
    // A gap of exactly 100 ms is not marked.
    if (s.blocksOverBudget > 0 || s.outputSteps > 0 || gapMs > 100.0)
        line << "  <<<";
    return line;
}

juce::String PerfTrace::stepLine (const PerfStep& step)
{
    juce::String line;
    line << "      click at sample " << step.position << " of a " << step.blockSize << "-sample block"
         << (step.playing ? " (playing)" : " (stopped)") << ": samples";
    for (const auto sample : step.samples)
        line << " " << fixed (sample, 4);
    line << " | preview msgs:";
    // A numMessages above the 12 stored entries, or below 0, is clamped before it bounds the
    // index.
    const int count = juce::jlimit (0, (int) step.messages.size(), step.numMessages);
    if (count == 0)
        line << " none";
    for (int i = 0; i < count; ++i)
        line << " " << kindName (step.messages[(size_t) i].kind) << ":" << step.messages[(size_t) i].data1 << "/"
             << step.messages[(size_t) i].data2;
    return line;
}

bool PerfTrace::start (const Setting& setting)
{
    // The history is emptied even when the file cannot be written.
    lines.clear();
    return ScanFiles::replaceWithText (file(), header (setting));
}

void PerfTrace::append (const juce::String& line, const juce::StringArray& stepLines)
{
    lines.add (line);
    // Drops the oldest lines first: at 901 lines, one goes.
    if (lines.size() > historySize)
        lines.removeRange (0, lines.size() - historySize);

    juce::String text (line + "\r\n");
    for (const auto& step : stepLines)
        text << step << "\r\n";
    // The history already holds the line here, so the report does not depend on this write.
    platform::CheckedFileOutput::appendText (file(), text);
}

juce::String PerfTrace::report (const ReportFigures& f) const
{
    const auto& s = f.setting;
    // A block size seen in use wins over the declared one; 0 means none was recorded.
    const int block = f.lastBlockSize > 0 ? f.lastBlockSize : s.blockSize;
    const double budget = s.sampleRate > 0.0 ? block / s.sampleRate * 1000.0 : 0.0;
    const auto value = [] (float ms) { return fixed (ms, 3) + " ms"; };

    juce::String text;
    text << "=== Glimmerkey perf report ===\n"
         << "version " << s.version << "  wrapper " << s.wrapper << "\n"
         << "buffer " << block << " smp @ " << fixed (s.sampleRate, 0) << " Hz  (budget " << fixed (budget, 2) << " ms)\n";
    const char* const audioLabels[] = { "audio.block   ", "audio.synth   ", "audio.fx      ", "audio.engine  ", "audio.expand  " };
    for (size_t i = 0; i < f.audioPeaks.size(); ++i)
        text << audioLabels[i] << value (f.audioPeaks[i]) << "\n";
    text << "audio.overruns " << f.overruns << "\n";
    text << "paint.total   " << value (f.paintTotal) << "\n";
    // Names pair with paintPasses by index, so both need the same 11 entries in the same order.
    const char* const passes[] = { "prep", "grid", "ghosts", "spectro", "image", "headnav", "notes", "lfo", "control", "expr", "dialogs" };
    for (size_t i = 0; i < f.paintPasses.size(); ++i)
        text << ("paint." + juce::String (passes[i])).paddedRight (' ', 14) << value (f.paintPasses[i]) << "\n";
    text << "ui.tick       " << value (f.uiTick) << "\n";
    text << "session: notes " << f.notes << "  voices " << f.voices << "  editor " << f.editorWidth << "x" << f.editorHeight << "\n";
    text << "synth: " << f.synthName << "\n";
    text << "\nTRACE (last " << reportLines << " s, newest last; full file: " << file().getFullPathName() << ")\n";
    // With 900 lines held this starts at 780; with 50, at 0.
    for (int i = juce::jmax (0, lines.size() - reportLines); i < lines.size(); ++i)
        text << lines[i] << "\n";
    return text;
}
} // namespace glimmerkey::hosting
