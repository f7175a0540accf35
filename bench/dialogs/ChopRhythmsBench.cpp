// The chop dialog reads its rhythms folder on the message thread when it opens: one rhythm file of
// 35,000 tempo changes (the library's tick-to-second conversion took 2.9 s over it), and a folder
// of twenty such files, of which one scan reads only its byte budget.
#include "dialogs/chop/ChopRhythms.h"

#include <benchmark/benchmark.h>

using namespace glimmerkey;

namespace
{
juce::File tempoHeavyRhythm (const juce::File& file)
{
    juce::MidiMessageSequence track;
    for (int i = 0; i < 35000; ++i)
        track.addEvent (juce::MidiMessage::tempoMetaEvent (500000 + i % 7), i);
    track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 35000);
    track.addEvent (juce::MidiMessage::noteOff (1, 60), 35240);
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (track);
    file.deleteFile();
    juce::FileOutputStream out (file);
    midi.writeTo (out, 1);
    return file;
}

struct RhythmFolder
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("gk-bench-rhythms-" + juce::Uuid().toString());
    RhythmFolder()
    {
        folder.createDirectory();
        const auto first = tempoHeavyRhythm (folder.getChildFile ("r00.mid"));
        for (int i = 1; i < 20; ++i)
            first.copyFileTo (folder.getChildFile ("r" + juce::String (i).paddedLeft ('0', 2) + ".mid"));
    }
    ~RhythmFolder() { folder.deleteRecursively(); }
};

void BM_ChopRhythmFileOf35000TempoChanges (benchmark::State& st)
{
    const RhythmFolder rhythms;
    const auto file = rhythms.folder.getChildFile ("r00.mid");
    for (auto _ : st)
        benchmark::DoNotOptimize (dialogs::readChopRhythmFile (file).events.size());
}
BENCHMARK (BM_ChopRhythmFileOf35000TempoChanges)->Unit (benchmark::kMillisecond);

void BM_ChopRhythmFolderOfTwentyHeavyFiles (benchmark::State& st)
{
    const RhythmFolder rhythms;
    for (auto _ : st)
        benchmark::DoNotOptimize (dialogs::loadChopRhythmFolder (rhythms.folder).size());
}
BENCHMARK (BM_ChopRhythmFolderOfTwentyHeavyFiles)->Unit (benchmark::kMillisecond);
} // namespace
