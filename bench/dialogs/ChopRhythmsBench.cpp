// The chop dialog reads its rhythms folder on the message thread when it opens: one rhythm file of
// 35,000 tempo changes (the library's tick-to-second conversion took 2.9 s over it), and a folder
// of twenty such files, of which one scan reads only its byte budget. And the dialog's paint with
// its rhythm list holding rhythms of as many slices as a rhythm may have (a take's timing saved
// as a rhythm, over and over).
#include "dialogs/chop/ChopDialog.h"
#include "dialogs/chop/ChopRhythms.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <string>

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

/** The whole dialog's paint at 520 x 734, in Rhythm mode, its list holding the nine built-in
    rhythms and `state.range (0)` user rhythms of the most slices a rhythm may have, each slice a
    sixteenth of a 1024-beat loop: more slices than a row's strip has pixels. */
void BM_ChopDialogPaintWithUserRhythmsOfMostSlices (benchmark::State& st)
{
    const test::TempFolder root;
    platform::AppFolders::overrideRootForTesting (root.get());
    {
        dialogs::ChopDialog dialog (prefs::Preferences::instance(), prefs::ThemeStore::instance(), prefs::ShortcutRegistry::instance());
        dialog.userRhythmsFolder = root / "rhythms";
        dialog.setBounds (0, 0, 520, 734);
        dialog.mode = 1;
        dialog.applyMode();
        dialogs::ChopRhythm most;
        most.length = dialogs::ChopRhythmLimits::maxLengthBeats;
        for (int i = 0; i < dialogs::ChopRhythmLimits::maxEvents; ++i)
            most.events.push_back ({ i * 0.25, i * 0.25 + 0.125 });
        for (int i = 0; i < (int) st.range (0); ++i)
        {
            dialog.rhythms.push_back (most);
            dialog.rhythmNames.push_back ("Take " + std::to_string (i));
        }
        dialog.layoutRhythmList();
        juce::Image image (juce::Image::ARGB, 520, 734, true, juce::SoftwareImageType());
        for (auto _ : st)
        {
            juce::Graphics g (image);
            dialog.paintEntireComponent (g, true);
        }
    }
    platform::AppFolders::overrideRootForTesting ({});
}
BENCHMARK (BM_ChopDialogPaintWithUserRhythmsOfMostSlices)->Arg (1)->Arg (100)->Unit (benchmark::kMillisecond);
} // namespace
